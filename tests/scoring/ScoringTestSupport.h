// SPDX-License-Identifier: MIT
#pragma once

#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/ProgramState.h"
#include "owner/ProgramUnits.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quil::test {

// Every scoring table back to its start state, a recording UI, and a fresh program folder.
class ScoringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables sit behind free functions and outlast a single test, so whatever an earlier
        // test in the same process left is cleared before the season and week are set.
        ResetProgramState();
        BuildCalendar();
        program().CurrentSeason = 1999;
        program().CurrentWeek = 1;
        program().StatsSeason = 1999;
        SetScoringRuleCount(0);
        ResetScoringDefinitions();
        weekResults().ScoresCurrent = true;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name keep parallel runs apart. Parameterised test names
        // contain slashes, which give nested folders, and create_directories makes the missing
        // parents too.
        dir = std::filesystem::temp_directory_path() /
              ("quil_scoring_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        program().ProgramDir = dir.string() + "/";
    }
    void TearDown() override
    {
        std::error_code ec;
        // Deleting entries needs owner rights on the folder, so these are restored first. The
        // error_code overloads report through ec instead of throwing, so a folder that is already
        // gone adds no failure here.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }

    // Messages shown so far as "E:text" / "W:text" / "I:text".
    std::vector<std::string> shown()
    {
        std::vector<std::string> out;
        for (const auto& m : uiRec.get().messages) {
            // Types other than Error and Warning fall into "I:".
            const char* tag = m.type == MessageType::Error ? "E:" : m.type == MessageType::Warning ? "W:" : "I:";
            out.push_back(tag + m.text);
        }
        return out;
    }

    ScopedRecordingUi uiRec;
    std::filesystem::path dir;
};

// Runs the independent python tool of tests/data/scoring and returns what it printed.
inline std::string runStatsTool(const std::string& args)
{
    const std::string command = std::string("/usr/bin/python3 ") + QUIL_TESTDATA_DIR + "/scoring/statsfile.py " + args;
    // The deleter runs pclose on both later exits, and unique_ptr skips it when popen returned
    // null.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string out;
    std::array<char, 4096> buffer;
    std::size_t n;
    // Appending exactly n bytes copes with a short last block and with zero bytes in the output.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
        out.append(buffer.data(), n);
    }
    return out;
}

} // namespace quil::test
