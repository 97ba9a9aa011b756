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
// The index holds only the keys of records in the table (a withdrawn key leaves it), so it never holds
// more than the table's capacity and stays at most half full, small enough to be probed in cache. Its
// hash is seeded once per process, so that no file can be made to crowd one run of the index.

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

// The process's hash seed, drawn once (from the clock when the system gives no random numbers).
inline std::uint64_t hashSeed()
{
    static const std::uint64_t seed = [] {
        std::uint64_t drawn = 0x9E3779B97F4A7C15ull;
        try {
            std::random_device device;
            drawn ^= (static_cast<std::uint64_t>(device()) << 32) ^ device();
        } catch (const std::exception&) {
            drawn ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        }
        return drawn;
    }();
    return seed;
}

} // namespace updatemerge

template <typename Rec, int Hi> class UpdateMerge
{
public:
    UpdateMerge(FixedTable<Rec, 1, Hi>& table, int& count)
        : m_table(table), m_count(count), m_seed(updatemerge::hashSeed()), m_next(Hi + 1, kNone), m_prev(Hi + 1, kNone),
          m_heads(kIndexSize, kEmpty), m_keys(std::make_unique_for_overwrite<std::uint64_t[]>(kIndexSize))
    {
        for (int i = 1; i <= m_count; ++i) {
            const Rec& rec = record(i);
            link(i, find(rec, keyOf(rec)), keyOf(rec));
        }
    }

    // Applies one update record; false when it was to be appended to a full table (skipped).
    bool apply(const Rec& rec)
    {
        const std::uint64_t key = keyOf(rec);
        const std::size_t slot = find(rec, key);
        if (m_heads[slot] != kEmpty) {
            withdraw(slot);
            return true;
        }
        if (m_count >= Hi) {
            return false;
        }
        ++m_count;
        record(m_count) = rec;
        link(m_count, slot, key);
        return true;
    }

private:
    // Table slots fit 16 bits for every pro data table: half the index's memory, and so fewer cache misses.
    using Slot = std::conditional_t<(Hi < 32767), std::int16_t, std::int32_t>;
    static constexpr Slot kNone = -1;
    static constexpr Slot kEmpty = -1;
    // Twice the table's capacity, a power of two: at most half full.
    static constexpr std::size_t kIndexSize = std::bit_ceil(static_cast<std::size_t>(2 * Hi + 2));
    static constexpr int kIndexBits = std::countr_zero(kIndexSize);
    static constexpr std::size_t kKeyBytes = std::min<std::size_t>(8, Rec::kSize);

    // The table's slot i without the range check: every slot used here lies in 1..Hi.
    Rec& record(int i)
    {
        return *(m_table.begin() + (i - 1));
    }

    // A record's first eight bytes (all of a shorter record's) as a number: kept in the index, so that a
    // probe compares numbers and touches the table only for a longer record's last bytes.
    static std::uint64_t keyOf(const Rec& rec)
    {
        std::uint64_t key = 0;
        std::memcpy(&key, rec.raw.data(), kKeyBytes);
        return key;
    }

    // The index slot a key's run starts from: the key mixed with the seed, its top bits. Records that share
    // their first eight bytes share a home; their ninth byte tells them apart, so a run holds at most 256
    // of them whatever the file.
    std::size_t homeOf(std::uint64_t key) const
    {
        std::uint64_t h = (key ^ m_seed) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
        return static_cast<std::size_t>((h * 0xBF58476D1CE4E5B9ull) >> (64 - kIndexBits));
    }

    bool sameRecord(std::size_t slot, const Rec& rec, std::uint64_t key)
    {
        if (m_keys[slot] != key) {
            return false;
        }
        if constexpr (Rec::kSize > kKeyBytes) {
            return std::memcmp(record(m_heads[slot]).raw.data() + kKeyBytes, rec.raw.data() + kKeyBytes,
                               Rec::kSize - kKeyBytes) == 0;
        }
        return true;
    }

    // The index slot holding rec's key, or else the empty slot where it would be inserted.
    std::size_t find(const Rec& rec, std::uint64_t key)
    {
        constexpr std::size_t mask = kIndexSize - 1;
        for (std::size_t s = homeOf(key);; s = (s + 1) & mask) {
            if (m_heads[s] == kEmpty || sameRecord(s, rec, key)) {
                return s;
            }
        }
    }

    // Puts table slot i, which now holds its record, at the head of its key's list (index slot `slot`).
    void link(int i, std::size_t slot, std::uint64_t key)
    {
        const Slot head = m_heads[slot];
        m_prev[i] = kNone;
        m_next[i] = head;
        if (head != kNone) {
            m_prev[head] = static_cast<Slot>(i);
        }
        m_heads[slot] = static_cast<Slot>(i);
        m_keys[slot] = key;
    }

    // The key at index slot `slot` leaves the index; the keys after it in its run move back so that every
    // key stays reachable from its home slot.
    void erase(std::size_t slot)
    {
        constexpr std::size_t mask = kIndexSize - 1;
        std::size_t hole = slot;
        for (std::size_t s = (slot + 1) & mask; m_heads[s] != kEmpty; s = (s + 1) & mask) {
            const std::size_t home = homeOf(m_keys[s]);
            // The key at s may fill the hole when its home does not lie cyclically in (hole, s].
            if (((s - home) & mask) >= ((s - hole) & mask)) {
                m_heads[hole] = m_heads[s];
                m_keys[hole] = m_keys[s];
                hole = s;
            }
        }
        m_heads[hole] = kEmpty;
    }

    // Table slot `from` (the last) moves to slot `to`: its list node and, when it heads its list, the index.
    void move(int from, int to)
    {
        m_prev[to] = m_prev[from];
        m_next[to] = m_next[from];
        if (m_next[to] != kNone) {
            m_prev[m_next[to]] = static_cast<Slot>(to);
        }
        if (m_prev[to] != kNone) {
            m_next[m_prev[to]] = static_cast<Slot>(to);
        } else {
            const Rec& moved = record(from);
            m_heads[find(moved, keyOf(moved))] = static_cast<Slot>(to);
        }
        record(to) = record(from);
    }

    // Withdraws every stored record of the key at `slot`, from the highest table slot down.
    void withdraw(std::size_t slot)
    {
        const int head = m_heads[slot];
        erase(slot);
        if (m_next[head] == kNone) { // one record: the common case
            removeAt(head);
            return;
        }
        m_positions.clear();
        for (int i = head; i != kNone; i = m_next[i]) {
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

    FixedTable<Rec, 1, Hi>& m_table;
    int& m_count;
    std::uint64_t m_seed;
    std::vector<Slot> m_next; // per table slot: the next slot holding the same record
    std::vector<Slot> m_prev;
    std::vector<Slot> m_heads; // open addressing: the head table slot of a key's list, or empty
    // Per index slot: the key of its records, read only where a head is set (so never cleared).
    std::unique_ptr<std::uint64_t[]> m_keys;
    std::vector<int> m_positions;
};

} // namespace quil
