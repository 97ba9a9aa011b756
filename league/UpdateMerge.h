// SPDX-License-Identifier: MIT
#pragma once

// The merge of a pro data update file into its counted table, in time linear in the two sizes.
//
// The rule, record by record in file order: every stored record equal to the update record is withdrawn,
// from the last slot down, each by moving the table's last record into its slot; when none was withdrawn the
// update record is appended (or skipped when the table is full). The merge keeps an index from a record's
// bytes to the slots holding them, built once, so that each update record costs the same whatever the
// table's size, and the table ends exactly as the rule leaves it.
//
// The index holds only the records in the table (a withdrawn record leaves it), each as a table slot holding
// it, so it never holds more than the table's capacity: two bytes an entry, comparing with the table's own
// record. Each table slot notes its record's entry, so that moving a record never looks it up again; the
// slots of a record a main file repeats are chained, and only theirs. The hash is keyed once per process, so
// that no file can be made to crowd one run of the index.

#include "core/FixedTable.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

namespace quil {

namespace updatemerge {

// The process's two hash keys, drawn once (from the clock when the system gives no random numbers). The
// factor's top bit is set, so that it is never zero whatever it is combined with.
struct HashKeys
{
    std::uint64_t mask;
    std::uint64_t factor;
};

inline const HashKeys& hashKeys()
{
    static const HashKeys keys = [] {
        std::uint64_t drawn[2] = {0x9E3779B97F4A7C15ull, 0xD6E8FEB86659FD93ull};
        try {
            std::random_device device;
            for (std::uint64_t& d : drawn) {
                d ^= (static_cast<std::uint64_t>(device()) << 32) ^ device();
            }
        } catch (const std::exception&) {
            const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
            drawn[0] ^= now;
            drawn[1] ^= now * 0xBF58476D1CE4E5B9ull;
        }
        return HashKeys{drawn[0], drawn[1] | (std::uint64_t{1} << 63)};
    }();
    return keys;
}

} // namespace updatemerge

template <typename Rec, int Hi> class UpdateMerge
{
public:
    UpdateMerge(FixedTable<Rec, 1, Hi>& table, int& count)
        : m_records(&*table.begin()), m_count(count), m_keys(updatemerge::hashKeys()), m_heads(kIndexSize, kEmpty)
    {
        for (int i = 1; i <= m_count; ++i) {
            const std::size_t entry = find(record(i).raw.data());
            const Slot head = m_heads[entry];
            if (head == kEmpty) {
                m_heads[entry] = static_cast<Slot>(i);
            } else {
                addCopy(entry, head, i);
            }
            m_where[i] = static_cast<Entry>(entry);
        }
    }

    // Applies `count` update records lying one after another from `first` (Rec::kSize bytes each), in
    // order, each only when valid(raw) holds; gives how many were invalid or found the table full
    // (skipped). The records are taken one by one: the index and the table lie in cache, and fetching ahead
    // cost more instructions than the waits it saved.
    template <typename Valid> int applyAll(const std::byte* first, std::size_t count, Valid&& valid)
    {
        int skipped = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::byte* raw = first + i * Rec::kSize;
            if (!valid(raw) || !apply(raw)) {
                ++skipped;
            }
        }
        return skipped;
    }

private:
    // Applies one update record, given as its Rec::kSize file bytes; false when it was to be appended to a
    // full table. Taking the bytes where they lie spares a copy whose narrow writes a wide read would wait
    // for.
    bool apply(const std::byte* raw)
    {
        const std::size_t slot = find(raw);
        if (m_heads[slot] != kEmpty) {
            withdraw(slot);
            return true;
        }
        if (m_count >= Hi) {
            return false;
        }
        ++m_count;
        Rec& added = record(m_count);
        added = Rec{};
        std::memcpy(added.raw.data(), raw, Rec::kSize);
        m_heads[slot] = static_cast<Slot>(m_count);
        m_where[m_count] = static_cast<Entry>(slot);
        return true;
    }

    // Table slots fit 16 bits for every pro data table: half the index's memory, and so fewer cache misses.
    // An index entry is the slot of one table record holding its bytes, with a flag when the table holds
    // other copies (which only a main file can give: an update record equal to a stored one withdraws it).
    using Slot = std::conditional_t<(Hi < 16384), std::int16_t, std::int32_t>;
    static constexpr Slot kNone = -1;
    static constexpr Slot kEmpty = -1;
    static constexpr Slot kCopies = Slot{1} << (8 * sizeof(Slot) - 2);
    static constexpr Slot kSlotBits = kCopies - 1;
    // Eight times the table's capacity, a power of two (128 or 256 KB for the pro data tables): at most an
    // eighth full, so that a probe nearly always ends at its home slot and a withdrawal seldom moves another
    // entry back. A merge is then bound by its branches going the same way each time; at three times the
    // capacity, the runs' varying lengths cost the merges about a quarter of their time.
    static constexpr std::size_t kIndexSize = std::bit_ceil(static_cast<std::size_t>(8 * Hi + 8));
    static constexpr int kIndexBits = std::countr_zero(kIndexSize);
    static constexpr std::size_t kHeadBytes = std::min<std::size_t>(8, Rec::kSize);
    using Entry = std::conditional_t<(kIndexSize <= 65536), std::uint16_t, std::uint32_t>; // an index position

    // The table's slot i without the range check: every slot used here lies in 1..Hi.
    Rec& record(int i)
    {
        return m_records[i - 1];
    }

