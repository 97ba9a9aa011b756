// SPDX-License-Identifier: MIT
#include "scoring/PointsEngine.h"
#include "league/RosterState.h"
#include "tests/scoring/PointsTestSupport.h"

#include <gmock/gmock.h>

#include <limits>

namespace quil::test {
namespace {

// Checks how a week of statistics becomes scoring events and points, against figures worked by
// hand. The tests write players, entries or team records into the in-memory season, install rules,
// then call ScoreWeek for the event list, ComputeWeekPoints for totals, or EvaluateScoringRule for
// a single value. Settings and rules are shared state read at scoring time, so they must be in
// place before the call. Several tests score the same week repeatedly and expect nothing to carry
// over from the pass before.
constexpr int kQb = 1001;

// A quarterback's week: 20 of 30 for 287 yards, two touchdown passes (25, 8), one interception, 3 rushes
// for 12 yards.
class QuarterbackWeek : public PointsTest
{
protected:
    // The base SetUp must come first, because it loads the empty season that these entries go
    // into. The passing entry carries 30 attempts, 20 completions and 1 interception behind its
    // 287 yards.
    void SetUp() override
    {
        PointsTest::SetUp();
        setPlayer(kQb, 2, 1);
        addEntry(1, kQb, 2, 287, 30, 20, 1);
        addEntry(1, kQb, 1, 25, 1);
        addEntry(1, kQb, 1, 8, 1);
        addEntry(1, kQb, 3, 12, 3);
    }
    // Category 2 pays 4 for each touchdown pass, 8 here, while category 1 pays 4 once for the
    // count of 2. The tiers give 287 / 25 = 11.48 for passing and 12 / 10 = 1.2 for rushing.
    static std::vector<TScoringRule> rules(int touchdownCategory)
    {
        return {
            fixedRule(1999, 2, touchdownCategory, 4),
            tierRule(1999, 2, 3, {{0, 0, 25, 1}}),
            fixedRule(1999, 2, 8, -2),
            tableRule(1999, 2, 9, {{0, 0}, {85, 1}, {100, 2}, {120, 3}}),
            tierRule(1999, 2, 12, {{0, 0, 10, 1}}),
        };
    }
};

TEST_F(QuarterbackWeek, givesOneEventPerDerivedValueWithItsRulePoints)
{
    settings().setDecimals(true, 1);
    installRules(rules(2));
    ScoreWeek(1999, 1);
    const std::vector<TScoringEvent> events = eventsOf(kQb);
    // A wrong count ends the test here, since the indexing below would otherwise read past the end
    // of the vector.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0], (TScoringEvent{kQb, 2, 25, 4}));
    EXPECT_EQ(events[1], (TScoringEvent{kQb, 2, 8, 4}));
    EXPECT_EQ(events[2].category, 3);
    EXPECT_NEAR(events[2].points, 11.48, 1e-9);
    EXPECT_EQ(events[3], (TScoringEvent{kQb, 8, 1, -2}));
    EXPECT_EQ(events[4].category, 9);
    EXPECT_NEAR(events[4].value, 105.83, 0.01); // the passer rating walks past 85 and 100, not 120
    EXPECT_EQ(events[4].points, 2);
    EXPECT_EQ(events[5].category, 12);
    EXPECT_NEAR(events[5].points, 1.2, 1e-9);
}

// The exact sum is 4 + 4 + 11.48 - 2 + 2 + 1.2 = 20.68. Three cases reach 20 by different routes,
// because cutting off or rounding the fractions 0.48 and 0.2 leaves the same whole units.
TEST_F(QuarterbackWeek, sumsToTheHandWorkedWeekPoints)
{
    struct Case
    {
        bool decimals;
        int mode;
        bool roundTotals;
        int touchdownCategory;
        float expected;
    };
    const Case cases[] = {
        {true, 0, true, 2, 20.7f},   // 20.68 rounded with the margin
        {false, 0, false, 2, 20.0f}, // units truncated: 4 + 4 + 11 - 2 + 2 + 1
        {true, 2, false, 2, 20.0f},  // truncated units
        {true, 1, false, 2, 20.0f},  // round(11.48 + 0.01) and round(1.2 + 0.01)
        {true, 0, true, 1, 16.7f},   // one touchdown-count event of value 2 pays 4 once
    };
    for (const Case& c : cases) {
        settings().setDecimals(c.decimals, 1);
        settings().setPartialUnitMode(static_cast<std::uint8_t>(c.mode));
        settings().setRoundWeekTotals(c.roundTotals);
        installRules(rules(c.touchdownCategory));
        ComputeWeekPoints(1999, 1, true);
        // The expected float is widened to double, so 20.7 and 16.7 match exactly if the total has
        // itself been through single precision.
        EXPECT_EQ(WeekPoints(1999, 1, kQb), static_cast<double>(c.expected))
            << c.decimals << " " << c.mode << " " << c.touchdownCategory;
    }
}

// Without any passes the rating is still an event, with value 0, while yards and touchdowns give
// none. Unit 651 shares pro team 1 with kQb and does not inherit his 105.83.
TEST_F(QuarterbackWeek, givesEveryOtherQuarterbackARatingOfZero)
{
    setPlayer(1002, 2, 3);
    setPlayer(651, 2, 1); // a team quarterback unit
    installRules(rules(2));
    ScoreWeek(1999, 1);
    EXPECT_EQ(eventsOf(1002), (std::vector<TScoringEvent>{{1002, 9, 0, 0}}));
    EXPECT_EQ(eventsOf(651), (std::vector<TScoringEvent>{{651, 9, 0, 0}}));
}

// Team defense 501 of pro team 1 against pro team 2.
class TeamDefenseWeek : public PointsTest
{
protected:
    // Each record is assigned whole before its plays are added, since the assignment replaces
    // everything in it. Team 2 gets 7 points from its type 1 play and 3 from the 35 yard type 12
    // play; the one with length -44 adds nothing. RecalcTeamPoints must follow the plays to turn
    // them into NflPoints.
    void SetUp() override
    {
        PointsTest::SetUp();
        for (int type = 0; type < kCountedScoreTypes; ++type) {
            settings().setScoreTypeCounted(type, type == 1 || type == 2 || type == 3 || type == 12);
        }
        TTeamWeekStats& r = team(1, 1);
        r = teamWeek(1, 1, 2, 24);
        addPlay(r, 1, 1, 30);
        TTeamWeekStats& o = team(1, 2);
        o = teamWeek(1, 2, 1, 13);
        o.setField(TTeamWeekStats::TimesSacked, 3);
        o.setField(TTeamWeekStats::FumblesLost, 1);
        o.setYards(TTeamWeekStats::RushingYards, 80);
        o.setYards(TTeamWeekStats::PassingYards, 150);
        addPlay(o, 1, 1, 20);
        addPlay(o, 12, 0, 35);
        addPlay(o, 12, 0, -44);
        RecalcTeamPoints();
        installRules({
            tierRule(1999, 10, 61, {{0, 0, 1, 1}}),
            tierRule(1999, 10, 46, {{1, 2, 0, 0}}),
            tableRule(1999, 10, 71, {{0, 10}, {7, 4}, {11, 2}, {14, 1}, {21, 0}}),
            tableRule(1999, 10, 72, {{0, 5}, {100, 3}, {200, 1}, {300, 0}, {400, -2}}),
        });
    }
};

// Unit 501 is paid from team 2's record: 3 sacks, 2 for the lost fumble, 4 for 10 points against,
// and 1 for 80 + 150 = 230 yards. Unit 502 reads team 1's record, where 7 points pay 4 and no
// yards pay 5. The 13 and 24 given to teamWeek would pay 2 and 0, so the counted plays decide.
TEST_F(TeamDefenseWeek, scoresTheUnitFromItsOpponentsRecord)
{
    ASSERT_EQ(team(1, 2).field(TTeamWeekStats::NflPoints), 10);
    ASSERT_EQ(team(1, 1).field(TTeamWeekStats::NflPoints), 7);
    ComputeWeekPoints(1999, 1, true);
    EXPECT_EQ(WeekPoints(1999, 1, 501), 10); // 3 + 2 + 4 + 1
    EXPECT_EQ(WeekPoints(1999, 1, 502), 9);  // 0 + 0 + 4 + 5

    // Without type 1 plays the teams keep 3 and 0 points, so both units move from the 4 step to
    // the 10 step and gain 6. The recalculation has to precede the scoring.
    settings().setScoreTypeCounted(1, false);
    RecalcTeamPoints();
    ComputeWeekPoints(1999, 1, true);
    EXPECT_EQ(WeekPoints(1999, 1, 501), 16);
    EXPECT_EQ(WeekPoints(1999, 1, 502), 15);

    // Opponent 0 means a bye, and then the unit gets no events, not even the 10 that zero points
    // against would pay.
    team(1, 1).setField(TTeamWeekStats::Opponent, 0);
    ScoreWeek(1999, 1);
    EXPECT_TRUE(eventsOf(501).empty());
}

// Rule evaluation over a table of methods, settings and values.
class RuleEvaluation : public PointsTest
{
protected:
    double evaluate(const TScoringRule& rule, float value, int position = 3)
    {
        installRules({rule});
        return EvaluateScoringRule(1100, position, rule.category(), value);
    }
};

TEST_F(RuleEvaluation, followsEachMethodAndSetting)
{
    // A tier is threshold, base points, unit size and points per unit. For 25 the third one
    // applies: 2 + (25 - 20) / 10 = 2.5. Mode 2 cuts that to 2, and mode 1 rounds it to 3. The
    // all-zero last tier does not take over, though 25 is above its threshold.
    const TScoringRule tiers = tierRule(1999, 3, 12, {{0, 0, 10, 1}, {10, 1, 10, 1}, {20, 2, 10, 1}, {0, 0, 0, 0}});
    struct Case
    {
        bool decimals;
        int count;
        int mode;
        float value;
        double expected;
    };
    // The two cases with 4 decimals show halves going to the even number: 45 has 2.5 units and
    // pays 2 + 2, while 55 has 3.5 units and pays 2 + 4.
    const Case cases[] = {
        {true, 1, 0, 25, 2.5}, {true, 1, 2, 25, 2}, {true, 1, 1, 25, 3},
        {false, 1, 0, 25, 2},  {true, 4, 1, 45, 4}, // 2.5 units without a margin round to 2
        {true, 4, 1, 55, 6},                        // 3.5 units round to 4
        {true, 1, 7, 25, 2},                        // an unknown mode pays no units
        {true, 1, 0, -5, 0},                        // below the first threshold
    };
    for (const Case& c : cases) {
        settings().setDecimals(c.decimals, static_cast<std::uint8_t>(c.count));
        settings().setPartialUnitMode(static_cast<std::uint8_t>(c.mode));
        EXPECT_DOUBLE_EQ(evaluate(tiers, c.value), c.expected) << c.value << " mode " << c.mode;
    }
}

TEST_F(RuleEvaluation, paysTopPointsMirrorsAndTruncates)
{
    settings().setDecimals(true, 1);
    TScoringRule top = tierRule(1999, 3, 12, {{0, 0, 10, 1}});
    // From 100 on, the flat 50 replaces the tier's 10 points and is not added to them.
    top.setTop(100, 50);
    EXPECT_DOUBLE_EQ(evaluate(top, 99), 9.9);
    EXPECT_DOUBLE_EQ(evaluate(top, 100), 50);

    TScoringRule mirrored = tierRule(1999, 3, 12, {{0, 0, 10, 1}});
    // The value -41 is scored as 41 and the sign put back; unmirrored, a value below the first
    // threshold pays 0.
    mirrored.setMirrorNegatives(true);
    EXPECT_DOUBLE_EQ(evaluate(mirrored, -41), -4.1);

    settings().setDecimals(false, 0);
    // Points are cut toward zero, so -2.7 gives -2 and not -3.
    EXPECT_DOUBLE_EQ(evaluate(fixedRule(1999, 3, 12, -2.7f), 5), -2);
    TScoringRule other = fixedRule(1999, 3, 12, 5);
    other.setMethod(static_cast<RuleMethod>(3));
    EXPECT_DOUBLE_EQ(evaluate(other, 5), 0);
    installRules({fixedRule(1999, 3, 12, 5)});
    EXPECT_DOUBLE_EQ(EvaluateScoringRule(1100, 3, 13, 5), 0) << "no rule for the category asked";
}

// A rule's value from a league file that no whole number holds is clamped when decimals are off, the same
// on every platform.
TEST_F(RuleEvaluation, clampsPointsNoWholeNumberHolds)
{
    // With decimals off, points pass through a whole number, and C++ leaves converting a floating
    // value outside the integer's range undefined. The largest signed 64-bit number, 2^63 - 1,
    // rounds up to 2^63 as a double, hence kTop. NaN becomes 0.
    settings().setDecimals(false, 0);
    constexpr double kTop = 9223372036854775807.0; // 2^63 as a double
    const struct
    {
        TScoringRule rule;
        float value;
        double expected;
    } cases[] = {
        {fixedRule(1999, 3, 12, 6.5e23f), 5, kTop},
        {fixedRule(1999, 3, 12, -6.5e23f), 5, -kTop},
        {fixedRule(1999, 3, 12, std::numeric_limits<float>::quiet_NaN()), 5, 0},
        {fixedRule(1999, 3, 12, std::numeric_limits<float>::infinity()), 5, kTop},
        {tierRule(1999, 3, 12, {{0, 0, 1e-30f, 1}}), 1e10f, kTop}, // 1e40 units
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(evaluate(c.rule, c.value), c.expected) << c.rule.fixedPoints();
    }
}

TEST_F(RuleEvaluation, walksTablesWhileTheyRise)
{
    // The walk ends where the thresholds fall from 10 to 5, so the pair for 20 is out of reach and
    // 500 still pays 2.
    const TScoringRule falling = tableRule(1999, 3, 12, {{0, 1}, {10, 2}, {5, 3}, {20, 4}});
    EXPECT_DOUBLE_EQ(evaluate(falling, 9), 1);
    EXPECT_DOUBLE_EQ(evaluate(falling, 10), 2);
    EXPECT_DOUBLE_EQ(evaluate(falling, 500), 2);

    std::vector<std::pair<float, float>> rising;
    for (int i = 1; i <= 31; ++i) {
        rising.emplace_back(static_cast<float>(i * 10), static_cast<float>(i));
    }
    EXPECT_DOUBLE_EQ(evaluate(tableRule(1999, 3, 12, rising), 10000), 30) << "the 31st pair is never paid";
}

TEST_F(RuleEvaluation, appliesConditionsOnTheScoredPlayersLine)
{
    setPlayer(1100, 3, 1);
    addEntry(1, 1100, 2, 200, 10, 7, 0); // 70 % completions
    // Conditions read the built statistics lines, so this must follow addEntry.
    BuildWeekStatLines(1);
    struct Case
    {
        int op1;
        float v1;
        int op2;
        float v2;
        bool joinedByAnd;
        double expected;
    };
    // Category 7 is 7 / 10 = 0.7 here. Operator 1 against 0.5 does not hold, so the fourth and
    // fifth cases differ by the joining alone. In the first case the absent second operator does
    // not count as a condition met.
    const Case cases[] = {
        {4, 60, 0, 0, false, 0},   // the fraction 0.7 is never above 60
        {4, 0.6f, 0, 0, false, 5}, // above 60 per cent
        {0, 0, 4, 60, true, 5},    // no first operator: no conditions at all
        {4, 0.6f, 1, 0.5f, true, 0}, {4, 0.6f, 1, 0.5f, false, 5}, {6, 0.6f, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        TScoringRule rule = fixedRule(1999, 3, 12, 5);
        rule.setConditions(true, c.joinedByAnd);
        rule.setCondition(1, 7, static_cast<ConditionOperator>(c.op1), c.v1);
        rule.setCondition(2, 7, static_cast<ConditionOperator>(c.op2), c.v2);
        EXPECT_DOUBLE_EQ(evaluate(rule, 1), c.expected) << c.op1 << " " << c.v1 << " " << c.op2;
    }
}

TEST_F(RuleEvaluation, usesTheRuleOfTheCountsAsPosition)
{
    league().CurrentFanSeason.setPositionSetting(14, PositionSetting::CountsAs, 3);
    EXPECT_DOUBLE_EQ(evaluate(fixedRule(1999, 3, 12, 6), 1, 14), 6);
}

// A manual score is an event with category 0 and value 1. In the second half the scored season is
// still 1999, but with 1998 as the current season the manual event is gone and the rushing event
// stays.
TEST_F(PointsTest, putsManualEventsFirstAndOnlyForTheCurrentSeason)
{
    setPlayer(1200, 3, 1);
    addEntry(1, 1200, 3, 50, 5);
    installRules({fixedRule(1999, 3, 12, 1)});
    addManualScore(1999, 1, 1200, 2.5f);
    addManualScore(1999, 2, 1200, 9);
    addManualScore(1999, 1, 7000, 9); // no such player
    ScoreWeek(1999, 1);
    EXPECT_EQ(eventsOf(1200), (std::vector<TScoringEvent>{{1200, 0, 1, 2.5}, {1200, 12, 50, 1}}));

    program().CurrentSeason = 1998;
    ScoreWeek(1999, 1);
    EXPECT_EQ(eventsOf(1200), (std::vector<TScoringEvent>{{1200, 12, 50, 1}}));
}

TEST_F(PointsTest, takesTheLastHeadCoachOfEachProTeamInIndexOrder)
{
    setPlayer(410, 1, 5);
    setPlayer(420, 1, 5);
    team(1, 5) = teamWeek(1, 5, 6, 21);
    team(1, 6) = teamWeek(1, 6, 5, 14);
    installRules({fixedRule(1999, 1, 63, 1)});
    RosterState& rs = rosterState();
    rs.PlayerIndexCount = 2;
    // Running both orders shows that the place in PlayerIndex decides, not the player number.
    // Slots count from 1.
    for (const auto& order : {std::vector<int>{410, 420}, std::vector<int>{420, 410}}) {
        rs.PlayerIndex[1] = static_cast<std::uint16_t>(order[0]);
        rs.PlayerIndex[2] = static_cast<std::uint16_t>(order[1]);
        ScoreWeek(1999, 1);
        EXPECT_EQ(eventsOf(order[1]).size(), 1u);
        EXPECT_TRUE(eventsOf(order[0]).empty());
    }
}

TEST_F(PointsTest, growsTheEventListPastTenThousandWithoutLosingAny)
{
    // 4000 players with three rules make 12000 events, since these categories give an event even
    // at value 0.
    for (int p = 1001; p <= 5000; ++p) {
        players().PlayerFantasy[p].position = 2;
    }
    installRules({fixedRule(1999, 2, 9, 1), fixedRule(1999, 2, 20, 1), fixedRule(1999, 2, 86, 1)});
    ComputeWeekPoints(1999, 1, false);
    EXPECT_EQ(pointsEngine().eventCount(), 12000);
    EXPECT_EQ(WeekPoints(1999, 1, 1001), 3);
    EXPECT_EQ(WeekPoints(1999, 1, 5000), 3);
    EXPECT_EQ(uiRec->beeps, 0);
}

// The bad entries come first, so the 40 yards of player 1200 show that the walk goes on past them.
TEST_F(PointsTest, skipsAnEntryOutsideThePlayerRangeWithOneBeep)
{
    setPlayer(1200, 3, 1);
    addEntry(1, 7000, 3, 50, 5);
    addEntry(1, 7001, 3, 50, 5);
    addEntry(1, 1200, 3, 40, 4);
    BuildWeekStatLines(1);
    EXPECT_EQ(uiRec->beeps, 1);
    EXPECT_EQ(pointsEngine().WeekStatLines[1200].LW(TWeekStatLine::RushingYards), 40);
}

// The opponent scored 30 in week 1 and 3 in week 2, and the condition asks for more than 20. Using
// the current week in place of the scored one would pay 0, not 5.
TEST_F(PointsTest, readsTheOpponentsPointsOfTheScoredWeekInConditions)
{
    setPlayer(1200, 3, 1);
    team(1, 1) = teamWeek(1, 1, 2, 10);
    team(1, 2) = teamWeek(1, 2, 1, 30);
    team(2, 1) = teamWeek(2, 1, 3, 10);
    team(2, 3) = teamWeek(2, 3, 1, 3);
    TScoringRule rule = fixedRule(1999, 3, 9, 5);
    rule.setConditions(true, false);
    rule.setCondition(1, 71, ConditionOperator::Greater, 20);
    installRules({rule});
    program().CurrentWeek = 2;
    ScoreWeek(1999, 1);
    EXPECT_EQ(eventsOf(1200), (std::vector<TScoringEvent>{{1200, 9, 0, 5}}));
}

// The category is scored once for each of its two rules, both times with the later one: 2 + 2 = 4,
// not 1 + 2.
TEST_F(PointsTest, countsADuplicateRuleTwiceWithTheLaterRule)
{
    setPlayer(1200, 3, 1);
    addEntry(1, 1200, 3, 50, 5);
    installRules({fixedRule(1999, 3, 12, 1), fixedRule(1999, 3, 12, 2)});
    ComputeWeekPoints(1999, 1, false);
    EXPECT_EQ(WeekPoints(1999, 1, 1200), 4);
}

} // namespace
} // namespace quil::test
