// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "league/ProSchedule.h"
#include "tests/support/HistoryFixtures.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/PlayerFixtures.h"
#include "tests/support/ScoringFixtures.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quil::test {

// A small league for the report builders, described in memory and written through the fixture writers:
// 1999, week 5 current, 8 teams in 2 conferences x 2 divisions, a schedule of weeks 1..6 with stored
// scores and results of weeks 1..4, statistics of weeks 1..5, two starters and a bench player per team,
// a manual player, the week's transactions and trades with kitty entries. Tests change the description
// before opening it.
struct ReportFixtureLeague
{
    LeagueHeaderDesc header;
    FanSeasonDesc season;
    std::vector<TeamDesc> teams;
    std::vector<ScheduleDesc> games;
    std::vector<DraftDesc> draft;
    SampleHistory history;
    std::vector<WeekResultDesc> results;
    std::vector<ManualStandingDesc> manualStandings;
    ScoringMemberDescription scoring;
    ProData proData;
    std::vector<TProGameRec> proGames;
    std::vector<IndStatLine> indStats;
    std::vector<TTeamWeekStats> teamStats;
    // The commissioner's report definitions: "REP<n>.ini" members with their text.
    std::vector<std::pair<std::string, std::string>> definitionMembers;

    // The league archive's bytes (header counts made to agree with the tables).
    Bytes archive() const;
    // The pro data files, the pro schedule and the 1999 statistics files, into the program folder.
    void writeProgramFiles(const std::filesystem::path& folder) const;
};

// The description the report tests start from.
ReportFixtureLeague reportFixtureLeague();

// The two-team league of the report goldens, all of 1999 with week 5 current: nine players at QB, RB and
// K, a drop, a pick trade and a protection, line-up changes, kitty and salary entries, games of weeks 3..5
// and the statistics of weeks 3..5.
ReportFixtureLeague miniReportLeague();

// The league's week scores as the fixture sets them: stored results of weeks 1..4, and the points of
// week 5 that its statistics give (team -> score; index 0 unused).
float reportFixtureWeekScore(int week, int team);

// The whole program as the owner starts it over the fixture: the program state reset, the program folder
// `folder` with the fixture's files, the units initialised, the league opened from memory with its
// start-up follow-up, and StatsSeason = CurrentSeason. False, with the UI port's messages, when it fails.
bool openReportFixture(const ReportFixtureLeague& fixture, const std::filesystem::path& folder);

} // namespace quil::test
