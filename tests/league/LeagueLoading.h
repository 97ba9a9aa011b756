// SPDX-License-Identifier: MIT
// Test helpers: load an archive through the program's reset and read steps, and start each test clean.
#pragma once

#include "core/Bytes.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/DraftHistory.h"
#include "league/LeagueData.h"
#include "league/LeagueHeader.h"
#include "league/ProgramState.h"
#include "league/Schedule.h"
#include "owner/LeagueOpen.h"
#include "owner/ProgramUnits.h"
#include "owner/SeasonSwitch.h"
#include "platform/ZipArchive.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/MemberBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quil::test {

inline void resetLeague()
{
    NewLeague();
}

// Resets every table, then reads the members in the program's order, as the opening does; a failure
// ends the loading.
inline LoadOutcome loadArchive(const Bytes& archive)
{
    ZipReader zip;
    zip.open(archive);
    return LoadLeagueMembers(zip);
}

inline LoadOutcome loadMembers(LeagueArchiveBuilder& builder)
{
    return loadArchive(builder.bytes());
}

// Opens the archive as the program's start-up opens a league file: the opening, then its follow-up.
// True when the league is in memory.
inline bool openLeague(LeagueArchiveBuilder& builder, const std::string& name = "LEAGUE.ZZ9")
{
    if (!OpenLeagueBytes(name, builder.bytes())) {
        return false;
    }
    FollowUpStartupOpen();
    return true;
}

// Every test starts from the program's load state with a clean league and a recording UI.
class LeagueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        BuildCalendar();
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
