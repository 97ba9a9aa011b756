// SPDX-License-Identifier: MIT
// The player index: who is listed, positions restored and changed, the position filter, the sorts and
// the report exclusions with their restore.
#include "tests/support/RosterReplayFixture.h"

#include "core/Revision.h"
#include "league/PlayerIndex.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// Builds the player index on top of the replay fixture and checks who is listed, which positions
// the build writes and how the sorts order the result. Tests first write player records, league
// position settings and the manual and changed player records, then call BuildPlayerIndex and read
// the shared tables. A build both reads and writes these tables, so several tests build twice to
// show that an earlier result does not disturb the next one. The last test leaves the league aside
// and checks the sort of name keys alone.
class PlayerIndexTest : public RosterReplayTest
{
protected:
    void SetUp() override
    {
        RosterReplayTest::SetUp();
        // Clears the switches after the base set-up, so whatever it left, each test begins with
        // quarterbacks and running backs as the positions in use and with no team units.
        for (int p = 0; p <= 25; ++p) {
            current().setPositionSetting(p, PositionSetting::InUse, 0);
            current().setPositionSetting(p, PositionSetting::CountsAs, 0);
            current().setPositionSetting(p, PositionSetting::TeamUnit, 0);
        }
        use(2); // QB
        use(3); // RB
    }
    // A countsAs of 0 leaves the position counting as itself; use(14, 3) makes position 14 count
    // as 3.
    static void use(int position, int countsAs = 0)
    {
        current().setPositionSetting(position, PositionSetting::InUse, 1);
        current().setPositionSetting(position, PositionSetting::CountsAs, static_cast<std::uint8_t>(countsAs));
    }
    // Changes the TeamUnit setting and leaves InUse alone, so a position can have its players and
    // its team units listed together.
    static void unitSwitch(int position)
    {
        current().setPositionSetting(position, PositionSetting::TeamUnit, 1);
    }
    // The index starts at 1 and its count is inclusive. The copy lets a test compare the order
    // before and after another build.
    static std::vector<int> index()
    {
        std::vector<int> out;
        for (int i = 1; i <= rosterState().PlayerIndexCount; ++i) {
            out.push_back(rosterState().PlayerIndex[i]);
        }
        return out;
    }
    static bool listed(int p)
    {
        const auto v = index();
        return std::find(v.begin(), v.end(), p) != v.end();
    }
    // Writes record k and sets the header's count to k. Records must therefore be added in rising
    // order from 1, since a later call with a smaller k would hide those above it.
    static void manual(int k, int number, const std::string& name, int position)
    {
        TManualPlayerRec& rec = manualPlayers().ManualPlayers[k];
        rec.setU16(TManualPlayerRec::kNumber, static_cast<std::uint16_t>(number));
        PackName(name, kPackedNameBytes, rec.bytes().subspan(TManualPlayerRec::kName, kPackedNameField));
        rec.setU8(TManualPlayerRec::kPosition, static_cast<std::uint8_t>(position));
        league().LeagueHead.setCount(TLeagueHeader::kManualPlayerCount, k);
    }
    // Follows the same rule for k as manual(), with its own count in the header.
    static void changed(int k, int number, int position)
    {
        TChangedPlayerRec& rec = manualPlayers().ChangedPlayers[k];
        rec.setU16(TChangedPlayerRec::kNumber, static_cast<std::uint16_t>(number));
        rec.setU8(TChangedPlayerRec::kPosition, static_cast<std::uint8_t>(position));
        league().LeagueHead.setCount(TLeagueHeader::kChangedPlayerCount, k);
    }
};

