// SPDX-License-Identifier: MIT
// Rosters replayed from the history: the season windows, moves, trades, salaries, starters and order.
#include "core/Revision.h"
#include "tests/league/RosterReplayFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <random>
#include <tuple>

namespace quil::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using T = TransactionType;

// The history every case starts from: team 1 drafted 1020 in 1998 and picked up 1021 on 10 Aug 1999;
// in 1999 it got 1001 without a pick ($5, 2 years) and drafted 1002 in round 2, pick 3.
void baseHistory()
{
    RosterReplayTest::assign(1998, 1, 1020, 1, 1);
    RosterReplayTest::move(day(1999, 8, 10), 1, T::Pickup, 1021);
    // Round 0 and pick 0 make this the no-pick assignment, on the roster from 1 Sep; the next one
    // has a round and joins on 4 Sep.
    RosterReplayTest::assign(1999, 1, 1001, 0, 0, 5, 2);
    RosterReplayTest::assign(1999, 1, 1002, 2, 3);
}

// Takes the row number that move returned. The flag is set by a rebuild, so it means nothing
// before one has run.
bool rejected(int row)
{
    return transactions().Transactions[row].rejected() != 0;
}
bool tradeRejected(int row)
{
    return transactions().Trades[row].rejected() != 0;
}

// The history runs after baseHistory and before the rebuild as of asOf; the check runs after it.
struct ReplayCase
{
    const char* name;
    std::function<void()> history;
    DayNumber asOf;
    std::function<void()> check;
};

