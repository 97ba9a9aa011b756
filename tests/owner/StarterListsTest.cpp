// SPDX-License-Identifier: MIT
// The line-up lists from a roster: bench, starters, numbered backups and the starter rules.
#include "tests/support/LineupFixture.h"

#include "core/Revision.h"
#include "owner/LineupModel.h"
#include "owner/StarterLists.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// Checks how a roster is divided into bench, starters and backups, and when a line-up counts as
// invalid. The status of a slot decides its list: 0 is the bench, 1 a starter, and a higher value
// a backup's number. The first three tests build rosters by hand and pass them with the fixture's
// players and the current season to Make_StarterLists, which may also change the roster it is
// given. The last one records line-up changes as transactions and reads the resulting labels from
// a LineupModel.
class StarterListsTest : public LineupTest
{
protected:
    // A roster of (player, status) in slot order.
    static TRosterRec rosterOf(std::initializer_list<std::pair<int, int>> slots)
    {
        TRosterRec r;
        for (const auto& [player, status] : slots) {
            // The count is both the index of the next free slot and the number of slots in use, so
            // it has to start at 0 and grow with each slot taken.
            TRosterSlot& s = r.slots[r.count++];
            s.player = static_cast<std::uint16_t>(player);
            s.status = static_cast<std::uint8_t>(status);
        }
        return r;
    }
    // Takes the roster by plain reference because a status above 64 is lowered in place. The
    // season is fetched on each call, so settings changed just before it take effect.
    static StarterLists make(TRosterRec& r)
    {
        return Make_StarterLists(r, players().PlayerData, current());
    }
};

