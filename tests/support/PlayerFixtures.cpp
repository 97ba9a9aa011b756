// SPDX-License-Identifier: MIT
#include "tests/support/PlayerFixtures.h"

#include "core/ByteReader.h"
#include "core/Error.h"
#include "league/PackedName.h"
#include "league/PlayerRecords.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

// Turns plain spec structs into the byte images of the pro data files and generates the data sets
// that fill them. A record function lays out one spec, file() puts a zeroed header block before
// the records, and ProData::writeTo() saves the results under their file names. The sample and
// full-size sets draw their values from a Sequence with a fixed seed, so the order and number of
// draws decide the content: one extra draw changes what follows it. The fuzz seeds pack several
// such files into one buffer of tagged segments.
Bytes fromHex(std::string_view hex)
{
    Bytes out;
    auto nibble = [](char c) -> unsigned {
        if (c >= '0' && c <= '9') {
            return static_cast<unsigned>(c - '0');
        }
        if (c >= 'a' && c <= 'f') {
            return static_cast<unsigned>(c - 'a' + 10);
        }
        if (c >= 'A' && c <= 'F') {
            return static_cast<unsigned>(c - 'A' + 10);
        }
        raise(ErrorCode::BadValue, "not a hex digit");
    };
    std::string digits;
    for (char c : hex) {
        if (c != ' ') {
            digits += c;
        }
    }
    // Takes digits in pairs, so "FF 0A" gives the bytes 255 and 10; an odd last digit is left out.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        out.push_back(static_cast<std::byte>(nibble(digits[i]) << 4 | nibble(digits[i + 1])));
    }
    return out;
}

// `recordSize` sizes only the header block; the records add their own lengths, so `record` must
// return exactly that many bytes. A `trailing` smaller than a record leaves a partial record at
// the end.
template <typename Spec>
Bytes file(const std::vector<Spec>& records, std::size_t recordSize, Bytes (*record)(const Spec&), std::size_t trailing)
{
    ByteWriter w;
    w.zeros(recordSize);
    for (const Spec& r : records) {
        w.bytes(record(r));
    }
    w.zeros(trailing);
    return w.take();
}

void writeFiles(const fs::path& folder, std::string_view name, const Bytes& bytes)
{
    writeFileAtomic(folder / std::string(name), bytes);
}

// A small fixed pseudo-random sequence, so the sample is the same on every run.
class Sequence
{
public:
    explicit Sequence(std::uint32_t seed) : m_state(seed)
    {
    }
    // Returns 0 to bound - 1; `bound` must be positive, since it is the divisor.
    int next(int bound)
    {
        // Unsigned arithmetic wraps modulo 2^32, which keeps the sequence the same on each
        // platform. The low 8 bits are dropped below because the low bits of such a generator
        // repeat after few steps.
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<int>((m_state >> 8) % static_cast<std::uint32_t>(bound));
    }

private:
    std::uint32_t m_state;
};

// drawName() draws an index below 40 here and below 32 in kFirstNames. A changed count needs the
// matching bound, and a changed order renames the generated players.
constexpr std::array<std::string_view, 40> kLastNames = {
    "ABERNATHY", "BALDRIDGE", "CALLOWAY",  "DUNMORE",      "ELLISTON",   "FARRINGTON", "GALLOWAY",      "HARGROVE",
    "IVERSEN",   "JESSUP",    "KINCAID",   "LANGSTON",     "MCALLEN",    "NORCROSS",   "OVERTON",       "PEMBERTON",
    "QUIMBY",    "RADCLIFF",  "SUMMERALL", "TREADWELL",    "UPSHAW",     "VANCLEAVE",  "WHITLOCK",      "YARBOROUGH",
    "ZELLNER",   "ASHWORTH",  "BRANNIGAN", "CROWDER",      "DALRYMPLE",  "EASTWICK",   "FENWICK",       "GRISWOLD",
    "HOLLOWAY",  "KESTER",    "LOCKRIDGE", "MERRIWEATHER", "O'HALLORAN", "PRESCOTT",   "ROWLAND-HAYES", "STANWICK",
};

