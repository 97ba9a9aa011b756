// SPDX-License-Identifier: MIT
// Player status as of a date: pro team, health, owner counts and the owner limit by scope; and the
// whole open-league rebuild on the sample league.
#include "tests/support/RosterReplayFixture.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using T = TransactionType;

// Builds a small 1999 league in the global state, adds pro moves, injuries and fantasy moves, and
// checks the status worked out for a date. UpdatePlayerStatus fills in pro team, health and owner
// counts, RebuildRosters fills the rosters, and FlagPlayersAtOwnerLimit then marks players by the
// counts; the tests keep to that order. The last test opens the sample league instead and checks
// that its rosters and owner counts agree.
class PlayerStatusTest : public RosterReplayTest
{
protected:
    static void proMove(int player, int type, DayNumber date, int team)
    {
        PlayerUnitState& P = players();
        // The count goes up before the row is written, so rows start at index 1. They are stored
        // in the order of the calls, without sorting; the tests list a player's own rows oldest
        // first.
        TProTransactionRec& rec = P.ProTransactions[++P.ProTransactionCount];
        le::putI16(rec.raw, TProTransactionRec::kPlayer, static_cast<std::int16_t>(player));
        le::putU8(rec.raw, TProTransactionRec::kType, static_cast<std::uint8_t>(type));
        le::putI32(rec.raw, TProTransactionRec::kDate, date);
        le::putU8(rec.raw, TProTransactionRec::kTeam, static_cast<std::uint8_t>(team));
    }
    static void injury(int player, DayNumber date, int status, int bodyPart)
    {
        PlayerUnitState& P = players();
        TInjuryRec& rec = P.Injuries[++P.InjuryCount];
        le::putI16(rec.raw, TInjuryRec::kPlayer, static_cast<std::int16_t>(player));
        le::putI32(rec.raw, TInjuryRec::kDate, date);
        le::putU8(rec.raw, TInjuryRec::kStatus, static_cast<std::uint8_t>(status));
        le::putU8(rec.raw, TInjuryRec::kBodyPart, static_cast<std::uint8_t>(bodyPart));
    }
    static const TPlayerFantasyRec& fantasy(int p)
    {
        // Returns a reference into the live table, so a later status pass shows through it. Copy
        // the record to keep an earlier state.
        return players().PlayerFantasy[p];
    }
    static void ownership(int limit, int scope)
    {
        current().setU8(TFanSeason::kOwnersPerPlayer, static_cast<std::uint8_t>(limit));
        current().setU8(TFanSeason::kOwnershipScope, static_cast<std::uint8_t>(scope));
    }
    // Teams 1: conference 1 division 1, 2: 1/2, 3: 2/1, 4: 7/8, in a season of 8 x 8.
    void SetUp() override
    {
        RosterReplayTest::SetUp();
        // With 8 conferences of 8 divisions, team 4 at 7/8 lies near the far end of the owner
        // counts, where a wrong cell calculation would show.
        setSeason(1999, 4, 8, 8, day(1999, 9, 1), day(1999, 9, 4));
        team(1, 1, 1);
        team(2, 1, 2);
        team(3, 2, 1);
        team(4, 7, 8);
    }
};