TEST_F(StarterListsTest, backupsAreOrderedByNumberThenSlotWithoutGaps)
{
    struct Case
    {
        const char* what;
        TRosterRec roster;
        std::vector<int> backups;
    };
    // Backup numbers only give an order: 5 and 2 become places two and one, with nothing kept free
    // for 3 and 4. In the last row 70 is lowered to 64 and then ties with player 1004, who comes
    // first by slot.
    std::vector<Case> cases = {
        {"numbers 2 and 5 close up", rosterOf({{1003, 5}, {1004, 2}}), {1004, 1003}},
        {"two backups numbered 3 both show, in slot order",
         rosterOf({{1006, 3}, {1003, 3}, {1004, 2}}),
         {1004, 1006, 1003}},
        {"a number above 64 is lowered and shown last",
         rosterOf({{1004, 64}, {1003, 70}, {1006, 9}}),
         {1006, 1004, 1003}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StarterLists lists = make(c.roster);
        EXPECT_EQ(lists.backups.players(), c.backups);
        EXPECT_EQ(lists.backups.count, static_cast<int>(c.backups.size()));
    }
    TRosterRec lowered = rosterOf({{1003, 70}});
    make(lowered);
    EXPECT_EQ(lowered.slots[0].status, 64) << "the roster itself holds the lowered number";
}

TEST_F(StarterListsTest, benchAndStartersKeepSlotOrderAndFlags)
{
    TRosterRec r = rosterOf({{1002, 0}, {1001, 1}, {1003, 0}, {1005, 1}});
    // Slots 2 and 3 become the second entries of the bench and the starters, so the flags have to
    // travel with the player and not with the slot index.
    r.slots[2].injuredReserve = 1;
    r.slots[3].protectedFlag = 1;
    const StarterLists lists = make(r);
    EXPECT_EQ(lists.bench.players(), (std::vector<int>{1002, 1003}));
    EXPECT_EQ(lists.starters.players(), (std::vector<int>{1001, 1005}));
    EXPECT_TRUE(lists.bench.entries[1].injuredReserve);
    EXPECT_TRUE(lists.starters.entries[1].protectedFlag);
    EXPECT_FALSE(lists.invalid);
}

TEST_F(StarterListsTest, starterRulesAfterCountsAs)
{
    player(1010, "QB,TWO", kQB);
    player(1011, "FB,ONE", 14);
    struct Case
    {
        const char* what;
        std::function<void()> settings;
        std::vector<int> starters;
        bool invalid;
    };
    // The position helper takes the position, whether it is in use, its minimum and maximum, and
    // the position it counts as. With position 14 counting as QB, players 1001 and 1011 make two
    // against a maximum of 1; counting as itself, each stays within its own limit.
    const std::vector<Case> cases = {
        {"the fixture's line-up", [] {}, {1001, 1005}, false},
        {"one QB and one position counting as QB against QB's maximum 1",
         [] { position(14, true, 0, 3, kQB); },
         {1001, 1011, 1005},
         true},
        {"the same position counting as itself", [] { position(14, true, 0, 3, 14); }, {1001, 1011, 1005}, false},
        {"more starters than the season's maximum",
         [] {
             // Three starters exceed the 2 allowed here. The WR maximum is set to 9 so that this
             // limit cannot be the one that fails.
             startersAllowed(0, 2);
             position(kWR, true, 0, 9);
         },
         {1001, 1005, 1003},
         true},
        {"fewer starters than the season's minimum", [] { startersAllowed(3, 8); }, {1001, 1005}, true},
        {"an in-use position below its minimum", [] { position(kK, true, 1, 1); }, {1001, 1005}, true},
        {"the same position not in use", [] { position(kK, false, 1, 1); }, {1001, 1005}, false},
        {"counts-as 40 counts as none", [] { position(kWR, true, 1, 3, 40); }, {1001, 1005}, false},
        {"an empty line-up with a season minimum of 0",
         [] {
             // The position minimums are set to 0 too, so the empty line-up is judged by the
             // season's minimum alone.
             startersAllowed(0, 8);
             position(kQB, true, 0, 1);
             position(kWR, true, 0, 3);
         },
         {},
         false},
        {"an empty line-up with a season minimum of 2",
         [] {
             position(kQB, true, 0, 1);
             position(kWR, true, 0, 3);
         },
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings change the current season itself, so a copy is kept and put back for the
        // next row.
        const TFanSeason saved = current();
        c.settings();
        TRosterRec r;
        for (const int p : c.starters) {
            r.slots[r.count].player = static_cast<std::uint16_t>(p);
            r.slots[r.count++].status = 1;
        }
        EXPECT_EQ(make(r).invalid, c.invalid);
        current() = saved;
    }
}

TEST_F(StarterListsTest, labelsFollowTheCounts)
{
    // 9 starters against a maximum of 8, one bench player, two backups.
    position(kWR, true, 0, 9);
    player(1010, "EXTRA,ONE", kWR);
    for (const int p : {1003, 1006, 1007, 1008, 1009, 1010, 1020, 1021}) {
        // A player has to be on team 3 before he can be started for it.
        assign(1999, 3, p, 0, 0);
        starterChange(day(1999, 9, 11), 3, p, 1);
    }
    // The fixture's two starters and the eight added above make ten; moving 1005 to backup number
    // 3 leaves nine.
    starterChange(day(1999, 9, 11), 3, 1005, 3);
    LineupModel model(3);
    model.create();
    EXPECT_EQ(model.starterLabel(), "  Starters  ** Invalid LineUp **  (9 Starters)");
    EXPECT_TRUE(model.starterLabelBold());
    EXPECT_EQ(model.benchLabel(), " Bench (1 Players)");
    EXPECT_EQ(model.backupLabel(), " Backup Roster (2 Players)");

    // Benching one starter gives 9 - 1 = 8, which meets the maximum, and 1 + 1 = 2 on the bench.
    starterChange(day(1999, 10, 5), 3, 1021, 0);
    // Without a new revision the earlier replay would still pass as current and the labels would
    // keep their old counts.
    transactions().Revision = newRevision(); // edited in place after a replay
    model.teamChange();
    EXPECT_EQ(model.starterLabel(), "  Starters (8 Starters)");
    EXPECT_FALSE(model.starterLabelBold());
    EXPECT_EQ(model.benchLabel(), " Bench (2 Players)");
}

} // namespace
} // namespace quil::test
