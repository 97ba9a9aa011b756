// SPDX-License-Identifier: MIT
#include "tests/support/ReportFixtureLeague.h"

#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/ProgramState.h"
#include "owner/LeagueOpen.h"
#include "owner/ProgramLoad.h"
#include "owner/ProgramUnits.h"
#include "platform/FileSystem.h"
#include "tests/support/MemberBuilder.h"
#include "tests/support/ProScheduleWriter.h"

#include <array>

namespace quil::test {
namespace {

// Builds two small leagues as plain descriptions, turns them into a league archive and program
// data files, and opens the result as the running program's league. A builder fills a
// ReportFixtureLeague, archive() and writeProgramFiles() encode its two halves, and
// openReportFixture() ties them together with the global program state. The numbers depend on one
// another: stored scores, line-ups, scoring rules and statistics lines have to agree, and trades,
// transactions and money entries refer to each other by number. A change to one table usually
// needs a matching change in another.
constexpr int kSeason = 1999;
constexpr int kTeams = 8;
constexpr int kQuarterback = 2;
constexpr int kRunningBack = 3;
constexpr int kReceiver = 4;
constexpr int kNewEngland = 4;

// Home and visitor of the four games of weeks 1..4 and 6, and the four stored scores of weeks 1..4.
struct FixtureGame
{
    // A visitor of 0 means that the home team has no opponent.
    int home, visitor;
    float homeScore, visitorScore;
};
// clang-format off
constexpr std::array<std::array<FixtureGame, 4>, 6> kGames = {{
    {{{1, 2, 110.5f, 90.0f}, {3, 4, 85.0f, 95.5f}, {5, 6, 80.0f, 100.0f}, {7, 8, 70.5f, 88.0f}}},
    {{{1, 3, 120.0f, 99.5f}, {2, 4, 92.0f, 92.0f}, {5, 7, 75.0f, 105.5f}, {6, 8, 101.0f, 60.5f}}},
    {{{1, 4, 97.25f, 90.0f}, {2, 3, 80.5f, 101.5f}, {5, 8, 111.0f, 77.0f}, {6, 7, 88.5f, 133.0f}}},
    {{{1, 6, 130.0f, 100.5f}, {2, 5, 70.0f, 98.0f}, {3, 7, 104.0f, 84.5f}, {4, 8, 99.0f, 89.5f}}},
    // Week 5: three games, and team 4's game without a visitor; team 8 has none.
    {{{1, 2, 0, 0}, {5, 3, 0, 0}, {6, 7, 0, 0}, {4, 0, 0, 0}}},
    {{{1, 8, 0, 0}, {2, 7, 0, 0}, {3, 6, 0, 0}, {4, 5, 0, 0}}},
}};
// Week 5 statistics of each team's starters: a passing touchdown or none (6 points) and rushing yards
// (0.1 each).
constexpr std::array<std::array<int, 2>, kTeams + 1> kWeek5 = {{
    {0, 0}, {1, 95}, {1, 80}, {1, 43}, {0, 64}, {1, 120}, {1, 115}, {0, 175}, {1, 7},
}};
// clang-format on
constexpr const char* kLastNames[kTeams] = {"ADAMS", "BAKER", "CRUZ", "DIAZ", "EVANS", "FOX", "GRAY", "HILL"};

int quarterback(int team)
{
    // The last digit tells the three players of a team apart and the tens carry the team, so team
    // 4 has 1041, 1042 and 1043. The numbers stay unique and clear of the manual player 800.
    return 1000 + 10 * team + 1;
}
int runningBack(int team)
{
    return 1000 + 10 * team + 2;
}
int receiver(int team)
{
    return 1000 + 10 * team + 3;
}

CivilDate october(int day)
{
    return CivilDate{kSeason, 10, day};
}

TIndStatEntry statLine(int player, int value, StatKind kind, int a, int b = 0)
{
    // Everything is narrowed by cast without a check. `value` keeps 16 bits, but `a` and `b` must
    // fit in 0..255.
    return TIndStatEntry{static_cast<std::int16_t>(player), static_cast<std::int16_t>(value),
                         static_cast<std::uint8_t>(kind),   static_cast<std::uint8_t>(a),
                         static_cast<std::uint8_t>(b),      0};
}

} // namespace

// Gives the score a report should show for a team. Weeks 1..4 come from the stored scores, while
// week 5 is worked out from the starters' statistics. `week` must be 1..6, and for week 5 `team`
// must be 0..8, because both index tables directly.
float reportFixtureWeekScore(int week, int team)
{
    if (week == 5) {
        const auto& s = kWeek5[static_cast<std::size_t>(team)];
        // Mirrors the two scoring rules set up in reportFixtureLeague(). Team 3 has one touchdown
        // and 43 yards: 6 + 4.3 = 10.3. Team 7 has 175 yards and no touchdown: 17.5.
        return static_cast<float>(6 * s[0]) + static_cast<float>(s[1]) * 0.1f;
    }
    // A team occurs at most once in a week, so the first match is the only one.
    for (const FixtureGame& g : kGames[static_cast<std::size_t>(week - 1)]) {
        if (g.home == team) {
            return g.homeScore;
        }
        if (g.visitor == team) {
            return g.visitorScore;
        }
    }
    // Reached when the team has no game in the week. Week 6 gives 0 as well, from the zero scores
    // in its table.
    return 0;
}

ReportFixtureLeague reportFixtureLeague()
{
    // The calendar has to exist before sampleSeasonGames() reads its week dates further down.
    BuildCalendar();
    ReportFixtureLeague f;
    f.header.season = kSeason;
    f.header.week = 5;
    // 7 October falls inside week 5, so the league stands in the middle of a week whose scores are
    // not stored yet.
    f.header.date = october(7);
    f.header.name = "Test League";
    f.header.reportCount = 20;

    FanSeasonDesc& s = f.season;
    s.season = kSeason;
    s.commissioner = "Robin Marsh";
    s.teams = kTeams;
    s.conferences = 2;
    s.divisions = 2;
    s.conferenceNames = {"Alpha Conference", "Beta Conference"};
    // Keyed by conference and division together, since both conferences use division numbers 1 and
    // 2.
    s.divisionNames = {{{1, 1}, "North"}, {{1, 2}, "South"}, {{2, 1}, "East"}, {{2, 2}, "The Westernmost Division"}};
    s.draftDate = CivilDate{kSeason, 9, 4};
    s.rosterStartDate = CivilDate{kSeason, 9, 1};
    s.firstWeek = 1;
    s.lastRegularWeek = 13;
    s.lastWeek = 17;
    s.rosterLimit = 6;
    s.starters = 2;
    s.positions = {{kQuarterback, 1, 2, 1, 1}, {kRunningBack, 1, 2, 1, 1}, {kReceiver, 0, 3, 0, 1}};
    s.gameMode = 0;
    s.tieBreaks = {1, 2, 0, 0, 0, 0};

    // Names of different lengths; the longest fixes the team column. Conference 2 splits 6 and 7 from
    // 5 and 8 so that the two teams equal on the first tie-break share a division.
    const std::array<std::string, kTeams> names = {"Ants", "Bobcats", "Cheetahs Galore", "Dingoes",
                                                   "Eels", "Falcons", "Geckos",          "Hornets United"};
    // The first entry names std::pair because the inner array's braces are left out. A leading {1,
    // 1} would be taken as the initializer of that whole array.
    const std::array<std::pair<int, int>, kTeams> places = {std::pair{1, 1}, {1, 1}, {1, 2}, {1, 2},
                                                            {2, 2},          {2, 1}, {2, 1}, {2, 2}};
    for (int t = 1; t <= kTeams; ++t) {
        const auto [conference, division] = places[static_cast<std::size_t>(t - 1)];
        TeamDesc team = makeTeam(t, names[static_cast<std::size_t>(t - 1)], t, conference, division);
        // The first three letters, such as "Che" for "Cheetahs Galore". They differ for all eight
        // teams.
        team.abbreviation = names[static_cast<std::size_t>(t - 1)].substr(0, 3);
        team.owner1.name = std::string("Owner ") + kLastNames[t - 1];
        f.teams.push_back(team);
    }

    for (int week = 1; week <= 6; ++week) {
        int game = 0;
        for (const FixtureGame& g : kGames[static_cast<std::size_t>(week - 1)]) {
            // The game number restarts at 1 in each week.
            ScheduleDesc d{kSeason, week, ++game, g.home, g.visitor};
            // Weeks 5 and 6 keep the default scores, as games still to be decided.
            if (week <= 4) {
                d.score1 = g.homeScore;
                d.score2 = g.visitorScore;
            }
            f.games.push_back(d);
        }
    }
    // Results stop at week 4, so figures for week 5 have to come from the statistics lines instead
    // of a stored record.
    for (int week = 1; week <= 4; ++week) {
        for (int t = 1; t <= kTeams; ++t) {
            WeekResultDesc r{kSeason, t, week, {}};
            r.values[0] = reportFixtureWeekScore(week, t); // line-up points
            r.values[7] = reportFixtureWeekScore(week, t); // week score
            f.results.push_back(r);
        }
    }
    // More wins than games: team 8's record gains five wins in week 4.
    f.manualStandings.push_back({kSeason, 4, 8, {5, 0, 0, 0, 0, 0, 0, 0, 0}});

    // Players: a quarterback and a running back who start, and a receiver on the bench.
    for (int t = 1; t <= kTeams; ++t) {
        const std::string last = kLastNames[t - 1];
        f.proData.players.push_back({.number = quarterback(t), .name = last + ",QUINN", .position = kQuarterback});
        f.proData.players.push_back({.number = runningBack(t), .name = last + ",RUSS", .position = kRunningBack});
        f.proData.players.push_back({.number = receiver(t), .name = last + ",WES", .position = kReceiver});
        int round = 0;
        for (const int player : {quarterback(t), runningBack(t), receiver(t)}) {
            ++round;
            // The pick within the round equals the team number, so each of the three rounds runs
            // in team order and gives 24 picks in all.
            f.draft.push_back({kSeason, 1, round, t, t, player});
        }
        // The receiver gets no entry, which is what leaves him on the bench. Ids are taken from
        // the list size and run from 1 to 16.
        for (const int player : {quarterback(t), runningBack(t)}) {
            f.history.starters.push_back(
                {static_cast<std::int32_t>(f.history.starters.size() + 1), CivilDate{kSeason, 9, 11}, t, 1, player});
        }
    }
    // This player is not in the pro player file. Team 1 picks him up below, so a report on that
    // move has to find his name here.
    f.history.manualPlayers.push_back({800, "MANUAL,MAX", kNewEngland, kReceiver});

    // The week's transactions (week 5 runs from 5 to 11 October), one on either side of it.
    using T = TransactionType;
    // Ids follow the order of the calls, which are also in date order. For a trade the `player`
    // argument carries the trade number, and `kitty` is the id of the linked money entry, with 0
    // for none.
    const auto move = [&](int day, int team, T type, int player, std::int32_t kitty = 0) {
        const auto id = static_cast<std::int32_t>(f.history.transactions.size() + 1);
        f.history.transactions.push_back({.id = id,
                                          .date = october(day),
                                          .team = team,
                                          .type = static_cast<int>(type),
                                          .player = player,
                                          .kittyLink = kitty});
    };
    // The day before week 5 begins, so a report on that week must leave it out. The drop on 12
    // October does the same at the other end.
    move(4, 4, T::Drop, receiver(4));
    move(5, 1, T::Pickup, 800, 11);
    move(6, 2, T::Drop, receiver(2));
    // The same player goes on injured reserve on the 6th and comes off on the 7th, so both moves
    // fall in one week.
    move(6, 3, T::InjuredReserveOn, receiver(3));
    move(7, 3, T::InjuredReserveOff, receiver(3));
    move(7, 5, T::Protect, receiver(5));
    move(8, 5, T::Unprotect, receiver(5));
    // The 1 is a trade number, matching the first two trade rows below. Trade 2 on the next day
    // matches the third.
    move(8, 6, T::Trade, 1);
    move(9, 8, T::Trade, 2);
    move(12, 6, T::Drop, receiver(6));
    // Each row moves one thing in one direction. Trade 1 therefore needs two rows: receiver 1063
    // from team 6 to 7, and a draft pick of 2000 from 7 back to 6. Trade 2 has a single row with
    // two money links, one entry for each team.
    f.history.trades = {
        {.tradeNumber = 1, .fromTeam = 6, .toTeam = 7, .kittyLink1 = 21, .player = receiver(6)},
        {.tradeNumber = 1, .fromTeam = 7, .toTeam = 6, .pickYear = 2000, .pickRound = 2, .pickNumber = 5},
        {.tradeNumber = 2, .fromTeam = 8, .toTeam = 4, .kittyLink1 = 31, .kittyLink2 = 32, .player = receiver(8)},
    };
    // Ids 11, 21, 31 and 32 are the links used above. The last entry has id 0, the value that
    // means no link, so its 99.0 would show up wherever 0 was looked up as a real id.
    f.history.kitty = {
        {.id = 11, .team = 1, .date = october(5), .amount = 5.0, .description = "Pickup fee"},
        {.id = 21, .team = 6, .date = october(8), .amount = 12.5, .description = "Trade fee"},
        {.id = 31, .team = 8, .date = october(9), .amount = 3.0, .description = "Trade fee"},
        {.id = 32, .team = 4, .date = october(9), .amount = 4.25, .description = "Trade fee"},
        {.id = 0, .team = 5, .date = october(9), .amount = 99.0, .description = "Entry without an id"},
    };

    // Scoring: one decimal, widths 3/4/2/3; six points a passing touchdown, 0.1 a rushing yard.
    TScoringSettings settings = seasonSettings(kSeason);
    settings.setDecimals(true, 1);
    settings.setWidths(3, 4, 2, 3);
    f.scoring.settings.push_back(settings);
    f.scoring.results.push_back(seasonResults(kSeason));
    f.scoring.rules.push_back(fixedRule(kSeason, kQuarterback, 1, 6.0f));
    // Worth 0.1 for each single yard. This and the touchdown rule must match
    // reportFixtureWeekScore(), or the expected week 5 scores no longer fit the league.
    f.scoring.rules.push_back(tierRule(kSeason, kRunningBack, 12, {{0.0f, 0.0f, 1.0f, 0.1f}}));

    // The pro season from the bye table, weeks 1..5 played; every game has its two team records.
    f.proGames = sampleSeasonGames(kSeason, 6);
    for (const TProGameRec& g : f.proGames) {
        if (g.attrA >= 1 && g.attrA <= 5) {
            // The same game seen from each side: the team itself, its opponent, then its own
            // score.
            f.teamStats.push_back(teamWeek(g.attrA, g.home, g.visitor, g.homeScore));
            f.teamStats.push_back(teamWeek(g.attrA, g.visitor, g.home, g.visitorScore));
        }
    }
    for (int t = 1; t <= kTeams; ++t) {
        const auto& line = kWeek5[static_cast<std::size_t>(t)];
        // The table entry is a flag, not a count. Teams 4 and 7 get no touchdown line, and a value
        // of 2 would add one line here while reportFixtureWeekScore() counted 12 points.
        if (line[0] != 0) {
            f.indStats.push_back({5, statLine(quarterback(t), 20, StatKind::ScoringPlay, PassingTD, 10)});
        }
        // Added for every team, even for team 8's 7 yards, which with its touchdown make 6.7
        // points.
        f.indStats.push_back({5, statLine(runningBack(t), line[1], StatKind::Rushing, 12, 20)});
    }
    return f;
}

// Builds a two-team league with salaries, contracts, owners' money and kicking, small enough to
// check by hand. The stored scores of weeks 3 to 5 are the sums the rules give for the starters'
// lines at the end, so lines, rules, line-ups and scores must change together.
ReportFixtureLeague miniReportLeague()
{
    BuildCalendar();
    ReportFixtureLeague f;
    f.header.season = kSeason;
    f.header.week = 5;
    f.header.date = october(7);
    f.header.name = "Mini League";
    f.header.reportCount = 20;

    FanSeasonDesc& s = f.season;
    s.season = kSeason;
    s.commissioner = "Ann Lee";
    s.teams = 2;
    s.draftDate = CivilDate{kSeason, 9, 5};
    s.rosterStartDate = CivilDate{kSeason, 9, 5};
    s.salaryStartDate = CivilDate{kSeason, 9, 5};
    s.firstWeek = 1;
    s.lastRegularWeek = 14;
    s.lastWeek = 17;
    s.rosterLimit = 8;
    s.starters = 3;
    constexpr int kKicker = 6;
    s.positions = {{kQuarterback, 1, 3, 1, 1}, {kRunningBack, 1, 4, 1, 2}, {kKicker, 0, 2, 0, 1}};

    TeamDesc eagles = makeTeam(1, "Eagles");
    eagles.owner1.name = "Ann Lee";
    eagles.salaryCap = 1000.0;
    TeamDesc bears = makeTeam(2, "Bears");
    bears.owner1.name = "Bob Fox";
    bears.owner2.name = "Cy Fox";
    bears.salaryCap = 1000.0;
    f.teams = {eagles, bears};

    // Pro teams: BUF 1, IND 2, MIA 3, NE 4, NYJ 5, CIN 6, KC 12, DAL 16, CAR 27.
    const struct
    {
        int number;
        const char* name;
        int position, proTeam;
    } people[] = {
        {1001, "BAKER,TOM", kQuarterback, 2}, {1002, "DIAZ,RAY", kQuarterback, 1}, {1004, "EVANS,SAM", kQuarterback, 5},
        {1200, "HILL,JOE", kRunningBack, 3},  {1201, "ROSS,DAN", kRunningBack, 4}, {1202, "PARK,LEO", kRunningBack, 16},
        {1203, "LANE,ED", kRunningBack, 27},  {1205, "MOSS,JIM", kRunningBack, 6}, {1500, "VOSS,KARL", kKicker, 12},
    };
    // PlayerSpec holds a draft team but no current one, so each player is tied to his pro team by
    // a transaction dated before the season.
    for (const auto& p : people) {
        f.proData.players.push_back({.number = p.number, .name = p.name, .position = p.position});
        f.proData.transactions.push_back(
            {.player = p.number, .type = 1, .date = dayNumber(kSeason, 4, 17), .team = p.proTeam});
    }

    // Team 1 spends 300 + 200 + 50 + 25 = 575 and team 2 spends 150 + 100 + 75 = 325, both under
    // the cap of 1000. Players 1004 and 1203 are drafted by nobody and stay free.
    const auto draft = [&](int round, int pick, int team, int player, double salary) {
        DraftDesc d{kSeason, 1, round, pick, team, player};
        d.salary = salary;
        f.draft.push_back(d);
    };
    draft(1, 1, 1, 1001, 300.0);
    draft(1, 2, 2, 1002, 150.0);
    draft(2, 1, 1, 1200, 200.0);
    draft(2, 2, 2, 1202, 100.0);
    draft(3, 1, 1, 1500, 50.0);
    draft(3, 2, 2, 1201, 75.0);
    draft(4, 1, 1, 1205, 25.0);

    using T = TransactionType;
    // In the trade, `player` is again the trade number. The drop of 1205 leaves team 1 with three
    // of its four drafted players.
    f.history.transactions = {
        {.id = 1, .date = {kSeason, 9, 28}, .team = 1, .type = static_cast<int>(T::Drop), .player = 1205},
        {.id = 2, .date = {kSeason, 10, 5}, .team = 2, .type = static_cast<int>(T::Trade), .player = 1},
        {.id = 3, .date = {kSeason, 10, 6}, .team = 1, .type = static_cast<int>(T::Protect), .player = 1500},
    };
    // Only a future pick changes hands here, with no player in the trade. Link 7 is the trade fee
    // entered below.
    f.history.trades = {
        {.tradeNumber = 1,
         .fromTeam = 2,
         .toTeam = 1,
         .kittyLink1 = 7,
         .pickYear = 2000,
         .pickRound = 2,
         .pickNumber = 3},
    };
    const auto starter = [&](CivilDate date, int team, int player, int status) {
        const auto id = static_cast<std::int32_t>(f.history.starters.size() + 1);
        f.history.starters.push_back({.id = id, .date = date, .team = team, .status = status, .player = player});
    };
    const CivilDate opening{kSeason, 9, 11};
    starter(opening, 1, 1001, 1);
    starter(opening, 1, 1500, 1);
    starter(opening, 2, 1002, 1);
    starter(opening, 2, 1201, 1);
    // Status 2 marks a backup: the yards of 1202 are not in team 2's stored scores.
    starter(opening, 2, 1202, 2);
    // Player 1200 starts from 28 September and is taken out on 5 October, the first day of week 5.
    // He therefore counts for team 1 in week 4 only.
    starter({kSeason, 9, 28}, 1, 1200, 1);
    starter({kSeason, 10, 5}, 1, 1200, 0);
    // Unlike the starters, these entries get their ids from the caller, because the trade refers
    // to one of them by number. Prizes carry direction 1 and fees 0, and `settled` is 1 on the
    // entries that record a payment.
    const auto kittyEntry = [&](int id, int team, int direction, int settled, CivilDate date, double amount,
                                const char* description) {
        f.history.kitty.push_back({.id = id,
                                   .team = team,
                                   .direction = direction,
                                   .settled = settled,
                                   .date = date,
                                   .amount = amount,
                                   .description = description});
    };
    kittyEntry(1, 1, 0, 0, opening, 50.0, "League fee");
    kittyEntry(2, 1, 0, 1, {kSeason, 9, 14}, 50.0, "Fee paid");
    kittyEntry(3, 1, 1, 0, {kSeason, 9, 21}, 10.0, "Weekly high score");
    kittyEntry(4, 1, 1, 1, october(6), 10.0, "Prize paid");
    kittyEntry(5, 2, 0, 0, opening, 50.0, "League fee");
    kittyEntry(7, 2, 0, 0, october(5), 5.0, "Trade fee");
    // The amount differs from the 300 paid in the draft, so a report shows which of the two it
    // used.
    f.history.salaries = {{.id = 1,
                           .player = 1001,
                           .team = 1,
                           .date = {kSeason, 9, 28},
                           .amount = 250.0,
                           .contract = 2,
                           .description = "Contract extension"}};

    // Weeks 3..5: team 1 at home to team 2, with the stored scores and results of weeks 3 and 4.
    const std::array<std::array<float, 2>, 3> scores = {{{17, 9}, {13, 7}, {28, 8}}};
    for (int week = 3; week <= 5; ++week) {
        ScheduleDesc d{kSeason, week, 1, 1, 2};
        const auto& score = scores[static_cast<std::size_t>(week - 3)];
        // Week 5's game stays without scores, but the loop below still stores its results of 28
        // and 8.
        if (week <= 4) {
            d.score1 = score[0];
            d.score2 = score[1];
        }
        f.games.push_back(d);
        for (int team = 1; team <= 2; ++team) {
            WeekResultDesc r{kSeason, team, week, {}};
            // Team 1 is the home side, so the first score of each pair is its own.
            r.values[0] = score[static_cast<std::size_t>(team - 1)];
            r.values[7] = score[static_cast<std::size_t>(team - 1)];
            f.results.push_back(r);
        }
    }

    // Backups are reserves of their own, apart from the bench.
    TScoringSettings settings = seasonSettings(kSeason);
    settings.setReservesAsBench(false);
    f.scoring.settings.push_back(settings);
    f.scoring.results.push_back(seasonResults(kSeason));
    // The stored scores count full steps only: one point per 25 passing yards and one per 10
    // rushing yards, with the rest dropped. Field goals bring 3 points, 4 from 40 yards and 5 from
    // 50.
    f.scoring.rules = {
        fixedRule(kSeason, kQuarterback, 2, 4),
        tierRule(kSeason, kQuarterback, 3, {{0, 0, 25, 1}}),
        tierRule(kSeason, kQuarterback, 12, {{0, 0, 10, 1}}),
        fixedRule(kSeason, kRunningBack, 11, 6),
        tierRule(kSeason, kRunningBack, 12, {{0, 0, 10, 1}}),
        tierRule(kSeason, kKicker, 26, {{0, 3, 0, 0}, {40, 4, 0, 0}, {50, 5, 0, 0}, {0, 0, 0, 0}}),
        tierRule(kSeason, kKicker, 30, {{0, 0, 1, 1}}),
    };

    f.proGames = sampleSeasonGames(kSeason, 6);
    // Takes the kind before the value, the other way round from statLine(). Both are passed on
    // with unchecked narrowing casts.
    const auto line = [&](int week, int player, StatKind kind, int value, int a, int b = 0, int c = 0) {
        f.indStats.push_back({week, TIndStatEntry{static_cast<std::int16_t>(player), static_cast<std::int16_t>(value),
                                                  static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(a),
                                                  static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c)}});
    };
    using K = StatKind;
    // Week 3, team 1: 200 / 25 = 8, a touchdown 4, a 38-yard field goal 3 and two extra points
    // make 17. Team 2 gets 125 / 25 = 5 and 4 for 45 rushing yards, together 9. The 40 yards of
    // 1205 do not count, as he is not a starter.
    line(3, 1001, K::Passing, 200, 28, 16, 0);
    line(3, 1001, K::ScoringPlay, 20, PassingTD);
    line(3, 1205, K::Rushing, 40, 8);
    line(3, 1500, K::ScoringPlay, 38, FieldGoal);
    line(3, 1500, K::ScoringPlay, 1, ExtraPoint);
    line(3, 1500, K::ScoringPlay, 1, ExtraPoint);
    line(3, 1002, K::Passing, 125, 20, 11, 1);
    line(3, 1201, K::Rushing, 45, 9);
    // Week 4, team 1: 7 for 70 yards, 5 for the 51-yard field goal and 1 extra point make 13. Team
    // 2 has only 175 / 25 = 7, because the 8 yards of 1201 do not fill a step of 10.
    line(4, 1200, K::Rushing, 70, 14);
    line(4, 1500, K::ScoringPlay, 51, FieldGoal);
    line(4, 1500, K::ScoringPlay, 1, ExtraPoint);
    line(4, 1002, K::Passing, 175, 26, 15, 0);
    line(4, 1202, K::Rushing, 30, 7);
    line(4, 1201, K::Rushing, 8, 3);
    // Week 5, team 1: 245 yards give 9, 12 rushing yards 1 and two touchdowns 8, which is 18 for
    // 1001. The kicker adds 4 + 3 + 3 = 10, for 28 in all. Player 1200 is out of the line-up by
    // now, so his 11 points stay on the bench.
    line(5, 1001, K::Passing, 245, 30, 18, 1);
    line(5, 1001, K::Rushing, 12, 4);
    line(5, 1001, K::ScoringPlay, 45, PassingTD);
    line(5, 1001, K::ScoringPlay, 12, PassingTD);
    line(5, 1200, K::Rushing, 50, 10);
    line(5, 1200, K::ScoringPlay, 7, RushingTD);
    line(5, 1500, K::ScoringPlay, 45, FieldGoal);
    line(5, 1500, K::ScoringPlay, 33, FieldGoal);
    for (int n = 0; n < 3; ++n) {
        line(5, 1500, K::ScoringPlay, 1, ExtraPoint);
    }
    // An extra point of value 0 adds nothing to the score, unlike the three of value 1 before it.
    line(5, 1500, K::ScoringPlay, 0, ExtraPoint);
    // Team 2 gets 150 / 25 = 6 and 2 for 25 rushing yards, together 8. The 90 yards of backup 1202
    // would have added 9.
    line(5, 1002, K::Passing, 150, 25, 14, 2);
    line(5, 1202, K::Rushing, 90, 15);
    line(5, 1201, K::Rushing, 25, 6);
    // This player belongs to neither team, so his 300 yards are in no team's score.
    line(5, 1004, K::Passing, 300, 40, 25, 0);
    return f;
}

