// SPDX-License-Identifier: MIT
// Every category derived for one individual line and one team pair, against values worked by hand.
#include "tests/scoring/PointsTestSupport.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <string>

namespace quil::test {
namespace {

// Scores one made-up week of the 1999 season and checks which events come out, in which order and
// with which values. The fixture gives 102 categories a flat rule at two positions, so a derived
// category shows up as an event, then fills in a player's entries and two pairs of opposing team
// records. The tests start the derivation themselves, through ScoreWeek or, for condition values,
// BuildWeekStatLines. The main test compares by index with a list read from a text file, so the
// order of that file's lines matters as much as its numbers.
struct ExpectedEvent
{
    int player;
    int category;
    double value;
};

// Blank lines and lines starting with # are skipped; the others hold player, category and value,
// separated by white space. A file that cannot be opened gives an empty list, which the caller has
// to reject.
std::vector<ExpectedEvent> readExpected()
{
    std::ifstream in(std::string(QUIL_TESTDATA_DIR) + "/scoring/derivation_events.txt");
    std::vector<ExpectedEvent> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        // Zeroed first, so a line with too few fields leaves zeros rather than indeterminate
        // values.
        ExpectedEvent e{};
        fields >> e.player >> e.category >> e.value;
        out.push_back(e);
    }
    return out;
}

// One line for player 1300 and a played game between teams 1 and 2. Player 1301 has no entries,
// and teams 3 and 4 meet without a scoring play.
class Derivation : public PointsTest
{
protected:
    void SetUp() override
    {
        PointsTest::SetUp();
        using S = TScoringSettings;
        settings().setAssistValue(0.5f);
        for (int c = 0; c <= 5; ++c) {
            settings().setYardageComponent(3, static_cast<S::YardageComponent>(c), true);
        }
        // Position 8 counts four of the yardage components, whereas position 3 gets the whole
        // range 0 to 5.
        for (int c : {S::Passing, S::Rushing, S::Receiving, S::KickoffReturnYardage}) {
            settings().setYardageComponent(8, static_cast<S::YardageComponent>(c), true);
        }
        for (int p : {3, 8}) {
            for (int c = 0; c <= 3; ++c) {
                settings().setReturnComponent(p, static_cast<S::ReturnComponent>(c), true);
            }
        }
        // 102 categories at 2 positions make 204 rules, each worth a flat 1 point. The points then
        // say only that a category was derived, and the value is what distinguishes a right
        // derivation from a wrong one.
        std::vector<TScoringRule> rules;
        for (int category = 1; category <= 102; ++category) {
            rules.push_back(fixedRule(1999, 3, category, 1));
            rules.push_back(fixedRule(1999, 8, category, 1));
        }
        installRules(rules);

        setPlayer(1300, 3, 1);
        setPlayer(1301, 3, 0);
        addEntry(1, 1300, 2, 250, 25, 15, 2);
        addEntry(1, 1300, 1, 30, PassingTD);
        addEntry(1, 1300, 1, 5, RushingTD);
        // The same length is entered with both signs, and the extra point below with 1 and 0, so
        // both cases of each kick go through the derivation.
        addEntry(1, 1300, 1, 41, FieldGoal);
        addEntry(1, 1300, 1, -41, FieldGoal);
        addEntry(1, 1300, 1, 1, ExtraPoint);
        addEntry(1, 1300, 1, 0, ExtraPoint);
        addEntry(1, 1300, 1, 2, TwoPointPass);
        addEntry(1, 1300, 1, 70, PuntReturnTD);
        addEntry(1, 1300, 3, 60, 12);
        addEntry(1, 1300, 4, 45, 3);
        addEntry(1, 1300, 8, 18, 5, 2, 3);
        addEntry(1, 1300, 9, 20, 1, 2);
        addEntry(1, 1300, 10, 0, 1, 1);
        addEntry(1, 1300, 11, 9, 1, 1);
        addEntry(1, 1300, 12, 200, 5, 2);
        addEntry(1, 1300, 13, 30, 3, 1);
        addEntry(1, 1300, 14, 50, 2);
        addEntry(1, 1300, 15, 0, 1, 1, 1);
        addEntry(1, 1300, 16, 7, 1);

        using T = TTeamWeekStats;
        TTeamWeekStats& r = team(1, 1);
        // Assigning through the reference replaces the whole record, so this has to come before
        // the fields and plays are filled in.
        r = teamWeek(1, 1, 2, 24);
        const std::pair<T::ByteField, int> ownCounts[] = {
            {T::NflPoints, 18},
            {T::FirstDowns, 20},
            {T::RushingAttempts, 25},
            {T::PassAttempts, 30},
            {T::PassCompletions, 18},
            {T::InterceptionsThrown, 1},
            {T::TimesSacked, 2},
            {T::Fumbles, 2},
            {T::FumblesLost, 1},
            {T::PuntReturns, 3},
            {T::KickoffReturns, 4},
            {T::InterceptionReturns, 2},
            {T::Punts, 5},
            {T::BlockedFieldGoals, 1},
            {T::BlockedPunts, 1},
            {T::BlockedExtraPoints, 1},
            {T::Penalties, 6},
        };
        for (const auto& [f, v] : ownCounts) {
            // Counts are stored in one byte, so the numbers in the table must stay within 0 to
            // 255; yards take a signed 16-bit value.
            r.setField(f, static_cast<std::uint8_t>(v));
        }
        const std::pair<T::YardField, int> ownYards[] = {
            {T::RushingYards, 110},   {T::PassingYards, 240},      {T::SackYardsLost, 12},
            {T::PuntReturnYards, 33}, {T::KickoffReturnYards, 88}, {T::InterceptionReturnYards, 25},
            {T::PuntYards, 210},      {T::PenaltyYards, 50},       {T::FumbleReturnYards, 15},
        };
        for (const auto& [f, v] : ownYards) {
            r.setYards(f, static_cast<std::int16_t>(v));
        }
        addPlay(r, PassingTD, MakePat, 30);
        addPlay(r, RushingTD, PassConversion, 5);
        addPlay(r, FieldGoal, NoPointsAfter, 41);
        addPlay(r, FieldGoal, NoPointsAfter, -41);
        addPlay(r, PuntReturnTD, MissPat, 70);
        addPlay(r, Safety, NoPointsAfter, 0);

        TTeamWeekStats& o = team(1, 2);
        // The records mirror each other: team 1 names 2 as its opponent and team 2 names 1.
        // Categories about the opponent read the other record, so its numbers differ from team 1's
        // in most fields to expose a mix-up.
        o = teamWeek(1, 2, 1, 17);
        const std::pair<T::ByteField, int> oppCounts[] = {
            {T::NflPoints, 14},  {T::FirstDowns, 15},     {T::InterceptionsThrown, 2},
            {T::TimesSacked, 3}, {T::Fumbles, 2},         {T::FumblesLost, 1},
            {T::Punts, 6},       {T::FourthDownsMade, 1}, {T::FourthDownsAttempted, 3},
        };
        for (const auto& [f, v] : oppCounts) {
            o.setField(f, static_cast<std::uint8_t>(v));
        }
        o.setYards(T::RushingYards, 90);
        o.setYards(T::PassingYards, 200);
        o.setYards(T::SackYardsLost, 20);
        addPlay(o, PassingTD, MakePat, 12);
        addPlay(o, RushingTD, PassConversionFailed, 3);
        addPlay(o, KickoffReturnTD, NoPointsAfter, 95);
        addPlay(o, FieldGoal, NoPointsAfter, 30);
        addPlay(o, ReceivingTD, ReceiveConversion, 8);

        // A game without scoring plays: no counts at all.
        team(1, 3) = teamWeek(1, 3, 4, 0);
        team(1, 4) = teamWeek(1, 4, 3, 0);
    }
};

// Players are gathered in the order 1300, 1301, 601, and the expected file must follow it. 601
// stands for team 1's unit, scored by the position 8 rules.
TEST_F(Derivation, derivesEveryCategoryAsWorkedByHand)
{
    const std::vector<ExpectedEvent> expected = readExpected();
    // Without this a missing data file would be seen only as a difference in size.
    ASSERT_FALSE(expected.empty());
    ScoreWeek(1999, 1);
    std::vector<ExpectedEvent> actual;
    for (const int player : {1300, 1301, 601}) {
        for (const TScoringEvent& e : eventsOf(player)) {
            actual.push_back({e.player, e.category, e.value});
            EXPECT_EQ(e.points, 1);
        }
    }
    // Fatal on purpose: the loop below indexes both lists by the same number.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].player, expected[i].player) << i;
        EXPECT_EQ(actual[i].category, expected[i].category) << "player " << expected[i].player;
        EXPECT_NEAR(actual[i].value, expected[i].value, 1e-4)
            << "player " << expected[i].player << " category " << expected[i].category;
    }
}

