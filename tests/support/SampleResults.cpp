// SPDX-License-Identifier: MIT
#include "tests/support/SampleResults.h"

#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/Colleges.h"
#include "league/LeagueHeader.h"
#include "league/PlayerTables.h"
#include "league/ReferenceTables.h"
#include "league/Rosters.h"
#include "league/Schedule.h"
#include "owner/LeagueOpen.h"
#include "owner/ProgramUnits.h"
#include "owner/SeasonSwitch.h"
#include "reports/ReportState.h"
#include "scoring/ScoringUnit.h"
#include "scoring/WeekResults.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quil::test {
namespace {

// Moves the program's whole state aside for its lifetime and then puts it back, so that scoring the
// sample leaves the caller's tables, UI port and report definitions as they were.
class ProgramStateAside
{
public:
    ProgramStateAside()
        : m_league(std::make_unique<LeagueUnits>(std::move(leagueUnits()))),
          m_scoring(std::make_unique<ScoringUnits>(std::move(scoringUnits()))),
          m_owner(std::make_unique<OwnerUnits>(std::move(ownerUnits()))),
          m_reports(std::make_unique<ReportState>(std::move(reportState())))
    {
        ResetProgramState();
        reportState() = ReportState{};
        m_installedUi.emplace(recording);
    }
    ~ProgramStateAside()
    {
        m_installedUi.reset();
        leagueUnits() = std::move(*m_league);
        scoringUnits() = std::move(*m_scoring);
        ownerUnits() = std::move(*m_owner);
        reportState() = std::move(*m_reports);
    }
    ProgramStateAside(const ProgramStateAside&) = delete;
    ProgramStateAside& operator=(const ProgramStateAside&) = delete;

    RecordingUi recording;

private:
    std::unique_ptr<LeagueUnits> m_league;
    std::unique_ptr<ScoringUnits> m_scoring;
    std::unique_ptr<OwnerUnits> m_owner;
    std::unique_ptr<ReportState> m_reports;
    std::optional<ScopedPort<UiPort>> m_installedUi;
};

} // namespace

SampleResults computeSampleResults(const std::filesystem::path& folder, int lastWeek)
{
    // A new league's web settings make a "WebPage" folder in the program's folder: none is left behind.
    const std::filesystem::path webFolder = folder / "WebPage";
    struct RemoveNewFolder
    {
        std::filesystem::path path;
        bool existed;
        ~RemoveNewFolder()
        {
            std::error_code ignored;
            if (!existed && std::filesystem::is_empty(path, ignored)) {
                std::filesystem::remove(path, ignored);
            }
        }
    } webFolderGuard{webFolder, std::filesystem::exists(webFolder)};
    ProgramStateAside aside;
    ProgramState& p = program();
    std::string dir = folder.string();
    if (!dir.ends_with('/')) {
        dir += '/';
    }
    p.ProgramDir = dir;
    p.Settings.LeagueDir = dir;
    InitializeReferenceTables();
    InitializePlayerUnit();
    InitializeLeagueUnit();
    InitializeScoringUnit();
    InitializeCollegeUnit();

    // As the start-up opens a league, without the report menus.
    p.LeagueFileName = (folder / "SAMPLE.ZZ9").string();
    if (!OpenLeague()) {
        throw std::runtime_error("the sample league did not open");
    }
    UpdatePlayerStatus(p.LeagueDate, kStatusByDate);
    SelectSeason(p.CurrentSeason);
    if (!aside.recording.messages.empty()) {
        throw std::runtime_error("the sample league opened with a message: " + aside.recording.messages[0].text);
    }

    SampleResults out;
    const int season = p.CurrentSeason;
    for (int week = 1; week <= lastWeek; ++week) {
        p.CurrentWeek = static_cast<std::uint8_t>(week);
        p.LeagueDate = calendar().SeasonWeekDates[season][week];
        ComputeWeekResults(week);
        const ScheduleWeek& games = schedule().CurrentSchedule[week];
        for (int g = 1; g <= std::clamp(games.count, 0, kGamesPerWeek); ++g) {
            const TScheduleGame& game = games.games[g];
            // The commissioner gives a game decided by less than the league's tolerance to the home team;
            // a team without a visitor has no game to decide.
            const bool tied =
                game.second != 0 && std::abs(static_cast<double>(game.score1) - game.score2) <= ResultTolerance();
            out.games.push_back({week, g, game.score1, game.score2, static_cast<std::uint8_t>(tied ? 1 : 0)});
        }
        for (int team = 1; team <= league().CurrentFanSeason.teamsInUse(); ++team) {
            const TWeekResult& r = weekResults().WeekResults[week][team];
            if (!r.hasPoints()) {
                continue; // as the history stores a season
            }
            WeekResultDesc rec{season, team, week, {}};
            for (std::size_t k = 0; k < TWeekResult::kValues.size(); ++k) {
                rec.values[k] = r.value(TWeekResult::kValues[k]);
            }
            out.history.push_back(rec);
        }
    }
    if (!aside.recording.messages.empty()) {
        throw std::runtime_error("scoring the sample showed a message: " + aside.recording.messages[0].text);
    }
    return out;
}

} // namespace quil::test
