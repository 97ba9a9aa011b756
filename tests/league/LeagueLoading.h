// SPDX-License-Identifier: MIT
// Test helpers: load an archive through the program's reset and read steps, and start each test clean.
#pragma once

#include "core/Bytes.h"
#include "core/ProgramState.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/DraftHistory.h"
#include "league/LeagueData.h"
#include "league/LeagueOpen.h"
#include "league/LoadSteps.h"
#include "league/Schedule.h"
#include "platform/ZipArchive.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/MemberBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quil::test {

struct LoadOutcome
{
    bool completed = true; // every member read
    std::string stoppedAt; // the member whose reader ended the loading
    std::string error;     // its message
    std::vector<std::string> read;
};

inline void resetLeague()
{
    NewLeague();
}

// Resets every table, then reads the members in the program's order; a failure ends the loading.
inline LoadOutcome loadArchive(const Bytes& archive)
{
    LoadOutcome out;
    resetLeague();
    ZipReader zip;
    zip.open(archive);
    for (const ReadStep& step : leagueReadSteps()) {
        if (step.read == nullptr) {
            continue;
        }
        try {
            step.read(zip, step.member);
            out.read.emplace_back(step.member);
        } catch (const std::exception& e) {
            out.completed = false;
            out.stoppedAt = std::string(step.member);
            out.error = e.what();
            break;
        }
    }
    return out;
}

inline LoadOutcome loadMembers(LeagueArchiveBuilder& builder)
{
    return loadArchive(builder.bytes());
}

// Every test starts from the program's load state with a clean league and a recording UI.
class LeagueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildCalendar();
        program() = ProgramState{};
        leagueHooks() = LeagueHooks{};
        InitializeLeagueUnit();
        resetLeague();
        ui.get().clear();
    }

    std::vector<RecordingUi::Message> messages()
    {
        return ui.get().messages;
    }
    std::vector<std::string> texts()
    {
        return ui.get().texts();
    }

    ScopedRecordingUi ui;
};

inline DayNumber dateOf(int y, int m, int d)
{
    return dayNumber(y, m, d);
}

} // namespace quil::test
