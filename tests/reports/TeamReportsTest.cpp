// SPDX-License-Identifier: MIT
// The league reports that read teams, owners, the draft and the scoring rules: Team Info, Scoring Rules
// and Draft Summary.
#include "core/Error.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "scoring/ScoringRecords.h"
#include "tests/reports/ReportFixtureTest.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

constexpr int kTeamInfo = 9;
constexpr int kScoringRules = 10;
constexpr int kDraftSummary = 11;

// The texts of the rows and text lines of a stream; column breaks as "/".
std::vector<std::string> texts(const std::string& stream)
{
    std::vector<std::string> out;
    for (const ReportStreamRecord& r : DecodeReportStream(stream)) {
        if (r.kind == StreamRecordKind::Row || r.kind == StreamRecordKind::TextLine) {
            out.push_back(r.text);
        } else if (r.kind == StreamRecordKind::ColumnBreak) {
            // Breaks are kept as entries of their own so that tests can check where they fall and
            // count them.
            out.push_back("/");
        }
    }
    return out;
}

// The fixture league cut down to its first `count` teams, with every table that names a team cut too.
ReportFixtureLeague firstTeams(int count)
{
    ReportFixtureLeague f = reportFixtureLeague();
    // Count must not exceed the number of fixture teams, since resize would then add blank teams
    // instead of cutting.
    f.teams.resize(static_cast<std::size_t>(count));
    f.season.teams = count;
    f.season.conferences = 1;
    f.season.divisions = 1;
    for (TeamDesc& t : f.teams) {
        // The season now has a single conference and division, so a team still naming another one
        // would point outside the league.
        t.conference = t.division = 1;
    }
    // Team numbers start at 1 and the cut keeps the first ones, so comparing with the upper bound
    // is enough.
    const auto within = [count](int team) { return team <= count; };
    // A game names two teams and goes when either of them was cut; the tables below name one team
    // per entry.
    std::erase_if(f.games, [&](const ScheduleDesc& g) { return !within(g.first) || !within(g.second); });
    std::erase_if(f.results, [&](const WeekResultDesc& r) { return !within(r.team); });
    std::erase_if(f.draft, [&](const DraftDesc& d) { return !within(d.team); });
    std::erase_if(f.manualStandings, [&](const ManualStandingDesc& m) { return !within(m.team); });
    std::erase_if(f.history.starters, [&](const auto& s) { return !within(s.team); });
    std::erase_if(f.history.transactions, [&](const auto& t) { return !within(t.team); });
    f.history.trades.clear();
    return f;
}

class TeamInfo : public ReportFixtureTest
{
protected:
    void SetUp() override
    {
        ReportFixtureLeague f = firstTeams(2);
        TeamDesc& eagles = f.teams[0];
        // makeTeam replaces the whole description, so the owner and comment have to be filled in
        // after it. The references stay valid because the team list is not resized again.
        eagles = makeTeam(1, "Eagles", 12);
        eagles.owner1 = {.name = "Pat Ortiz",
                         .address1 = "12 Elm Row",
                         .city = "Owner since 1995",
                         .homePhone = "555-0101",
                         .email = "pat@example.org",
                         .address2 = "Lakeside, OH 44101"};
        TeamDesc& bears = f.teams[1];
        bears = makeTeam(2, "Bears", 7);
        bears.comment = "Champions 1998";
        // Several fields, such as the city and home phone, are left empty here to give the report
        // blank lines to skip. Only this team has a co-owner, so both cases appear in one report.
        bears.owner1 = {.name = "Lee Chan",
                        .address1 = "4 Oak St",
                        .email = "lee@example.net",
                        .workPhone = "555-0199",
                        .faxPhone = "555-0198",
                        .email2 = "lee2@example.net",
                        .web = "www.example.net/bears"};
        bears.owner2 = {.name = "Kim Ray", .address1 = "9 Pine Ave", .email = "kim@example.com"};
        open(f);
    }
};

TEST_F(TeamInfo, numbersTheTeamsByTheirPlaceInTheTeamOrder)
{
    EXPECT_EQ(withoutTrailingBlanks(BuildToText(kTeamInfo, DefaultReportOptions(kTeamInfo))),
              expectedReport("teaminfo", "defaults"));
}

TEST_F(TeamInfo, showsTheCoOwnerAndTheCommentsAndSkipsBlankLines)
{
    ReportOptions o = DefaultReportOptions(kTeamInfo);
    o.IncCoOwner = o.IncComments = o.SkipBlanks = true;
    EXPECT_EQ(withoutTrailingBlanks(BuildToText(kTeamInfo, o)), expectedReport("teaminfo", "every-owner-line"));
}

