// SPDX-License-Identifier: MIT
#include "scoring/PlayerStatTotals.h"

#include "core/Rounding.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/DraftHistory.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "league/Rosters.h"
#include "league/Salaries.h"
#include "league/Transactions.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"

#include <algorithm>

namespace quil {
namespace {

// Totals the statistics of a range of weeks into one row for each number from 400 to 6000, team
// units and single players alike. AccumulatePlayerStats empties the rows, then adds week after
// week: team records go to the unit rows, individual entries to their players, and averages are
// worked out anew from the running sums. Starter points and games played follow. The rows are kept
// with a key of their inputs, so a repeated call with an equal key returns at once. The adding
// functions and deriveAll share the category numbers, so a change to one must be matched in the
// others.
constexpr int kHeadCoach = 1;
constexpr int kTeamUnit = 450;
constexpr int kTeamDefense = 500;
constexpr int kSpecialTeams = 550;
constexpr int kTeamOffense = 600;
constexpr std::array<int, 8> kUnitBases = {400, 450, 500, 550, 600, 650, 700, 750};

int lastWeekOf(int season)
{
    return season == 1993 ? 18 : season == 1994 ? 17 : 21;
}

bool postseason(int season, int week)
{
    // In 1993 and 1994 the last week comes before this limit (18 before 19, 17 before 18), so
    // including the post-season adds no weeks in those two seasons.
    return week >= (season == 1993 ? 19 : 18);
}

const TScoringSettings& settings()
{
    return scoringDefinitions().ScoringSettings;
}

bool yardage(int position, TScoringSettings::YardageComponent c)
{
    return settings().yardageComponent(position, c);
}

// A team unit's week: its own record and its opponent's.
void addUnitWeek(TPlayerStatTotals& t, int base, int position, const TTeamWeekStats& own, const TTeamWeekStats& opp)
{
    using T = TTeamWeekStats;
    // Counts the touchdowns allowed: the opponent's scoring plays of the types the settings count,
    // leaving out field goals and safeties.
    for (int k = 1; k <= opp.playCount(); ++k) {
        const int type = opp.play(k).scoreType;
        if (settings().scoreTypeCounted(type) && type != FieldGoal && type != Safety) {
            ++t.at(64);
        }
    }
    static constexpr std::array<int, 10> kTouchdownCategory = {0, 4, 11, 15, 35, 38, 47, 44, 49, 51};
    for (int k = 1; k <= own.playCount(); ++k) {
        const ScoringPlay play = own.play(k);
        const int type = play.scoreType;
        int points = 0;
        if (type >= PassingTD && type <= BlockedPuntTD) {
            ++t.at(kTouchdownCategory[static_cast<std::size_t>(type)]);
            if (type == PassingTD) {
                // A team's passing touchdown is also one caught by its receivers, just as its
                // passing yards go to both 5 and 16 below.
                ++t.at(15);
            }
            // The try after the touchdown is part of the same play here, so its result is counted
            // and scored together with the touchdown.
            const int after = play.pointsAfter;
            if (after == MakePat) {
                ++t.at(29);
            } else if (after == MissPat) {
                ++t.at(30);
            } else if (after == PassConversion || after == RushConversion || after == ReceiveConversion) {
                ++t.at(58);
            } else if (after == PassConversionFailed || after == RushConversionFailed ||
                       after == ReceiveConversionFailed) {
                ++t.at(59);
            }
            // Each of the four units counts the touchdown, but only the unit that made it gets
            // points: offense, special teams or defense. The 450 unit matches none of these and
            // gets no points.
            const bool scores = (base == kTeamOffense && type <= ReceivingTD) ||
                                (base == kSpecialTeams && (type == PuntReturnTD || type == KickoffReturnTD)) ||
                                (base == kTeamDefense && type >= InterceptionReturnTD);
            if (scores) {
                // A touchdown with a good kick is 6 + 1 = 7 points, one with a good conversion 6 +
                // 2 = 8, and one with a failed try 6.
                points = 6 + (after == MakePat ? 1 : 0) +
                         (after == PassConversion || after == RushConversion || after == ReceiveConversion ? 2 : 0);
            }
        } else if (type == FieldGoal) {
            // A length of at least 1 means the kick was good. A miss has no length to add and
            // counts in 27.
            if (play.length >= 1) {
                ++t.at(26);
                t.at(68) += play.length;
                points = base == kTeamOffense ? 3 : 0;
            } else {
                ++t.at(27);
            }
        } else if (type == Safety) {
            ++t.at(55);
            points = base == kTeamDefense ? 2 : 0;
        }
        t.at(3) += points;
    }
    t.at(5) += own.yards(T::PassingYards);
    t.at(16) += own.yards(T::PassingYards);
    t.at(7) += own.field(T::PassCompletions);
    // Completions double as the team's catches, so the same number goes to 7 and 18.
    t.at(18) += own.field(T::PassCompletions);
    t.at(8) += own.field(T::PassAttempts);
    t.at(10) += own.field(T::InterceptionsThrown);
    t.at(12) += own.yards(T::RushingYards);
    t.at(14) += own.field(T::RushingAttempts);
    t.at(19) += own.yards(T::RushingYards) + own.yards(T::PassingYards);
    // The three kinds of return yards share category 21, each only when the settings count it for
    // this unit's position. Categories 36, 39 and 46 below take the same yards whatever the
    // settings say.
    if (settings().returnComponent(position, TScoringSettings::PuntReturns)) {
        t.at(21) += own.yards(T::PuntReturnYards);
    }
    if (settings().returnComponent(position, TScoringSettings::KickoffReturns)) {
        t.at(21) += own.yards(T::KickoffReturnYards);
    }
    if (settings().returnComponent(position, TScoringSettings::InterceptionReturns)) {
        t.at(21) += own.yards(T::InterceptionReturnYards);
    }
    t.at(41) += own.field(T::Fumbles);
    t.at(42) += own.field(T::FumblesLost);
    // Fumbles the opponent lost are this team's recoveries. In the same way the opponent's times
    // sacked become this team's sacks in 54.
    t.at(43) += opp.field(T::FumblesLost);
    t.at(36) += own.yards(T::PuntReturnYards);
    t.at(39) += own.yards(T::KickoffReturnYards);
    t.at(45) += own.field(T::InterceptionReturns);
    t.at(46) += own.yards(T::InterceptionReturnYards);
    t.at(50) += own.field(T::BlockedPunts);
    t.at(48) += own.field(T::BlockedFieldGoals);
    t.at(54) += opp.field(T::TimesSacked);
    t.at(56) += own.field(T::FirstDowns);
    t.at(57) += own.field(T::TimesSacked);
    // The sum of 62 and 63: an opponent with 250 passing and 100 rushing yards adds 350 here.
    t.at(60) += opp.field(T::NflPoints);
    t.at(61) += opp.yards(T::PassingYards) + opp.yards(T::RushingYards);
    t.at(62) += opp.yards(T::PassingYards);
    t.at(63) += opp.yards(T::RushingYards);
    t.at(65) += opp.field(T::FirstDowns);
    t.at(66) += opp.field(T::Punts);
}

void addScoringPlayEntry(TPlayerStatTotals& t, const TIndStatEntry& e)
{
    static constexpr std::array<int, 18> kCategory = {0, 4, 11, 15, 35, 38, 47, 44, 49, 51, 0, 0, 0, 55, 0, 23, 24, 25};
    const int type = e.a;
    // The type comes straight from the entry, so it is checked before it indexes the table.
    if (type < 0 || type >= kScoreTypeCount) {
        return;
    }
    // A 0 in the table means that the type has no counter there; it may still score or be counted
    // below.
    if (kCategory[static_cast<std::size_t>(type)] != 0) {
        ++t.at(kCategory[static_cast<std::size_t>(type)]);
    }
    if (type == FieldGoal) {
        // A good kick from 45 yards adds 1 to 26, 45 to 68 and 3 points. A value below 1 is a
        // miss.
        if (e.value >= 1) {
            ++t.at(26);
            t.at(68) += e.value;
            t.at(3) += 3;
        } else {
            ++t.at(27);
        }
    } else if (type == ExtraPoint) {
        // Only the value 1 is a good kick; any other value counts as missed and scores nothing.
        ++t.at(e.value == 1 ? 29 : 30);
        t.at(3) += e.value == 1 ? 1 : 0;
    } else if (type >= PassingTD && type <= LateralTD) {
        // Just the touchdown itself: for single players the extra point and the conversion come as
        // entries of their own, unlike in a team's plays.
        t.at(3) += 6;
    } else if (type >= TwoPointPass && type <= TwoPointReceive) {
        t.at(3) += 2;
    }
}

void addEntry(TPlayerStatTotals& t, const TIndStatEntry& e, int position)
{
    const bool yardagePosition = position >= 2 && position <= 8;
    // When the settings name none of passing, rushing and receiving for the position, all three
    // count towards total yards. With only rushing named, 80 rushing and 30 receiving yards add 80
    // to category 19; with none named they add 110.
    const bool noneOfThree = !yardage(position, TScoringSettings::Passing) &&
                             !yardage(position, TScoringSettings::Rushing) &&
                             !yardage(position, TScoringSettings::Receiving);
    // Adds to total yards for positions 2 to 8 only. The orNone flag lets a kind count when none
    // of the three is named, and returns also sends the yards to the return total in 21.
    const auto totalYards = [&](TScoringSettings::YardageComponent c, int value, bool orNone, bool returns) {
        if (yardagePosition && (yardage(position, c) || (orNone && noneOfThree))) {
            t.at(19) += value;
            if (returns) {
                t.at(21) += value;
            }
        }
    };
    // An entry of a kind not listed matches no case and adds nothing.
    switch (static_cast<StatKind>(e.kind)) {
    case StatKind::ScoringPlay:
        addScoringPlayEntry(t, e);
        break;
    case StatKind::Passing:
        t.at(5) += e.value;
        // The fields are not in category order: b holds the completions and a the attempts, which
        // deriveAll divides as 7 by 8.
        t.at(7) += e.b;
        t.at(8) += e.a;
        t.at(10) += e.c;
        totalYards(TScoringSettings::Passing, e.value, true, false);
        break;
    case StatKind::Rushing:
        t.at(12) += e.value;
        t.at(14) += e.a;
        totalYards(TScoringSettings::Rushing, e.value, true, false);
        break;
    case StatKind::Receiving:
        t.at(16) += e.value;
        t.at(18) += e.a;
        totalYards(TScoringSettings::Receiving, e.value, true, false);
        break;
    case StatKind::Tackles:
        t.at(52) += e.a;
        t.at(53) += e.b;
        t.at(54) += e.c;
        break;
    case StatKind::Interceptions:
        t.at(46) += e.value;
        t.at(45) += e.a;
        break;
    case StatKind::Fumbles:
        t.at(41) += e.a;
        t.at(42) += e.b;
        break;
    case StatKind::FumbleRecoveries:
        t.at(67) += e.value;
        t.at(43) += e.a;
        break;
    case StatKind::Punting:
        t.at(32) += e.a;
        t.at(73) += e.b;
        t.at(33) += e.value;
        break;
    case StatKind::PuntReturns:
        t.at(69) += e.a;
        t.at(36) += e.value;
        // Passes false for orNone, so return yards enter the total only when their own setting is
        // on.
        totalYards(TScoringSettings::PuntReturnYardage, e.value, false, true);
        break;
    case StatKind::KickoffReturns:
        t.at(70) += e.a;
        t.at(39) += e.value;
        totalYards(TScoringSettings::KickoffReturnYardage, e.value, false, true);
        break;
    case StatKind::BlockedKicks:
        t.at(48) += e.a;
        t.at(50) += e.b;
        break;
    case StatKind::SackedAsQuarterback:
        break;
    }
}

// value x 100 in whole hundredths, when the divisor is not 0; else the total keeps its value.
void derive(TPlayerStatTotals& t, int category, double dividend, double divisor, double scale = 1)
{
    if (divisor != 0) {
        // Assigned, not added, so working it out again each week is harmless. 17 yards on 4
        // carries give 4.25, stored as 425; 3 of 4 with scale 100 gives 75 percent, stored as
        // 7500.
        t.at(category) = static_cast<std::int32_t>(roundHalfEven(dividend / divisor * scale * 100));
    }
}

void deriveAll(TPlayerStatTotals& t, int position)
{
    // Reads only summed categories and writes only derived ones, so it can run after each week and
    // the last run covers the whole range.
    derive(t, 6, t.at(5), t.at(7));
    derive(t, 9, t.at(7), t.at(8), 100);
    derive(t, 13, t.at(12), t.at(14));
    derive(t, 17, t.at(16), t.at(18));
    // Yards per play need at least one pass attempt, rush or catch. A player with returns alone
    // gets no average here.
    if (t.at(8) > 0 || t.at(14) > 0 || t.at(18) > 0) {
        double divisor = t.at(8) + t.at(14) + t.at(18);
        if (position >= 2 && position <= 8) {
            // Returns join the divisor under the same settings that let their yards into category
            // 19. 90 yards on 10 rushes and 5 catches give 600; with 3 counted kickoff returns and
            // the same total the divisor is 18, which gives 500.
            divisor += yardage(position, TScoringSettings::KickoffReturnYardage) ? t.at(70) : 0;
            divisor += yardage(position, TScoringSettings::PuntReturnYardage) ? t.at(69) : 0;
        }
        derive(t, 20, t.at(19), divisor);
    }
    if (t.at(26) > 0 || t.at(27) > 0) {
        derive(t, 28, t.at(26), t.at(26) + t.at(27), 100);
    }
    if (t.at(29) > 0 || t.at(30) > 0) {
        derive(t, 31, t.at(29), t.at(29) + t.at(30), 100);
    }
    derive(t, 34, t.at(33), t.at(32));
    derive(t, 37, t.at(36), t.at(69));
    derive(t, 40, t.at(39), t.at(70));
}

bool admitted(const TFantasyTeam& team, int ownershipScope, const StatsScope& scope)
{
    // Scope 2 needs the conference as well as the division to match. An unknown scope admits no
    // team.
    switch (ownershipScope) {
    case 0:
        return true;
    case 1:
        return team.conference() == scope.conference;
    case 2:
        return team.conference() == scope.conference && team.division() == scope.division;
    default:
        return false;
    }
}

void addStarterPoints(PlayerStatsState& s, int season, int week, const StatsScope& scope, int ownershipScope)
{
    const TFanSeason& fan = league().CurrentFanSeason;
    // Scores the week before WeekPoints is read in the loop below.
    ComputeWeekPoints(season, week, false);
    // Sets the rosters to the date of that week, so the starters are those of the week being
    // totalled and not today's.
    RebuildRosters(0, calendar().SeasonWeekDates[season][week]);
    for (int team = 1; team <= std::min<int>(fan.teamsInUse(), kMaxTeams); ++team) {
        if (!admitted(league().FantasyTeams[team], ownershipScope, scope)) {
            continue;
        }
        const TRosterRec& roster = rosterState().Rosters[team];
        for (int k = 0; k < std::min<int>(roster.count, kRosterSlots); ++k) {
            const TRosterSlot& slot = roster.slots[static_cast<std::size_t>(k)];
            // The number range keeps the index inside the table of totals. Bench and reserve
            // players add nothing.
            if (slot.status == 1 && slot.player >= kFirstStatsPlayer && slot.player <= kLastStatsPlayer) {
                s.PlayerStatTotals[slot.player].starterPoints +=
                    static_cast<float>(WeekPoints(season, week, slot.player));
            }
        }
    }
}

void accumulateWeek(PlayerStatsState& s, int season, int week, const StatsScope& scope, int ownershipScope)
{
    // The season must be in memory before its team records and entries are read.
    LoadSeasonStats(season, true);
    const PlayerUnitState& p = players();
    for (const int base : kUnitBases) {
        for (int team = 1; team <= kProTeams; ++team) {
            // A unit's number is its base plus the pro team: 507 is unit 500 of team 7.
            TPlayerStatTotals& t = s.PlayerStatTotals[base + team];
            // Set for all eight bases, before the test that lets only 450, 500, 550 and 600 go on
            // to collect team statistics.
            t.included = 1;
            if (base != kTeamOffense && base != kSpecialTeams && base != kTeamDefense && base != kTeamUnit) {
                continue;
            }
            const TTeamWeekStats& own = TeamWeekStats(week, team);
            const int opponent = own.opponentOrBye();
            // In a bye week there is no opponent in range, so the unit's totals stay as they are.
            if (opponent >= 1 && opponent <= kProTeams) {
                addUnitWeek(t, base, p.PlayerData[base + team].position(), own, TeamWeekStats(week, opponent));
            }
        }
    }
    for (const TIndStatEntry& e : IndStatEntries(week)) {
        // Entries outside the table of totals are dropped before their number is used as an index.
        if (e.player < kFirstStatsPlayer || e.player > kLastStatsPlayer) {
            continue;
        }
        TPlayerStatTotals& t = s.PlayerStatTotals[e.player];
        t.included = 1;
        addEntry(t, e, p.PlayerData[e.player].position());
    }
    // Comes after both the unit and the individual sums, since the averages divide them.
    for (int player = kFirstStatsPlayer; player <= kLastStatsPlayer; ++player) {
        deriveAll(s.PlayerStatTotals[player], p.PlayerData[player].position());
    }
    // Other seasons add no starter points, though their statistics count.
    if (season == program().CurrentSeason) {
        addStarterPoints(s, season, week, scope, ownershipScope);
    }
    // Must run for this week directly before the loop, which reads the flags as this week's.
    GamesPlayedFlags(season, week);
    for (int player = kFirstStatsPlayer; player <= kLastStatsPlayer; ++player) {
        if (players().PlayedFlags[player] != 0) {
            TPlayerStatTotals& t = s.PlayerStatTotals[player];
            ++t.at(71);
            // Kept equal to the count of games in 71. It stays 0 for a player without a game, so a
            // reader must test it before dividing.
            t.gamesDivisor = static_cast<float>(t.at(71));
        }
    }
}

PlayerStatsKey keyOf(const StatsRange& range, const StatsScope& scope)
{
    PlayerStatsKey key{range, scope, league().CurrentFanSeason.u8(TFanSeason::kOwnershipScope), {}};
    // Uses the same season limits as StatsRangeWeeks, so each season that is walked has its stamp
    // in the key.
    for (int season = std::max(range.fromSeason, kFirstSeason); season <= std::min(range.toSeason, kLastSeason);
         ++season) {
        key.stamp.push_back(WeekPointsInputStamp(season));
    }
    // A change to any of these tables gives a different key and so a new computation. An input
    // added to the totals needs its revision here too, or old totals would be reused.
    key.stamp.insert(key.stamp.end(), {transactions().Revision, draft().Revision, salaries().Revision,
                                       league().Revision, players().Revision});
    return key;
}

} // namespace

std::int32_t& TPlayerStatTotals::at(int category)
{
    // A category outside 0..74 throws std::out_of_range. A negative one does too, as it turns into
    // a very large index.
    return totals.at(static_cast<std::size_t>(category));
}

std::int32_t TPlayerStatTotals::at(int category) const
{
    return totals.at(static_cast<std::size_t>(category));
}

std::vector<std::pair<int, int>> StatsRangeWeeks(const StatsRange& range)
{
    std::vector<std::pair<int, int>> weeks;
    for (int season = std::max(range.fromSeason, kFirstSeason); season <= std::min(range.toSeason, kLastSeason);
         ++season) {
        // The first and last week of the range cut only its end seasons; those between run in
        // full. From week 17 of 1993 to week 2 of 1994 gives 1993/17, 1993/18, 1994/1 and 1994/2.
        // A range that ends before it starts gives an empty list.
        const int first = season == range.fromSeason ? std::max(range.fromWeek, 1) : 1;
        const int last = season == range.toSeason ? std::min(range.toWeek, lastWeekOf(season)) : lastWeekOf(season);
        for (int week = first; week <= last; ++week) {
            if (range.includePostseason || !postseason(season, week)) {
                weeks.emplace_back(season, week);
            }
        }
    }
    return weeks;
}

void AccumulatePlayerStats(const StatsRange& range, const StatsScope& scope)
{
    PlayerStatsState& s = playerStats();
    PlayerStatsKey key = keyOf(range, scope);
    // The totals in the table already belong to this key, so nothing is loaded or cleared.
    if (s.reuseKey == key) {
        return;
    }
    const BusyCursor busy;
    // Dropped before the rows are touched. If a week throws halfway, no key is left that would
    // pass off partial totals as complete.
    s.reuseKey.reset();
    // The weeks only add to the rows, so all of them must start from zero.
    s.PlayerStatTotals.reset();
    for (int player = kFirstStatsPlayer; player <= kLastStatsPlayer; ++player) {
        // Head coaches are included from the start, even when no statistics entry names them.
        if (players().PlayerData[player].position() == kHeadCoach) {
            s.PlayerStatTotals[player].included = 1;
        }
    }
    for (const auto& [season, week] : StatsRangeWeeks(range)) {
        accumulateWeek(s, season, week, scope, key.ownershipScope);
    }
    // Loading the statistics and scoring the weeks raise no revision of the inputs the key holds.
    s.reuseKey = keyOf(range, scope);
}

void ClearPlayerStatsReuse()
{
    // Drops only the key. The old totals stay readable until the next AccumulatePlayerStats, which
    // then has to compute them anew.
    playerStats().reuseKey.reset();
}

} // namespace quil
