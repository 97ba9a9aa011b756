// SPDX-License-Identifier: MIT
#include "reports/ReportWidths.h"

#include "core/NumberFormat.h"
#include "league/LeagueData.h"
#include "league/TeamNames.h"
#include "scoring/ScoringDefinitions.h"

namespace quil {
namespace {

// Works out column widths and formats numbers to fit them, using the league's team names and
// scoring settings. Padding goes on the left, so numbers line up at the right edge; text already
// wider than its column is kept whole and pushes the line out rather than losing digits.
std::string padLeft(std::string text, int width)
{
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string formatPoints(int width, double value)
{
    const TScoringSettings& s = scoringDefinitions().ScoringSettings;
    if (s.decimalsAllowed()) {
        const int decimals = s.decimals();
        // The decimals and their point come on top of the width: 5 with 2 decimals makes a field
        // of 8.
        return FloatToStrW(width + decimals + 1, decimals, value);
    }
    return FloatToStrW(width, 0, value);
}

} // namespace

int FanTeamNameWidth(int format)
{
    if (format < 0 || format > 6) {
        return 0;
    }
    if (format == 0) {
        return 2;
    }
    // Must run before the widths are read below, so that they match the current names.
    CalcTeamNameWidths();
    const TeamNameWidthsRec& w = league().TeamNameWidths;
    const std::size_t widths[] = {w.name, w.owner, w.abbreviation};
    // Formats 1..3 pick name, owner and abbreviation, and 4..6 the same with 4 more characters.
    // Format 5 gives index 1, the owner width, plus 4.
    const std::size_t width = widths[(format - 1) % 3];
    return static_cast<int>(width) + (format >= 4 ? 4 : 0);
}

int PlayerNameWidth(int format)
{
    if (format >= 0 && format <= 3) {
        return 20;
    }
    if (format >= 4 && format <= 7) {
        return 13;
    }
    if (format == 8 || format == 9) {
        return 11;
    }
    return 0;
}

std::string IntToStrW(long long value, int width)
{
    return padLeft(std::to_string(value), width);
}

std::string FloatToStrW(int width, int decimals, double value)
{
    // Width 0 does not mean "no padding": it switches to scientific notation and ignores
    // `decimals`.
    if (width == 0) {
        return FormatScientific23(value);
    }
    return padLeft(FormatFixed(value, decimals), width);
}

std::string FormatTeamPoints(bool wide, double value)
{
    const TScoringSettings& s = scoringDefinitions().ScoringSettings;
    return formatPoints(wide ? s.wideTeamWidth() : s.narrowTeamWidth(), value);
}

std::string FormatPlayerPoints(bool wide, double value)
{
    const TScoringSettings& s = scoringDefinitions().ScoringSettings;
    return formatPoints(wide ? s.widePlayerWidth() : s.narrowPlayerWidth(), value);
}

} // namespace quil