TEST_F(RosterReplayTest, replaysTheHistoryAsOfEachDate)
{
    // Captured by reference, so a case's history can hand its row numbers to its check. They
    // outlive the whole table of cases, and a check that reads one has a history that sets it
    // first.
    int row = 0;
    int row2 = 0;
    const std::vector<ReplayCase> cases = {
        {"before roster start: last season's final roster", [] {}, day(1999, 8, 31),
         [] {
             // The 1998 window lasts until the day before the 1999 roster start, so the pickup of
             // 10 Aug 1999 still belongs to last season's roster.
             EXPECT_THAT(playersOf(1), UnorderedElementsAre(1020, 1021));
             EXPECT_TRUE(std::all_of(roster(1).slots.begin(), roster(1).slots.end(),
                                     [](const TRosterSlot& s) { return s.status == 0; }));
         }},
        {"roster start: the no-pick assignment", [] {}, day(1999, 9, 1),
         [] {
             // Exactly one player: 1020 and 1021 do not carry over into the new season, and 1002
             // waits for the draft date. The assertion also guards the dereference below, as it
             // leaves the lambda on failure.
             ASSERT_THAT(playersOf(1), ElementsAre(1001));
             const TRosterSlot& s = *slotOf(1, 1001);
             EXPECT_EQ(s.draftRound, 0);
             // The record was stored with pick 0, yet the rebuilt slot shows pick 1 beside round
             // 0.
             EXPECT_EQ(s.draftPick, 1);
             EXPECT_EQ(s.salary, 5);
             EXPECT_EQ(s.contract, 2);
         }},
        {"the day before the draft", [] {}, day(1999, 9, 3), [] { EXPECT_EQ(slotOf(1, 1002), nullptr); }},
        {"draft day", [] {}, day(1999, 9, 4),
         [] {
             ASSERT_NE(slotOf(1, 1002), nullptr);
             EXPECT_EQ(slotOf(1, 1002)->draftRound, 2);
             EXPECT_EQ(slotOf(1, 1002)->draftPick, 3);
         }},
        {"a pickup before the draft date", [] { move(day(1999, 9, 3), 1, T::Pickup, 1003); }, day(1999, 9, 3),
         [] { EXPECT_NE(slotOf(1, 1003), nullptr); }},
        {"a pickup the day after", [] { move(day(1999, 10, 12), 1, T::Pickup, 1003); }, day(1999, 10, 11),
         [] { EXPECT_EQ(slotOf(1, 1003), nullptr); }},
        {"a pickup on the day", [] { move(day(1999, 10, 12), 1, T::Pickup, 1003); }, day(1999, 10, 12),
         [] { EXPECT_NE(slotOf(1, 1003), nullptr); }},
        {"pickup and drop on one day",
         [&] {
             // Within one date the rows are taken in order, so the drop finds the player just
             // picked up and neither row is rejected.
             row = move(day(1999, 9, 14), 1, T::Pickup, 1003);
             row2 = move(day(1999, 9, 14), 1, T::Drop, 1003);
         },
         day(1999, 9, 14),
         [&] {
             EXPECT_EQ(slotOf(1, 1003), nullptr);
             EXPECT_FALSE(rejected(row));
             EXPECT_FALSE(rejected(row2));
         }},
        {"a drop of a player never rostered", [&] { row = move(day(1999, 9, 14), 1, T::Drop, 1004); }, day(1999, 9, 14),
         [&] {
             EXPECT_TRUE(rejected(row));
             EXPECT_THAT(playersOf(1), UnorderedElementsAre(1001, 1002));
         }},
        {"a pickup onto a full roster",
         [&] {
             // 62 pickups join 1001 and 1002, which makes 64, the size of a full roster. The
             // pickup of 1003 two days later would be the 65th.
             for (int p = 2000; p < 2062; ++p) {
                 move(day(1999, 9, 10), 1, T::Pickup, p);
             }
             row = move(day(1999, 9, 12), 1, T::Pickup, 1003);
         },
         day(1999, 9, 12),
         [&] {
             EXPECT_TRUE(rejected(row));
             EXPECT_EQ(roster(1).count, 64);
             EXPECT_EQ(slotOf(1, 1003), nullptr);
         }},
        {"injured reserve and protection, on the first date",
         [] {
             move(day(1999, 9, 14), 1, T::InjuredReserveOn, 1001);
             move(day(1999, 9, 14), 1, T::Protect, 1002);
             // Dated after this case's asOf of 14 Sep, so it must not yet take 1001 off injured
             // reserve.
             move(day(1999, 9, 21), 1, T::InjuredReserveOff, 1001);
         },
         day(1999, 9, 14),
         [] {
             EXPECT_EQ(roster(1).injuredCount, 1);
             EXPECT_EQ(roster(1).protectedCount, 1);
         }},
        {"injured reserve and protection, on the second date",
         [] {
             move(day(1999, 9, 14), 1, T::InjuredReserveOn, 1001);
             move(day(1999, 9, 14), 1, T::Protect, 1002);
             move(day(1999, 9, 21), 1, T::InjuredReserveOff, 1001);
         },
         day(1999, 9, 21),
         [] {
             EXPECT_EQ(roster(1).injuredCount, 0);
             // Protection is a separate flag: taking 1001 off injured reserve leaves 1002
             // protected.
             EXPECT_EQ(roster(1).protectedCount, 1);
             EXPECT_EQ(slotOf(1, 1002)->protectedFlag, 1);
         }},
        {"injured reserve for a player not rostered",
         [&] { row = move(day(1999, 9, 14), 1, T::InjuredReserveOn, 1005); }, day(1999, 9, 14),
         [&] { EXPECT_TRUE(rejected(row)); }},
        {"a trade carries the round and pick; a pick row is inert",
         [&] {
             tradeRow(7, 1, 2, 1002);
             row = tradeRow(7, 1, 2, 0);
             // The move is filed under team 3, which is no party to the trade. The giver and
             // receiver come from the trade rows, not from the team of the transaction.
             move(day(1999, 9, 21), 3, T::Trade, 7);
         },
         day(1999, 9, 21),
         [&] {
             EXPECT_EQ(slotOf(1, 1002), nullptr);
             ASSERT_NE(slotOf(2, 1002), nullptr);
             EXPECT_EQ(slotOf(2, 1002)->draftRound, 2);
             EXPECT_EQ(slotOf(2, 1002)->draftPick, 3);
             EXPECT_FALSE(tradeRejected(row));
         }},
        {"a trade of a player the giver lacks",
         [&] {
             row = tradeRow(7, 1, 2, 1009);
             move(day(1999, 9, 21), 1, T::Trade, 7);
         },
         day(1999, 9, 21),
         [&] {
             // The row is flagged, yet the receiver still gets the player. With no slot to take
             // them from, round and pick are 0.
             EXPECT_TRUE(tradeRejected(row));
             ASSERT_NE(slotOf(2, 1009), nullptr);
             EXPECT_EQ(slotOf(2, 1009)->draftRound, 0);
             EXPECT_EQ(slotOf(2, 1009)->draftPick, 0);
         }},
        {"a trade onto a full roster",
         [&] {
             // Players 2000 to 2063 fill all 64 slots of team 2 before the trade.
             for (int p = 2000; p < 2064; ++p) {
                 move(day(1999, 9, 10), 2, T::Pickup, p);
             }
             row = tradeRow(7, 1, 2, 1002);
             move(day(1999, 9, 21), 1, T::Trade, 7);
         },
         day(1999, 9, 21),
         [&] {
             EXPECT_TRUE(tradeRejected(row));
             // The giver loses the player even though the receiver has no room, so 1002 ends on
             // neither roster.
             EXPECT_EQ(slotOf(1, 1002), nullptr);
             EXPECT_EQ(roster(2).count, 64);
         }},
        {"salary entries: a negative sum becomes 0",
         [] {
             // Traced from the base salary of 5: 5 + 3 = 8, then 8 - 10 = -2, which is held at 0.
             // The contract is simply the last entry's, 4.
             salaryEntry(day(1999, 9, 14), 1, 1001, 3, 2);
             salaryEntry(day(1999, 9, 21), 1, 1001, -10, 4);
         },
         day(1999, 9, 21),
         [] {
             EXPECT_EQ(slotOf(1, 1001)->salary, 0);
             EXPECT_EQ(slotOf(1, 1001)->contract, 4);
         }},
        {"salaries follow the window's transactions",
         [] {
             // The entry is dated a day before the pickup and still counts: a window applies its
             // transactions first and its salaries afterwards, so 0 + 7 = 7.
             salaryEntry(day(1999, 9, 13), 1, 1003, 7, 1);
             move(day(1999, 9, 14), 1, T::Pickup, 1003);
         },
         day(1999, 9, 14), [] { EXPECT_EQ(slotOf(1, 1003)->salary, 7); }},
        {"a salary before the draft misses a drafted player", [] { salaryEntry(day(1999, 9, 2), 1, 1002, 7, 1); },
         day(1999, 9, 5), [] { EXPECT_EQ(slotOf(1, 1002)->salary, 0); }},
        {"a starter change carries over", [] { starterChange(day(1999, 9, 21), 1, 1001, 1); }, day(1999, 10, 5),
         [] { EXPECT_EQ(slotOf(1, 1001)->status, 1); }},
        {"a later change back to the bench, the day before",
         [] {
             starterChange(day(1999, 9, 21), 1, 1001, 1);
             // This row exists but lies one day past asOf, so the earlier change still holds.
             starterChange(day(1999, 10, 12), 1, 1001, 0);
         },
         day(1999, 10, 11), [] { EXPECT_EQ(slotOf(1, 1001)->status, 1); }},
        {"a later change back to the bench, on the day",
         [] {
             starterChange(day(1999, 9, 21), 1, 1001, 1);
             starterChange(day(1999, 10, 12), 1, 1001, 0);
         },
         day(1999, 10, 12), [] { EXPECT_EQ(slotOf(1, 1001)->status, 0); }},
        {"changes of week 0, of unrostered players, and backups",
         [] {
             // Starter changes count from the date of week 1 on, and 10 Sep lies before it. A
             // change never adds a player either: 1007 stays off the roster.
             starterChange(day(1999, 9, 10), 1, 1001, 1);
             starterChange(day(1999, 9, 21), 1, 1007, 1);
             starterChange(day(1999, 9, 21), 1, 1002, 3);
         },
         day(1999, 9, 21),
         [] {
             EXPECT_EQ(slotOf(1, 1001)->status, 0);
             EXPECT_EQ(slotOf(1, 1002)->status, 3);
             EXPECT_EQ(slotOf(1, 1007), nullptr);
         }},
        {"65 assignments of one season",
         [] {
             // All go to team 3, which the base history leaves empty. The 65th finds 64 slots
             // taken and is left out without a message.
             for (int p = 2000; p < 2065; ++p) {
                 assign(1999, 3, p, 1, 1);
             }
         },
         day(1999, 9, 5), [] { EXPECT_EQ(roster(3).count, 64); }},
        {"a date in a season without settings", [] {}, day(2001, 6, 1),
         [] {
             // No settings exist for 2001, so the rebuild must empty all 64 rosters, including the
             // entry that the loop below plants in each.
             for (int t = 1; t <= 64; ++t) {
                 EXPECT_EQ(roster(t).count, 0);
             }
         }},
        {"a date before the first season's roster start", [] {}, day(1990, 1, 1),
         [] { EXPECT_EQ(roster(1).count, 0); }},
    };
    for (const ReplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases append rows to shared tables, so each one needs a fresh league before the base
        // history is added again.
        SetUp();
        baseHistory();
        c.history();
        // Yesterday's rosters must not leak into today's.
        for (int t = 1; t <= 64; ++t) {
            rosterState().Rosters[t].count = 1;
            rosterState().Rosters[t].slots[0].player = 1009;
        }
        // Team 0 asks for all teams.
        RebuildRosters(0, c.asOf);
        c.check();
        // Refused moves are reported through their flags alone; a rebuild shows the user no
        // message.
        EXPECT_TRUE(ui.get().messages.empty());
    }
}

