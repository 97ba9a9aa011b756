// SPDX-License-Identifier: MIT
// Opens a league with the program's own code and prints the open state and every loaded table as one
// JSON object: leaguedump [--program-dir DIR] [--as-of mm/dd/yyyy] [--summary] LEAGUE.ZZ9
// (--as-of adds "asOf": the rosters and player status replayed as of that date; --summary opens the same
// way and prints each table as its number of records)
// or, importing a weekly owner archive as the menu command does (the file dialog answers the archive,
// every question is answered Yes): leaguedump [--program-dir DIR] --import OWNER.ZIP [--league-dir DIR]
// Exit status: 0 when the league opened (or the import was cancelled), 1 when the import failed or any
// other error stopped the dump, 2 for a wrong command line.
#include "tools/dump/LeagueDump.h"
#include "core/DayNumber.h"
#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "owner/LeagueOpen.h"
#include "owner/OwnerImport.h"
#include "owner/ProgramLoad.h"
#include "tools/JsonWriter.h"
#include "tools/dump/Dumps.h"
#include "tools/dump/HistoryDump.h"
#include "tools/dump/PlayerDump.h"
#include "tools/dump/RosterDump.h"
#include "tools/dump/ScoringDump.h"

#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

using namespace quil;
namespace fs = std::filesystem;

// Every unit's tables, in the program's load order; each later unit adds its dump with one line.
constexpr tools::TableDump kDumps[] = {
    &tools::dumpReferenceTables,    &tools::dumpPlayerTables,  &tools::dumpLeagueTables,
    &tools::dumpScoringDefinitions, &tools::dumpHistoryTables, &tools::dumpRosterTables,
};

const char* typeName(MessageType type)
{
    switch (type) {
    case MessageType::Error:
        return "error";
    case MessageType::Warning:
        return "warning";
    case MessageType::Information:
        return "information";
    case MessageType::Confirmation:
        return "confirmation";
    }
    return "information";
}

const char* outcomeName(ImportOutcome outcome)
{
    switch (outcome) {
    case ImportOutcome::Cancelled:
        return "Cancelled";
    case ImportOutcome::Aborted:
        return "Aborted";
    case ImportOutcome::LeagueMissing:
        return "LeagueMissing";
    case ImportOutcome::Opened:
        return "Opened";
    case ImportOutcome::OpenFailed:
        return "OpenFailed";
    }
    return "Aborted";
}

std::string withSlash(std::string dir)
{
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

int usage()
{
    std::fprintf(stderr, "usage: leaguedump [--program-dir DIR] [--as-of mm/dd/yyyy] [--summary] LEAGUE.ZZ9\n"
                         "       leaguedump [--program-dir DIR] [--summary] --import OWNER.ZIP [--league-dir DIR]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string programDir;
    std::string leaguePath;
    std::string importPath;
    std::string leagueDir;
    std::string asOfText;
    bool summary = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--program-dir" && i + 1 < argc) {
            programDir = argv[++i];
        } else if (arg == "--import" && i + 1 < argc) {
            importPath = argv[++i];
        } else if (arg == "--as-of" && i + 1 < argc) {
            asOfText = argv[++i];
        } else if (arg == "--summary") {
            summary = true;
        } else if (arg == "--league-dir" && i + 1 < argc) {
            leagueDir = argv[++i];
        } else if (leaguePath.empty() && !arg.starts_with("--")) {
            leaguePath = arg;
        } else {
            return usage();
        }
    }
    if (leaguePath.empty() == importPath.empty() || (!leagueDir.empty() && importPath.empty())) {
        return usage();
    }
    // Checked before anything is written: the JSON goes out as it is made.
    const DayNumber asOf = asOfText.empty() ? kNoDate : parseDate(asOfText, "mm/dd/yyyy");
    if (!asOfText.empty() && asOf <= 0) {
        std::fprintf(stderr, "leaguedump: not a date: %s\n", asOfText.c_str());
        return 2;
    }
    try {
        ProgramState& p = program();
        if (programDir.empty()) {
            programDir = fs::absolute(importPath.empty() ? leaguePath : importPath).parent_path().string();
        }
        p.ProgramDir = withSlash(programDir);
        p.Settings.LeagueDir = leagueDir.empty() ? programDir : leagueDir;

        RecordingUi recording;
        setUi(&recording);
        InitializeProgramUnits();
        std::optional<ImportOutcome> outcome;
        if (importPath.empty()) {
            // As the program's start-up opens a league.
            p.LeagueFileName = leaguePath;
            OpenLeagueAtStartup();
        } else {
            recording.fileAnswers = {importPath};
            outcome = ImportOwnerZip();
            // The import opens the league itself; the start-up's follow-up comes after.
            if (*outcome == ImportOutcome::Opened) {
                FollowUpStartupOpen();
            }
        }
        setUi(nullptr);

        tools::JsonWriter json(std::cout, summary);
        json.beginObject();
        if (outcome) {
            json.field("importOutcome", outcomeName(*outcome));
        }
        json.field("loaded", p.LeagueLoaded);
        json.field("memoryLeagueOpen", p.MemoryLeagueOpen);
        json.field("leagueFileName", p.LeagueFileName);
        json.key("messages");
        json.beginArray();
        for (const RecordingUi::Message& m : recording.messages) {
            json.beginObject();
            json.field("type", typeName(m.type));
            json.field("text", m.text);
            json.endObject();
        }
        json.endArray();
        json.field("CurrentSeason", static_cast<int>(p.CurrentSeason));
        json.field("CurrentWeek", static_cast<int>(p.CurrentWeek));
        json.date("LeagueDate", p.LeagueDate);
        json.key("tables");
        json.beginObject();
        for (tools::TableDump dump : kDumps) {
            dump(json);
        }
        json.endObject();
        if (!asOfText.empty() && p.LeagueLoaded) {
            RebuildRostersAndStatus(asOf);
            json.key("asOf");
            json.beginObject();
            json.date("date", asOf);
            tools::dumpRosterTables(json);
            json.endObject();
        }
        json.endObject();
        if (!json.flush()) {
            std::fprintf(stderr, "leaguedump: the output could not be written\n");
            return 1;
        }
        // An import that did not end with the league open (or the dialog cancelled) failed.
        if (outcome && *outcome != ImportOutcome::Opened && *outcome != ImportOutcome::Cancelled) {
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "leaguedump: %s\n", e.what());
        return 1;
    }
    return 0;
}
