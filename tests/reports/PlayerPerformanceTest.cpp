// SPDX-License-Identifier: MIT
#include "core/Error.h"
#include "league/ProgramState.h"
#include "reports/PlayerPerformance.h"
#include "scoring/StatsRecords.h"
#include "tests/reports/ReportFixtureTest.h"

#include <gmock/gmock.h>

#include <sstream>

namespace quil::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Checks the text that BuildPlayerPerformance writes for one player, line by line. Most tests
// build into a string stream and split the result, and the parameterized ones first reopen the
// league with extra week 5 entries, so that a given set of statistics must yield one exact line.
// The remaining tests cover an earlier season, a stream that has already failed and the overload
// that writes to the work folder.
constexpr int kAdamsRuss = 1012; // the fixture's running back of team 1: 95 rushing yards on 12 in week 5

// Takes plain ints and narrows them explicitly, because brace initialization rejects a narrowing
// conversion of a variable. The value is signed and may be negative, but a, b and c must lie
// within 0 to 255.
TIndStatEntry entry(int player, int value, StatKind kind, int a, int b = 0, int c = 0)
{
    return TIndStatEntry{static_cast<std::int16_t>(player), static_cast<std::int16_t>(value),
                         static_cast<std::uint8_t>(kind),   static_cast<std::uint8_t>(a),
                         static_cast<std::uint8_t>(b),      static_cast<std::uint8_t>(c)};
}

// Splits at newlines; a final newline does not add an empty last element.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

class PlayerPerformance : public ReportFixtureTest
{
protected:
    std::vector<std::string> performance(int player)
    {
        std::ostringstream out;
        BuildPlayerPerformance(player, out);
        return lines(out.str());
    }
    // Adds the entries to those the fixture already holds, all in week 5, and opens the changed
    // league. Call it before performance(), which reads the opened league.
    void openWithWeek5(std::vector<TIndStatEntry> entries)
    {
        ReportFixtureLeague f = reportFixtureLeague();
        for (const TIndStatEntry& e : entries) {
            f.indStats.push_back({5, e});
        }
        open(f);
    }
};

TEST_F(PlayerPerformance, writesAHeaderAndEveryWeekUpToTheCurrentOne)
{
    const std::vector<std::string> text = performance(kAdamsRuss);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text[0], "1999 Performance Info for Russ Adams");
    EXPECT_EQ(text[1], std::string(text[0].size(), '='));
    // The lines with statistics begin with a space, so this prefix counts week headings alone.
    EXPECT_EQ(std::count_if(text.begin(), text.end(), [](const std::string& l) { return l.starts_with("Week "); }), 5);
    EXPECT_THAT(text, Contains(HasSubstr("Week 5:  9.50 ZFL points ")));
    EXPECT_THAT(text, Contains(" Rushing: 12 for 95 yards"));
}

// One row of the parameterized test. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct LinesCase
{
    std::string name;
    std::vector<TIndStatEntry> entries;
    std::string line;
};

// The texts show how entries are read. Extra points of 1, 1, 1 and 0 give "3/4", and a field goal
// of -50 is a miss from 50 yards. Tackles with value 15 and c = 3 give 7.5 yards and 1.5 sacks,
// both being kept in halves. For passing, a holds the attempts and b the completions, so 30 and 20
// print as "20 of 30".
std::vector<LinesCase> linesCases()
{
    const int p = kAdamsRuss;
    const auto score = [p](int type, int value) { return entry(p, value, StatKind::ScoringPlay, type); };
    return {
        {"kickingWithExtraPoints",
         {score(ExtraPoint, 1), score(ExtraPoint, 1), score(ExtraPoint, 1), score(ExtraPoint, 0),
          score(FieldGoal, 45), score(FieldGoal, 33), score(FieldGoal, -50)},
         " Extra Points: 3/4   Field Goals: 45,33   Missed FGs: 50"},
        {"kickingWithoutExtraPoints",
         {score(FieldGoal, 45), score(FieldGoal, 33), score(FieldGoal, -50)},
         "  Field Goals: 45,33   Missed FGs: 50"},
        {"onlyAMiss", {score(FieldGoal, -50)}, "  Missed FGs: 50"},
        {"blockedFieldGoalReturn", {score(BlockedFieldGoalTD, 62)}, " Returned a Blocked FG 62 yards for a TD"},
        {"tacklesWithHalfSacksAndASafety",
         {entry(p, 15, StatKind::Tackles, 5, 2, 3), score(Safety, 2)},
         " 5 Tackles, 2 Assists, 1.5 Sacks for 7.5 yards (1 Safeties)"},
        {"aSafetyAlone", {score(Safety, 2)}, " (1 Safeties)"},
        {"passingWithItsTouchdowns",
         {entry(p, 287, StatKind::Passing, 30, 20, 1), score(PassingTD, 45), score(PassingTD, 12)},
         " Passing: 20 of 30 for 287 yards (1 Int)  TD Yardage: 45,12"},
        {"twoPointConversions", {score(TwoPointPass, 2)}, " 2-Point Conversions: 1 Passing,  0 Rushing,  0 Receiving"},
    };
}

class PerformanceLines : public PlayerPerformance, public ::testing::WithParamInterface<LinesCase>
{
};

TEST_P(PerformanceLines, sayWhatTheWeekHeld)
{
    openWithWeek5(GetParam().entries);
    // The whole line has to match, including its leading and inner spaces.
    EXPECT_THAT(performance(kAdamsRuss), Contains(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(Entries, PerformanceLines, ::testing::ValuesIn(linesCases()),
                         [](const ::testing::TestParamInfo<LinesCase>& row) { return row.param.name; });

TEST_F(PlayerPerformance, showsEveryRegularWeekOfAnEarlierSeason)
{
    // Changing the season in the program state is enough, without reopening the league. All 17
    // weeks are then listed instead of stopping at the current week 5.
    program().StatsSeason = 1998;
    const std::vector<std::string> text = performance(kAdamsRuss);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], "1998 Performance Info for Russ Adams");
    EXPECT_EQ(std::count_if(text.begin(), text.end(), [](const std::string& l) { return l.starts_with("Week "); }), 17);
}

TEST_F(PlayerPerformance, reportsAStreamThatCouldNotBeWritten)
{
    std::ostringstream out;
    // A standard stream in this state ignores writes without throwing, so the error has to come
    // from the builder's own check.
    out.setstate(std::ios::badbit);
    EXPECT_THROW(BuildPlayerPerformance(kAdamsRuss, out), QuilError);
}

TEST_F(PlayerPerformance, writesTheWorkFolderText)
{
    BuildPlayerPerformance(kAdamsRuss);
    // The newline in the expected text also proves that the line ends after "yards".
    EXPECT_THAT(readTextFile(reportWorkFile(kReportTextFileName)), HasSubstr(" Rushing: 12 for 95 yards\n"));
}

} // namespace
} // namespace quil::test