// Position decides first and the name only within a position: ADAMS precedes AARON because of his
// position, AARON precedes BAKER within position 3, and ABLE comes last despite his name. The
// players are assigned in another order, so append order cannot pass.
TEST_F(RosterReplayTest, slotsFollowPositionDisplayOrderThenName)
{
    player(1010, "ABLE,AB", 14); // FB
    player(1011, "AARON,AA", 3); // RB
    for (int p : {1002, 1001, 1010, 1011}) {
        assign(1999, 1, p, 0, 0);
    }
    SortPositions(false); // a report left the table in display order
    RebuildRosters(1, day(1999, 9, 5));
    EXPECT_THAT(playersOf(1), ElementsAre(1001, 1011, 1002, 1010));
}

TEST_F(RosterReplayTest, rejectedFlagsAreRecomputedOnEveryRebuild)
{
    assign(1999, 1, 1002, 2, 3);
    // Team 1 never had 1004 or 1009, so both the drop and the trade are bound to be rejected once
    // the replay reaches their dates.
    const int drop = move(day(1999, 9, 14), 1, T::Drop, 1004);
    const int row = tradeRow(7, 1, 2, 1009);
    move(day(1999, 9, 21), 1, T::Trade, 7);

    RebuildRosters(0, day(1999, 9, 21));
    EXPECT_TRUE(tradeRejected(row));
    RebuildRosters(0, day(1999, 9, 14)); // before the trade
    // A replay that stops before the trade must still clear its flag, or the result of the later
    // date would remain.
    EXPECT_FALSE(tradeRejected(row));
    EXPECT_TRUE(rejected(drop));
    RebuildRosters(2, day(1999, 9, 21)); // one team: the other team's rejection stays
    EXPECT_TRUE(rejected(drop));
    // The previous rebuild cleared this flag, so it is set anew here, although team 2 is the
    // receiver and it is team 1 that lacks the player.
    EXPECT_TRUE(tradeRejected(row));
}