Bytes ReportFixtureLeague::archive() const
{
    // The counts go into a copy of the header and are taken from the lists themselves, so a test
    // may add or remove records without keeping any count in step.
    LeagueHeaderDesc h = header;
    const std::vector<TeamHistoryDesc> teamHistory = historyOf(season.season, teams);
    h.teamHistoryCount = static_cast<int>(teamHistory.size());
    h.scheduleCount = static_cast<int>(games.size());
    h.draftCount = static_cast<int>(draft.size());
    h.scoringRuleCount = static_cast<int>(scoring.rules.size());
    for (const auto& [offset, value] : historyHeaderCounts(history)) {
        h.historyCounts[offset] = value;
    }
    // The keys are offsets in the header. These two are set after the loop, so they would replace
    // a history count with the same key.
    h.historyCounts[234] = static_cast<std::int32_t>(results.size());
    h.historyCounts[926] = static_cast<std::int32_t>(manualStandings.size());

    LeagueArchiveBuilder a;
    // Writes the copy with the counts, not the `header` member.
    a.member("ZELKDATA.LEG", leagueHeaderMember(h));
    a.member("ZELKDATA.FAS", fanSeasonsMember({season}));
    a.member("ZELKDATA.TMS", teamsMember(teams));
    a.member("ZELKDATA.TMH", teamHistoryMember(teamHistory));
    a.member("ZELKDATA.SCH", scheduleMember(games));
    a.member("ZELKDATA.DRA", draftMember(draft));
    addHistoryMembers(a, history);
    a.member("ZELKDATA.LSD", buildScoringMember(scoring));
    a.member("ZELKDATA.RES", resultsMember(results));
    a.member("ZELKDATA.MST", manualStandingsMember(manualStandings));
    // Neither builder here adds any of these. A test can supply its own texts before calling
    // archive().
    for (const auto& [name, text] : definitionMembers) {
        a.text(name, text);
    }
    return a.bytes();
}

