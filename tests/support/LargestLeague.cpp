// SPDX-License-Identifier: MIT
#include "tests/support/LargestLeague.h"
#include "tests/support/ReportFixtures.h"

#include "league/Calendar.h"
#include "league/PlayerTables.h"
#include "league/ProDataFiles.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/MemberBuilder.h"
#include "tests/support/ProScheduleWriter.h"
#include "tests/support/ScoringFixtures.h"

#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

// Generates a league from loop counters, with fixed record counts per table, and writes it to a
// folder with its pro data files. The history tables are built at full size first; the archive
// step then cuts them and its own tables to a number of sixteenths, takes the header counts from
// what is left, and packs the members. Pro data starts from a full-size database, to which update
// lists are added on request. The calendar has to be built before week dates are read, and
// counting derived transactions borrows the loader's shared player state and puts it back.
CivilDate on(DayNumber d)
{
    return civilDate(d);
}

// Teams fall into blocks of 16: the conference changes after 32 teams and the division after each
// 16. Team 40 gets 39 / 32 + 1 = conference 2 and 39 / 16 % 2 + 1 = division 1.
std::vector<TeamDesc> largestTeams(int count)
{
    std::vector<TeamDesc> teams;
    for (int i = 1; i <= count; ++i) {
        TeamDesc t = makeTeam(i, "Team Name Number " + std::to_string(i), 0, (i - 1) / 32 + 1, (i - 1) / 16 % 2 + 1);
        t.abbreviation = "T" + std::to_string(i);
        t.comment = "Est. 1990";
        t.salaryCap = 100.0;
        t.owner1 = {.name = "Owner Of Team " + std::to_string(i),
                    .address1 = std::to_string(i) + " Elm Row",
                    .city = "Port Elsey, XX 00000",
                    .homePhone = "555-0100",
                    .email = "owner" + std::to_string(i) + "@example.invalid"};
        teams.push_back(t);
    }
    return teams;
}

// `n` records of a table at `sixteenths` of its capacity.
int part(int n, int sixteenths)
{
    // Multiplies before dividing, so 16 sixteenths give exactly n and smaller parts round down:
    // part(99, 8) is 792 / 16 = 49.
    return n * sixteenths / 16;
}

// Cuts from the end, so the first records and their order stay. A value above 16 would grow the
// table with default records instead.
template <typename T> void keepPart(std::vector<T>& records, int sixteenths)
{
    records.resize(static_cast<std::size_t>(part(static_cast<int>(records.size()), sixteenths)));
}

// These overloads give replacingUpdate the stored form of a record for each spec type it is used
// with; another spec type needs its own overload, declared above the template.
Bytes recordBytes(const InjurySpec& r)
{
    return injuryRecord(r);
}
Bytes recordBytes(const TransactionSpec& r)
{
    return transactionRecord(r);
}
Bytes recordBytes(const GamePlayedSpec& r)
{
    return gamePlayedRecord(r);
}

// One week's update of a table at most replaces the whole table: each distinct stored record once (an
// update record equal to a stored one withdraws every copy of it), then `added` new records, distinct from
// one another, so that the table ends exactly full.
template <typename Spec, typename Fresh>
std::vector<Spec> replacingUpdate(const std::vector<Spec>& stored, int added, Fresh fresh)
{
    std::vector<Spec> out;
    std::set<std::string> seen;
    for (const Spec& rec : stored) {
        const Bytes bytes = recordBytes(rec);
        // Records count as equal when their file bytes are equal, whatever the specs hold. The
        // length is passed explicitly because a record may contain zero bytes. Stored A, A, B with
        // two added records gives A, B, fresh(0), fresh(1).
        if (seen.emplace(reinterpret_cast<const char*>(bytes.data()), bytes.size()).second) {
            out.push_back(rec);
        }
    }
    for (int k = 0; k < added; ++k) {
        out.push_back(fresh(k));
    }
    return out;
}

// The draft and retirement records the loader derives from `players` and the team units, counted by the
// loader itself; the player tables are put back as they were.
int derivedTransactions(const std::vector<PlayerSpec>& players)
{
    // A full copy of the shared state, since the read below overwrites the tables. The quil::
    // prefix is needed because the parameter hides the function of the same name.
    const PlayerUnitState saved = quil::players();
    // Starts from zero so that the final count holds derived records only, not those already
    // loaded.
    quil::players().ProTransactionCount = 0;
    ReadPlayersBytes(playersFile(players), false, "PLAYERS.Z99");
    BuildTeamUnits();
    DeriveProTransactions();
    // Has to be read before the restore, which brings back the old count.
    const int count = quil::players().ProTransactionCount;
    quil::players() = saved;
    return count;
}

} // namespace