// Team 0 is valid for RebuildRosters, where it means all teams, but not for FindRosterSlot, which
// needs one team.
TEST_F(RosterReplayTest, argumentsOutsideTheirRangesAreRefused)
{
    EXPECT_THROW(RebuildRosters(65, 0), RangeError);
    EXPECT_THROW(RebuildRosters(-1, 0), RangeError);
    EXPECT_THROW(FindRosterSlot(1001, 0), RangeError);
    EXPECT_THROW(FindRosterSlot(6001, 1), RangeError);
}

// Values read from the tables are treated more mildly than arguments: a bad row is passed over
// instead of raising RangeError.
TEST_F(RosterReplayTest, fileValuesOutsideTheirRangesAreSkipped)
{
    assign(1999, 1, 1001, 0, 0);
    assign(1999, 99, 1002, 0, 0); // team outside 1..64
    // The team is valid and the player number is not, so the row is flagged as rejected.
    const int badPlayer = move(day(1999, 9, 14), 1, T::Pickup, 7000);
    move(day(1999, 9, 14), 200, T::Pickup, 1003);
    const int row = tradeRow(8, 1, 70, 1001); // receiving side outside
    move(day(1999, 9, 21), 1, T::Trade, 8);
    salaryEntry(day(1999, 9, 21), 90, 1001, 3, 1);
    starterChange(day(1999, 9, 21), 300, 1001, 1);
    RebuildRosters(0, day(1999, 9, 21));
    EXPECT_TRUE(rejected(badPlayer));
    // The giving side worked: 1001 left team 1. The receiver outside 1..64 is ignored and does not
    // count as a rejection.
    EXPECT_FALSE(tradeRejected(row));
    EXPECT_THAT(playersOf(1), IsEmpty()); // given away to nobody
}