constexpr std::array<std::string_view, 32> kFirstNames = {
    "AARON",   "BRANDT",  "CALVIN",   "DESMOND", "ELROY",   "FLETCHER", "GARRETT", "HOMER",
    "IRVING",  "JARED",   "KENDRICK", "LAMONT",  "MARCUS",  "NOLAN",    "OTIS",    "PRESTON",
    "QUENTIN", "RUSSELL", "SHELDON",  "TRAVIS",  "ULYSSES", "VERNON",   "WENDELL", "XAVIER",
    "J.J.",    "DWIGHT",  "EMMETT",   "HOLLIS",  "LEVON",   "MORRIS",   "RONNIE",  "TYRELL",
};

// "Last,First", the first name drawn first.
std::string drawName(Sequence& seq)
{
    const std::string_view first = kFirstNames[static_cast<std::size_t>(seq.next(32))];
    const std::string_view last = kLastNames[static_cast<std::size_t>(seq.next(40))];
    return std::string(last) + "," + std::string(first);
}

// `count` players are made in a row at `position`. With kRoster's order, team 1 gets quarterbacks
// 1000 and 1001, then running backs 1002 and 1003; code in sampleProData() relies on that.
struct RosterSlot
{
    int position;
    int count;
};

// Twelve players a team: 2 QB, 2 RB, 3 WR, TE, K, P, FB, LB.
constexpr std::array<RosterSlot, 8> kRoster = {{{2, 2}, {3, 2}, {4, 3}, {5, 1}, {6, 1}, {7, 1}, {14, 1}, {12, 1}}};

// The first day of a week of the 1999 season: week 1 begins 11 September, week 2 on the 14th, then weekly.
DayNumber week1999(int week)
{
    const DayNumber week2 = dayNumber(1999, 9, 14);
    // Week 5 gives 14 September + 7 * 3 days = 5 October. Without its own case, week 1 would come
    // out as 7 September.
    return week == 1 ? dayNumber(1999, 9, 11) : week2 + 7 * (week - 2);
}

} // namespace

Bytes playerRecord(const PlayerSpec& p)
{
    // Starts zero-filled, so bytes that no line below writes stay zero. The casts cut values to
    // the width of the field rather than reject them, which lets a spec carry out-of-range
    // numbers.
    Bytes rec(TPlayerRec::kSize);
    std::span<std::byte> b(rec);
    le::putI16(b, TPlayerRec::kNumber, static_cast<std::int16_t>(p.number));
    std::copy_n(p.unused2to5.begin(), std::min<std::size_t>(p.unused2to5.size(), 4), rec.begin() + 2);
    // Given hex bytes take precedence over the name and bypass PackName(), so a record can hold a
    // bit pattern that no name has to produce. Input beyond 19 bytes is cut, and shorter input
    // leaves zeros.
    if (!p.packedHex.empty()) {
        const Bytes packed = fromHex(p.packedHex);
        std::copy_n(packed.begin(), std::min<std::size_t>(packed.size(), 19), rec.begin() + TPlayerRec::kName);
    } else {
        PackName(p.name, kPackedNameBytes, b.subspan(TPlayerRec::kName, kPackedNameField));
    }
    le::putU8(b, TPlayerRec::kPosition, static_cast<std::uint8_t>(p.position));
    le::putU8(b, TPlayerRec::kDeliveredPosition, static_cast<std::uint8_t>(p.deliveredPosition));
    le::putU8(b, TPlayerRec::kJersey, static_cast<std::uint8_t>(p.jersey));
    le::putU16(b, TPlayerRec::kFinalSeason, static_cast<std::uint16_t>(p.finalSeason));
    le::putU8(b, TPlayerRec::kHeight, static_cast<std::uint8_t>(p.height));
    le::putU8(b, TPlayerRec::kWeight, static_cast<std::uint8_t>(p.weightLess100));
    le::putI32(b, TPlayerRec::kBirthDate, p.birthDate);
    le::putU8(b, TPlayerRec::kCollege1, static_cast<std::uint8_t>(p.college1));
    le::putU8(b, TPlayerRec::kCollege2, static_cast<std::uint8_t>(p.college2));
    le::putU8(b, TPlayerRec::kDraftTeam, static_cast<std::uint8_t>(p.draftTeam));
    le::putU16(b, TPlayerRec::kDraftYear, static_cast<std::uint16_t>(p.draftYear));
    le::putU8(b, TPlayerRec::kDraftRound, static_cast<std::uint8_t>(p.draftRound));
    le::putU16(b, TPlayerRec::kDraftPick, static_cast<std::uint16_t>(p.draftPick));
    // Covers bytes 44 to 85, as 44 + 42 = 86; a shorter vector leaves the rest zero.
    std::copy_n(p.unused44to85.begin(), std::min<std::size_t>(p.unused44to85.size(), 42), rec.begin() + 44);
    return rec;
}

