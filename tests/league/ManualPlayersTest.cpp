// SPDX-License-Identifier: MIT
// Manual players in the player database, and the editor's position changes.
#include "tests/league/LeagueLoading.h"

#include "league/ManualPlayers.h"
#include "league/PlayerTables.h"
#include "tests/support/HistoryFixtures.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

// Loads manual players from an archive, copies them into the player database and checks the two
// lists an editor changes. The load helper resets the league and reads the members;
// CopyManualPlayers is a separate step that a test calls afterwards. Both lists count their
// entries from slot 1.
class ManualPlayersTest : public LeagueTest
{
protected:
    void load(const std::vector<ManualPlayerDesc>& list)
    {
        LeagueHeaderDesc h;
        // The header's count is set to the list's size, so the two members agree and no message is
        // expected.
        h.historyCounts = {{TLeagueHeader::kManualPlayerCount, static_cast<std::int32_t>(list.size())}};
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.LEG", leagueHeaderMember(h));
        archive.member("ZELKDATA.PLM", manualPlayersMember(list));
        ASSERT_TRUE(loadMembers(archive).completed);
        ASSERT_THAT(texts(), ::testing::IsEmpty());
    }
};

TEST_F(ManualPlayersTest, copyFillsTheDatabaseAndTheIndex)
{
    // Given a draft year of its own, so the test can see whether the intruder with the same number
    // in the list overwrites it.
    players().PlayerData[1500].setNumber(1500);
    players().PlayerData[1500].setDraftYear(1995);
    players().PlayerData[850].setNumber(850); // an earlier league's manual player: cleared
    load({{800, "RIVERS,OTTO", 5, 14},
          {1500, "INTRUDER,IVAN", 3, 2},
          {801, "BIG,TEAM", 40, 30},
          {800, "RIVERS,OTTO", 5, 14}});
    std::vector<int> index;
    // The callback receives each number that is copied. The repeated 800 is reported once and 1500
    // not at all, which leaves 800 and 801.
    CopyManualPlayers([&](int p) { index.push_back(p); });
    EXPECT_EQ(index, (std::vector<int>{800, 801}));
    const TPlayerRec& otto = players().PlayerData[800];
    EXPECT_EQ(otto.number(), 800);
    EXPECT_EQ(UnpackName(otto.packedName()).substr(0, 11), "RIVERS,OTTO");
    EXPECT_EQ(otto.draftTeam(), 5);
    EXPECT_EQ(otto.draftYear(), 1988);
    EXPECT_EQ(otto.deliveredPosition(), 14);
    EXPECT_EQ(players().PlayerFantasy[800].proTeam, 5);
    // Out-of-range pro team and position become 0.
    EXPECT_EQ(players().PlayerData[801].draftTeam(), 0);
    EXPECT_EQ(players().PlayerData[801].deliveredPosition(), 0);
    EXPECT_EQ(players().PlayerFantasy[801].proTeam, 0);
    // A number outside 800..898 never reaches the database.
    EXPECT_EQ(players().PlayerData[1500].draftYear(), 1995);
    EXPECT_EQ(players().PlayerData[850].number(), 0);
}

TEST_F(ManualPlayersTest, positionChangesUpdateInPlaceUpToTheLimit)
{
    EXPECT_TRUE(SetChangedPlayerPosition(1001, 3));
    EXPECT_TRUE(SetChangedPlayerPosition(1002, 4));
    EXPECT_TRUE(SetChangedPlayerPosition(1001, 5));
    ASSERT_EQ(changedPlayerCount(), 2);
    EXPECT_EQ(manualPlayers().ChangedPlayers[1].position(), 5);
    // Adds 197 players to the two already listed, which gives the limit of 199. Player 1200 would
    // be the 200th and is refused with a warning.
    for (int p = 1003; p <= 1199; ++p) {
        ASSERT_TRUE(SetChangedPlayerPosition(p, 2));
    }
    EXPECT_EQ(changedPlayerCount(), 199);
    EXPECT_FALSE(SetChangedPlayerPosition(1200, 2));
    EXPECT_THAT(texts(), ::testing::ElementsAre("You are at the Limit for Player Changes"));
    EXPECT_EQ(messages()[0].type, MessageType::Warning);
    EXPECT_EQ(changedPlayerCount(), 199);
    EXPECT_TRUE(SetChangedPlayerPosition(1100, 7)); // still updates a player already listed
}

TEST_F(ManualPlayersTest, deletingKeepsTheOrder)
{
    load({{800, "A", 1, 1}, {801, "B", 1, 1}, {802, "C", 1, 1}});
    // The argument is a slot in the list, not a player number: slot 2 holds 801, and 802 then
    // moves up into it.
    DeleteManualPlayer(2);
    ASSERT_EQ(manualPlayerCount(), 2);
    EXPECT_EQ(manualPlayers().ManualPlayers[1].number(), 800);
    EXPECT_EQ(manualPlayers().ManualPlayers[2].number(), 802);
}

} // namespace
} // namespace quil::test