SampleHistory largestHistory()
{
    BuildCalendar();
    SampleHistory h;
    // Day number of week 1 of 1999, the base of most dates below; it is read from the table that
    // BuildCalendar fills.
    const DayNumber week1 = calendar().SeasonWeekDates[1999][1];
    // The links run over 1..2000 and 1..3000, the same ranges as the kitty and salary ids made
    // below, so in the full history each one names an existing entry. Dates spread over 140 days.
    for (int i = 0; i < 5000; ++i) {
        h.transactions.push_back(
            {i + 1, on(week1 + i % 140), i % 64 + 1, i % 6 + 1, 1000 + i % 4000, i % 2000 + 1, i % 3000 + 1});
    }
    // Two consecutive rows share a trade number, giving trades 1 to 250.
    for (int i = 0; i < 500; ++i) {
        h.trades.push_back({i / 2 + 1, i % 64 + 1, (i + 1) % 64 + 1, 0, 0, 1000 + i});
    }
    // 6000 distinct (team, player, week) keys, each changed twice.
    for (int i = 0; i < 12000; ++i) {
        // The key splits into week (key % 17) and player (key / 17), and the team follows from the
        // player. Key 100 is week 16, team 6, player 1005: it is written as id 101 with status 0
        // and again as id 6101 with status 1. Cutting the table to half keeps just the first pass.
        const int key = i % 6000;
        h.starters.push_back(
            {i + 1, on(calendar().SeasonWeekDates[1999][1 + key % 17]), key / 17 % 64 + 1, i / 6000, 1000 + key / 17});
    }
    for (int i = 0; i < 2000; ++i) {
        // Direction and settled change at different rates, so every four records cover all four
        // combinations.
        h.kitty.push_back({i + 1, 0, i % 64 + 1, i % 2, i / 2 % 2, on(week1 + i % 140), 5.0, "Weekly fee"});
    }
    for (int i = 0; i < 3000; ++i) {
        h.salaries.push_back({i + 1, 1000 + i, i % 64 + 1, on(week1 - 60 + i % 200), 1.5, 1, "Pickup"});
    }
    for (int i = 0; i < 6000; ++i) {
        // Player numbers run from 400 to 5999 and then start again, so the last 400 records repeat
        // players 400 to 799 with the same salary.
        h.predefinedSalaries.push_back({400 + i % 5600, 2.5});
    }
    for (int i = 0; i < 99; ++i) {
        h.manualPlayers.push_back({800 + i, "MANUAL,PLAYER", i % 31 + 1, i % 24});
    }
    for (int i = 0; i < 199; ++i) {
        h.changedPlayers.push_back({1000 + i, i % 24});
    }
    for (int i = 0; i < 1300; ++i) {
        h.manualScores.push_back({1999, i % 17 + 1, 1000 + i, "Correction", 1.5f});
    }
    // 5000 manual standings over ten seasons, a tenth of them in 1999.
    for (int i = 0; i < 5000; ++i) {
        // Season, week and team advance like digits of a number, which keeps the keys distinct for
        // 10 * 17 * 64 = 10880 records. Record 1234 is 1994, week 5, team 8. The counts add one
        // win each to the overall, division and conference figures.
        h.manualStandings.push_back({1990 + i % 10, i / 10 % 17 + 1, i / 170 % 64 + 1, {1, 0, 0, 1, 0, 0, 1, 0, 0}});
    }
    return h;
}