Bytes injuryRecord(const InjurySpec& r)
{
    // The writer appends, so the order of these calls is the layout: 2 + 4 + 1 + 1 = 8 bytes.
    ByteWriter w;
    w.i16(static_cast<std::int16_t>(r.player));
    w.i32(r.date);
    w.u8(static_cast<std::uint8_t>(r.status));
    w.u8(static_cast<std::uint8_t>(r.bodyPart));
    return w.take();
}

Bytes transactionRecord(const TransactionSpec& r)
{
    // Nine bytes, with the type ahead of the date.
    ByteWriter w;
    w.i16(static_cast<std::int16_t>(r.player));
    w.u8(static_cast<std::uint8_t>(r.type));
    w.i32(r.date);
    w.u8(static_cast<std::uint8_t>(r.team));
    w.u8(static_cast<std::uint8_t>(r.source));
    return w.take();
}

Bytes gamePlayedRecord(const GamePlayedSpec& r)
{
    ByteWriter w;
    w.i16(static_cast<std::int16_t>(r.player));
    w.u16(static_cast<std::uint16_t>(r.season));
    w.u8(static_cast<std::uint8_t>(r.week));
    w.u8(static_cast<std::uint8_t>(r.value));
    return w.take();
}

Bytes rankingRecord(const RankingSpec& r)
{
    ByteWriter w;
    w.i16(static_cast<std::int16_t>(r.player));
    // Rankings take four bytes each, so a value such as 300 is kept whole; the record has 10
    // bytes.
    w.u32(r.ranking1);
    w.u32(r.ranking2);
    return w.take();
}

Bytes playersFile(const std::vector<PlayerSpec>& records, std::int16_t header, std::size_t trailing)
{
    Bytes out = file(records, TPlayerRec::kSize, &playerRecord, trailing);
    // Replaces the first two bytes of the zeroed header block, so it has to follow file().
    le::putI16(out, 0, header);
    return out;
}

Bytes injuryFile(const std::vector<InjurySpec>& records, std::size_t trailing)
{
    return file(records, TInjuryRec::kSize, &injuryRecord, trailing);
}

Bytes transactionFile(const std::vector<TransactionSpec>& records, std::size_t trailing)
{
    return file(records, TProTransactionRec::kSize, &transactionRecord, trailing);
}

Bytes gamesPlayedFile(const std::vector<GamePlayedSpec>& records, std::size_t trailing)
{
    return file(records, TGamePlayedRec::kSize, &gamePlayedRecord, trailing);
}

Bytes rankingFile(const std::vector<RankingSpec>& records, std::size_t trailing)
{
    return file(records, TRankingRec::kSize, &rankingRecord, trailing);
}

ProDataWriter::ProDataWriter(fs::path folder) : m_folder(std::move(folder))
{
    fs::create_directories(m_folder);
}

void ProDataWriter::write(std::string_view fileName, ByteView bytes) const
{
    writeFileAtomic(m_folder / std::string(fileName), bytes);
}

void ProData::writeTo(const fs::path& folder) const
{
    // The folder must exist before the first write. An empty list still produces a file, holding
    // just the header block.
    fs::create_directories(folder);
    writeFiles(folder, "PLAYERS.Z99", playersFile(players));
    writeFiles(folder, "PLAYERS!.Z99", playersFile(playerUpdates));
    writeFiles(folder, "INJURY.Z99", injuryFile(injuries));
    writeFiles(folder, "INJURY!.Z99", injuryFile(injuryUpdates));
    writeFiles(folder, "TRANSACT.Z99", transactionFile(transactions));
    writeFiles(folder, "TRANSAC!.Z99", transactionFile(transactionUpdates));
    writeFiles(folder, "GAMEPLAY.Z99", gamesPlayedFile(gamesPlayed));
    writeFiles(folder, "GAMEPLA!.Z99", gamesPlayedFile(gamesPlayedUpdates));
    writeFiles(folder, "HUDDLE.Z99", rankingFile(rankings));
}

