// SPDX-License-Identifier: MIT
#pragma once

// The merge of a pro data update file into its counted table, in time linear in the two sizes.
//
// The rule, record by record in file order: every stored record equal to the update record is withdrawn,
// from the last slot down, each by moving the table's last record into its slot; when none was withdrawn the
// update record is appended (or skipped when the table is full). The merge keeps an index from a record's
// bytes to the slots holding them, built once, so that each update record costs the same whatever the
// table's size, and the table ends exactly as the rule leaves it.

#include "core/FixedTable.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <type_traits>
#include <vector>

namespace quil {

template <typename Rec, int Hi> class UpdateMerge
{
public:
    UpdateMerge(FixedTable<Rec, 1, Hi>& table, int& count, std::size_t updateRecords)
        : m_table(table), m_count(count), m_next(Hi + 1, kNone), m_prev(Hi + 1, kNone)
    {
        // Every key ever inserted stays in the index (withdrawn ones as tombstones): at most the stored
        // records and the update records, kept under half the slots.
        const std::size_t keys = static_cast<std::size_t>(count) + updateRecords;
        m_slots.assign(std::bit_ceil(std::max<std::size_t>(16, 2 * keys)), kEmpty);
        for (int i = 1; i <= m_count; ++i) {
            link(i, find(m_table[i]));
        }
    }

    // Applies one update record; false when it was to be appended to a full table (skipped).
    bool apply(const Rec& rec)
    {
        const std::size_t slot = find(rec);
        if (m_slots[slot] >= 0) {
            withdraw(slot);
            return true;
        }
        if (m_count >= Hi) {
            return false;
        }
        m_table[++m_count] = rec;
        link(m_count, slot);
        return true;
    }

private:
    // Table slots fit 16 bits for every pro data table: half the index's memory, and so fewer cache misses.
    using Slot = std::conditional_t<(Hi < 32767), std::int16_t, std::int32_t>;
    static constexpr Slot kNone = -1;
    static constexpr Slot kEmpty = -1;
    static constexpr Slot kTombstone = -2;

    static std::uint64_t hashOf(const Rec& rec)
    {
        // The record's bytes as 64-bit words, each mixed in by a multiply.
        std::uint64_t h = 0;
        for (std::size_t at = 0; at < Rec::kSize; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, rec.raw.data() + at, std::min<std::size_t>(8, Rec::kSize - at));
            h = (h ^ word) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 32;
        }
        return h;
    }

    // The slot holding rec's key, or else the slot where it would be inserted (the first tombstone passed).
    std::size_t find(const Rec& rec) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t insertAt = m_slots.size();
        for (std::size_t s = hashOf(rec) & mask;; s = (s + 1) & mask) {
            const int head = m_slots[s];
            if (head == kEmpty) {
                return insertAt != m_slots.size() ? insertAt : s;
            }
            if (head == kTombstone) {
                if (insertAt == m_slots.size()) {
                    insertAt = s;
                }
            } else if (m_table[head].raw == rec.raw) {
                return s;
            }
        }
    }

    // Puts table slot i, which now holds its record, at the head of its key's list (index slot `slot`).
    void link(int i, std::size_t slot)
    {
        const int head = m_slots[slot] >= 0 ? m_slots[slot] : kNone;
        m_prev[i] = kNone;
        m_next[i] = static_cast<Slot>(head);
        if (head != kNone) {
            m_prev[head] = static_cast<Slot>(i);
        }
        m_slots[slot] = static_cast<Slot>(i);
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
            m_slots[find(m_table[from])] = static_cast<Slot>(to);
        }
        m_table[to] = m_table[from];
    }

    // Withdraws every stored record of the key at `slot`, from the highest table slot down.
    void withdraw(std::size_t slot)
    {
        const int head = m_slots[slot];
        m_slots[slot] = kTombstone;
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
    std::vector<Slot> m_slots; // open addressing: the head table slot of a key's list, or empty or tombstone
    std::vector<Slot> m_next;  // per table slot: the next slot holding the same record
    std::vector<Slot> m_prev;
    std::vector<int> m_positions;
};

} // namespace quil