TEST_F(PlayerStatusTest, proTeamAndHealthFollowTheProHistory)
{
    // Player 1001 is signed by team 5, released, and moved to team 9 the day before this date, so
    // 9 is expected. Player 1002 has the same kind of history, but its later rows are dated a day
    // after, so team 5 stays.
    const DayNumber d = day(1999, 9, 21);
    proMove(1001, 1, day(1999, 6, 1), 5);
    proMove(1001, 2, day(1999, 8, 1), 0);
    proMove(1001, 7, day(1999, 9, 20), 9);
    proMove(1002, 1, day(1999, 6, 1), 5);
    proMove(1002, 7, day(1999, 9, 22), 9); // after the date
    proMove(1002, 2, day(1999, 9, 22), 0);
    proMove(1003, 3, day(1999, 5, 1), 0);
    proMove(1004, 3, day(1999, 4, 1), 0);  // before the league year (17 Apr)
    proMove(1005, 1, day(1999, 6, 1), 40); // no such pro team
    // A report dated on the status day counts, while the one a week older for player 1007 leaves
    // that player healthy.
    injury(1006, d, 3, 23);
    injury(1007, day(1999, 9, 14), 3, 23);
    injury(1008, d, 9, 23); // no such status
    // The manual player's own record names team 12 and the pro move below names team 4; the manual
    // record must win. The count has to be set as well for slot 1 to be in use.
    manualPlayers().ManualPlayers[1].setU16(TManualPlayerRec::kNumber, 805);
    manualPlayers().ManualPlayers[1].setU8(TManualPlayerRec::kProTeam, 12);
    league().LeagueHead.setCount(TLeagueHeader::kManualPlayerCount, 1);
    proMove(805, 1, day(1999, 6, 1), 4);

    UpdatePlayerStatus(d, kStatusByDate);
    EXPECT_EQ(fantasy(1001).proTeam, 9);
    EXPECT_EQ(fantasy(1002).proTeam, 5);
    EXPECT_EQ(fantasy(1003).health, 5);
    EXPECT_EQ(fantasy(1004).health, 0);
    EXPECT_EQ(fantasy(1005).proTeam, 0);
    EXPECT_EQ(fantasy(1006).health, 3);
    EXPECT_EQ(fantasy(1006).bodyPart, 23);
    EXPECT_EQ(fantasy(1007).health, 0);
    EXPECT_EQ(fantasy(1008).health, 0);
    EXPECT_EQ(fantasy(805).proTeam, 12);

    // The week form names the same date; a week the calendar lacks is refused.
    const auto before = players().PlayerFantasy[1001];
    // The first argument is a season here and a date when the second one is kStatusByDate.
    UpdatePlayerStatus(1999, 3);
    EXPECT_EQ(fantasy(1001).proTeam, before.proTeam);
    EXPECT_EQ(fantasy(1006).health, 3);
    EXPECT_THROW(UpdatePlayerStatus(1999, 23), RangeError);
    EXPECT_THROW(UpdatePlayerStatus(1987, 1), RangeError);
}

// One owner limit setting, the teams that own the player, and the conference and division for
// which the limit is tested.
struct ScopeCase
{
    const char* name;
    int limit;
    int scope;
    std::vector<int> teams; // picking up 1001
    int conference;
    int division;
    bool flagged;
};

TEST_F(PlayerStatusTest, ownerLimitByScope)
{
    const std::vector<ScopeCase> cases = {
        {"league: two owners reach 2", 2, 0, {1, 3}, 1, 1, true},
        {"league: one owner stays below 2", 2, 0, {1}, 1, 1, false},
        {"conference: flagged in its own conference", 1, 1, {1}, 1, 1, true},
        {"conference: not in another", 1, 1, {1}, 2, 1, false},
        {"division: not in another division", 1, 2, {2}, 1, 1, false},
        {"division: flagged in its own", 1, 2, {2}, 1, 2, true},
        {"the last cell counts", 1, 2, {4}, 7, 8, true},
        {"limit 0 flags everyone", 0, 0, {}, 1, 1, true},
        {"an unknown scope counts nobody", 1, 5, {1}, 1, 1, false},
    };
    for (const ScopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up again for each case. Otherwise the two owners of the first case
        // would still be there in the second, which expects a single owner to stay below the limit
        // of 2.
        SetUp();
        ownership(c.limit, c.scope);
        for (int t : c.teams) {
            move(day(1999, 9, 14), t, T::Pickup, 1001);
        }
        UpdatePlayerStatus(day(1999, 9, 21), kStatusByDate);
        RebuildRosters(0, day(1999, 9, 21));
        // The flag is set when the owners counted in the scope reach the limit. With limit 0 even
        // a player nobody owns qualifies, since 0 is not below 0.
        FlagPlayersAtOwnerLimit(c.conference, c.division);
        EXPECT_EQ(fantasy(1001).atOwnerLimit != 0, c.flagged);
    }
}