Bytes largestLeagueArchive(int sixteenths)
{
    const std::vector<TeamDesc> teams = largestTeams(part(kLargestTeams, sixteenths));
    const int teamCount = static_cast<int>(teams.size());

    std::vector<FanSeasonDesc> seasons;
    for (int s = 1990; s <= 2000; ++s) {
        FanSeasonDesc f;
        f.season = s;
        f.commissioner = "Harriet Vole";
        f.teams = teamCount;
        f.conferences = 2;
        f.divisions = 2;
        f.conferenceNames = {"Northern Conference", "Southern Conference"};
        f.divisionNames = {{{1, 1}, "Ridge"}, {{1, 2}, "Valley"}, {{2, 1}, "Coast"}, {{2, 2}, "Plains"}};
        f.separateConferences = true;
        f.draftDate = CivilDate{s, 9, 1};
        f.rosterStartDate = CivilDate{s, 9, 1};
        f.week0Date = CivilDate{s, 4, 20};
        f.rosterLimit = 20;
        f.positions = {{2, 1, 3, 1, 1}, {3, 2, 4, 2, 2}, {4, 2, 5, 2, 3},
                       {5, 1, 2, 1, 1}, {6, 1, 2, 1, 1}, {10, 1, 2, 1, 1}};
        f.salaryStartDate = CivilDate{s, 8, 1};
        f.draftRounds = {{1, 16}};
        seasons.push_back(f);
    }

    const auto historyCount = static_cast<std::size_t>(part(800, sixteenths));
    std::vector<TeamHistoryDesc> history;
    // Adds whole seasons only while they fit: at full size 11 * 64 = 704 of the 800 records.
    for (int s = 1990; s <= 2000 && history.size() + teams.size() <= historyCount; ++s) {
        for (const auto& h : historyOf(s, teams)) {
            history.push_back(h);
        }
    }
    // Fills the remainder with 1989 rows, cycling through the teams. At full size that is 96 rows,
    // so teams 1 to 32 appear twice.
    while (history.size() < historyCount) {
        history.push_back(historyOf(1989, teams)[history.size() % teams.size()]);
    }

    std::vector<ScheduleDesc> games;
    for (int i = 0; i < part(5000, sixteenths); ++i) {
        // Each week takes 32 games and each season 21 weeks, or 672 games. Game 1000 falls in
        // 1991, week 11, as the ninth of that week.
        const int season = 1990 + i / 32 / 21 % 11;
        games.push_back({season, i / 32 % 21 + 1, i % 32 + 1, i % 64 + 1, (i + 7) % 64 + 1, 50, 60});
    }

    // 1999 first: 16 snake rounds of 64 picks of players 1001.., then earlier seasons.
    std::vector<DraftDesc> picks;
    for (int i = 0; i < part(7000, sixteenths); ++i) {
        const int season = 1999 - i / 1024;
        const int round = i / 64 % 16 + 1;
        const int pick = i % 64 + 1;
        // Even rounds run backwards: record 70 is round 2, pick 7, so team 65 - 7 = 58. The modulo
        // folds the result onto the existing teams when there are fewer than 64, and changes
        // nothing at 64.
        const int team = ((round % 2 == 1 ? pick : 65 - pick) - 1) % teamCount + 1;
        // The 1024 picks of 1999 take players 1001 to 2024 once each. Earlier seasons step by 7
        // through 401 to 5999; 7 and 5599 share no factor, so no player repeats within a season.
        const int player = season == 1999 ? 1001 + i : 401 + (i * 7) % 5599;
        picks.push_back({season, 1, round, pick, team, player, 1.0 + (16 - round) * 0.5, 1 + round % 3});
    }

    SampleHistory historyTables = largestHistory();
    keepPart(historyTables.transactions, sixteenths);
    keepPart(historyTables.trades, sixteenths);
    keepPart(historyTables.starters, sixteenths);
    keepPart(historyTables.kitty, sixteenths);
    keepPart(historyTables.salaries, sixteenths);
    keepPart(historyTables.predefinedSalaries, sixteenths);
    keepPart(historyTables.manualPlayers, sixteenths);
    keepPart(historyTables.changedPlayers, sixteenths);
    keepPart(historyTables.manualScores, sixteenths);
    keepPart(historyTables.manualStandings, sixteenths);
    // The results history full: the 64 teams' 17 weeks of 1995..1998 and 1999's first weeks.
    std::vector<WeekResultDesc> results;
    for (int i = 0; i < part(5000, sixteenths); ++i) {
        const float score = static_cast<float>(60 + i % 53);
        // A season takes 64 * 17 = 1088 records, which leaves 648 for 1999: ten full weeks and
        // eight teams of week 11. The values agree with each other: offense plus defense equals
        // the line-up score, and with no adjustment that is also the week score.
        results.push_back(
            {1995 + i / 1088, i % 64 + 1, i / 64 % 17 + 1, {score, 20, 4, score + 5, 0, score - 12, 12, score}});
    }
    const ScoringMemberDescription scoring = sampleScoringSystem();

    LeagueHeaderDesc head;
    head.season = kLargestSeason;
    head.week = 9;
    head.date = {1999, 11, 2};
    head.name = "Largest Fantasy League";
    head.commissionerEmail = "commish@example.invalid";
    for (int id = 1; id <= teamCount; ++id) {
        head.passwords[id] = "pw" + std::to_string(id * 37 % 100) + "x";
    }
    // The header counts come from the tables as built and cut, so they match the members at any
    // size.
    head.teamHistoryCount = static_cast<int>(history.size());
    head.scheduleCount = static_cast<int>(games.size());
    head.draftCount = static_cast<int>(picks.size());
    head.scoringRuleCount = static_cast<int>(scoring.rules.size());
    for (const auto& [off, value] : historyHeaderCounts(historyTables)) {
        head.historyCounts[off] = value;
    }
    // Set separately because SampleHistory has no results table.
    head.historyCounts[234] = static_cast<std::int32_t>(results.size());

    WebDesc web;
    web.outputFolder = "C:\\League\\Web\\";
    web.pageCount = part(48, sixteenths);
    web.pages.assign(static_cast<std::size_t>(web.pageCount),
                     WebPageDesc{1, 1, 0, "Standings", "Scores and Standings"});

    std::vector<std::string> notes;
    for (int i = 1; i <= part(64, sixteenths); ++i) {
        notes.push_back("Note " + std::to_string(i) + ": trades close after week 10; playoffs take the top two teams.");
    }

    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", leagueHeaderMember(head));
    archive.member("ZELKDATA.FAS", fanSeasonsMember(seasons));
    archive.member("ZELKDATA.TMS", teamsMember(teams));
    archive.member("ZELKDATA.TMH", teamHistoryMember(history));
    archive.member("ZELKDATA.SCH", scheduleMember(games));
    archive.member("ZELKDATA.DRA", draftMember(picks));
    archive.member("ZELKDATA.DPT",
                   draftTimesMember({180, 150, 120, 90, 90, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60}));
    archive.member("ZELKDATA.CNT", notesMember(notes));
    archive.member("ZELKDATA.WEB", webMember(web));
    archive.member("ZELKDATA.LSD", buildScoringMember(scoring));
    // Present only at full size, so the step from 15 to 16 sixteenths adds more than a sixteenth
    // of the tables.
    if (sixteenths == 16) {
        // Fifty commissioner's definitions of the largest form.
        for (const auto& [name, bytes] : largestReportDefinitionFiles()) {
            archive.member(name, bytes);
        }
    }
    addHistoryMembers(archive, historyTables);
    archive.member("ZELKDATA.RES", resultsMember(results));
    return archive.bytes();
}

