// SPDX-License-Identifier: MIT
#pragma once

// A test's program folder: a fresh temporary ProgramDir, clean player tables and a recording UI port.

#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/PlayerTables.h"
#include "league/ProTeams.h"
#include "league/ProgramState.h"
#include "tests/support/PlayerFixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quil::test {

// Gives each test that derives from it its own folder on disk, with the global program state
// pointed at it. SetUp makes the folder and sets ProgramDir before building the tables, so a test
// only has to write its data files and call the loader. Messages raised meanwhile collect in the
// recorder and are read back through texts(). TearDown clears the shared path and player tables
// for the next test.
class ProDataFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int serial = 0;
        // The process id separates test programs running side by side, and the counter separates
        // tests within one process.
        dir = std::filesystem::temp_directory_path() /
              ("quil-prodata-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        // Process ids get reused, so a folder left by an earlier run may hold stale files.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        program().ProgramDir = dir.string() + "/";
        BuildCalendar();
        BuildProTeamTable();
        players().reset();
        FillPlayerNameTables();
    }

    void TearDown() override
    {
        std::error_code ec;
        // With the error code passed in, a failed delete does not throw out of TearDown.
        std::filesystem::remove_all(dir, ec);
        program().ProgramDir.clear();
        players().reset();
    }

    void write(std::string_view name, const Bytes& bytes) const
    {
        ProDataWriter(dir).write(name, bytes);
    }

    bool exists(std::string_view name) const
    {
        return std::filesystem::exists(dir / std::string(name));
    }

    // Valid files for all five main files, so that no file is reported missing.
    void writeMinimalFiles() const
    {
        // Player 1000 appears in all five files, so the other four refer to a player the first one
        // defines.
        write("PLAYERS.Z99", playersFile({{.number = 1000, .name = "SMITH,JOHN", .position = 2}}));
        write("INJURY.Z99", injuryFile({{1000, dayNumber(1999, 9, 14), 2, 23}}));
        write("TRANSACT.Z99", transactionFile({{1000, 1, dayNumber(1999, 9, 1), 4, 1}}));
        write("GAMEPLAY.Z99", gamesPlayedFile({{1000, 1999, 1, 1}}));
        write("HUDDLE.Z99", rankingFile({{1000, 7, 9}}));
    }

    std::vector<std::string> texts()
    {
        return recorder.get().texts();
    }

    ScopedRecordingUi recorder;
    std::filesystem::path dir;
};

} // namespace quil::test
