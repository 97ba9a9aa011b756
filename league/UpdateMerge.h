// SPDX-License-Identifier: MIT
#pragma once

// The merge of a pro data update file into its counted table.
//
// The rule, record by record in file order: every stored record equal to the update record is withdrawn,
// from the last slot down, each by moving the table's last record into its slot; when none was withdrawn the
// update record is appended (or skipped when the table is full).
//
// The slots holding a record are found through a sorted index of (record bytes, slot) pairs, a std::set, so
// that each update record costs a few steps logarithmic in the table's size whatever the files hold. A sorted
// index has no collisions for a file to choose: a hash map keyed by the record would need a hash keyed per
// process to keep crafted records from all falling into one bucket, and the standard hashes are not.

#include "core/FixedTable.h"

#include <array>
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

namespace quil {

template <typename Rec, int Hi> class UpdateMerge
{
public:
    UpdateMerge(FixedTable<Rec, 1, Hi>& table, int& count) : m_table(table), m_count(count)
    {
        for (int i = 1; i <= m_count; ++i) {
            m_index.emplace(m_table[i].raw, i);
        }
    }

    // Applies one update record; false when it was to be appended to a full table.
    bool apply(const Rec& rec)
    {
        std::vector<int> equal; // the slots holding the record, lowest first
        for (auto it = m_index.lower_bound({rec.raw, 0}); it != m_index.end() && it->first == rec.raw; ++it) {
            equal.push_back(it->second);
        }
        if (!equal.empty()) {
            for (auto slot = equal.rbegin(); slot != equal.rend(); ++slot) {
                withdraw(*slot);
            }
            return true;
        }
        if (m_count >= Hi) {
            return false;
        }
        ++m_count;
        m_table[m_count] = rec;
        m_index.emplace(rec.raw, m_count);
        return true;
    }

private:
    // The record in `slot` leaves the table: the last record takes its place.
    void withdraw(int slot)
    {
        m_index.erase({m_table[slot].raw, slot});
        if (slot != m_count) {
            m_index.erase({m_table[m_count].raw, m_count});
            m_index.emplace(m_table[m_count].raw, slot);
            m_table[slot] = m_table[m_count];
        }
        --m_count;
    }

    FixedTable<Rec, 1, Hi>& m_table;
    int& m_count;
    std::set<std::pair<std::array<std::byte, Rec::kSize>, int>> m_index;
};

} // namespace quil