    // A record's first eight bytes (all of a shorter record's) as a number. A shorter record's bytes are
    // gathered in registers: a narrow copy into a wider variable would make the wide read wait for the
    // narrow writes.
    static std::uint64_t headOf(const std::byte* bytes)
    {
        if constexpr (kHeadBytes == 8) {
            std::uint64_t head;
            std::memcpy(&head, bytes, 8);
            return head;
        } else {
            static_assert(kHeadBytes >= 4);
            std::uint32_t low;
            std::memcpy(&low, bytes, 4);
            std::uint64_t head = low;
            for (std::size_t i = 4; i < kHeadBytes; ++i) {
                head |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
            }
            return head;
        }
    }

    // The index slot a record's run starts from: its first eight bytes masked with one key, times the other
    // key combined with its remaining bytes, the product's two halves folded together; the top bits. Each
    // probe waits for its hash, so it is one multiplication deep.
    std::size_t homeOf(const std::byte* raw) const
    {
        std::uint64_t tail = 0;
        for (std::size_t i = kHeadBytes; i < Rec::kSize; ++i) {
            tail |= static_cast<std::uint64_t>(raw[i]) << (8 * (i - kHeadBytes));
        }
        const unsigned __int128 product =
            static_cast<unsigned __int128>(headOf(raw) ^ m_keys.mask) * (m_keys.factor ^ tail);
        const auto h = static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
        return static_cast<std::size_t>(h >> (64 - kIndexBits));
    }

    // The index slot holding the record `raw`, or else the empty slot where it would be inserted.
    std::size_t find(const std::byte* raw)
    {
        constexpr std::size_t mask = kIndexSize - 1;
        for (std::size_t s = homeOf(raw);; s = (s + 1) & mask) {
            if (m_heads[s] == kEmpty || std::memcmp(record(m_heads[s] & kSlotBits).raw.data(), raw, Rec::kSize) == 0) {
                return s;
            }
        }
    }

    // Table slot i holds another copy of the record at index entry `entry`, whose slot is `head`: it joins
    // the list of the copies' slots, which starts at the entry's slot.
    void addCopy(std::size_t entry, Slot head, int i)
    {
        const int first = head & kSlotBits;
        if ((head & kCopies) == 0) {
            m_next[first] = kNone;
            m_heads[entry] = static_cast<Slot>(head | kCopies);
        }
        m_next[i] = m_next[first];
        m_next[first] = static_cast<Slot>(i);
    }

    // The record at index slot `slot` leaves the index; the records after it in its run move back so that
    // every one stays reachable from its home slot.
    void erase(std::size_t slot)
    {
        constexpr std::size_t mask = kIndexSize - 1;
        std::size_t hole = slot;
        for (std::size_t s = (slot + 1) & mask; m_heads[s] != kEmpty; s = (s + 1) & mask) {
            const std::size_t home = homeOf(record(m_heads[s] & kSlotBits).raw.data());
            // The record at s may fill the hole when its home does not lie cyclically in (hole, s].
            if (((s - home) & mask) >= ((s - hole) & mask)) {
                const Slot head = m_heads[s];
                m_heads[hole] = head;
                m_where[head & kSlotBits] = static_cast<Entry>(hole);
                if ((head & kCopies) != 0) {
                    for (int i = m_next[head & kSlotBits]; i != kNone; i = m_next[i]) {
                        m_where[i] = static_cast<Entry>(hole);
                    }
                }
                hole = s;
            }
        }
        m_heads[hole] = kEmpty;
    }

    // Table slot `from` (the last) moves to slot `to`, with its index entry and its place among copies.
    void move(int from, int to)
    {
        const Entry entry = m_where[from];
        m_where[to] = entry;
        Slot& head = m_heads[entry];
        if ((head & kSlotBits) == from) {
            head = static_cast<Slot>(to | (head & kCopies));
            if ((head & kCopies) != 0) {
                m_next[to] = m_next[from];
            }
        } else { // a later copy: its predecessor in the list of copies
            int before = head & kSlotBits;
            while (m_next[before] != from) {
                before = m_next[before];
            }
            m_next[before] = static_cast<Slot>(to);
            m_next[to] = m_next[from];
        }
        record(to) = record(from);
    }

    // Withdraws every stored record at index slot `slot`, from the highest table slot down.
    void withdraw(std::size_t slot)
    {
        const Slot head = m_heads[slot];
        erase(slot);
        if ((head & kCopies) == 0) { // one record: the common case
            removeAt(head);
            return;
        }
        m_positions.clear();
        for (int i = head & kSlotBits; i != kNone; i = m_next[i]) {
            m_positions.push_back(i);
        }
        std::sort(m_positions.begin(), m_positions.end(), std::greater<>());
        for (int i : m_positions) {
            removeAt(i);
        }
    }

    // Table slot i leaves the table: the last record takes its place.
    void removeAt(int i)
    {
        if (i != m_count) {
            move(m_count, i);
        }
        --m_count;
    }

    Rec* m_records; // the table's slot 1 onwards (taken once: the whole table counts as written)
    int& m_count;
    updatemerge::HashKeys m_keys;
    // Per table slot 1..Hi, set when the slot is filled: the next slot holding the same record (read only
    // where the entry flags copies) and the record's index entry.
    std::unique_ptr<Slot[]> m_next = std::make_unique_for_overwrite<Slot[]>(Hi + 1);
    std::unique_ptr<Entry[]> m_where = std::make_unique_for_overwrite<Entry[]>(Hi + 1);
    std::vector<Slot> m_heads; // open addressing: a slot holding the entry's record, with the copies flag; or empty
    std::vector<int> m_positions;
};

} // namespace quil
