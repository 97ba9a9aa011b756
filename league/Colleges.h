// SPDX-License-Identifier: MIT
#pragma once

// The colleges that pro players come from, named in a player record by a conference and a number
// within it. Built at program load and sorted by name.

#include "core/FixedTable.h"

#include <cstdint>
#include <string>

namespace quil {

inline constexpr int kCollegeCount = 234;

struct TCollegeRec
{
    std::uint8_t id = 0;         // position in the built order, 1..234; 0 for the empty entry
    std::uint8_t conference = 0; // 1..25
    std::uint8_t number = 0;     // 1..n within the conference
    std::string name;            // at most 22 characters
};

struct CollegeState
{
    FixedTable<TCollegeRec, 0, kCollegeCount> Colleges; // entry 0 empty
};

CollegeState& colleges();

// Program load: builds the table in conference and number order, then sorts it by name.
void InitializeCollegeUnit();

// Sorts entries 1..234 by id (mode 0) or by name (any other mode), keeping equal keys in their order.
// Names compare byte by byte, a shorter name first on a common prefix.
void SortColleges(int mode);

// The entry (1..234) of the first college with that conference and number; 0 when none.
int FindCollege(int conference, int number);

// That college's name; empty when the pair names no college.
std::string CollegeName(int conference, int number);

} // namespace quil