// Player numbers run on from 1000 in order of creation: 372 team players are 1000 to 1371, the
// retired ones 1372 to 1391, the undrafted one 1392 and the rookie of the updates 1393.
ProData sampleProData()
{
    ProData d;
    Sequence seq(1999);
    int number = 1000;
    // Conference sizes of the college table, to name real (conference, number) pairs.
    constexpr std::array<int, 25> kConferenceSizes = {9, 8, 11, 12, 6, 7, 12, 10, 12, 16, 10, 12, 9,
                                                      7, 8, 9,  8,  5, 8, 7,  6,  9,  8,  9,  16};
    // Takes the next number and makes 13 draws per call, whatever the arguments. Callers overwrite
    // fields afterwards instead of skipping draws, so the sequence stays in step.
    auto makePlayer = [&](int team, int position) {
        PlayerSpec p;
        p.number = number++;
        p.name = drawName(seq);
        p.position = position;
        p.jersey = 1 + seq.next(98);
        p.height = 68 + seq.next(12);
        // Gives 80 to 229, which fits the single byte playerRecord() stores.
        p.weightLess100 = 80 + seq.next(150);
        // One draw a statement: the draws' order is the seeds' bytes, and a call's arguments have none.
        const int birthDay = 1 + seq.next(28), birthMonth = 1 + seq.next(12), birthYear = 1964 + seq.next(13);
        // Days stop at 28, so the date exists in any month, February included.
        p.birthDate = dayNumber(birthYear, birthMonth, birthDay);
        const int conference = 1 + seq.next(25);
        p.college1 = conference;
        // The bound depends on the conference: conference 3 has size 11, so the second number is 1
        // to 11.
        p.college2 = 1 + seq.next(kConferenceSizes[static_cast<std::size_t>(conference - 1)]);
        p.draftYear = 1988 + seq.next(12);
        p.draftTeam = team;
        p.draftRound = 1 + seq.next(7);
        // Keeps the pick consistent with the round at 31 picks a round: round 3 with a draw of 4
        // gives 2 * 31 + 1 + 4 = 67. The range is 1 to 217.
        p.draftPick = static_cast<std::uint16_t>((p.draftRound - 1) * 31 + 1 + seq.next(31));
        p.unused2to5 = {std::byte{0x11}, std::byte{0x22}, std::byte{0x33}, std::byte{0x44}};
        return p;
    };
    for (int team = 1; team <= 31; ++team) {
        for (const RosterSlot& slot : kRoster) {
            for (int i = 0; i < slot.count; ++i) {
                d.players.push_back(makePlayer(team, slot.position));
            }
        }
    }
    // Retired players: their final season ends their pro career.
    for (int i = 0; i < 20; ++i) {
        const int position = kRoster[static_cast<std::size_t>(seq.next(8))].position;
        PlayerSpec p = makePlayer(1 + seq.next(31), position);
        // Redrawn as 1988 to 1992, so that the final season, 1995 to 1998, cannot come before the
        // draft.
        p.draftYear = 1988 + seq.next(5);
        p.finalSeason = 1995 + seq.next(4);
        d.players.push_back(p);
    }
    // An undrafted free agent with the special final season: no retirement is derived for him.
    PlayerSpec undrafted = makePlayer(0, 4);
    // makePlayer() has drawn a draft year, so it must be cleared here.
    undrafted.draftYear = 0;
    undrafted.draftTeam = 0;
    undrafted.finalSeason = 9999;
    d.players.push_back(undrafted);

    // Updates: one rookie and one player moved to another position (a backup quarterback no fantasy team
    // drafted, so that no line-up changes).
    d.playerUpdates.push_back(makePlayer(12, 3));
    // Index 1 is player 1001, team 1's second quarterback. The copy keeps the number, which ties
    // the update to the stored player.
    PlayerSpec moved = d.players[1];
    moved.position = 14;
    d.playerUpdates.push_back(moved);

    const int activeCount = 31 * 12;
    for (int i = 0; i < 40; ++i) {
        InjurySpec inj;
        // Picks from 1000 to 1371, so retired players, the undrafted one and the rookie get no
        // reports.
        inj.player = 1000 + seq.next(activeCount);
        inj.date = week1999(1 + seq.next(5));
        // Draws 1 to 4; status 5 is left to the one report added after the loop.
        inj.status = 1 + seq.next(4);
        inj.bodyPart = 1 + seq.next(48);
        d.injuries.push_back(inj);
    }
    d.injuries.push_back({1000 + seq.next(activeCount), week1999(3), 5, 23}); // injured reserve: dropped
    d.injuryUpdates.push_back(d.injuries[3]);                                 // withdraws that report
    d.injuryUpdates.push_back({1001, week1999(5), 2, 19});

    for (int i = 0; i < 30; ++i) {
        TransactionSpec t;
        t.player = 1000 + seq.next(activeCount);
        const int week = seq.next(6) + 1;
        t.date = week1999(week) + seq.next(6);
        const int kind = seq.next(3);
        t.type = kind == 0 ? 1 : (kind == 1 ? 2 : 3);
        // A team is drawn for type 1 only; the other types store 0. The number of draws per
        // transaction is therefore 5 or 4.
        t.team = t.type == 1 ? 1 + seq.next(31) : 0;
        t.source = 1;
        d.transactions.push_back(t);
    }
    // Week 5 begins on 5 October, so this is dated 6 October 1999.
    d.transactionUpdates.push_back({1002, 7, week1999(5) + 1, 20, 1});

    for (int week = 1; week <= 4; ++week) {
        for (int p = 1000; p < 1000 + activeCount; ++p) {
            // About one record in ten gets the value 0; there are 4 * 372 = 1488 records in total.
            d.gamesPlayed.push_back({p, 1999, week, seq.next(10) == 0 ? 0 : 1});
        }
    }
    // The stored records end with week 4, so this update matches none of them.
    d.gamesPlayedUpdates.push_back({1000, 1999, 5, 1});

    int rank = 1;
    for (const PlayerSpec& p : d.players) {
        // Nine players of each team qualify, 279 in all. The undrafted player is left out by his
        // final season of 9999.
        if (p.finalSeason == 0 && p.position >= 2 && p.position <= 6) {
            // The first ranking is 1 % 250 + 1 = 2; counter 249 gives 250 and counter 250 gives 1,
            // so values stay within 1 to 250 and some repeat.
            d.rankings.push_back(
                {p.number, static_cast<std::uint32_t>(rank % 250 + 1), static_cast<std::uint32_t>(seq.next(100))});
            ++rank;
        }
    }
    for (int team = 1; team <= 31; ++team) {
        // Numbers 501 to 531 lie below the first player number, 1000, and cannot collide with it.
        d.rankings.push_back({500 + team, static_cast<std::uint32_t>(team), 0}); // team defenses
    }
    return d;
}