// A small history over teams 1..6 with every kind of move, drawn at random.
void randomHistory(std::mt19937& rng)
{
    std::uniform_int_distribution<int> teamOf(1, 6);
    // The narrow range of 40 players over 6 teams makes repeats likely: drops that find their
    // player, but also one player on several rosters or twice on the same one.
    std::uniform_int_distribution<int> playerOf(1001, 1040);
    std::uniform_int_distribution<int> dayOf(0, 60);
    std::uniform_int_distribution<int> typeOf(1, 7);
    for (int p = 1010; p <= 1040; ++p) {
        // Positions run from 2 to 6, for example 1010 gives 2 and 1014 gives 6. This also renames
        // 1020 and 1021 from SetUp.
        RosterReplayTest::player(p, "P" + std::to_string(p), 2 + p % 5);
    }
    for (int i = 0; i < 40; ++i) {
        // Every third record is a no-pick assignment. The others get a round from 1 to 5 and a
        // pick from the loop index, for example i = 4 gives round 5, pick 5.
        RosterReplayTest::assign(1999, teamOf(rng), playerOf(rng), i % 3 == 0 ? 0 : 1 + i % 5, i % 3 == 0 ? 0 : 1 + i);
    }
    int tradeNumber = 0;
    for (int i = 0; i < 120; ++i) {
        // Dates fall between 1 Sep and 31 Oct and are not sorted, so row order and date order
        // differ and both sides of a comparison must treat that alike.
        const DayNumber date = day(1999, 9, 1) + dayOf(rng);
        const int type = typeOf(rng);
        if (type == 7) {
            ++tradeNumber;
            // Two rows under one number. Giver and receiver are drawn apart and may be the same
            // team.
            RosterReplayTest::tradeRow(tradeNumber, teamOf(rng), teamOf(rng), playerOf(rng));
            RosterReplayTest::tradeRow(tradeNumber, teamOf(rng), teamOf(rng), playerOf(rng));
            RosterReplayTest::move(date, teamOf(rng), T::Trade, tradeNumber);
        } else {
            RosterReplayTest::move(date, teamOf(rng), static_cast<T>(type), playerOf(rng));
        }
        if (i % 4 == 0) {
            // Amounts run from -20 to 40, so some salaries reach the floor of 0.
            RosterReplayTest::salaryEntry(date, teamOf(rng), playerOf(rng), dayOf(rng) - 20, i % 5);
        }
        if (i % 3 == 0) {
            // i is a multiple of 3 here, so i % 6 is 0 or 3 and the dates are 14 Sep or 5 Oct.
            RosterReplayTest::starterChange(day(1999, 9, 14) + 7 * (i % 6), teamOf(rng), playerOf(rng), i % 4);
        }
    }
}

// Transaction flags first, then trade flags, in row order. Two results compare row by row as long
// as no rows were added in between.
std::vector<std::uint8_t> allFlags()
{
    std::vector<std::uint8_t> flags;
    for (int i = 1; i <= transactionCount(); ++i) {
        flags.push_back(transactions().Transactions[i].rejected());
    }
    for (int i = 1; i <= tradeCount(); ++i) {
        flags.push_back(transactions().Trades[i].rejected());
    }
    return flags;
}

