// SPDX-License-Identifier: MIT
#include "core/DayNumber.h"

#include <cstdio>

namespace quil {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
constexpr long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // The year is taken to start in March, which puts the leap day at its end, so January and
    // February count to the year before: 1 January 1600 falls in year 1599.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 first makes the truncating division
    // round down for negative years, which keeps yoe in 0..399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0. For 1 January the month term is (153 * 10 + 2) / 5 =
    // 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves the origin from 1 March of year 0 to 1 January 1970; 1 January 1600 gives
    // 438291 + 146037 - 719468 = -135140.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Undoes daysFromCivil in turn: era, year of the era, day of the year, then month and day.
CivilDate civilFromDays(long long z)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365, so that the last day of a leap year stays in
    // its year: doe 146096 gives 399, where a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the calendar year that follows the March-based one.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// A constant, so dates computed while other units initialise are right too.
constexpr long long kEpoch1600 = daysFromCivil(1600, 1, 1);

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

} // namespace

bool isValidDate(int year, int month, int day)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1600 || year > 9999 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    // The month is known to be 1..12 by now, so the index holds. February has 28 days in 1900 and
    // 29 in 2000.
    const int last = kDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0);
    return day <= last;
}

DayNumber dayNumber(int year, int month, int day)
{
    if (!isValidDate(year, month, day)) {
        return kNoDate;
    }
    return static_cast<DayNumber>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                                  kEpoch1600);
}

CivilDate civilDate(DayNumber day)
{
    return civilFromDays(static_cast<long long>(day) + kEpoch1600);
}

int dayOfWeek(DayNumber day)
{
    // 1 January 1600 was a Saturday.
    const long long w = (static_cast<long long>(day) + 6) % 7;
    // The remainder of a negative number is negative or zero: day -7 gives -1, which becomes 6.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

DayNumber parseDate(std::string_view text, std::string_view mask, int epoch)
{
    // A field the mask does not mention stays -1, which dayNumber refuses, so a mask without a
    // year gives kNoDate.
    int year = -1;
    int month = -1;
    int day = -1;
    std::size_t t = 0;
    std::size_t m = 0;
    // Reads exactly the given count of digits at t and moves past them. Short text, a sign or a
    // blank fails and leaves t and out as they were.
    auto number = [&](std::size_t digits, int& out) {
        if (t + digits > text.size()) {
            return false;
        }
        int v = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            const char c = text[t + i];
            if (c < '0' || c > '9') {
                return false;
            }
            v = v * 10 + (c - '0');
        }
        t += digits;
        out = v;
        return true;
    };
    while (m < mask.size()) {
        const std::string_view rest = mask.substr(m);
        bool ok = true;
        // The longer form has to be tried first, or "yyyy" would be read as two "yy" fields.
        if (rest.starts_with("yyyy")) {
            ok = number(4, year);
            m += 4;
        } else if (rest.starts_with("yy")) {
            int yy = 0;
            ok = number(2, yy);
            // With epoch 1920 the cut is 20: 85 gives 1985 and 05 gives 2005.
            const int cut = epoch % 100;
            year = (yy >= cut ? (epoch / 100) * 100 : (epoch / 100 + 1) * 100) + yy;
            m += 2;
        } else if (rest.starts_with("mm")) {
            ok = number(2, month);
            m += 2;
        } else if (rest.starts_with("dd")) {
            ok = number(2, day);
            m += 2;
        } else {
            ok = t < text.size() && text[t] == mask[m];
            ++t;
            ++m;
        }
        if (!ok) {
            return kNoDate;
        }
    }
    // Text left over after the mask is used up is a mismatch as well.
    if (t != text.size()) {
        return kNoDate;
    }
    return dayNumber(year, month, day);
}

std::string formatDate(DayNumber day, std::string_view mask)
{
    // English whatever the locale: the report pages print the same everywhere.
    static constexpr std::string_view kMonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (day < 0) {
        return {};
    }
    const CivilDate c = civilDate(day);
    std::string out;
    std::size_t m = 0;
    // Room for any int ("-2147483648") and its NUL, so no field can be cut (-Wformat-truncation).
    char buf[12];
    while (m < mask.size()) {
        const std::string_view rest = mask.substr(m);
        if (rest.starts_with("yyyy")) {
            std::snprintf(buf, sizeof buf, "%04d", c.year);
            out += buf;
            m += 4;
        } else if (rest.starts_with("yy")) {
            std::snprintf(buf, sizeof buf, "%02d", c.year % 100);
            out += buf;
            m += 2;
        } else if (rest.starts_with("mm")) {
            std::snprintf(buf, sizeof buf, "%02d", c.month);
            out += buf;
            m += 2;
        } else if (rest.starts_with("dd")) {
            std::snprintf(buf, sizeof buf, "%02d", c.day);
            out += buf;
            m += 2;
        } else if (rest.starts_with("nnn")) {
            out += kMonthAbbreviations[static_cast<std::size_t>(c.month - 1)];
            m += 3;
        } else {
            // Whatever is no field of the mask is copied through, one character at a time.
            out += mask[m++];
        }
    }
    return out;
}

} // namespace quil
