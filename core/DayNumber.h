// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quil {

// Days counted from 1 January 1600 (day 0); -1 means no date.
using DayNumber = std::int32_t;
inline constexpr DayNumber kNoDate = -1;

// Two-digit years at or above the epoch's last two digits are 19yy, below are 20yy.
inline constexpr int kDefaultEpoch = 1920;

struct CivilDate
{
    int year = 0;
    int month = 0;
    int day = 0;
};

bool isValidDate(int year, int month, int day);
// The day number of a valid date from 1600 on; kNoDate otherwise.
DayNumber dayNumber(int year, int month, int day);
CivilDate civilDate(DayNumber day);
// 0 = Sunday .. 6 = Saturday.
int dayOfWeek(DayNumber day);

// Parses text by a mask of "mm", "dd", "yyyy" or "yy" and literal characters ("mm/dd/yyyy", "mm/dd/yy").
// Gives kNoDate for text that does not fit the mask or names no real date.
DayNumber parseDate(std::string_view text, std::string_view mask, int epoch = kDefaultEpoch);
// Formats by the same kind of mask, where "nnn" is also the month's English three-letter name; kNoDate (or any day
// before 1600) gives an empty text.
std::string formatDate(DayNumber day, std::string_view mask = "mm/dd/yyyy");

} // namespace quil