TEST_F(PlayerIndexTest, listsThePlayersTheLeagueUses)
{
    BuildTeamUnits();
    player(1030, "RETIRED,LONG", 2);
    // One year later than the player above, and this one is listed: the cut-off for the final
    // season lies between 1997 and 1998.
    players().PlayerData[1030].setFinalSeason(1997);
    player(1031, "RETIRED,LAST", 2);
    players().PlayerData[1031].setFinalSeason(1998);
    player(1032, "SPECIAL,ONE", 2);
    // A final season of 9999 is not simply a late year. The player must be left out, although a
    // plain "not yet retired" test would accept him.
    players().PlayerData[1032].setFinalSeason(9999);
    player(1033, "ROOKIE,NEXT", 2);
    players().PlayerData[1033].setDraftYear(2000);
    player(1034, "KICKER,KI", 6);
    // Has a number and a position in use, so the missing name is the one thing that can keep him
    // out.
    players().PlayerData[1035].setNumber(1035);
    players().PlayerData[1035].setDeliveredPosition(2); // no name
    manual(1, 805, "MANUAL,MAN", 2);
    // Position 6 is not in use here, so player 1034 gets into the index only through this change
    // to position 3.
    changed(1, 1034, 3); // a kicker the league counts as a running back

    BuildPlayerIndex(false);
    EXPECT_FALSE(listed(1030));
    EXPECT_TRUE(listed(1031));
    EXPECT_FALSE(listed(1032));
    EXPECT_FALSE(listed(1033));
    EXPECT_FALSE(listed(1035));
    EXPECT_TRUE(listed(805));
    EXPECT_TRUE(listed(1001));
    EXPECT_TRUE(listed(1034)) << "appended by its changed-player record";
    // The build marks the change and writes the new position to both tables, the player data
    // included.
    EXPECT_EQ(players().PlayerFantasy[1034].positionChanged, 1);
    EXPECT_EQ(players().PlayerFantasy[1034].position, 3);
    EXPECT_EQ(players().PlayerData[1034].position(), 3);
    EXPECT_FALSE(listed(451)) << "no team units in use";

    // With true, team units are listed although no position has them switched on. The nameless
    // player stays out, and the changed player must survive a second build.
    BuildPlayerIndex(true);
    EXPECT_TRUE(listed(1035) == false && listed(451) && listed(781) && listed(401));
    EXPECT_TRUE(listed(1034));
    EXPECT_EQ(players().PlayerFantasy[1034].positionChanged, 1);
}

// Four kinds of unit are listed when their own position is in use and four when the TeamUnit
// setting of a player position is on. Each row names the first number of its kind.
TEST_F(PlayerIndexTest, teamUnitKindsFollowTheirPositions)
{
    struct Kind
    {
        int position;
        bool byswitch;
        int first;
    };
    const Kind kinds[] = {{22, false, 451}, {10, false, 501}, {9, false, 551}, {8, false, 601},
                          {2, true, 651},   {6, true, 701},   {7, true, 751},  {5, true, 401}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.first);
        // Called again by hand to drop the previous row's settings; otherwise the kinds would add
        // up and the checks for absent units would fail.
        SetUp();
        if (k.byswitch) {
            unitSwitch(k.position);
        } else {
            use(k.position);
        }
        BuildPlayerIndex(false);
        // Tests the first unit and the one 30 higher for every kind, so a group that appears
        // wrongly or only in part is caught. With row 451, for example, 451 and 481 are listed and
        // 501 and 531 are not.
        for (const Kind& other : kinds) {
            EXPECT_EQ(listed(other.first), other.first == k.first) << other.first;
            EXPECT_EQ(listed(other.first + 30), other.first == k.first) << other.first + 30;
        }
    }
}

TEST_F(PlayerIndexTest, usageFlagsCountsAsAndTheQuarterbackFallback)
{
    use(14, 3); // fullbacks count as running backs
    player(1040, "FULL,BACK", 14);
    BuildPlayerIndex(false);
    const auto& table = positions().Positions;
    EXPECT_THAT(table[14].usage, ElementsAre(1, 0, 1));
    EXPECT_THAT(table[3].usage, ElementsAre(1, 1, 1));
    // The fantasy table gets the position he counts as, 3, while the player data keep the
    // delivered 14 as long as the option below is off.
    EXPECT_EQ(players().PlayerFantasy[1040].position, 3);
    EXPECT_EQ(players().PlayerData[1040].position(), 14);

    league().LeagueHead.setU8(TLeagueHeader::kCountsAsOption, 1);
    league().Revision = newRevision(); // as every writer of the header does: the next build reads it
    BuildPlayerIndex(false);
    EXPECT_EQ(players().PlayerData[1040].position(), 3);
    // The previous build has written 3 over the 14 in the player data, so this one must not take
    // its decision from that value.
    BuildPlayerIndex(false);
    EXPECT_TRUE(listed(1040)) << "the delivered position decides, whatever an earlier build wrote";

    // With no position in use the build switches quarterbacks back on in the league's settings.
    // Player 1001 is then listed and 1002 is not.
    for (int p = 0; p <= 25; ++p) {
        current().setPositionSetting(p, PositionSetting::InUse, 0);
    }
    BuildPlayerIndex(false);
    EXPECT_EQ(current().positionSetting(2, PositionSetting::InUse), 1);
    EXPECT_TRUE(listed(1001));
    EXPECT_FALSE(listed(1002));

    BuildPositionIndex();
    EXPECT_EQ(rosterState().FilteredPlayerCount, rosterState().PlayerIndexCount);
}

