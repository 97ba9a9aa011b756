// SPDX-License-Identifier: MIT
#include "tests/support/HistoryFixtures.h"

#include "tests/support/MemberBuilder.h"

#include "league/PackedName.h"
#include "platform/ZipArchive.h"

#include <stdexcept>

namespace quil::test {
namespace {

using Span = std::span<std::byte>;

// Builds a deterministic season of league history and serialises it into the binary members of a
// league archive. sampleDraft assigns the players, sampleHistory refers to them through
// draftedPlayer, and the record writers turn each description into a fixed-size record that
// member() joins behind a header. addHistoryMembers puts the results into an archive, while
// historyHeaderCounts derives matching counts and highest ids from the same SampleHistory.
// historyMemberSeeds reuses the writers for fuzz seeds, some with deliberately odd shapes. Ids and
// links are tied together by value, so changing one list can break another.
std::int32_t i32(int v)
{
    return static_cast<std::int32_t>(v);
}

// Shared by the member writers below. The header takes its record size and its value at offset 8
// from the shape when they are set, and otherwise from the layout size and the real number of
// records, so a test can make the header disagree with the data.
template <typename Desc, typename Writer>
Bytes member(const std::vector<Desc>& records, const MemberShape& shape, std::int32_t layoutSize, Writer write)
{
    const std::int32_t size = shape.recordSize.value_or(layoutSize);
    MemberBuilder m = MemberBuilder::rawHeader(shape.version, size,
                                               shape.headerAt8.value_or(static_cast<std::int32_t>(records.size())));
    for (const Desc& d : records) {
        Bytes rec = write(d);
        // Cuts or zero-pads the record to the size the header declares: a 17-byte record with size
        // 13 loses its last four bytes, and a 62-byte one with size 70 gains eight zeros. A
        // negative size stays in the header but gives empty records here.
        rec.resize(static_cast<std::size_t>(std::max(size, 0)));
        m.record(rec);
    }
    m.zeros(shape.trailingBytes);
    return m.bytes();
}

// Week 1 needs its own case because it starts three days before week 2, not seven. Week 3 is 14
// September + 7 = 21 September, and week 9 is 14 September + 49 = 2 November.
CivilDate weekStart1999(int week)
{
    // Week 1 begins on Saturday 11 September, week 2 on Tuesday 14 September, then weekly.
    const DayNumber d = week == 1 ? dayNumber(1999, 9, 11) : dayNumber(1999, 9, 14) + 7 * (week - 2);
    return civilDate(d);
}

} // namespace

// Drafts 16 rounds for 12 teams by always taking the best player left at the position the round
// calls for. Nothing is random, so each call gives the same draft and other fixtures can name a
// player by team and round.
SampleDraft sampleDraft()
{
    // Positions of the sample's pro players: twelve a pro team from 1000, in the order QB, QB, RB, RB, WR,
    // WR, WR, TE, K, P, FB, LB; the first of each is the regular. Team defenses are 500 + the pro team.
    enum Position : std::size_t { QB, RB, WR, TE, K, DEF, kPositions };
    constexpr int kProTeams = 31;
    // Slots count from 0 and pro teams from 1: the first quarterback of pro team 2 is 1000 + 1 *
    // 12 + 0 = 1012.
    const auto proPlayer = [](int proTeam, int slot) { return 1000 + (proTeam - 1) * 12 + slot; };
    // Each position's players from best to worst: the starters of every pro team, then the second
    // string; the pro teams in an order that spreads each fantasy team's players over the league.
    std::array<std::vector<int>, kPositions> pool;
    const auto addRegulars = [&](Position position, int slot) {
        for (int k = 0; k < kProTeams; ++k) {
            // 11 and 31 share no factor, so the 31 steps visit each pro team exactly once, in the
            // order 1, 12, 23, 3, 14 and so on. A different number of pro teams needs a step that
            // again shares no factor with it.
            const int proTeam = k * 11 % kProTeams + 1;
            // The slot is ignored for a defense, which has one entry for each pro team.
            pool[position].push_back(position == DEF ? 500 + proTeam : proPlayer(proTeam, slot));
        }
    };
    addRegulars(QB, 0);
    // The order of these calls is the ranking: the 31 running backs of slot 2 all come before
    // those of slot 3, and receivers follow the same pattern over three slots.
    addRegulars(RB, 2);
    addRegulars(RB, 3);
    addRegulars(WR, 4);
    addRegulars(WR, 5);
    addRegulars(WR, 6);
    addRegulars(TE, 7);
    addRegulars(K, 8);
    addRegulars(DEF, 0);
    std::array<std::size_t, kPositions> taken{};
    // The counter moves on with each pick, so no player is drafted twice; at() throws if a pool
    // runs out. The rounds below need 60 of the 93 receivers and 48 of the 62 running backs.
    const auto best = [&](Position position) { return pool[position].at(taken[position]++); };

    // Rounds 1..8 make a line-up; round 9 backs up the defense and round 10 the first running back (the
    // history starts them in place of rounds 8 and 1).
    constexpr std::array<Position, 16> kRounds = {RB, WR, QB, RB, WR, TE, K, DEF, DEF, RB, WR, QB, WR, TE, RB, WR};
    SampleDraft draft;
    for (int round = 1; round <= 16; ++round) {
        for (int pick = 1; pick <= 12; ++pick) {
            // Even rounds run backwards: in round 2, pick 1 belongs to team 12 and pick 12 to team
            // 1.
            const int team = round % 2 == 1 ? pick : 13 - pick;
            // Teams and rounds are used as indexes from 1, so index 0 is left unassigned in both
            // dimensions.
            draft.picks[static_cast<std::size_t>(team)][static_cast<std::size_t>(round)] =
                best(kRounds[static_cast<std::size_t>(round - 1)]);
        }
    }
    // These two come after the loop so that they are players no team drafted: the 13th kicker,
    // 1104, and the 25th quarterback, 1192. Taking them earlier would shift the picks.
    draft.secondKicker = best(K);
    draft.thirdQuarterback = best(QB);
    return draft;
}

// Team and round count from 1, and an index outside the arrays throws. Team 1 in round 1 gets
// 1002, the first running back of pro team 1. The whole draft is rebuilt on each call, which is
// cheap enough for fixtures.
int draftedPlayer(int team, int round)
{
    return sampleDraft().picks.at(static_cast<std::size_t>(team)).at(static_cast<std::size_t>(round));
}

// A size or header value left as nullopt makes member() fall back to the real layout size or
// record count.
MemberShape shapeOf(std::int32_t version, std::optional<std::int32_t> recordSize, std::optional<std::int32_t> headerAt8,
                    std::size_t trailingBytes)
{
    MemberShape shape;
    shape.version = version;
    shape.recordSize = recordSize;
    shape.headerAt8 = headerAt8;
    shape.trailingBytes = trailingBytes;
    return shape;
}

// Fields are packed without alignment: the type takes only byte 12, so the player starts at the
// odd offset 13 and both links follow unaligned.
Bytes transactionRecord(const TransactionDesc& d)
{
    Bytes r(24);
    le::putI32(r, 0, d.id);
    le::putI32(r, 4, fixtureDay(d.date));
    le::putU16(r, 8, d.unused8);
    le::putU16(r, 10, static_cast<std::uint16_t>(d.team));
    le::putU8(r, 12, static_cast<std::uint8_t>(d.type));
    le::putU16(r, 13, static_cast<std::uint16_t>(d.player));
    le::putI32(r, 15, d.kittyLink);
    le::putI32(r, 19, d.salaryLink);
    le::putU8(r, 23, d.rejected);
    return r;
}

Bytes transactionsMember(const std::vector<TransactionDesc>& records, const MemberShape& shape)
{
    // The size passed here has to equal the one the record writer allocates; otherwise member()
    // cuts or pads even a record of the default shape. The other member functions follow the same
    // rule.
    return member(records, shape, 24, transactionRecord);
}

// Byte 20, the last of the record, is not written and stays zero.
Bytes tradeRecord(const TradeDesc& d)
{
    Bytes r(21);
    le::putU16(r, 0, static_cast<std::uint16_t>(d.tradeNumber));
    le::putU16(r, 2, static_cast<std::uint16_t>(d.fromTeam));
    le::putU16(r, 4, static_cast<std::uint16_t>(d.toTeam));
    le::putI32(r, 6, d.kittyLink1);
    le::putI32(r, 10, d.kittyLink2);
    le::putU16(r, 14, static_cast<std::uint16_t>(d.player));
    le::putU16(r, 16, static_cast<std::uint16_t>(d.pickYear));
    le::putU8(r, 18, static_cast<std::uint8_t>(d.pickRound));
    le::putU8(r, 19, static_cast<std::uint8_t>(d.pickNumber));
    return r;
}

Bytes tradesMember(const std::vector<TradeDesc>& records, const MemberShape& shape)
{
    return member(records, shape, 21, tradeRecord);
}

Bytes starterRecord(const StarterDesc& d)
{
    Bytes r(17);
    le::putI32(r, 0, d.id);
    le::putI32(r, 4, fixtureDay(d.date));
    le::putU16(r, 8, static_cast<std::uint16_t>(d.team));
    le::putU8(r, 10, static_cast<std::uint8_t>(d.status));
    le::putU16(r, 11, static_cast<std::uint16_t>(d.player));
    le::putU32(r, 13, d.unused13);
    return r;
}

Bytes startersMember(const std::vector<StarterDesc>& records, const MemberShape& shape)
{
    return member(records, shape, 17, starterRecord);
}

// The two links of a trade and the kitty link of a transaction hold the id written at offset 0
// here.
Bytes kittyRecord(const KittyDesc& d)
{
    Bytes r(62);
    le::putI32(r, 0, d.id);
    le::putU8(r, 4, static_cast<std::uint8_t>(d.kind));
    le::putU16(r, 5, static_cast<std::uint16_t>(d.team));
    le::putU8(r, 7, static_cast<std::uint8_t>(d.direction));
    le::putU8(r, 8, static_cast<std::uint8_t>(d.settled));
    le::putI32(r, 9, fixtureDay(d.date));
    le::putF64(r, 13, d.amount);
    le::putShortString(r, 21, 40, d.description);
    return r;
}

Bytes kittyMember(const std::vector<KittyDesc>& records, const MemberShape& shape)
{
    return member(records, shape, 62, kittyRecord);
}

// As long as a kitty record but laid out differently: the date is at 8 instead of 9 and the amount
// at 12 instead of 13, so the two writers cannot be exchanged.
Bytes salaryRecord(const SalaryDesc& d)
{
    Bytes r(62);
    le::putI32(r, 0, d.id);
    le::putU16(r, 4, static_cast<std::uint16_t>(d.player));
    le::putU16(r, 6, static_cast<std::uint16_t>(d.team));
    le::putI32(r, 8, fixtureDay(d.date));
    le::putF64(r, 12, d.amount);
    le::putU8(r, 20, static_cast<std::uint8_t>(d.contract));
    le::putShortString(r, 21, 40, d.description);
    return r;
}

Bytes salariesMember(const std::vector<SalaryDesc>& records, const MemberShape& shape)
{
    return member(records, shape, 62, salaryRecord);
}

Bytes predefinedSalaryRecord(const PredefinedSalaryDesc& d)
{
    Bytes r(10);
    le::putU16(r, 0, static_cast<std::uint16_t>(d.player));
    le::putF64(r, 2, d.salary);
    return r;
}

Bytes predefinedSalariesMember(const std::vector<PredefinedSalaryDesc>& records, const MemberShape& shape)
{
    return member(records, shape, 10, predefinedSalaryRecord);
}

Bytes manualPlayerRecord(const ManualPlayerDesc& d)
{
    Bytes r(23);
    le::putU16(r, 0, static_cast<std::uint16_t>(d.number));
    // The name field starts at 2 and has to end before offset 21, where the pro team is written
    // afterwards.
    PackName(d.name, kPackedNameBytes, Span(r).subspan(2, kPackedNameField));
    le::putU8(r, 21, static_cast<std::uint8_t>(d.proTeam));
    le::putU8(r, 22, static_cast<std::uint8_t>(d.position));
    return r;
}

Bytes manualPlayersMember(const std::vector<ManualPlayerDesc>& records, const MemberShape& shape)
{
    return member(records, shape, 23, manualPlayerRecord);
}

Bytes changedPlayerRecord(const ChangedPlayerDesc& d)
{
    Bytes r(23);
    le::putU16(r, 0, static_cast<std::uint16_t>(d.number));
    // Bytes 2 to 21, where a manual player's record has its name and pro team, get a filler; only
    // the number and the position carry data here.
    for (std::size_t i = 2; i < 22; ++i) {
        r[i] = std::byte{d.unusedFill};
    }
    le::putU8(r, 22, static_cast<std::uint8_t>(d.position));
    return r;
}

Bytes changedPlayersMember(const std::vector<ChangedPlayerDesc>& records, const MemberShape& shape)
{
    return member(records, shape, 23, changedPlayerRecord);
}

Bytes manualScoreRecord(const ManualScoreDesc& d)
{
    Bytes r(40);
    le::putI16(r, 0, static_cast<std::int16_t>(d.season));
    le::putU8(r, 2, static_cast<std::uint8_t>(d.week));
    // Signed, unlike the player in the other records, because the sample stores a negative number
    // here, -7 for a line-up penalty.
    le::putI16(r, 3, static_cast<std::int16_t>(d.player));
    le::putShortString(r, 5, 30, d.description);
    le::putF32(r, 36, d.points);
    return r;
}

Bytes manualScoresMember(const std::vector<ManualScoreDesc>& records, const MemberShape& shape)
{
    return member(records, shape, 40, manualScoreRecord);
}

Bytes weekResultRecord(const WeekResultDesc& d)
{
    Bytes r(37);
    le::putI16(r, 0, static_cast<std::int16_t>(d.season));
    le::putI16(r, 2, static_cast<std::int16_t>(d.team));
    le::putU8(r, 4, static_cast<std::uint8_t>(d.week));
    for (std::size_t k = 0; k < d.values.size(); ++k) {
        // Four bytes a value from offset 5: eight values end at 5 + 32 = 37, exactly the record
        // size.
        le::putF32(r, 5 + 4 * k, d.values[k]);
    }
    return r;
}

Bytes resultsMember(const std::vector<WeekResultDesc>& records, const MemberShape& shape)
{
    return member(records, shape, 37, weekResultRecord);
}

Bytes manualStandingRecord(const ManualStandingDesc& d)
{
    Bytes r(23);
    le::putI16(r, 0, static_cast<std::int16_t>(d.season));
    le::putU8(r, 2, static_cast<std::uint8_t>(d.week));
    le::putI16(r, 3, static_cast<std::int16_t>(d.team));
    for (std::size_t k = 0; k < d.counts.size(); ++k) {
        // Two bytes a count from offset 5, so nine counts end at 5 + 18 = 23. They are signed
        // because a correction can take a result away, as the -1 entries of the sample do.
        le::putI16(r, 5 + 2 * k, static_cast<std::int16_t>(d.counts[k]));
    }
    return r;
}

Bytes manualStandingsMember(const std::vector<ManualStandingDesc>& records, const MemberShape& shape)
{
    return member(records, shape, 23, manualStandingRecord);
}

// Builds the lists in dependency order: kitty entries and salaries first, as transactions and
// trades link to their ids, then the line-ups. Kitty and starter ids come from running counters,
// while transactions, trades and salaries have theirs written out. Inserting a record therefore
// renumbers later ones in the first group, but needs hand editing in the second.
SampleHistory sampleHistory()
{
    SampleHistory h;
    const CivilDate w2 = weekStart1999(2), w3 = weekStart1999(3), w5 = weekStart1999(5), w6 = weekStart1999(6),
                    w7 = weekStart1999(7), w8 = weekStart1999(8);

    // Money: entry fees owed and mostly paid, a waiver fee, trade fees and weekly winnings.
    std::int32_t kittyId = 0;
    for (int team = 1; team <= 12; ++team) {
        h.kitty.push_back({++kittyId, 1, team, 0, 0, {1999, 8, 15}, 50.0, "League entry fee"});
    }
    for (int team = 1; team <= 12; ++team) {
        // Teams 6 and 12 get no payment and still owe the fee. The owed entries take ids 1 to 12
        // and the ten payments 13 to 22.
        if (team != 6 && team != 12) {
            h.kitty.push_back({++kittyId, 1, team, 0, 1, {1999, 8, 28}, 50.0, "Entry fee paid"});
        }
    }
    // The id is kept in a variable because transaction 4 links to it below; it comes out as 23,
    // and the two trade fees as 24 and 25.
    const std::int32_t waiverFee = ++kittyId;
    h.kitty.push_back({waiverFee, 2, 5, 0, 0, w3, 5.0, "Free agent pickup fee"});
    const std::int32_t tradeFee1 = ++kittyId;
    h.kitty.push_back({tradeFee1, 3, 1, 0, 0, w5, 10.0, "Trade fee"});
    const std::int32_t tradeFee4 = ++kittyId;
    h.kitty.push_back({tradeFee4, 3, 4, 0, 0, w5, 10.0, "Trade fee"});
    const int weekWinners[] = {3, 8, 1, 11, 5, 2, 8, 10};
    for (int week = 1; week <= 8; ++week) {
        // Winnings are dated at the start of the following week, so those of week 8 fall on 2
        // November, the start of week 9.
        h.kitty.push_back({++kittyId, 4, weekWinners[week - 1], 1, 0, weekStart1999(week + 1), 10.0,
                           "Week " + std::to_string(week) + " high score"});
    }

    // Salaries of the free agents picked up: wide receivers for teams 2 and 5, a running back for team 11,
    // each in place of a player of his position dropped.
    constexpr int kPickup2 = 1198, kPickup5 = 1210, kPickup11 = 1219;
    // Ids 1, 2 and 3 are the salary links of transactions 2, 10 and 12. The pickup of team 5 has
    // no salary here and links to the waiver fee instead. The three pickup numbers must be players
    // the draft leaves over: 1198, for example, is at index 86 of the receivers, of which the
    // draft takes 0 to 59.
    h.salaries = {
        {1, kPickup2, 2, w2, 1.0, 1, "Free agent pickup"},
        {2, kPickup11, 11, w8, 1.5, 1, "Free agent pickup"},
        {3, 800, 3, w8, 0.5, 1, "Free agent pickup"},
    };
    for (int i = 0; i < 24; ++i) {
        // Covers players 1001 to 1024, falling from 12.0 to 0.5.
        h.predefinedSalaries.push_back({1001 + i, 12.0 - 0.5 * i});
    }

    // Transactions, in date order: pickups and drops, a trade, injured reserve and protection moves.
    h.transactions = {
        {1, w2, 2, 2, draftedPlayer(2, 16)},
        {2, w2, 2, 1, kPickup2, 0, 1},
        {3, w3, 5, 2, draftedPlayer(5, 16)},
        {4, w3, 5, 1, kPickup5, waiverFee, 0},
        {5, w5, 1, 7, 1},
        {6, w6, 7, 3, draftedPlayer(7, 1)},
        {7, w7, 9, 5, draftedPlayer(9, 2)},
        {8, w8, 7, 4, draftedPlayer(7, 1)},
        {9, w8, 11, 2, draftedPlayer(11, 15)},
        {10, w8, 11, 1, kPickup11, 0, 2},
        {11, w8, 3, 2, draftedPlayer(3, 14)},
        {12, w8, 3, 1, 800, 0, 3},
        // The current week, after its first day: team 6 protects a player and releases him again.
        {13, {1999, 11, 3}, 6, 5, draftedPlayer(6, 5)},
        {14, {1999, 11, 4}, 6, 6, draftedPlayer(6, 5)},
    };
    // Trade 1: third-rounders change hands and team 4 adds its 2000 second-round pick.
    h.trades = {
        {1, 1, 4, tradeFee1, tradeFee4, draftedPlayer(1, 3)},
        {1, 4, 1, 0, 0, draftedPlayer(4, 3)},
        {1, 4, 1, 0, 0, 0, 100, 2, 4},
    };

    // Line-ups: week 1 starts rounds 1..8 of every team; later weeks change a few.
    std::int32_t starterId = 0;
    // The list is grouped by cause and not by date, so rows for week 9 stand before some for week
    // 5. Ids follow the order of insertion, with 1 to 96 for these opening line-ups.
    for (int team = 1; team <= 12; ++team) {
        for (int round = 1; round <= 8; ++round) {
            h.starters.push_back({++starterId, weekStart1999(1), team, 1, draftedPlayer(team, round)});
        }
    }
    for (int week = 2; week <= 9; ++week) {
        // 5 and 12 share no factor, so the eight weeks pick eight different teams: week 2 gives 10
        // % 12 + 1 = 11 and week 3 gives 15 % 12 + 1 = 4.
        const int team = (week * 5) % 12 + 1;
        const CivilDate w = weekStart1999(week);
        // Status 0 takes the defense of round 8 out and status 1 puts that of round 9 in on the
        // same date, which keeps the number of starters unchanged.
        h.starters.push_back({++starterId, w, team, 0, draftedPlayer(team, 8)});
        h.starters.push_back({++starterId, w, team, 1, draftedPlayer(team, 9)});
    }
    // Backups: every team numbers rounds 12 and 13 as backups 2 and 3 from week 1; the odd teams swap
    // them in week 6, and every team adds round 11 as backup 4 in week 9.
    for (int team = 1; team <= 12; ++team) {
        h.starters.push_back({++starterId, weekStart1999(1), team, 2, draftedPlayer(team, 12)});
        h.starters.push_back({++starterId, weekStart1999(1), team, 3, draftedPlayer(team, 13)});
        if (team % 2 == 1) {
            h.starters.push_back({++starterId, w6, team, 2, draftedPlayer(team, 13)});
            h.starters.push_back({++starterId, w6, team, 3, draftedPlayer(team, 12)});
        }
        h.starters.push_back({++starterId, weekStart1999(9), team, 4, draftedPlayer(team, 11)});
    }
    // After the trade each side starts the player it received.
    h.starters.push_back({++starterId, w5, 1, 1, draftedPlayer(4, 3)});
    h.starters.push_back({++starterId, w5, 4, 1, draftedPlayer(1, 3)});
    // Injured reserve: team 7 benches its first-rounder for weeks 6 and 7 and starts him again in week 8.
    h.starters.push_back({++starterId, w6, 7, 0, draftedPlayer(7, 1)});
    // The running back of round 10 fills the gap and is benched again in week 8, in step with the
    // return.
    h.starters.push_back({++starterId, w6, 7, 1, draftedPlayer(7, 10)});
    h.starters.push_back({++starterId, w8, 7, 1, draftedPlayer(7, 1)});
    h.starters.push_back({++starterId, w8, 7, 0, draftedPlayer(7, 10)});
    // Team 2 starts its pickup from week 3 in place of its second receiver, and team 3 its manual player
    // in week 9 in place of its tight end.
    h.starters.push_back({++starterId, w3, 2, 1, kPickup2});
    h.starters.push_back({++starterId, w3, 2, 0, draftedPlayer(2, 5)});
    h.starters.push_back({++starterId, weekStart1999(9), 3, 1, 800});
    h.starters.push_back({++starterId, weekStart1999(9), 3, 0, draftedPlayer(3, 6)});

    // 801 repeats the database player 1393 (name, pro team and position): Batch Delete finds him.
    h.manualPlayers = {{800, "RIVERS,OTTO", 5, 5}, {801, "EASTWICK,HOLLIS", 12, 3}};
    h.changedPlayers = {{draftedPlayer(6, 4), 3}, {draftedPlayer(10, 5), 4}};
    h.manualScores = {
        {1999, 3, draftedPlayer(2, 1), "Stat correction: TD pass", 6.0f},
        {1999, 5, -7, "Late line-up penalty", -2.0f},
        {1999, 7, 800, "Return TD not in stats", 6.0f},
    };
    // The commissioner's corrections of the standings: a forfeit in week 4 (the game of the Forge Hammers,
    // team 6, against team 2 given to its loser; the sample league swaps the two records to fit the
    // game's scores) and a 1998 game replayed as a tie.
    h.manualStandings = {
        {1999, 4, 6, {1, -1, 0, 0, 0, 0, 0, 0, 0}},
        {1999, 4, 2, {-1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {1998, 12, 2, {0, 0, 1, 0, 0, 0, 0, 0, 1}},
    };
    return h;
}

// Pairs a header offset with the value to store there. Numbered lists need both a count and a
// highest id, as the two can differ: the sample has three trade records that all carry number 1,
// so 954 gets 3 and 958 gets 1.
std::vector<std::pair<std::size_t, std::int32_t>> historyHeaderCounts(const SampleHistory& h)
{
    auto highest = [](const auto& records, auto id) {
        // Starting from 0 makes an empty list report 0 as its highest id.
        std::int32_t m = 0;
        for (const auto& r : records) {
            m = std::max(m, i32(id(r)));
        }
        return m;
    };
    auto n = [](const auto& v) { return static_cast<std::int32_t>(v.size()); };
    return {
        {922, n(h.manualScores)},  {926, n(h.manualStandings)},
        {930, n(h.manualPlayers)}, {934, n(h.changedPlayers)},
        {946, n(h.transactions)},  {950, highest(h.transactions, [](const TransactionDesc& d) { return d.id; })},
        {954, n(h.trades)},        {958, highest(h.trades, [](const TradeDesc& d) { return d.tradeNumber; })},
        {962, n(h.starters)},      {966, highest(h.starters, [](const StarterDesc& d) { return d.id; })},
        {970, n(h.salaries)},      {974, highest(h.salaries, [](const SalaryDesc& d) { return d.id; })},
        {978, n(h.kitty)},         {982, highest(h.kitty, [](const KittyDesc& d) { return d.id; })},
    };
}

// Pass the same history to historyHeaderCounts, or the counts in the header will not match these
// members.
void addHistoryMembers(LeagueArchiveBuilder& archive, const SampleHistory& h)
{
    archive.member("ZELKDATA.TRA", transactionsMember(h.transactions));
    archive.member("ZELKDATA.TRD", tradesMember(h.trades));
    archive.member("ZELKDATA.STA", startersMember(h.starters));
    archive.member("ZELKDATA.KIT", kittyMember(h.kitty));
    archive.member("ZELKDATA.PLM", manualPlayersMember(h.manualPlayers));
    archive.member("ZELKDATA.PLC", changedPlayersMember(h.changedPlayers));
    archive.member("ZELKDATA.SAL", salariesMember(h.salaries));
    archive.member("ZELKDATA.PSL", predefinedSalariesMember(h.predefinedSalaries));
    archive.member("ZELKDATA.MSC", manualScoresMember(h.manualScores));
    archive.member("ZELKDATA.MST", manualStandingsMember(h.manualStandings));
}

// A seed is one selector byte followed by the member's bytes. The selector stays the same for all
// variants of a member kind, so renumbering one would give existing seeds another meaning.
std::vector<std::pair<std::string, Bytes>> historyMemberSeeds()
{
    const SampleHistory h = sampleHistory();
    std::vector<std::pair<std::string, Bytes>> seeds;
    auto add = [&](std::string name, std::uint8_t selector, const Bytes& bytes) {
        Bytes seed{std::byte{selector}};
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        seeds.emplace_back(std::move(name), std::move(seed));
    };
    add("TRA_sample", 0, transactionsMember(h.transactions));
    add("TRD_sample", 1, tradesMember(h.trades));
    add("STA_sample", 2, startersMember(h.starters));
    add("KIT_sample", 3, kittyMember(h.kitty));
    add("SAL_sample", 4, salariesMember(h.salaries));
    add("PSL_sample", 5, predefinedSalariesMember(h.predefinedSalaries));
    add("PLM_sample", 6, manualPlayersMember(h.manualPlayers));
    add("PLC_sample", 7, changedPlayersMember(h.changedPlayers));
    add("MSC_sample", 8, manualScoresMember(h.manualScores));
    // 13 bytes end just before unused13, so the cut removes only that field.
    add("STA_short_records", 2, startersMember(h.starters, shapeOf(2, 13)));
    add("KIT_long_records", 3, kittyMember(h.kitty, shapeOf(1, 70, std::nullopt, 5)));
    // The header announces 3 records although all 24 follow, each padded from 10 to 12 bytes.
    add("PSL_count_off", 5, predefinedSalariesMember(h.predefinedSalaries, shapeOf(1, 12, 3)));
    add("MSC_trailing", 8, manualScoresMember(h.manualScores, shapeOf(2, std::nullopt, std::nullopt, 10)));
    // SampleHistory has no week results, so they are made up here. The standings below also
    // replace the sample's own, which the seeds do not use.
    const std::vector<WeekResultDesc> results = {
        {1999, 1, 1, {98.5f, 20, 4, 110, 3, 70.5f, 28, 101.5f}},
        {1999, 2, 1, {87, 15, 0, 92, 0, 60, 27, 87}},
        {1998, 12, 21, {75, 0, 0, 75, 0, 75, 0, 75}},
        {1999, 65, 23, {1, 1, 1, 1, 1, 1, 1, 1}},
    };
    const std::vector<ManualStandingDesc> standings = {
        {1999, 2, 3, {1, 0, 0, 1, 0, 0, 1, 0, 0}},
        {1999, 4, 70, {0, 1, 0, 0, 0, 0, 0, 1, 0}},
    };
    add("RES_sample", 9, resultsMember(results));
    add("RES_trailing", 9, resultsMember(results, shapeOf(2, std::nullopt, std::nullopt, 10)));
    add("RES_long_records", 9, resultsMember(results, shapeOf(1, 40)));
    add("MST_sample", 10, manualStandingsMember(standings));
    // 11 bytes keep the season, week and team and just the first three of the nine counts, as 5 +
    // 3 * 2 = 11.
    add("MST_short_records", 10, manualStandingsMember(standings, shapeOf(1, 11)));
    return seeds;
}

} // namespace quil::test