TEST_F(RosterReplayTest, singleTeamRebuildsInAnyOrderEqualTheAllTeamRebuild)
{
    league().CurrentFanSeason.setI32(TFanSeason::kTeamCount, 6);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        // SetUp put the count back to 4, while the random history uses teams 1 to 6.
        league().CurrentFanSeason.setI32(TFanSeason::kTeamCount, 6);
        std::mt19937 rng(seed);
        randomHistory(rng);
        // Seed 1 gives 4 Sep, the draft day, and seed 20 gives 31 Oct, the last date a random move
        // can have.
        const DayNumber asOf = day(1999, 9, 1) + static_cast<int>(seed * 3);
        RebuildRosters(0, asOf);
        std::vector<TRosterRec> all;
        for (int t = 1; t <= 6; ++t) {
            all.push_back(roster(t));
        }
        const auto flags = allFlags();
        // The all-team result was copied above. Emptying the table makes sure the comparison sees
        // what the single-team rebuilds wrote.
        rosterState().Rosters.reset();
        std::vector<int> order = {1, 2, 3, 4, 5, 6};
        // Continues the seeded generator, so a failing order can be repeated from its seed.
        std::shuffle(order.begin(), order.end(), rng);
        for (int t : order) {
            RebuildRosters(t, asOf);
        }
        for (int t = 1; t <= 6; ++t) {
            EXPECT_EQ(roster(t), all[static_cast<std::size_t>(t - 1)]) << "team " << t;
        }
        // The flags were not reset in between, so this shows that six single-team rebuilds leave
        // them as the full one did.
        EXPECT_EQ(allFlags(), flags);
    }
}

TEST_F(RosterReplayTest, onePassForRostersAndStatusEqualsTheTwoReplays)
{
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        league().CurrentFanSeason.setI32(TFanSeason::kTeamCount, 6);
        for (int t = 1; t <= 6; ++t) {
            // Teams 1 to 3 go to conference 1 and teams 4 to 6 to conference 2, since (t - 1) / 3
            // drops the remainder.
            league().FantasyTeams[t].setU8(TFantasyTeam::kConference, static_cast<std::uint8_t>((t - 1) / 3 + 1));
            league().FantasyTeams[t].setU8(TFantasyTeam::kDivision, 1);
        }
        std::mt19937 rng(seed);
        randomHistory(rng);
        const DayNumber asOf = day(1999, 9, 1) + static_cast<int>(seed * 5);
        RebuildRosters(0, asOf);
        UpdatePlayerStatus(asOf, kStatusByDate);
        // These are copies, not references; the tables themselves are reset before the combined
        // pass.
        const auto rosters = rosterState().Rosters;
        const auto fantasy = players().PlayerFantasy;
        const auto flags = allFlags();

        rosterState().Rosters.reset();
        players().PlayerFantasy.reset();
        transactions().Revision = newRevision(); // no reuse of the pass just made
        RebuildRostersAndStatus(asOf);
        for (int t = 1; t <= 6; ++t) {
            EXPECT_EQ(roster(t), rosters[t]) << "team " << t;
        }
        // Runs from 0 to kMaxPlayer inclusive, so a write to record 0 or to a player outside the
        // random history would show up too.
        for (int p = 0; p <= kMaxPlayer; ++p) {
            const TPlayerFantasyRec& now = players().PlayerFantasy[p];
            const TPlayerFantasyRec& was = fantasy[p];
            ASSERT_EQ(std::tie(now.proTeam, now.health, now.bodyPart, now.ownerCounts, now.seasonPoints),
                      std::tie(was.proTeam, was.health, was.bodyPart, was.ownerCounts, was.seasonPoints))
                << "player " << p;
        }
        EXPECT_EQ(allFlags(), flags);
    }
}

// A per-team replay written straight from the rules, one team at a time, without the pass the engine
// shares between teams: players, statuses, IR/protect, salary and contract must agree.
struct LiteralSlot
{
    // The one member without a default. The replay fills this struct by position, so the order of
    // the members matters.
    int player;
    int status = 0;
    int ir = 0;
    int prot = 0;
    double salary = 0;
    int contract = 0;
};