ProData fullSizeProData()
{
    ProData d;
    Sequence seq(6000);
    for (int n = 1; n <= 6000; ++n) {
        PlayerSpec p;
        p.number = n;
        p.name = drawName(seq);
        p.position = 2 + seq.next(5);
        p.draftTeam = 1 + seq.next(31);
        // The conditional draws make the number of draws depend on `n`: odd numbers draw no draft
        // year, and only multiples of 6 draw a final season.
        p.draftYear = n % 2 == 0 ? 1988 + seq.next(12) : 0;
        p.finalSeason = n % 6 == 0 ? 1995 + seq.next(5) : 0;
        d.players.push_back(p);
    }
    for (int i = 0; i < 1000; ++i) {
        // The same player can be drawn more than once, so the updates may hold several records for
        // one number.
        PlayerSpec p = d.players[static_cast<std::size_t>(seq.next(6000))];
        p.jersey = 99;
        d.playerUpdates.push_back(p);
    }
    for (int i = 0; i < 10000; ++i) {
        // Elements of a braced list are evaluated left to right, so the draws inside it have a
        // fixed order, unlike those in the arguments of a call.
        d.transactions.push_back(
            {1 + seq.next(6000), 1 + seq.next(3), dayNumber(1999, 1, 1) + seq.next(365), seq.next(32), 1});
    }
    for (int i = 0; i < 5000; ++i) {
        d.injuries.push_back(
            {1 + seq.next(6000), dayNumber(1999, 9, 1) + seq.next(120), 1 + seq.next(4), seq.next(49)});
        d.gamesPlayed.push_back({1 + seq.next(6000), 1999, 1 + seq.next(17), 1});
    }
    // Each update withdraws one stored record, then adds a new one.
    for (int i = 0; i < 500; ++i) {
        // The strides spread the withdrawals over the stored lists and stay in range: 499 * 20 =
        // 9980 of 10000, and 499 * 10 = 4990 of 5000.
        d.transactionUpdates.push_back(d.transactions[static_cast<std::size_t>(i * 20)]);
        // New records cannot equal a stored one: stored transactions end on 31 December 1999,
        // stored injuries on 29 December, and stored games with week 17.
        d.transactionUpdates.push_back({1 + seq.next(6000), 7, dayNumber(2000, 1, 1) + i % 30, 5, 1});
        d.injuryUpdates.push_back(d.injuries[static_cast<std::size_t>(i * 10)]);
        d.injuryUpdates.push_back({1 + seq.next(6000), dayNumber(2000, 1, 4), 2, 3});
        d.gamesPlayedUpdates.push_back(d.gamesPlayed[static_cast<std::size_t>(i * 10)]);
        d.gamesPlayedUpdates.push_back({1 + seq.next(6000), 1999, 18, 1});
    }
    for (int n = 1; n <= 6000; ++n) {
        d.rankings.push_back({n, static_cast<std::uint32_t>(seq.next(256)), static_cast<std::uint32_t>(seq.next(256))});
    }
    return d;
}