void ReportFixtureLeague::writeProgramFiles(const std::filesystem::path& folder) const
{
    // The folder has to exist before the writers below put files into it.
    std::filesystem::create_directories(folder);
    proData.writeTo(folder);
    // The number of games serves as the header field and is narrowed to 16 bits.
    writeFileAtomic(folder / kProScheduleFileName,
                    writeProSchedule(proGames, static_cast<std::int16_t>(proGames.size())));
    writeSeasonStatsFiles(folder, season.season, indStats, teamStats);
}

bool openReportFixture(const ReportFixtureLeague& fixture, const std::filesystem::path& folder)
{
    // The order matters: old state is cleared first, then the files are written and ProgramDir
    // points at them before the units are initialised.
    ResetProgramState();
    fixture.writeProgramFiles(folder);
    program().ProgramDir = folder.string() + "/";
    InitializeProgramUnits();
    // The archive is opened from memory. The path only gives the league a name, since no such file
    // is written here. On failure the caller gets false, with the program state already reset and
    // ProgramDir already changed.
    if (!OpenLeagueBytes((folder / "REPORTS.ZZ9").string(), fixture.archive())) {
        return false;
    }
    FollowUpStartupOpen();
    // Copied last, so it takes the season that the open and its follow-up leave in place.
    program().StatsSeason = program().CurrentSeason;
    return true;
}

} // namespace quil::test
