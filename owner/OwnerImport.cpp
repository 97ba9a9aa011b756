// SPDX-License-Identifier: MIT
#include "owner/OwnerImport.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "league/ProDataFiles.h"
#include "league/ProSchedule.h"
#include "league/ProgramState.h"
#include "owner/LeagueOpen.h"
#include "reports/ReportStorage.h"
#include "scoring/StatsStore.h"

#include <exception>
#include <optional>

namespace fs = std::filesystem;

namespace quil {
namespace {

// The hourglass for the whole import, taken down while a box waits for the owner.
class ImportCursor
{
public:
    ImportCursor()
    {
        m_busy.emplace();
    }
    template <typename Box> auto withoutCursor(Box box)
    {
        m_busy.reset();
        struct Restore
        {
            std::optional<BusyCursor>& busy;
            ~Restore()
            {
                busy.emplace();
            }
        } restore{m_busy};
        return box();
    }

private:
    std::optional<BusyCursor> m_busy;
};

// The command's side of the file work: its messages and its question, with the statistics written
// before the archive's files replace them, so that no later save can put stale tables over them.
class ImportCommand : public OwnerImportCaller
{
public:
    void message(MessageType type, const std::string& text) override
    {
        cursor.withoutCursor([&] { ui().messageBox(type, text, Buttons::Ok); });
    }
    void beforeReplacing() override
    {
        StatsStore& s = statsStore();
        if (!s.StatsChanged) {
            return;
        }
        try {
            SaveSeasonStats(s.LoadedStatsSeason, false);
        } catch (const std::exception& e) {
            throw QuilError(ErrorCode::Io, std::string("Statistics: ") + e.what());
        }
        s.StatsChanged = false;
    }
    bool replaceLeague(const fs::path& target) override
    {
        return cursor.withoutCursor([&] {
            return ui().messageBox(MessageType::Confirmation, leagueOverwriteQuestion(target.string()),
                                   Buttons::YesNo) == Button::Yes;
        });
    }
    void error(const std::string& text)
    {
        message(MessageType::Error, text);
    }

    ImportCursor cursor;
};

} // namespace

std::string leagueOverwriteQuestion(const std::string& path)
{
    return "The League File\r" + path + "\ralready exists.  Replace it?";
}

ImportOutcome ImportOwnerZip()
{
    ProgramState& p = program();
    FileDialogRequest request;
    request.title = kOwnerArchiveTitle;
    request.initialDir = p.Settings.OwnerFileDir;
    request.filter = kOwnerArchiveFilter;
    const std::optional<std::string> chosen = ui().openFileDialog(request);
    if (!chosen) {
        return ImportOutcome::Cancelled;
    }

    ImportCommand command;
    const OwnerArchiveResult files =
        importOwnerArchive(*chosen, {fs::path(p.ProgramDir), fs::path(p.Settings.LeagueDir)}, command);
    if (files.outcome != ImportOutcome::Opened) {
        // Statistics files replaced short of the league: their tables are read again, so that no later
        // save writes the old tables over the new files.
        if (files.statsFiles && statsStore().LoadedStatsSeason != 0) {
            try {
                ReloadSeasonStats(statsStore().LoadedStatsSeason);
            } catch (const std::exception& e) {
                command.error(e.what());
            }
        }
        return files.outcome;
    }

    bool opened = false;
    try {
        // The personal report definitions of the league in memory, before another league opens.
        if (p.LeagueLoaded) {
            SaveReportSettings(true, leagueOpenState().openedFileName);
        }
        LoadPlayerFiles();
        if (files.proSchedule) {
            LoadProSchedule();
        }
        opened = OpenLeagueFile(files.leaguePath.string());
    } catch (const std::exception& e) {
        command.error(e.what());
    }
    // The statistics files on disk are new whether or not the league opened.
    try {
        ReloadSeasonStats(p.CurrentSeason);
    } catch (const std::exception& e) {
        command.error(e.what());
    }
    return opened ? ImportOutcome::Opened : ImportOutcome::OpenFailed;
}

} // namespace quil
