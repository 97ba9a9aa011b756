// SPDX-License-Identifier: MIT
// The line-up window's league in memory: season 1999, week 5 (Thu 7 Oct 1999), four teams, the owner's
// team in slot 3 (id 3, number 12, "Bears") with two starters, one bench player and one backup.
#pragma once

#include "tests/support/RosterReplayFixture.h"

#include "core/Clock.h"
#include "league/ProTeams.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quil::test {

// Sat 9 Mar 2024 14:05:00 UTC: the clock of the golden message.
inline constexpr std::int64_t kGoldenNow = 1709993100;

// The fixture's line-up e-mail from owner@example.net, as sent after DATA's 354 reply.
inline constexpr std::string_view kGoldenLineupMessage = "From: owner@example.net\r\n"
                                                         "To: commish@example.org\r\n"
                                                         "Comments: Version A\r\n"
                                                         "Subject: [ZELK] Wk#5 Lineup for Bears\r\n"
                                                         "Date: Sat, 09 Mar 2024 14:05:00 +0000\r\n"
                                                         "MIME-Version: 1.0\r\n"
                                                         "Content-Type: text/plain; charset=\"iso-8859-1\"\r\n"
                                                         "Content-Transfer-Encoding: 7bit\r\n"
                                                         "\r\n"
                                                         "Week #5 Starting LineUp\r\n"
                                                         "League=Lakeside Fantasy League\r\n"
                                                         "Team=12. Bears\r\n"
                                                         "Owner=Pat Ortiz\r\n"
                                                         "--- do not modify the following lines ---\r\n"
                                                         "TeamID:3\r\n"
                                                         "Password:tiger7\r\n"
                                                         "Season:1999\r\n"
                                                         "Week:5\r\n"
                                                         "PlayerID:1001 (Adams,Al)\r\n"
                                                         "PlayerID:1005 (McDonald-Smith,John)\r\n"
                                                         ".\r\n";

// Position ids of the fixture's players.
inline constexpr int kQB = 2;
inline constexpr int kRB = 3;
inline constexpr int kWR = 4;
inline constexpr int kK = 6;

// Puts the owner's league into the state that RosterReplayTest's helpers reach through program(),
// current() and league(). A test starts from SetUp()'s league, changes limits or teams with the
// static helpers, and reads a replayed status back through statusOf().
class LineupTest : public RosterReplayTest
{
protected:
    void SetUp() override
    {
        RosterReplayTest::SetUp();
        BuildProTeamTable();
        FillPlayerNameTables();
        ProgramState& p = program();
        // Season, week and league date belong together with the clock set at the end of SetUp(): a
        // test that moves one usually has to move the others.
        p.CurrentSeason = 1999;
        p.CurrentWeek = 5;
        p.LeagueDate = day(1999, 10, 7);
        p.Settings.TeamID = 3;
        p.LeagueLoaded = true;
        setSeason(1999, 4, 1, 1, day(1999, 9, 1), day(1999, 9, 4));
        // The two starters set below, 1001 and 1005, just meet this minimum of 2, so benching
        // either one takes the team under it.
        startersAllowed(2, 8);
        // Zeroes the listed settings for ids 0 to 25 before position() runs. The order matters:
        // position() writes only four settings per id, and a later clear would wipe them.
        for (int id = 0; id <= 25; ++id) {
            for (PositionSetting setting : kEveryPositionSetting) {
                current().setPositionSetting(id, setting, 0);
            }
        }
        // The position minimums add up to 1 + 0 + 1 + 0 = 2, the team minimum, and the maximums to
        // 1 + 2 + 3 + 1 = 7. A line-up within the position limits therefore cannot reach the team
        // maximum of 8.
        position(kQB, true, 1, 1);
        position(kRB, true, 0, 2);
        position(kWR, true, 1, 3);
        position(kK, true, 0, 1);

        TLeagueHeader& head = league().LeagueHead;
        head.setText(TLeagueHeader::kLeagueName, 60, "Lakeside Fantasy League");
        head.setText(TLeagueHeader::kCommissionerEmail, 80, "commish@example.org");
        head.setTeamPassword(3, "tiger7");
        // A decoy: the owner's team has id 3 but number 12. A password looked up by team number
        // would give "wrong12" instead of the "tiger7" of the golden message.
        head.setTeamPassword(12, "wrong12");
        fantasyTeam(1, 1, 2, "Hawks", "Kim Lee");
        fantasyTeam(2, 2, 7, "Lions", "Sam Hale");
        fantasyTeam(3, 3, 12, "Bears", "Pat Ortiz");
        fantasyTeam(4, 4, 4, "Wolves", "Ada Moss");

        player(1004, "CRUZ,CY", kK);
        // Stored in capitals but printed as "McDonald-Smith,John" in the golden message, so this
        // name exercises the capital after "Mc" and the one after the hyphen.
        player(1005, "MCDONALD-SMITH,JOHN", kWR);
        for (const int number : {1001, 1002, 1004, 1005}) {
            assign(1999, 3, number, 0, 0);
        }
        // Dated before the league date of 7 October, so a replay up to that date includes them.
        // Status 1 goes to the two players the golden message lists; 1004 gets 2, and 1002 gets no
        // change here.
        starterChange(day(1999, 9, 11), 3, 1001, 1);
        starterChange(day(1999, 9, 11), 3, 1005, 1);
        starterChange(day(1999, 9, 11), 3, 1004, 2);
        clock.setToday(day(1999, 10, 7));
    }
    FixedClock clock;
    // Must stay below `clock`: members are built in declaration order and destroyed in reverse, so
    // the port is set up from a live clock and ends before it does.
    const ScopedPort<Clock> clockPort{clock};

public:
    static void startersAllowed(int minimum, int maximum)
    {
        current().setU8(TFanSeason::kMinStarters, static_cast<std::uint8_t>(minimum));
        current().setU8(TFanSeason::kMaxStarters, static_cast<std::uint8_t>(maximum));
    }
    // Overwrites four settings at once, so a call without `countsAs` resets that one to 0. Other
    // settings of the id keep their values.
    static void position(int id, bool inUse, int minimum, int maximum, int countsAs = 0)
    {
        current().setPositionSetting(id, PositionSetting::InUse, inUse ? 1 : 0);
        current().setPositionSetting(id, PositionSetting::StartersMin, static_cast<std::uint8_t>(minimum));
        current().setPositionSetting(id, PositionSetting::StartersMax, static_cast<std::uint8_t>(maximum));
        current().setPositionSetting(id, PositionSetting::CountsAs, static_cast<std::uint8_t>(countsAs));
    }
    static void fantasyTeam(int slot, int id, int number, const std::string& name, const std::string& owner)
    {
        // `slot` is the array index and must be valid for FantasyTeams; the id and number are
        // stored as separate fields and need not equal it.
        TFantasyTeam& t = league().FantasyTeams[slot];
        t.setI16(TFantasyTeam::kId, static_cast<std::int16_t>(id));
        t.setI16(TFantasyTeam::kNumber, static_cast<std::int16_t>(number));
        t.setText(TFantasyTeam::kName, 30, name);
        t.setText(TFantasyTeam::ownerFieldOffset(1, OwnerField::Name), 30, owner);
    }
    // The statuses of the team's roster as of LeagueDate, by player.
    static int statusOf(int team, int player)
    {
        // Replays before looking, so changes a test made since the last call count. The result is
        // -1 when the player has no slot on the team.
        RebuildRosters(team, 0);
        const TRosterSlot* s = slotOf(team, player);
        return s == nullptr ? -1 : s->status;
    }
};

} // namespace quil::test