TEST_F(PlayerIndexTest, aReportsExclusionsAreRestoredByTheNextBuild)
{
    use(6);
    BuildTeamUnits();
    unitSwitch(2);
    unitSwitch(6);
    manual(1, 806, "MANUAL,QB", 2);
    BuildPlayerIndex(false);
    // The index and positions of an ordinary build are the reference for the comparison after the
    // report.
    const auto fresh = index();
    const auto freshData = players().PlayerData;
    const auto freshFantasy = players().PlayerFantasy;

    BuildPlayerIndex(true);
    ExcludedPlayerSwitches off;
    // Turns off quarterbacks as players and kickers as units. The two kinds are separate: 1001 and
    // the manual player 806 lose their position, while quarterback unit 651 keeps 2.
    off.qbPlayers = false;
    off.kUnits = false;
    UnassignExcludedPlayers(off);
    EXPECT_EQ(players().PlayerData[806].position(), 0);
    EXPECT_EQ(players().PlayerFantasy[806].position, 0);
    EXPECT_EQ(players().PlayerData[1001].position(), 0);
    EXPECT_EQ(players().PlayerData[701].position(), 0);
    EXPECT_EQ(players().PlayerData[731].position(), 0);
    EXPECT_EQ(players().PlayerData[651].position(), 2);

    // No explicit undo is called. The ordinary build alone must bring back the order and the
    // positions that were set to 0.
    BuildPlayerIndex(false);
    EXPECT_EQ(index(), fresh);
    for (int p = 400; p <= 6000; ++p) {
        // ASSERT stops at the first wrong player; EXPECT could print thousands of lines.
        ASSERT_EQ(players().PlayerData[p].position(), freshData[p].position()) << p;
        ASSERT_EQ(players().PlayerFantasy[p].position, freshFantasy[p].position) << p;
    }
}