TEST_F(TeamInfo, leavesOutACoOwnerWithoutANameAndNarrowsTheNameColumnForNewspaperColumns)
{
    ReportFixtureLeague f = firstTeams(2);
    // The co-owner has an address but no name. The missing name must suppress the whole block, so
    // the test looks for the address anywhere in the output.
    f.teams[1].owner2 = {.address1 = "9 Pine Ave"};
    open(f);
    ReportOptions o = DefaultReportOptions(kTeamInfo);
    o.IncCoOwner = true;
    o.NumColumns = 2;
    const std::string stream = BuildToStream(kTeamInfo, OutputKind::PlainText, o);
    for (const std::string& t : texts(stream)) {
        EXPECT_THAT(t, ::testing::Not(HasSubstr("9 Pine Ave")));
    }
    const std::vector<ReportStreamRecord> records = DecodeReportStream(stream);
    const auto layout = std::find_if(records.begin(), records.end(),
                                     [](const ReportStreamRecord& r) { return r.kind == StreamRecordKind::Layout; });
    // The assertion must end the test here, because the next line dereferences the iterator.
    ASSERT_NE(layout, records.end());
    EXPECT_EQ(layout->layout.columns[0], (ReportColumn{1, 40, 1, 1}));
}

class ScoringRules : public ReportFixtureTest
{
protected:
    void install(std::vector<TScoringRule> rules)
    {
        ReportFixtureLeague f = reportFixtureLeague();
        // The fixture's own rules are replaced, not added to, so the report holds nothing but the
        // rules a test installs.
        f.scoring.rules = std::move(rules);
        open(f);
    }
    // The rows of the first position's block after its name line.
    std::vector<std::string> rows(const ReportOptions& o = DefaultReportOptions(kScoringRules))
    {
        std::vector<std::string> t = texts(BuildToStream(kScoringRules, OutputKind::PlainText, o));
        // Title, position name, then the rows up to the 8 closing breaks.
        return {t.begin() + 2, t.end() - 8};
    }
};

TEST_F(ScoringRules, spellsOutEveryMethodAndTheConditions)
{
    // A tier reads as base amount, base points, step and points per step, so {100, 2, 25, 1} gives
    // 2 points at 100 and 1 more for every 25.
    TScoringRule yardage = tierRule(1999, 2, 3, {{100, 2, 25, 1}, {300, 12, 20, 1}});
    yardage.setTop(400, 20);
    yardage.setConditions(true, true);
    // The arguments are the condition's number, its category, the operator and the value compared
    // with.
    yardage.setCondition(1, 1, ConditionOperator::Greater, 0);
    yardage.setCondition(2, 8, ConditionOperator::LessEqual, 2);
    install({tierRule(1999, 2, 1, {{0, 0, 1, 6}}), yardage, fixedRule(1999, 3, 10, 6),
             tableRule(1999, 6, 26, {{0, 0}, {40, 3}, {50, 5}})});
    EXPECT_EQ(withoutTrailingBlanks(BuildToText(kScoringRules, DefaultReportOptions(kScoringRules))),
              expectedReport("scoringrules", "defaults"));
}

struct RuleCase
{
    // The name becomes part of the test's name, so it must be unique and hold just letters, digits
    // and underscores.
    std::string name;
    TScoringRule rule;
    std::vector<std::string> rows;
};

