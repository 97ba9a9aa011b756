// SPDX-License-Identifier: MIT
// A team's line-up sheet of a week: its players' points, sorted, with the best line-up marked.
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"

#include <array>
#include <utility>

namespace quil {
namespace {

// Builds one fantasy team's line-up sheet for a week and posts its point sums to that team's week
// result. The roster is rebuilt first, then each slot is scored and its points are added under
// lineup, bench or reserve. The entries are next sorted, idle bye players are sent to the end, and
// two passes mark the best line-up. Those passes rely on the sort, since they take the first entry
// that fits. Nothing here clears the week result, so the sums go on top of what it already holds.
constexpr int kPositionSettings = 26; // positions 0..25

// Position 14 is offense although it lies between the two defensive ranges. A starter at 0 or
// above 18 is in neither group and counts in the lineup sum alone.
bool isOffense(int position)
{
    return (position >= 1 && position <= 9) || position == 14;
}

bool isDefense(int position)
{
    return (position >= 10 && position <= 13) || (position >= 15 && position <= 18);
}

// A position's setting, 0 for a position the season has no settings for.
int positionSetting(int position, PositionSetting setting)
{
    // The range test comes first because the position is a raw signed byte from the player record.
    // A result of 0 also means no starters for a minimum or maximum, and no change of position for
    // CountsAs.
    return position >= 0 && position < kPositionSettings ? league().CurrentFanSeason.positionSetting(position, setting)
                                                         : 0;
}

} // namespace

TLineupEntry& TLineupPoints::entry(int n)
{
    if (n < 1 || n > kLineupEntries) {
        throw RangeError("line-up entry " + std::to_string(n) + " outside 1..64");
    }
    return entries[static_cast<std::size_t>(n - 1)];
}

const TLineupEntry& TLineupPoints::entry(int n) const
{
    // Shares the range check of the other overload, which only hands out a reference and changes
    // nothing itself.
    return const_cast<TLineupPoints*>(this)->entry(n);
}

void BuildTeamWeekLineup(int team, int week)
{
    WeekResultsState& state = weekResults();
    TWeekResult& result = state.WeekResults[week][team];
    TLineupPoints& sheet = state.LineupPoints[team];
    RebuildRosters(team, 0);
    const TRosterRec& roster = rosterState().Rosters[team];
    const TScoringSettings& s = scoringDefinitions().ScoringSettings;
    const PlayerUnitState& pl = players();

    // Clears marks and entries of an earlier build, so flags start at 0 and a shorter roster
    // leaves no old rows behind.
    sheet = TLineupPoints{};
    const int n = roster.count;
    sheet.count = roster.count;
    // The player of each sheet entry, moved along with it.
    std::array<int, kLineupEntries + 1> playerOf{};
    for (int i = 1; i <= n; ++i) {
        const TRosterSlot& slot = roster.slots[static_cast<std::size_t>(i - 1)];
        const int player = slot.player;
        TLineupEntry& e = sheet.entry(i);
        // Keeps the roster slot number, which the sort below would otherwise lose.
        e.slot = static_cast<std::uint8_t>(i);
        e.position = static_cast<std::int8_t>(pl.PlayerData[player].position());
        e.points = static_cast<float>(WeekPoints(program().StatsSeason, week, player));
        e.status = static_cast<std::int8_t>(slot.status);
        playerOf[static_cast<std::size_t>(i)] = player;
        if (slot.status == 1) {
            e.flags = 1;
            result.add(TWeekResult::Lineup, e.points);
            // The position is still the player's own here. CountsAs is applied only after the
            // sort, so it has no effect on the offense and defense sums.
            if (isOffense(e.position)) {
                result.add(TWeekResult::Offense, e.points);
            } else if (isDefense(e.position)) {
                result.add(TWeekResult::Defense, e.points);
            }
        } else if (slot.status == 0) {
            result.add(TWeekResult::Bench, e.points);
        } else {
            result.add(TWeekResult::Reserve, e.points);
            // With this setting a reserve's points appear in both the reserve and the bench sum.
            if (s.reservesAsBench()) {
                result.add(TWeekResult::Bench, e.points);
            }
        }
    }

    // Highest points first; on equal points a starter moves ahead.
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            // The references name places, not values, so they are taken anew for each j after a
            // swap. When the inner loop ends, entry i holds the best of the entries from i on.
            // With 12 (bench), 12 (starter) and 8, the starter comes first.
            const TLineupEntry& a = sheet.entry(i);
            const TLineupEntry& b = sheet.entry(j);
            if (b.points > a.points || (b.points == a.points && b.flags == 1)) {
                std::swap(sheet.entry(i), sheet.entry(j));
                std::swap(playerOf[static_cast<std::size_t>(i)], playerOf[static_cast<std::size_t>(j)]);
            }
        }
    }

    // Players whose pro team has its bye this week, without points, go to the end.
    for (int j = n - 1; j >= 1; --j) {
        const int player = playerOf[static_cast<std::size_t>(j)];
        const int proTeam = pl.PlayerFantasy[player].proTeam;
        // The team range is tested before the bye lookup, which takes the team number. A bye
        // player with any points, even negative ones, keeps his sorted place.
        if (sheet.entry(j).points != 0 || proTeam < 1 || proTeam > kMaxProTeam ||
            ProTeamByeWeek(proTeam, program().CurrentSeason) != week) {
            continue;
        }
        // Copied before the shift below overwrites place j.
        const TLineupEntry moved = sheet.entry(j);
        for (int k = j; k < n; ++k) {
            sheet.entry(k) = sheet.entry(k + 1);
            playerOf[static_cast<std::size_t>(k)] = playerOf[static_cast<std::size_t>(k + 1)];
        }
        sheet.entry(n) = moved;
        playerOf[static_cast<std::size_t>(n)] = player;
    }

    // The best line-up: each position's minimum first, then the best of the rest up to the maximums.
    std::array<int, 256> counted{};
    int chosen = 0;
    float best = 0;
    const auto choose = [&](TLineupEntry& e) {
        ++counted[static_cast<std::uint8_t>(e.position)];
        ++chosen;
        // Adds the mark 2 to the starter mark 1: a chosen starter has 3, a chosen bench player 2.
        // Each entry may be chosen only once, or the sum would spoil the marks.
        e.flags = static_cast<std::uint8_t>(e.flags + 2);
        best += e.points;
    };
    for (int i = 1; i <= n; ++i) {
        TLineupEntry& e = sheet.entry(i);
        const int countsAs = positionSetting(e.position, PositionSetting::CountsAs);
        if (countsAs != 0) {
            // Written to the sheet for chosen and unchosen entries alike, so the second pass and
            // later readers see the position the player counts as.
            e.position = static_cast<std::int8_t>(countsAs);
        }
        // With a minimum of 1 and two players at 20 and 15 points, the first is chosen and the
        // second fails, as 1 is not above 1. The roster status is not tested, so bench and reserve
        // players compete on points alone.
        if (positionSetting(e.position, PositionSetting::StartersMin) >
            counted[static_cast<std::uint8_t>(e.position)]) {
            choose(e);
        }
    }
    const int maximum = league().CurrentFanSeason.maxStarters();
    if (chosen < maximum) {
        for (int i = 1; i <= n; ++i) {
            TLineupEntry& e = sheet.entry(i);
            // Skips those taken in the first pass. The maximum is tested again for each entry
            // because choose raises the count inside the loop.
            if ((e.flags & 2) == 0 &&
                positionSetting(e.position, PositionSetting::StartersMax) >
                    counted[static_cast<std::uint8_t>(e.position)] &&
                chosen < maximum) {
                choose(e);
            }
        }
    }
    result.add(TWeekResult::BestLineup, best);
    if (s.bestLineup()) {
        // Replaces the starters' sum with the best line-up's. The offense and defense sums stay
        // those of the actual starters.
        result.setValue(TWeekResult::Lineup, result.value(TWeekResult::BestLineup));
    }
}

} // namespace quil