TEST_F(PlayerIndexTest, sortsByEachKind)
{
    player(1001, "SAME,NAME", 3);
    player(1002, "SAME,NAME", 2);
    player(1003, "ZED,ZED", 2);
    player(1004, "ABLE,ABLE", 3);
    // Empties the fixture's other players so that exactly four remain, which the ASSERT after the
    // build confirms. Every expected order below relies on that.
    for (int p = 1005; p <= 1009; ++p) {
        players().PlayerData[p] = TPlayerRec{};
    }
    players().PlayerData[1020] = TPlayerRec{};
    players().PlayerData[1021] = TPlayerRec{};
    BuildPlayerIndex(false);
    ASSERT_EQ(rosterState().PlayerIndexCount, 4);
    // A reference to the live table, so the check after the sorts sees anything they changed.
    auto& f = players().PlayerFantasy;
    f[1001].proTeam = 2;
    f[1002].proTeam = 1;
    f[1003].proTeam = 1;
    f[1004].proTeam = 2;
    f[1001].seasonPoints = 10;
    f[1003].seasonPoints = 10;
    f[1002].seasonPoints = 30;
    // Player 1001 has no ranking and must come after 1002, whose 255 is a real one. Kind 6
    // therefore gives 1, 7, 255 and then the unranked 0.
    f[1001].ranking1 = 0;
    f[1002].ranking1 = 255;
    f[1003].ranking1 = 1;
    f[1004].ranking1 = 7;
    f[1004].ranking2 = 1;
    auto& d = players().PlayerData;
    d[1001].setDraftRound(2);
    d[1003].setDraftRound(1);
    d[1001].setDraftYear(1998);
    d[1004].setDraftYear(1997);

    struct SortCase
    {
        int kind;
        bool ascending;
        std::vector<int> order;
    };
    const std::vector<SortCase> cases = {
        {1, true, {1004, 1001, 1002, 1003}},  // name; equal names by number
        {1, false, {1003, 1002, 1001, 1004}}, // reversed
        {2, true, {1002, 1003, 1004, 1001}},  // QB before RB, then name
        {3, true, {1002, 1003, 1004, 1001}},  // pro team, then name
        {4, true, {1002, 1003, 1004, 1001}},  // pro team, position, name
        {5, true, {1002, 1003, 1001, 1004}},  // points desc, then round
        {6, true, {1003, 1004, 1002, 1001}},  // unranked after 255
        {7, true, {1002, 1003, 1004, 1001}},  // draft year, round, pick
        {8, false, {1004, 1003, 1002, 1001}}, // number, reversed
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Passing true as the last argument asks for a sort even if the index is already in that
        // order.
        SortPlayerIndex(c.kind, c.ascending, true);
        EXPECT_EQ(index(), c.order);
        EXPECT_EQ(rosterState().PlayerIndexSort, c.kind);
    }
    // Placing unranked players last must not write a substitute ranking into the table.
    EXPECT_EQ(f[1001].ranking1, 0) << "left unranked";

    // Ranking kind 1 takes ranking2 in place of ranking1. This test sets it for 1004 alone, who
    // moves to the front.
    rosterState().RankingKind = 1;
    SortPlayerIndex(6, true, true);
    EXPECT_EQ(index().front(), 1004);

    // Leaves the index in descending order, so the next call, without a forced sort, has to notice
    // that the direction differs.
    SortPlayerIndex(4, false, true);
    SortPlayerIndex(4, true, false); // same kind, other direction: sorts
    EXPECT_EQ(index(), (std::vector<int>{1002, 1003, 1004, 1001}));
    SortPlayerIndex(99, false, false); // unknown kind: only reversed
    EXPECT_EQ(index(), (std::vector<int>{1001, 1004, 1003, 1002}));
}

// The bucket sort by name against a comparison sort, on tables whose names share their first bytes often
// (all alike, alike but for a few values, alike but for one byte, buckets of a dozen keys, or of any
// value), of sizes around the point where the bucket sort takes over.
TEST(PlayerNameKeysTest, sortLikeAComparisonSort)
{
    std::mt19937_64 random(20261217);
    // The reference order: first word, second word, then rest.
    const auto byWords = [](const PlayerNameKey& a, const PlayerNameKey& b) {
        return std::tie(a.word0, a.word1, a.rest) < std::tie(b.word0, b.word1, b.rest);
    };
    for (const std::size_t size : {0u, 1u, 63u, 64u, 65u, 700u, 6000u}) {
        // Each value masks the random first word: 0 makes all words equal, 3 leaves four values,
        // and 0x1FF leaves 512, about a dozen keys each at 6000.
        for (const std::uint64_t spread :
             {std::uint64_t{0}, std::uint64_t{3}, std::uint64_t{0xFF}, std::uint64_t{0x1FF}, ~std::uint64_t{0}}) {
            SCOPED_TRACE(::testing::Message() << size << " keys, spread " << spread);
            std::vector<PlayerNameKey> keys(size);
            for (std::size_t i = 0; i < size; ++i) {
                const std::uint64_t word = random() & spread;
                // For 0xFF the random byte moves to bits 40 to 47 above a constant 0x4142, so the
                // keys differ in one inner byte. The index i stays below 65536 and fills the low
                // bits of rest, so no two keys are equal. That leaves one correct order, and the
                // exact comparison with an unstable std::sort holds.
                keys[i] = {spread == 0xFF ? word << 40 | 0x4142 : word, random() & 3, (random() & 3) << 16 | i};
            }
            // Copied before sorting, since sortPlayerNameKeys works in place.
            std::vector<PlayerNameKey> expected = keys;
            std::sort(expected.begin(), expected.end(), byWords);
            sortPlayerNameKeys(keys);
            EXPECT_EQ(keys, expected);
        }
    }
}

} // namespace
} // namespace quil::test