// Slots come back in no particular order; the caller looks players up by number. Draft round and
// pick are not tracked.
std::vector<LiteralSlot> literalReplay(int team, DayNumber asOf, const std::vector<std::vector<LiteralSlot>>& others)
{
    (void)others;
    std::vector<LiteralSlot> r;
    auto find = [&r](int p) {
        for (std::size_t k = 0; k < r.size(); ++k) {
            if (r[k].player == p) {
                return static_cast<int>(k);
            }
        }
        return -1;
    };
    // Moves the last slot into the gap, so [A, B, C] without A becomes [C, B]. Indexes found
    // before a removal no longer hold.
    auto remove = [&r](int k) {
        r[static_cast<std::size_t>(k)] = r.back();
        r.pop_back();
    };
    // Both ends are inclusive. Transactions run first in row order and salaries after them, so a
    // salary can reach a player who joined later in the same window.
    auto window = [&](DayNumber a, DayNumber b) {
        for (int i = 1; i <= transactionCount(); ++i) {
            const TTransactionRec& t = transactions().Transactions[i];
            if (t.date() < a || t.date() > b) {
                continue;
            }
            // Handled before the team check below, because a trade concerns the teams in its rows,
            // whatever team the transaction is filed under.
            if (t.type() == 7) {
                for (int j = 1; j <= tradeCount(); ++j) {
                    const TTradeRec& row = transactions().Trades[j];
                    if (row.tradeNumber() != t.player() || row.player() == 0) {
                        continue;
                    }
                    // Giving comes before receiving. A full roster thus frees a slot first, and a
                    // row from a team to itself removes the player and adds him back with a fresh
                    // slot.
                    if (row.fromTeam() == team) {
                        const int k = find(row.player());
                        if (k >= 0) {
                            remove(k);
                        }
                    }
                    if (row.toTeam() == team && r.size() < 64) {
                        // The other members start at 0: salary, contract and flags do not travel
                        // with a traded player.
                        r.push_back({row.player()});
                    }
                }
                continue;
            }
            if (t.team() != team) {
                continue;
            }
            const int k = find(t.player());
            switch (t.type()) {
            case 1:
                // Only room is checked, not whether the player is already there, so two pickups
                // give two slots.
                if (r.size() < 64) {
                    r.push_back({t.player()});
                }
                break;
            case 2:
                if (k >= 0) {
                    remove(k);
                }
                break;
            // Types 3 to 6 remain: 3 sets and 4 clears injured reserve, 5 sets and 6 clears
            // protection.
            default:
                if (k >= 0) {
                    auto& s = r[static_cast<std::size_t>(k)];
                    (t.type() <= 4 ? s.ir : s.prot) = (t.type() == 3 || t.type() == 5) ? 1 : 0;
                }
            }
        }
        for (int i = 1; i <= salaryCount(); ++i) {
            const TSalaryRec& s = salaries().Salaries[i];
            const int k = find(s.player());
            if (s.team() == team && s.date() >= a && s.date() <= b && k >= 0) {
                auto& slot = r[static_cast<std::size_t>(k)];
                // The floor applies at each entry, not to the final sum: from 5, the amounts 3,
                // -10 and 4 give 8, 0 and 4, where a plain sum would give 2.
                slot.salary = std::max(0.0, slot.salary + s.amount());
                slot.contract = s.contract();
            }
        }
    };
    auto assignments = [&](bool drafted) {
        for (int i = 1; i <= draft().historyCount(); ++i) {
            const TDraftRec& d = draft().DraftHistory[i];
            if (d.season == 1999 && d.team == team && d.player != 0 &&
                (drafted ? d.round != 0 : (d.round == 0 && d.pick == 0)) && r.size() < 64) {
                r.push_back({d.player, 0, 0, 0, d.salary, d.contract});
            }
        }
    };
    const TFanSeason& fs = league().CurrentFanSeason;
    assignments(false);
    // The draft splits the replay. As of 3 Sep there is one window, 1 to 3 Sep; as of 14 Sep there
    // are two, 1 to 3 Sep and 4 to 14 Sep, with the drafted players joining in between. A trade or
    // drop before the draft therefore cannot touch them.
    if (asOf < fs.draftDate()) {
        window(fs.rosterStartDate(), asOf);
    } else {
        window(fs.rosterStartDate(), fs.draftDate() - 1);
        assignments(true);
        window(fs.draftDate(), asOf);
    }
    const DayNumber week1 = calendar().SeasonWeekDates[1999][1];
    // Starter changes are applied to the finished roster, so one dated before the player joined
    // still counts. The last matching row wins, not the latest date.
    for (int i = 1; i <= starterCount() && asOf >= week1; ++i) {
        const TStarterRec& s = transactions().Starters[i];
        const int k = find(s.player());
        if (s.team() == team && s.date() >= week1 && s.date() <= asOf && k >= 0) {
            r[static_cast<std::size_t>(k)].status = s.status();
        }
    }
    return r;
}

