// SPDX-License-Identifier: MIT
// The draft history (ZELKDATA.DRA), the round time limits (ZELKDATA.DPT) and the draft board.
#include "league/DraftHistory.h"

#include "core/Error.h"
#include "core/Revision.h"
#include "league/LeagueData.h"
#include "league/MemberReader.h"
#include "league/ProgramState.h"

#include <algorithm>
#include <array>

namespace quil {
namespace {

// Loads, edits and converts draft records, and derives the draft board from them. The records sit
// in the shared draft() tables, but their count lives in the league header, so code that adds or
// empties records has to update both. Changes to the history also take a new Revision.
// BuildDraftBoard is a separate step that picks one season and kind out of the history; the board
// does not follow later edits until it is built again.
constexpr int kDraftVersion = 1;
constexpr int kDraftTimesVersion = 1;
constexpr std::size_t kDraftTimeSize = 4;

void setHistoryCount(int n)
{
    league().LeagueHead.setCount(TLeagueHeader::kDraftCount, n);
}

} // namespace

// The header's count is clamped to 0..7000 so that loops up to it stay inside DraftHistory,
// whatever number the header holds.
int DraftData::historyCount() const
{
    return std::clamp(league().LeagueHead.count(TLeagueHeader::kDraftCount), 0, kDraftCapacity);
}

void decodeDraftRec(ByteView bytes, TDraftRec& rec)
{
    // A whole record is read where it lies; a short one from a zero-filled copy.
    std::array<std::byte, TDraftRec::kSize> raw{};
    // Bytes past the 20th are ignored.
    ByteView b = bytes.first(std::min(bytes.size(), raw.size()));
    if (b.size() < raw.size()) {
        std::copy(b.begin(), b.end(), raw.begin());
        b = raw;
    }
    // Fields are packed without padding: salary takes bytes 9..16, contract byte 17 and last bytes
    // 18..19. encodeDraftRec must use the same offsets.
    rec.season = le::u16(b, 0);
    rec.kind = le::u8(b, 2);
    rec.round = le::u8(b, 3);
    rec.pick = le::u8(b, 4);
    rec.team = le::u16(b, 5);
    rec.player = le::u16(b, 7);
    rec.salary = le::f64(b, 9);
    rec.contract = le::u8(b, 17);
    rec.last = le::u16(b, 18);
}

TDraftRec decodeDraftRec(ByteView bytes)
{
    TDraftRec rec;
    decodeDraftRec(bytes, rec);
    return rec;
}

// The caller provides at least 20 bytes in `out`.
void encodeDraftRec(const TDraftRec& rec, std::span<std::byte> out)
{
    le::putU16(out, 0, rec.season);
    le::putU8(out, 2, rec.kind);
    le::putU8(out, 3, rec.round);
    le::putU8(out, 4, rec.pick);
    le::putU16(out, 5, rec.team);
    le::putU16(out, 7, rec.player);
    le::putF64(out, 9, rec.salary);
    le::putU8(out, 17, rec.contract);
    le::putU16(out, 18, rec.last);
}

void SetDraftDefaults()
{
    draft().Revision = newRevision();
    DraftData& D = draft();
    D.DraftHistory.reset();
    setHistoryCount(0);
    for (int round = 1; round <= kDraftRounds; ++round) {
        // Round 3 gets 300 - 60 * 2 = 180 seconds; from round 5 on the limit stays at 60.
        D.DraftTimes[round] = round <= 4 ? 300 - 60 * (round - 1) : 60;
    }
    D.DraftBoard.reset();
}

void LoadDraftHistory(const ZipReader& zip, std::string_view member)
{
    draft().Revision = newRevision();
    DraftData& D = draft();
    D.DraftHistory.reset();
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = TDraftRec::kSize;
    rule.capacity = kDraftCapacity; // records beyond it are skipped with the size error
    rule.highestVersion = kDraftVersion;
    rule.sizeError = "Corrupt File: Incorrect Draft File Size ";
    rule.versionText = "This League File (Draft) was created with a Newer version of ZELK.";
    rule.outOfSynch = "Fantasy Draft History File is Out of Synch!\nZELK will attempt to fix it...";
    // Record indexes start at 0 and table slots at 1. The count is not reset here: the reader gets
    // access to the league header's count through the two functions passed last.
    readMemberRecords(
        zip, rule,
        [&](std::size_t index, ByteView record) {
            decodeDraftRec(record, D.DraftHistory[static_cast<long long>(index) + 1]);
        },
        HeaderCount{[] { return static_cast<long>(league().LeagueHead.count(TLeagueHeader::kDraftCount)); },
                    [](long n) { setHistoryCount(static_cast<int>(n)); }});
}

void LoadDraftTimes(const ZipReader& zip, std::string_view member)
{
    DraftData& D = draft();
    D.DraftTimes.reset(); // every limit 0, not the defaults
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = kDraftTimeSize;
    rule.capacity = kDraftRounds;
    rule.highestVersion = kDraftTimesVersion;
    rule.sizeError = "Corrupt File: Incorrect DraftTime File Size";
    rule.versionKind = "DraftTimes";
    readMemberRecords(zip, rule, [&](std::size_t index, ByteView record) {
        std::array<std::byte, kDraftTimeSize> raw{};
        // A record shorter than 4 bytes is padded with zeros, because the 32-bit read needs all
        // four.
        std::copy_n(record.begin(), std::min(record.size(), raw.size()), raw.begin());
        D.DraftTimes[static_cast<long long>(index) + 1] = le::i32(ByteView(raw), 0);
    });
}

void appendDraftRecord(const TDraftRec& rec)
{
    draft().Revision = newRevision();
    DraftData& D = draft();
    const int count = D.historyCount();
    if (count >= kDraftCapacity) {
        throw RangeError("the draft history holds more than 7000 records");
    }
    // With 12 records the new one goes to slot 13, and the count then becomes 13.
    D.DraftHistory[count + 1] = rec;
    setHistoryCount(count + 1);
}

void BuildDraftBoard(int kind)
{
    DraftData& D = draft();
    const int season = program().CurrentSeason;
    D.DraftBoard.reset();
    for (int i = 1; i <= D.historyCount(); ++i) {
        const TDraftRec& rec = D.DraftHistory[i];
        // Records with round or pick 0 were assigned without a pick and have no place on the
        // board. The range checks also keep both numbers valid as table indexes.
        if (rec.season != season || rec.kind != kind || rec.round < 1 || rec.round > kDraftRounds || rec.pick < 1 ||
            rec.pick > kDraftPicks) {
            continue;
        }
        TDraftRound& round = D.DraftBoard[rec.round];
        // The count is the highest pick stored, so gaps and repeated picks list every pick once.
        round.count = std::max<std::uint16_t>(round.count, rec.pick);
        // A later record for the same round and pick replaces the earlier one. Picks 1 and 3 alone
        // give a count of 3, with pick 2 left blank.
        round.picks[rec.pick] = TDraftPick{rec.team, rec.player, rec.salary, rec.contract, rec.last};
    }
    // A round without picks still shows one blank pick.
    for (TDraftRound& round : D.DraftBoard) {
        if (round.count == 0) {
            round.count = 1;
        }
    }
}

// Covers every season and kind. The Revision changes even when no record matches, and a board
// already built keeps the old number until BuildDraftBoard runs.
void ReplacePlayerInDraftHistory(std::uint16_t from, std::uint16_t to)
{
    DraftData& D = draft();
    D.Revision = newRevision();
    for (int i = 1; i <= D.historyCount(); ++i) {
        if (D.DraftHistory[i].player == from) {
            D.DraftHistory[i].player = to;
        }
    }
}

} // namespace quil
