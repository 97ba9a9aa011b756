// SPDX-License-Identifier: MIT
#include "scoring/WeekPoints.h"
#include "core/Error.h"
#include "core/Rounding.h"
#include "league/Calendar.h"
#include "league/RosterState.h"
#include "tests/scoring/PointsTestSupport.h"

#include <gmock/gmock.h>

#include <cmath>
#include <random>

namespace quil::test {
namespace {

// Checks how weekly player points are computed, cached and summed into season totals. The fixtures
// set positions, rules and stat entries, call the compute functions, and read the stored points
// back through WeekPoints. Computed weeks stay cached, so a test that changes entries or rules has
// to force the week or clear the flags before new points can show. A second, simpler calculator
// with a one-season cache is driven through the same random calls as the real cache, and the two
// must agree after each compute.
constexpr int kKicker = 1500;

// A kicker of pro team 2 (bye in week 4 of 1999) over five weeks, with a three-week bye average.
class KickerSeason : public PointsTest
{
protected:
    void SetUp() override
    {
        PointsTest::SetUp();
        ASSERT_EQ(ProTeamByeWeek(2, 1999), 4);
        setPlayer(kKicker, 6, 2);
        settings().setByeWeekAverage(6, 3);
        // The minimum of 0 is what turns week 5's single miss, worth -1, into 0. Without it the
        // season total would be 24 instead of 25.
        settings().setPositionMinimum(6, true, 0.0f);
        // A kick's length picks its tier: 33 pays 3, 45 pays 4 and 52 pays 5. Extra points pay 1
        // each and a miss costs 1.
        installRules({
            tierRule(1999, 6, 26, {{0, 3, 0, 0}, {40, 4, 0, 0}, {50, 5, 0, 0}, {0, 0, 0, 0}}),
            fixedRule(1999, 6, 27, -1),
            tierRule(1999, 6, 30, {{0, 0, 1, 1}}),
        });
        const auto fieldGoal = [](int week, int length) { addEntry(week, kKicker, 1, length, FieldGoal); };
        const auto extraPoint = [](int week) { addEntry(week, kKicker, 1, 1, ExtraPoint); };
        fieldGoal(1, 45);
        fieldGoal(1, 52);
        // A negative length records a miss. Week 1 is then 4 + 5 - 1 for the field goals plus 3
        // extra points, which gives 11.
        fieldGoal(1, -38);
        extraPoint(1);
        extraPoint(1);
        extraPoint(1);
        extraPoint(2);
        extraPoint(2);
        fieldGoal(3, 33);
        extraPoint(3);
        // Week 4 is the bye, so this manual score is the kicker's one entry there. It is added
        // after the average of weeks 1 to 3 has been rounded.
        addManualScore(1999, 4, kKicker, 2);
        fieldGoal(5, -30);
    }
};

TEST_F(KickerSeason, averagesTheByeWeekAndSumsTheSeason)
{
    // The range runs in week order, so weeks 1 to 3 are ready when week 4 averages them. The
    // season is 11 + 2 + 4 + 8 + 0 = 25.
    ComputeSeasonTotals(1999, 1, 1999, 5, false);
    EXPECT_EQ(WeekPoints(1999, 1, kKicker), 11);
    EXPECT_EQ(WeekPoints(1999, 2, kKicker), 2);
    EXPECT_EQ(WeekPoints(1999, 3, kKicker), 4);
    EXPECT_EQ(WeekPoints(1999, 4, kKicker), 8); // round(17 / 3 + 0.01) + 2
    EXPECT_EQ(WeekPoints(1999, 5, kKicker), 0); // -1 lifted to the minimum
    EXPECT_EQ(players().PlayerFantasy[kKicker].seasonPoints, 25);
}

TEST_F(KickerSeason, computesTheWindowFirstWhenTheByeWeekComesFirst)
{
    // Nothing is computed yet, so weeks 1 to 3 must be scored on the way. They have to come before
    // week 4's own scoring, because the engine holds one week at a time and must end on week 4.
    ComputeWeekPoints(1999, 4, false);
    EXPECT_EQ(WeekPoints(1999, 4, kKicker), 8);
    EXPECT_EQ(pointsEngine().scoredWeek, 4) << "the engine ends holding the week asked for";
}

TEST_F(KickerSeason, leavesTheAverageUnroundedWithDecimals)
{
    settings().setDecimals(true, 1);
    // Rounding of week totals is on as well, yet the bye average must keep its fraction: 17 / 3 +
    // 2 = 7.6667. The season then comes to 11 + 2 + 4 + 7.6667 + 0 = 24.6667.
    settings().setRoundWeekTotals(true);
    ComputeSeasonTotals(1999, 1, 1999, 5, false);
    EXPECT_NEAR(WeekPoints(1999, 4, kKicker), 17.0 / 3 + 2, 1e-9);
    EXPECT_NEAR(players().PlayerFantasy[kKicker].seasonPoints, 24.6667, 1e-4);
}

class WeekTotals : public PointsTest
{
protected:
    // One player at position 2 whose pass rating event pays `points` each week.
    double weekWith(float points, int week = 1)
    {
        setPlayer(1100, 2, 1);
        installRules({fixedRule(1999, 2, 9, points)});
        // The week is forced because a test may call this helper several times with different
        // points. An unforced call would return the first result again.
        ComputeWeekPoints(1999, week, true);
        return WeekPoints(1999, week, 1100);
    }
};

TEST_F(WeekTotals, roundsWithTheMarginHalvesToEven)
{
    settings().setRoundWeekTotals(true);
    settings().setDecimals(true, 1);
    // Expected values are floats widened to double, since the total passes through a float on its
    // way to the table. A plain 1.3 would differ in the last digits.
    EXPECT_EQ(weekWith(1.26f), static_cast<double>(1.3f));
    EXPECT_EQ(weekWith(1.21f), static_cast<double>(1.2f));
    // Rounding away from zero would give -1.3. Both the even neighbour and the small positive
    // margin lead to -1.2.
    EXPECT_EQ(weekWith(-1.25f), static_cast<double>(-1.2f));
    settings().setDecimals(true, 2);
    // As a float 1.005 lies slightly below its decimal value, so plain rounding would give 1.00.
    // The margin carries it over to 1.01.
    EXPECT_EQ(weekWith(1.005f), static_cast<double>(1.01f));
}

TEST_F(WeekTotals, liftsOnlyPlayersWithEventsToTheMinimum)
{
    settings().setPositionMinimum(2, true, 0);
    EXPECT_EQ(weekWith(-1), 0);
    settings().setPositionMinimum(3, true, 5);
    // Player 1101 has no event in the week, so the minimum of 5 for position 3 does not reach him
    // and he stays at 0.
    setPlayer(1101, 3, 1);
    ComputeWeekPoints(1999, 1, true);
    EXPECT_EQ(WeekPoints(1999, 1, 1101), 0);
}

TEST_F(WeekTotals, averagesByeWeeksOverTheWindow)
{
    // Pro team 3 has its 1999 bye in week 3.
    ASSERT_EQ(ProTeamByeWeek(3, 1999), 3);
    setPlayer(1100, 3, 3);
    installRules({tierRule(1999, 3, 12, {{0, 0, 1, 1}})});
    struct Case
    {
        int window;
        int week1;
        int week2;
        double expected;
    };
    // A window of 4 before week 3 is cut to weeks 1 and 2, and the sum is divided by those two: 15
    // / 2 = 7.5 gives 8. The pair 6 and 7 shows the margin, as 6.5 would round to the even 6 but
    // 6.51 gives 7.
    for (const Case& c : {Case{4, 7, 8, 8}, Case{2, 6, 7, 7}, Case{2, 7, 7, 7}}) {
        settings().setByeWeekAverage(3, static_cast<std::int8_t>(c.window));
        // Setting the counts to 0 drops the previous case's entries, which would otherwise be
        // added to the new ones.
        statsStore().IndStats[1].count = 0;
        statsStore().IndStats[2].count = 0;
        addEntry(1, 1100, 3, c.week1, 1);
        addEntry(2, 1100, 3, c.week2, 1);
        // Weeks 1 to 3 are still marked as computed from the previous case. Without this call the
        // unforced compute would keep the old average.
        ClearWeekComputed();
        ComputeWeekPoints(1999, 3, false);
        EXPECT_EQ(WeekPoints(1999, 3, 1100), c.expected) << c.week1 << "+" << c.week2;
    }
}

// A bye week of 0 matches no week number, so 2001 has nothing to average. Week 1 has no earlier
// weeks to take an average from.
TEST_F(WeekTotals, neverAveragesWeekOneOrASeasonWithoutByes)
{
    ASSERT_EQ(ProTeamByeWeek(3, 2001), 0);
    settings().setByeWeekAverage(2, 2);
    setPlayer(1100, 2, 3);
    installRules({fixedRule(1999, 2, 9, 4)});
    ComputeWeekPoints(1999, 1, false);
    EXPECT_EQ(WeekPoints(1999, 1, 1100), 4);
    ComputeWeekPoints(2001, 3, false);
    EXPECT_EQ(WeekPoints(2001, 3, 1100), 4);
}

TEST_F(WeekTotals, keepsAComputedWeekUntilForcedOrInvalidated)
{
    EXPECT_EQ(weekWith(3), 3);
    // Installing rules does not touch the cache. The stored 3 stays until the week is forced or
    // its flag is cleared.
    installRules({fixedRule(1999, 2, 9, 5)});
    ComputeWeekPoints(1999, 1, false);
    EXPECT_EQ(WeekPoints(1999, 1, 1100), 3) << "no recompute without Force";
    ComputeWeekPoints(1999, 1, true);
    EXPECT_EQ(WeekPoints(1999, 1, 1100), 5);

    installRules({fixedRule(1999, 2, 9, 6)});
    ClearWeekComputed();
    ComputeWeekPoints(1999, 1, false);
    EXPECT_EQ(WeekPoints(1999, 1, 1100), 6);
    // Unlike clearing the flags, a season reset also makes the stored points read as 0.
    ResetComputedSeason();
    EXPECT_EQ(WeekPoints(1999, 1, 1100), 0) << "a new league shows no points of the last";
    EXPECT_FALSE(IsWeekComputed(1999, 1));
}

TEST_F(WeekTotals, refusesWeeksWithoutStatistics)
{
    // The range check comes before the cache changes: after the refused week the computed season
    // is still 0.
    EXPECT_THROW(ComputeWeekPoints(1993, 23, false), RangeError);
    EXPECT_EQ(weekPointsCache().ComputedSeason, 0);
    ComputeWeekPoints(1999, 0, false); // nothing but the season
    EXPECT_EQ(weekPointsCache().ComputedSeason, 1999);
}

TEST_F(WeekTotals, sumsTheWeeksOfTheRange)
{
    // Pro team 0 gives the player no bye, so each counted week pays exactly 1 and the total equals
    // the number of weeks counted.
    setPlayer(1100, 2, 0);
    installRules({fixedRule(1999, 2, 9, 1)});
    // With the last argument false, weeks 18 to 21 of 1999 add nothing and stay uncomputed. In the
    // last call below it is true, and weeks 20 and 21 of 1998 do count.
    ComputeSeasonTotals(1999, 1, 1999, 21, false);
    EXPECT_EQ(players().PlayerFantasy[1100].seasonPoints, 17);
    EXPECT_TRUE(IsWeekComputed(1999, 17));
    EXPECT_FALSE(IsWeekComputed(1999, 18));

    ComputeSeasonTotals(1993, 0, 1993, 22, false);
    EXPECT_EQ(players().PlayerFantasy[1100].seasonPoints, 18);

    rosterState().PlayerIndexSort = 5;
    // The range crosses a season boundary. The total starts afresh on each call, since 4 follows
    // 18 here, and the player index sort is back at 0 afterwards.
    ComputeSeasonTotals(1998, 20, 1999, 2, true);
    EXPECT_EQ(players().PlayerFantasy[1100].seasonPoints, 4); // 1998 weeks 20, 21 and 1999 weeks 1, 2
    EXPECT_EQ(rosterState().PlayerIndexSort, 0);
}

// The single-season cache exactly as the program of record keeps it: one table, one season's flags.
class SingleSeasonPoints
{
public:
    void compute(int season, int week, bool force)
    {
        // A new season clears the flags but leaves the old rows in place. They are stale until
        // their week is computed again, so at() has to be read after compute() for the same season
        // and week.
        if (season != m_season) {
            m_computed.fill(false);
            m_season = season;
        }
        if (week == 0 || (!force && m_computed[static_cast<std::size_t>(week)])) {
            return;
        }
        const TScoringSettings& s = scoringDefinitions().ScoringSettings;
        bool averaging = false;
        int widest = 0;
        for (int p = 1; p <= 22; ++p) {
            averaging = averaging || s.byeWeekAverage(p) > 0;
            // The widest window of all positions decides how many earlier weeks must be ready.
            // That covers the players of each position with one pass.
            widest = std::max<int>(widest, s.byeWeekAverage(p));
        }
        averaging = averaging && week >= 2;
        bool bye = false;
        for (int t = 1; t <= 31; ++t) {
            bye = bye || ProTeamByeWeek(t, season) == week;
        }
        // Earlier weeks are computed before this week is scored, because ScoreWeek refills the
        // shared event list. The recursion ends because each nested week is lower and week 1 does
        // not average.
        if (averaging && bye) {
            for (int w = std::max(1, week - widest); w < week; ++w) {
                compute(season, w, false);
            }
        }
        std::vector<double>& row = m_points[static_cast<std::size_t>(week)];
        // There is one cell for each player number from 400 to 6000, hence 5601. Refilling with 0
        // removes the points of players who no longer have an event.
        row.assign(5601, 0);
        ScoreWeek(season, week);
        float sum = 0;
        const std::vector<TScoringEvent>& events = pointsEngine().ScoringEvents;
        for (std::size_t i = 0; i < events.size(); ++i) {
            sum = static_cast<float>(sum + events[i].points);
            // Events of one player stand next to each other. The sum is kept running until the
            // next event belongs to someone else, and then the minimum is applied once to the
            // whole week. Players without events skip this loop and stay at 0.
            if (i + 1 < events.size() && events[i + 1].player == events[i].player) {
                continue;
            }
            const int pos = players().PlayerFantasy[events[i].player].position;
            if (s.positionMinimumInUse(pos) && sum < s.positionMinimum(pos)) {
                sum = s.positionMinimum(pos);
            }
            row[static_cast<std::size_t>(events[i].player - 400)] = sum;
            sum = 0;
        }
        if (averaging) {
            for (int p = 400; p <= 6000; ++p) {
                const TPlayerFantasyRec& f = players().PlayerFantasy[p];
                const int n = s.byeWeekAverage(f.position);
                if (n < 1 || f.proTeam == 0 || ProTeamByeWeek(f.proTeam, season) != week) {
                    continue;
                }
                const int first = std::max(1, week - n);
                float windowSum = 0;
                for (int w = first; w < week; ++w) {
                    // The sum is narrowed to float after each addition. The comparison asks for
                    // exact equality, so the precision of each step matters.
                    windowSum = static_cast<float>(windowSum + at(w, p));
                }
                double v = static_cast<double>(windowSum) / std::max(1, week - first);
                // The margin of 0.01 lifts exact halves: 6.5 becomes 6.51 and rounds to 7, where
                // half to even alone would give 6.
                v = static_cast<double>(roundHalfEven(v + 0.01));
                // The average replaces whatever the row held for the bye week, manual scores
                // included. They are therefore added again here, after rounding, so they keep
                // their fractions.
                for (int n2 = 1; n2 <= manualScoreCount(); ++n2) {
                    const TManualScore& m = manualScores().ManualScores[n2];
                    if (m.season() == season && m.week() == week && m.player() == p) {
                        v += m.points();
                    }
                }
                row[static_cast<std::size_t>(p - 400)] = v;
            }
        }
        m_computed[static_cast<std::size_t>(week)] = true;
    }
    double at(int week, int player) const
    {
        const std::vector<double>& row = m_points[static_cast<std::size_t>(week)];
        // A week that was never computed has an empty row and reads as 0. The player number must
        // lie between 400 and 6000.
        return row.empty() ? 0 : row[static_cast<std::size_t>(player - 400)];
    }
    void clearComputed()
    {
        m_computed.fill(false);
    }
    void resetSeason()
    {
        // Season 0 matches no real season, so the next compute() clears the flags. The rows keep
        // their values until then.
        m_season = 0;
    }

private:
    // Weeks index the table directly from 1 to 22. Slot 0 stays unused, because compute() returns
    // early for week 0.
    std::array<std::vector<double>, 23> m_points;
    std::array<bool, 23> m_computed{};
    int m_season = 0;
};

class CacheComparison : public PointsTest
{
protected:
    void SetUp() override
    {
        PointsTest::SetUp();
        // Pro teams 1 and 3 have byes in weeks 3 and 4 of 1998 and 1999.
        settings().setByeWeekAverage(3, 2);
        settings().setPositionMinimum(3, true, 0);
        for (int season : {1998, 1999}) {
            std::vector<IndStatLine> lines;
            for (int week = 1; week <= 6; ++week) {
                for (int p = 1100; p < 1110; ++p) {
                    lines.push_back({week, TIndStatEntry{static_cast<std::int16_t>(p),
                                                         static_cast<std::int16_t>((p * 7 + week * season) % 60 - 10),
                                                         3, 2, 0, 0}});
                }
            }
            writeSeasonStatsFiles(dir, season, lines, {});
        }
        for (int p = 1100; p < 1110; ++p) {
            // The pro teams run from 0 to 3, which mixes players with a bye in the tested weeks
            // and players without a pro team.
            setPlayer(p, 3, p % 4);
        }
        installRules({tierRule(1999, 3, 12, {{-100, 0, 1, 1}}), fixedRule(1999, 3, 14, 1)});
        // The store is emptied so that both seasons have to come from the files just written.
        statsStore() = StatsStore{};
    }
};

// The real cache can hold two seasons, while the oracle forgets one as soon as the other is asked
// for. If rules or entries change in between, the oracle rescores on return, and the real cache
// must give the same new values instead of its older ones.
TEST_F(CacheComparison, givesTheSingleSeasonCachesValuesUnderRandomCalls)
{
    SingleSeasonPoints oracle;
    // The fixed seed makes a failing step repeatable.
    std::mt19937 rng(20261217);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int step = 0; step < 160; ++step) {
        const int op = pick(0, 9);
        if (op <= 5) {
            const int season = pick(1998, 1999);
            const int week = pick(1, 6);
            const bool force = pick(0, 3) == 0;
            oracle.compute(season, week, force);
            ComputeWeekPoints(season, week, force);
            for (int p = 1100; p < 1110; ++p) {
                // Only the week just computed is compared. Other rows of the oracle may belong to
                // the other season.
                ASSERT_EQ(WeekPoints(season, week, p), oracle.at(week, p))
                    << "step " << step << " season " << season << " week " << week << " player " << p;
            }
        } else if (op == 6) {
            program().CurrentWeek = static_cast<std::uint8_t>(pick(1, 6));
            statsStore().PendingStatEntry = TIndStatEntry{
                static_cast<std::int16_t>(pick(1100, 1109)), static_cast<std::int16_t>(pick(-5, 40)), 3, 1, 0, 0};
            // Neither cache is told about the new entry. Within one season both must go on showing
            // the old points until a force, a clear or a change of season.
            AddIndividualStatEntry();
            statsStore().StatsChanged = pick(0, 1) == 1;
        } else if (op == 7) {
            const int season = pick(1998, 1999);
            program().CurrentSeason = static_cast<std::int16_t>(season);
            installRules({tierRule(season, 3, 12, {{-100, 0, 1, 1}}), fixedRule(season, 3, 14, 1)});
        } else if (op == 8) {
            oracle.clearComputed();
            ClearWeekComputed();
        } else {
            addManualScore(pick(1998, 1999), pick(1, 6), pick(1100, 1109), static_cast<float>(pick(1, 3)));
            if (pick(0, 1) == 0) {
                oracle.resetSeason();
                ResetComputedSeason();
            }
        }
    }
}

TEST_F(CacheComparison, scoresEachWeekOnceAcrossRepeatedReports)
{
    program().StatsSeason = 1998;
    program().CurrentWeek = 5;
    const long before = pointsEngine().scoreWeekCalls;
    for (int run = 0; run < 2; ++run) {
        for (int w = 1; w <= 5; ++w) {
            ComputeWeekPoints(1999, w, false);
        }
        ComputeWeekPoints(1998, 5, true);
    }
    // Five weeks of 1999 once; the forced week each time; 1998's weeks 1 to 4 once, for the bye windows.
    EXPECT_EQ(pointsEngine().scoreWeekCalls - before, 5 + 2 + 4);
}

} // namespace
} // namespace quil::test