std::vector<RuleCase> ruleCases()
{
    // The second tier is all zero and ends the list, so the third must not be printed although it
    // is filled in.
    TScoringRule gap = tierRule(1999, 2, 3, {{0, 0, 10, 1}, {0, 0, 0, 0}, {300, 5, 10, 2}});
    TScoringRule top = tierRule(1999, 2, 3, {{0, 0, 10, 1}});
    // The top amount is 0 and the points are 15. The points alone are enough to give a Max row.
    top.setTop(0, 15);
    TScoringRule unknownOperator = fixedRule(1999, 2, 1, 6);
    unknownOperator.setConditions(true, false);
    // The value 9 is no known operator. The row is still written, with the category followed
    // directly by 100.0 and no sign between them. The second flag above is false, which joins the
    // conditions with OR.
    unknownOperator.setCondition(1, 3, static_cast<ConditionOperator>(9), 100);
    unknownOperator.setCondition(2, 8, ConditionOperator::Less, 1);
    TScoringRule categoryZero = fixedRule(1999, 2, 1, 6);
    categoryZero.setConditions(true, true);
    // Conditions are switched on, but category 0 means there is none, so no "Only If" row may
    // appear.
    categoryZero.setCondition(1, 0, ConditionOperator::Less, 1);
    TScoringRule notInUse = fixedRule(1999, 2, 1, 6);
    // The condition is filled in without switching conditions on, so it must have no effect on the
    // rows.
    notInUse.setCondition(1, 3, ConditionOperator::Less, 1);
    // Two zero pairs come before 7 and 4, but just one zero row is expected ahead of the 7.
    TScoringRule table = tableRule(1999, 2, 3, {{0, 0}, {0, 0}, {7, 4}});
    TScoringRule otherMethod = fixedRule(1999, 2, 1, 6);
    // The rule began as a fixed one worth 6 points. With method 7 it is printed from its table
    // instead, as 1 = 2.0, and no Fixed row appears.
    otherMethod.setMethod(static_cast<RuleMethod>(7));
    otherMethod.setTableRow(1, 1, 2);
    const std::string td = "Number of Passing TDs:|";
    const std::string yds = "Passing Yardage:|";
    // The category stands in the first cell of a rule's first row; further value rows leave that
    // cell empty and so begin with a bar. Condition rows start in the first cell. Each list ends
    // with the blank row that closes a rule.
    return {
        {"equalPairsGiveOneEveryRow", tierRule(1999, 2, 3, {{10, 1, 10, 1}}), {yds + "Every  10 Yds =  1.0 Pts|", ""}},
        {"baseBeforeEvery",
         tierRule(1999, 2, 3, {{10, 1, 5, 1}}),
         {yds + " Base  10 Yds =  1.0 Pts|", "|Every   5 Yds =  1.0 Pts|", ""}},
        {"noTierAfterAnEmptyOne", gap, {yds + "Every  10 Yds =  1.0 Pts|", ""}},
        {"topPointsAloneGiveMax", top, {yds + "Every  10 Yds =  1.0 Pts|", "|  Max   0 Yds = 15.0 Pts|", ""}},
        {"wideCategoriesShowTwoDecimals",
         tierRule(1999, 2, 4, {{0, 0, 0.5f, 1}}),
         {"Average Yards per Pass:|Every  0.50 Yds =  1.0 Pts|", ""}},
        {"tableRowsBeforeANonZeroPair", table, {yds + "Yds   Pts|", "|  0 =   0.0|", "|  7 =   4.0|", ""}},
        {"anyOtherMethodIsATable", otherMethod, {td + "TDs   Pts|", "|  1 =   2.0|", ""}},
        {"unknownOperatorAndOr",
         unknownOperator,
         {td + " Fixed =  6.0 Pts|", "(Only If Passing Yardage 100.0)|", "    OR  Pass Interception (thrown) <  1.0)|",
          ""}},
        {"conditionOnCategoryZeroIsNone", categoryZero, {td + " Fixed =  6.0 Pts|", ""}},
        {"conditionsNotInUseAreNone", notInUse, {td + " Fixed =  6.0 Pts|", ""}},
    };
}

class ScoringRuleRows : public ScoringRules, public ::testing::WithParamInterface<RuleCase>
{
};

TEST_P(ScoringRuleRows, writeTheRowsOfTheRule)
{
    install({GetParam().rule});
    EXPECT_THAT(rows(), ElementsAreArray(GetParam().rows));
}

// The cases are built when the tests are registered, before a fixture is set up, so ruleCases must
// not depend on an open league.
INSTANTIATE_TEST_SUITE_P(Rules, ScoringRuleRows, ::testing::ValuesIn(ruleCases()),
                         [](const ::testing::TestParamInfo<RuleCase>& row) { return row.param.name; });

TEST_F(ScoringRules, printsAll31PairsOfAFullTable)
{
    std::vector<std::pair<float, float>> pairs;
    // The pairs start at 1 so that none is zero and none can be left out. The expected count is
    // the heading, 31 pairs and the closing blank row, 33 in all.
    for (int i = 1; i <= 31; ++i) {
        pairs.emplace_back(static_cast<float>(i), 1.0f);
    }
    install({tableRule(1999, 2, 3, pairs)});
    EXPECT_EQ(rows().size(), 1u + 31u + 1u);
}