void writeSampleProData(const fs::path& folder)
{
    sampleProData().writeTo(folder);
}

} // namespace quil::test

namespace quil::test {
namespace {

// A segment is one selector byte, a 32-bit length and the file's bytes, so it takes 5 bytes more
// than the file. Selectors 0 to 8 follow the order in which ProData::writeTo() writes its files.
void segment(ByteWriter& w, int selector, const Bytes& bytes)
{
    w.u8(static_cast<std::uint8_t>(selector));
    w.u32(static_cast<std::uint32_t>(bytes.size()));
    w.bytes(bytes);
}

} // namespace

std::vector<std::pair<std::string, Bytes>> playerFileFuzzSeeds()
{
    ProData small = sampleProData();
    // These sizes must not exceed the generated counts, or resize() would append default records.
    // The 40 games kept are week 1 of players 1000 to 1039, exactly the 40 players kept.
    small.players.resize(40);
    small.injuries.resize(10);
    small.transactions.resize(10);
    small.gamesPlayed.resize(40);
    small.rankings.resize(20);

    ByteWriter all;
    segment(all, 0, playersFile(small.players));
    segment(all, 1, playersFile(small.playerUpdates));
    segment(all, 2, injuryFile(small.injuries));
    segment(all, 3, injuryFile(small.injuryUpdates));
    segment(all, 4, transactionFile(small.transactions));
    segment(all, 5, transactionFile(small.transactionUpdates));
    segment(all, 6, gamesPlayedFile(small.gamesPlayed));
    segment(all, 7, gamesPlayedFile(small.gamesPlayedUpdates));
    segment(all, 8, rankingFile(small.rankings));
    std::vector<std::pair<std::string, Bytes>> seeds;
    seeds.emplace_back("sample_database", all.bytes());

    ByteWriter edges;
    // Numbers above and below the usual range, a name field of all-ones bytes, and a final season
    // before the draft year. The 40 trailing bytes are less than one record.
    segment(edges, 0,
            playersFile({{.number = 7000, .name = "TOO,HIGH"},
                         {.number = -5, .name = "BELOW,ZERO"},
                         {.number = 1000,
                          .packedHex = "FF FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
                          .finalSeason = 2002,
                          .draftYear = 2005}},
                        1, 40));
    segment(edges, 1, playersFile({{.number = 1001, .name = "SMITH-,", .finalSeason = 9999}}, 0, 3));
    // Seven trailing bytes are one short of an 8-byte record; the transaction and ranking segments
    // below also end one byte short.
    segment(edges, 2, injuryFile({{1000, 1, 5, 0}, {1000, 1, 200, 200}}, 7));
    // The first record repeats a stored one exactly, the form that withdraws a report; the second
    // names player -1, which has no stored report.
    segment(edges, 3, injuryFile({{1000, 1, 200, 200}, {-1, 0, 0, 0}}));
    segment(edges, 5, transactionFile({{1000, 8, 0, 127, 5}}, 8));
    segment(edges, 8, rankingFile({{1000, 300, 1}, {6000, 255, 255}}, 9));
    seeds.emplace_back("bounds_and_partial_records", edges.bytes());

    ByteWriter zeroHeader;
    segment(zeroHeader, 0, playersFile({{.number = 1000, .name = "REJECTED,MAIN"}}, 0));
    // Four bytes are less than even one 9-byte transaction record.
    segment(zeroHeader, 4, Bytes(4));
    seeds.emplace_back("zero_header_and_short_files", zeroHeader.bytes());
    return seeds;
}

} // namespace quil::test