ProData largestProData(bool maxUpdates)
{
    ProData d = fullSizeProData();
    d.playerUpdates.clear();
    d.transactionUpdates.clear();
    d.injuryUpdates.clear();
    d.gamesPlayedUpdates.clear();
    if (!maxUpdates) {
        return d;
    }
    for (PlayerSpec p : d.players) {
        p.jersey = 1 + p.number % 99;
        d.playerUpdates.push_back(p);
    }
    BuildCalendar();
    // Every new record dated within the first week of 2000; the new games played all of 2000's week 1.
    const DayNumber newYear = dayNumber(2000, 1, 1);
    // All stored injuries are withdrawn first, which frees the whole capacity for new ones. The
    // first field differs for each k, so the new records are distinct.
    d.injuryUpdates = replacingUpdate(d.injuries, kMaxInjuries, [&](int k) {
        return InjurySpec{1 + k, newYear + k % 7, 1 + k % 4, k % 49};
    });
    d.gamesPlayedUpdates = replacingUpdate(d.gamesPlayed, kMaxGamesPlayed, [&](int k) {
        return GamePlayedSpec{1 + k, 2000, 1, 1};
    });
    // The derived records take their room after the update.
    d.transactionUpdates =
        replacingUpdate(d.transactions, kMaxProTransactions - derivedTransactions(d.players), [&](int k) {
            // The day moves on once every kMaxPlayer records, so a player who comes round again
            // gets a different date and the record stays distinct.
            return TransactionSpec{1 + k % kMaxPlayer, 1 + k % 3, newYear + k / kMaxPlayer % 7, k % 32, 1};
        });
    return d;
}

void writeLargestProData(const fs::path& folder, bool maxUpdates)
{
    largestProData(maxUpdates).writeTo(folder);
    if (!maxUpdates) {
        for (const char* name : {"PLAYERS!.Z99", "INJURY!.Z99", "TRANSAC!.Z99", "GAMEPLA!.Z99"}) {
            // Clears update files an earlier run may have left in the folder; removing a file that
            // does not exist is not an error.
            fs::remove(folder / name);
        }
    }
}

void writeLargestLeague(const fs::path& folder, bool maxUpdates)
{
    fs::create_directories(folder);
    BuildCalendar();
    writeFileAtomic(folder / kLargestLeagueFileName, largestLeagueArchive(16));
    writeFileAtomic(folder / kLargestPersonalArchiveName, largestPersonalReportArchive());
    writeLargestProData(folder, maxUpdates);
    writeSeasonStatsFiles(folder, kLargestSeason, sampleIndStats(kLargestWeeksPlayed),
                          sampleTeamStats(kLargestWeeksPlayed));
    const auto games = sampleSeasonGames(kLargestSeason, 9);
    // The count is narrowed to 16 bits, so the list must stay within 32767 games.
    writeFileAtomic(folder / kProScheduleFileName, writeProSchedule(games, static_cast<std::int16_t>(games.size())));
    // Without the overwrite option, a second run into the same folder would throw on the existing
    // copy.
    fs::copy_file(fs::path(QUIL_DATA_DIR) / "OwnerInf.RTF", folder / "OwnerInf.RTF",
                  fs::copy_options::overwrite_existing);
}

} // namespace quil::test