TEST_F(ScoringRules, breaksBeforeEachPositionOnlyInNewspaperColumns)
{
    install({fixedRule(1999, 2, 1, 6), fixedRule(1999, 3, 10, 6)});
    ReportOptions o = DefaultReportOptions(kScoringRules);
    // The lambda captures the options by reference, so the change to NumColumns reaches the second
    // call. The 8 closing breaks are left out of the count, which leaves one break before each of
    // the two positions, the first included.
    const auto breaks = [&] {
        const std::vector<std::string> t = texts(BuildToStream(kScoringRules, OutputKind::PlainText, o));
        return std::count(t.begin(), t.end() - 8, "/");
    };
    EXPECT_EQ(breaks(), 0);
    o.NumColumns = 2;
    EXPECT_EQ(breaks(), 2);
}

TEST_F(ScoringRules, writesItsTitleForTemplateHtmlToo)
{
    install({fixedRule(1999, 2, 1, 6)});
    const std::vector<std::string> t =
        texts(BuildToStream(kScoringRules, OutputKind::Html, DefaultReportOptions(kScoringRules)));
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), "Test League Scoring Rules");
}

class DraftSummary : public ReportFixtureTest
{
protected:
    std::vector<std::string> build(const ReportOptions& o)
    {
        return texts(BuildToStream(kDraftSummary, OutputKind::PlainText, o));
    }
    void openWithRounds(int rounds, std::vector<DraftDesc> draft, bool separate = false)
    {
        ReportFixtureLeague f = reportFixtureLeague();
        f.season.draftRounds[1] = rounds;
        f.season.separateConferences = separate;
        f.draft = std::move(draft);
        open(f);
    }
    static ReportOptions plain()
    {
        // Without the team, position and pro team columns, a pick row is down to its number and
        // the player, plus what a test switches on itself.
        ReportOptions o = DefaultReportOptions(kDraftSummary);
        o.IncFanTeam = o.IncPos = o.IncProTeam = false;
        return o;
    }
};

TEST_F(DraftSummary, listsThePicksRoundByRoundAndSkipsPlacesNotPickedYet)
{
    // Pick 2 of round 1 is missing: its row is left out, yet the next one keeps the number 3. Pick
    // 1 has no salary or contract and shows 0.00 and 0. Rounds 2 and 3 are empty but keep their
    // headings, each after a break.
    openWithRounds(3, {{.round = 1, .pick = 1, .team = 2, .player = 1021},
                       {.round = 1, .pick = 3, .team = 1, .player = 1011, .salary = 250, .contract = 3}});
    ReportOptions o = plain();
    o.IncSalary = o.IncContract = true;
    EXPECT_THAT(build(o),
                ElementsAreArray(std::vector<std::string>{
                    "1999 Draft Pick Summary for Test League", "/", "Round #1 Picks|",
                    "# 1: |BAKER,QUINN|" + std::string(" $    0.00|(0)|"), "# 3: |ADAMS,QUINN| $  250.00|(3)|", "/",
                    "Round #2 Picks|", "/", "Round #3 Picks|", "/", "/", "/", "/", "/", "/", "/", "/"}));
}

TEST_F(DraftSummary, clampsTheRoundsToTheBoard)
{
    // A season asking for 100 rounds gets 64 headings and one with -1 gets none, so a bad count
    // neither runs past the board nor fails the report.
    for (const auto& [rounds, headings] : {std::pair{100, 64}, {-1, 0}}) {
        openWithRounds(rounds, {});
        const std::vector<std::string> t = build(plain());
        EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& s) { return s.starts_with("Round #"); }),
                  headings)
            << rounds;
    }
}

TEST_F(DraftSummary, namesTheConferenceOnlyWhenTheSeasonSeparatesThem)
{
    for (const bool separate : {false, true}) {
        openWithRounds(0, {}, separate);
        ReportOptions o = plain();
        // The conference is set in both passes, so the season's flag alone decides whether the
        // line appears. With zero rounds there are no picks in the way.
        o.ConfID = 2;
        const std::vector<std::string> t = build(o);
        EXPECT_EQ(std::find(t.begin(), t.end(), "Conference #2: Beta Conference") != t.end(), separate);
    }
}

TEST_F(DraftSummary, refusesAConferenceOutsideOneToEight)
{
    ReportOptions o = plain();
    // 9 is the first number above the range, and it is refused with an error rather than clamped
    // as the rounds are.
    o.ConfID = 9;
    EXPECT_THROW(BuildToStream(kDraftSummary, OutputKind::PlainText, o), RangeError);
}

} // namespace
} // namespace quil::test