TEST_F(Derivation, countsNoPlaysOfARecordWithoutScoringPlays)
{
    ScoreWeek(1999, 1);
    std::vector<int> categories;
    for (const TScoringEvent& e : eventsOf(603)) {
        categories.push_back(e.category);
    }
    // Finding category 5 shows that unit 603 was scored at all; otherwise the absences checked
    // below would also hold for an empty list.
    EXPECT_THAT(categories, ::testing::Contains(5));
    for (int counted : {1, 10, 15, 25, 27, 30, 31, 36, 62, 67, 68, 75, 87, 90, 95, 98, 100}) {
        EXPECT_THAT(categories, ::testing::Not(::testing::Contains(counted))) << counted;
    }
}

TEST_F(Derivation, comparesHalfSacksAndHalfYardsInConditions)
{
    // The stat lines must be built before a condition value is asked for, and the engine's current
    // player selects the line.
    BuildWeekStatLines(1);
    pointsEngine().player = 1300;
    // 3 and 18 match the last and first numbers of the kind 8 entry {18, 5, 2, 3}: conditions
    // compare the stored halves, not 1.5 and 9.
    EXPECT_EQ(ConditionCategoryValue(61), 3);
    EXPECT_EQ(ConditionCategoryValue(81), 18);
    // 15 completions in 25 attempts. The comparison is exact, so the quotient has to be worked in
    // double; a float 0.6 would not equal this literal.
    EXPECT_EQ(ConditionCategoryValue(7), 0.6);
    // 17 is the last argument of team 2's teamWeek call, not the 14 put into its NflPoints field.
    EXPECT_EQ(ConditionCategoryValue(71), 17); // the opponent's points
    EXPECT_EQ(ConditionCategoryValue(65), 0);
    // The engine outlives this call, so the chosen player is taken back.
    pointsEngine().player = 0;
}

TEST_F(Derivation, clampsEveryTermOfThePasserRating)
{
    setPlayer(1302, 3, 0);
    // 400 yards on 10 of 10 passes with 2 touchdowns and no interception. The raw terms are 3.5
    // for completions, 9.25 for yards and 4 for touchdowns, each cut to 2.375; the interception
    // term is 2.375 already. Their sum 9.5, divided by 6 and times 100, is 158.3333.
    addEntry(1, 1302, 2, 400, 10, 10, 0);
    addEntry(1, 1302, 1, 10, PassingTD);
    addEntry(1, 1302, 1, 20, PassingTD);
    ScoreWeek(1999, 1);
    for (const TScoringEvent& e : eventsOf(1302)) {
        if (e.category == 9) {
            EXPECT_NEAR(e.value, 158.3333, 1e-3);
        }
    }
}

} // namespace
} // namespace quil::test