TEST_F(PlayerStatusTest, ownerCountsAndTheRosterOfAPlayer)
{
    move(day(1999, 9, 14), 1, T::Pickup, 1001);
    move(day(1999, 9, 14), 3, T::Pickup, 1001);
    move(day(1999, 9, 14), 4, T::Drop, 1002); // never picked up
    // The trade hands player 1001 from team 3 to team 4. The count at 2/1 goes from 1 back to 0
    // and the one at 7/8 goes from 0 to 1.
    tradeRow(3, 3, 4, 1001);
    move(day(1999, 9, 15), 3, T::Trade, 3);
    UpdatePlayerStatus(day(1999, 9, 21), kStatusByDate);
    RebuildRosters(0, day(1999, 9, 21));
    EXPECT_EQ(fantasy(1001).owners(1, 1), 1);
    EXPECT_EQ(fantasy(1001).owners(2, 1), 0);
    EXPECT_EQ(fantasy(1001).owners(7, 8), 1);
    // The counts are signed sums of gains and losses. A drop without a pickup is not held at zero
    // and gives -1.
    EXPECT_EQ(fantasy(1002).owners(7, 8), -1);

    ownership(1, 0);
    // The second argument is a team, whose conference or division decides what is counted in the
    // narrower scopes. League scope ignores it, so 0 also gives 2 here, while under the other
    // scopes 0 matches no owner.
    EXPECT_EQ(PlayerOwnerCount(1001, 0), 2);
    EXPECT_EQ(PlayerOwnerCount(1001, 2), 2);
    FlagPlayersAtOwnerLimit(1, 1);
    // Teams 1 and 4 both own the player at this point, and league scope lets either match.
    EXPECT_EQ(FindRosterOfPlayer(1001, 1, 1), 4) << "the last team found";
    EXPECT_EQ(FindRosterOfPlayer(1003, 1, 1), 0) << "unflagged";
    ownership(1, 1);
    EXPECT_EQ(PlayerOwnerCount(1001, 0), 0);
    // Team 2 shares conference 1 with team 1, so it sees that one owner but not team 4 in
    // conference 7.
    EXPECT_EQ(PlayerOwnerCount(1001, 2), 1);
    FlagPlayersAtOwnerLimit(1, 1);
    EXPECT_EQ(FindRosterOfPlayer(1001, 1, 1), 1);
    ownership(1, 2);
    EXPECT_EQ(PlayerOwnerCount(1001, 0), 0);
    EXPECT_EQ(PlayerOwnerCount(1001, 4), 1);
    EXPECT_THROW(FlagPlayersAtOwnerLimit(9, 1), RangeError);
    EXPECT_THROW(PlayerOwnerCount(1001, 65), RangeError);
}

// The pass right after a clear of the status counts from zero; each pass after it starts over from zero
// again, whatever the pass before it counted.
TEST_F(PlayerStatusTest, ownerCountsStartFromZeroOnEveryPass)
{
    move(day(1999, 9, 14), 1, T::Pickup, 1001);
    move(day(1999, 9, 16), 3, T::Pickup, 1001);
    ClearPlayerStatus();
    UpdatePlayerStatus(day(1999, 9, 21), kStatusByDate);
    EXPECT_EQ(fantasy(1001).owners(1, 1), 1);
    EXPECT_EQ(fantasy(1001).owners(2, 1), 1);
    // Going back to the 15th leaves out the pickup of the 16th. A pass that added to the old
    // counts would give 2 at 1/1 and 1 at 2/1.
    UpdatePlayerStatus(day(1999, 9, 15), kStatusByDate);
    EXPECT_EQ(fantasy(1001).owners(1, 1), 1);
    EXPECT_EQ(fantasy(1001).owners(2, 1), 0);
    RebuildRostersAndStatus(day(1999, 9, 21));
    EXPECT_EQ(fantasy(1001).owners(1, 1), 1);
    EXPECT_EQ(fantasy(1001).owners(2, 1), 1);
}

TEST_F(PlayerStatusTest, theSampleLeagueOpensWithConsistentRostersAndOwners)
{
    LeagueArchiveBuilder archive;
    addSampleLeagueMembers(archive);
    ASSERT_TRUE(openLeague(archive));
    const TFanSeason& fs = league().CurrentFanSeason;
    ASSERT_EQ(fs.teamsInUse(), 12);
    for (int t = 1; t <= 12; ++t) {
        const TRosterRec& r = roster(t);
        EXPECT_GE(r.count, 14) << t;
        EXPECT_LE(r.count, 20) << t;
        int starters = 0;
        // Slots within a roster count from 0, while rosters and teams count from 1.
        for (int k = 0; k < r.count; ++k) {
            const int p = r.slots[static_cast<std::size_t>(k)].player;
            starters += r.slots[static_cast<std::size_t>(k)].status == 1 ? 1 : 0;
            const TFantasyTeam& team = league().FantasyTeams[t];
            // The count belongs to a conference and division, not to one team, so it may exceed 1
            // when another team there owns the player too.
            EXPECT_GE(players().PlayerFantasy[p].owners(team.conference(), team.division()), 1) << t << " " << p;
        }
        EXPECT_GT(starters, 0) << t;
    }
    EXPECT_GT(rosterState().PlayerIndexCount, 0);
    EXPECT_TRUE(ui.get().messages.empty());
}

} // namespace
} // namespace quil::test