TEST_F(RosterReplayTest, engineAgreesWithALiteralPerTeamReplay)
{
    for (unsigned seed = 100; seed < 120; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        league().CurrentFanSeason.setI32(TFanSeason::kTeamCount, 6);
        std::mt19937 rng(seed);
        randomHistory(rng);
        // Seeds 100 to 119 give dates from 1 Sep to 28 Oct in steps of three days, so replays
        // ending before the draft are covered as well.
        const DayNumber asOf = day(1999, 9, 1) + static_cast<int>((seed - 100) * 3);
        RebuildRosters(0, asOf);
        for (int t = 1; t <= 6; ++t) {
            auto expected = literalReplay(t, asOf, {});
            // The loop below looks up the expected players only; equal counts are what reveals
            // surplus ones in the engine's roster.
            ASSERT_EQ(roster(t).count, expected.size()) << "team " << t;
            for (const LiteralSlot& e : expected) {
                const TRosterSlot* s = slotOf(t, e.player);
                ASSERT_NE(s, nullptr) << "team " << t << " player " << e.player;
                // A player twice on one roster: the first slot is the one looked up by both.
                if (std::count_if(expected.begin(), expected.end(),
                                  [&](const LiteralSlot& x) { return x.player == e.player; }) > 1) {
                    // The engine sorts its slots and the literal replay does not, so the two
                    // lookups may land on different copies. Such a player is checked for presence
                    // alone.
                    continue;
                }
                EXPECT_EQ(s->status, e.status);
                EXPECT_EQ(s->injuredReserve, e.ir);
                EXPECT_EQ(s->protectedFlag, e.prot);
                EXPECT_DOUBLE_EQ(s->salary, e.salary);
                EXPECT_EQ(s->contract, e.contract);
            }
        }
    }
}

} // namespace
} // namespace quil::test

namespace quil::test {
namespace {

TEST_F(RosterReplayTest, aRebuildAtTheSameDateSeesEveryEditOfTheHistory)
{
    assign(1999, 1, 1001, 0, 0, 5, 2);
    const int row = move(day(1999, 9, 14), 1, T::Pickup, 1003);
    // A first pass at this date, which the following rebuilds might reuse. Each later step changes
    // one table and asks for the same date again.
    RebuildRosters(1, day(1999, 9, 21));
    ASSERT_NE(slotOf(1, 1003), nullptr);

    // Edited in place: a writer raises the table's revision.
    transactions().Transactions[row].setU16(TTransactionRec::kPlayer, 1004);
    transactions().Revision = newRevision();
    RebuildRosters(1, day(1999, 9, 21));
    EXPECT_EQ(slotOf(1, 1003), nullptr);
    EXPECT_NE(slotOf(1, 1004), nullptr);

    // Row 1 is the assignment of 1001 made at the top. Its salary goes from 5 to 9, and the new
    // revision must be given before the rebuild.
    draft().DraftHistory[1].salary = 9;
    draft().Revision = newRevision();
    RebuildRosters(1, day(1999, 9, 21));
    EXPECT_EQ(slotOf(1, 1001)->salary, 9);

    // The draft now lies after asOf, so the replay takes the path with a single window. 1001 needs
    // no draft and stays on the roster.
    current().setI32(TFanSeason::kDraftDate, day(1999, 9, 25)); // the working copy's dates count
    league().Revision = newRevision();
    starterChange(day(1999, 9, 21), 1, 1001, 1);
    RebuildRosters(1, day(1999, 9, 21));
    EXPECT_EQ(slotOf(1, 1001)->status, 1);
}

} // namespace
} // namespace quil::test
