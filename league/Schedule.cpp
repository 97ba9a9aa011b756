// SPDX-License-Identifier: MIT
// The fantasy schedule: the history of all seasons (ZELKDATA.SCH) and the current season's grid.
#include "league/Schedule.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/MemberReader.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quil {
namespace {

constexpr int kScheduleVersion = 1;
constexpr const char* kScheduleCorrupt = "History Schedule file is Corrupt.  Some data may be missing.";

// The count lives in the league header, not beside the table, so every function that adds or
// removes records ends by storing it here; historyCount() reads it back.
void setHistoryCount(int n)
{
    league().LeagueHead.setCount(TLeagueHeader::kScheduleCount, n);
}

// checkScheduleRoom subtracts this number, because StoreSeasonSchedule deletes these records
// before it adds the new ones.
int recordsOfSeason(int season)
{
    const ScheduleData& S = schedule();
    int n = 0;
    for (int i = 0; i < S.historyCount(); ++i) {
        n += S.ScheduleHistory[i].season == season ? 1 : 0;
    }
    return n;
}

// Records are numbered from 0, so the count is also the index of the first free slot. A full table
// throws before anything is written, leaving the records and the count as they were.
void append(const TScheduleRec& rec)
{
    ScheduleData& S = schedule();
    const int count = S.historyCount();
    if (count >= kScheduleCapacity) {
        throw RangeError("the schedule history holds more than 5000 records");
    }
    S.ScheduleHistory[count] = rec;
    setHistoryCount(count + 1);
}

} // namespace

// The clamp keeps a damaged header count from sending the loops outside the table: -3 reads as 0,
// and 6000 as 5000.
int ScheduleData::historyCount() const
{
    return std::clamp(league().LeagueHead.count(TLeagueHeader::kScheduleCount), 0, kScheduleCapacity);
}

// The fields are packed without padding (2+1+2 bytes, then 2+2+4+4+1+2, making 20), hence the odd
// offsets. A record cut off after 9 bytes still gives season, week, game and both teams, with zero
// scores; bytes past the 20th are ignored.
void decodeScheduleRec(ByteView bytes, TScheduleRec& rec)
{
    // A whole record is read where it lies; a short one from a zero-filled copy.
    std::array<std::byte, TScheduleRec::kSize> raw{};
    ByteView b = bytes.first(std::min(bytes.size(), raw.size()));
    if (b.size() < raw.size()) {
        std::copy(b.begin(), b.end(), raw.begin());
        // From here the view points into the local copy, which is why the fields must be read
        // before the function returns.
        b = raw;
    }
    rec.season = le::i16(b, 0);
    rec.week = le::u8(b, 2);
    rec.game = le::i16(b, 3);
    rec.fields.first = le::i16(b, 5);
    rec.fields.second = le::i16(b, 7);
    rec.fields.score1 = le::f32(b, 9);
    rec.fields.score2 = le::f32(b, 13);
    rec.fields.tieWinner = le::u8(b, 17);
    rec.fields.extra = le::i16(b, 18);
}

TScheduleRec decodeScheduleRec(ByteView bytes)
{
    TScheduleRec rec;
    decodeScheduleRec(bytes, rec);
    return rec;
}

// Writes the same offsets decodeScheduleRec reads, so a change to one must be made in both. `out`
// needs room for at least 20 bytes.
void encodeScheduleRec(const TScheduleRec& rec, std::span<std::byte> out)
{
    le::putI16(out, 0, rec.season);
    le::putU8(out, 2, rec.week);
    le::putI16(out, 3, rec.game);
    le::putI16(out, 5, rec.fields.first);
    le::putI16(out, 7, rec.fields.second);
    le::putF32(out, 9, rec.fields.score1);
    le::putF32(out, 13, rec.fields.score2);
    le::putU8(out, 17, rec.fields.tieWinner);
    le::putI16(out, 18, rec.fields.extra);
}

void ClearSchedule()
{
    ScheduleData& S = schedule();
    S.ScheduleHistory.reset();
    setHistoryCount(0);
    for (ScheduleWeek& week : S.CurrentSchedule) {
        week.games.reset();
        // A count of 1 makes StoreSeasonSchedule write one all-zero game for the week, whereas
        // ExtractSeasonSchedule starts its weeks at 0.
        week.count = 1; // one empty game
    }
}

void LoadSchedule(const ZipReader& zip, std::string_view member, int season)
{
    ScheduleData& S = schedule();
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = TScheduleRec::kSize;
    rule.capacity = kScheduleCapacity;
    rule.highestVersion = kScheduleVersion;
    rule.sizeError = "Corrupt File: Incorrect Schedule File Size ";
    rule.versionText = "This League File (Schedule) was created with a Newer version of ZELK.";
    rule.overflowError = "The Schedule file holds more than 5000 records.";

    if (season != 0) {
        // One season only: its records replace the season's in the history, without their results.
        std::vector<TScheduleRec> read;
        // The records are collected first and the history is touched only afterwards, so the
        // season's old records stay in place while the member is being read.
        readGuarded(kScheduleCorrupt, [&] {
            readMemberRecords(zip, rule,
                              [&](std::size_t, ByteView record) { read.push_back(decodeScheduleRec(record)); });
        });
        DeleteSeasonSchedule(season);
        for (TScheduleRec rec : read) {
            if (rec.season != season) {
                continue;
            }
            rec.fields.score1 = 0;
            rec.fields.score2 = 0;
            rec.fields.tieWinner = 0;
            rec.fields.extra = 0;
            append(rec);
        }
        // The grid is rebuilt from the history just written, so both show the same games with
        // cleared results.
        ExtractSeasonSchedule(season);
        return;
    }

    // Taken before ClearSchedule, which sets the header count to 0.
    const long expected = league().LeagueHead.count(TLeagueHeader::kScheduleCount);
    ClearSchedule();
    int stored = 0;
    readGuarded(kScheduleCorrupt, [&] {
        readMemberRecords(zip, rule, [&](std::size_t index, ByteView record) {
            decodeScheduleRec(record, S.ScheduleHistory[static_cast<long long>(index)]);
            // Kept up to date record by record: a read that breaks off after 120 records leaves
            // 120 here, and that becomes the new count. The grid is not filled on this path; that
            // takes a call to ExtractSeasonSchedule.
            stored = static_cast<int>(index) + 1;
        });
    });
    // The count check runs after the guarded read, so that a member that failed part way still gets the
    // count of the records it gave.
    if (expected != stored) {
        showWarning("Fantasy Schedule History File is Out of Synch!\nZELK will attempt to fix it...");
    }
    setHistoryCount(stored);
}

// Each match is overwritten by the last record and the table shrinks by one, so the order of the
// remaining records can change. Walking backwards means the record moved in has already been
// checked. Deleting 1999 from 1999, 2000, 1999, 2001 leaves 2001, 2000.
void DeleteSeasonSchedule(int season)
{
    ScheduleData& S = schedule();
    int count = S.historyCount();
    for (int i = count - 1; i >= 0; --i) {
        if (S.ScheduleHistory[i].season == season) {
            S.ScheduleHistory[i] = S.ScheduleHistory[count - 1];
            // When the match is itself the last record, the copy above changes nothing and this
            // line alone removes it.
            S.ScheduleHistory[count - 1] = TScheduleRec{};
            --count;
        }
    }
    setHistoryCount(count);
}

void checkScheduleRoom(int season)
{
    const ScheduleData& S = schedule();
    const int weeks = calendar().WeeksPerSeason[season];
    int games = 0;
    for (int w = 1; w <= weeks; ++w) {
        const std::int32_t count = S.CurrentSchedule[w].count;
        if (count > kGamesPerWeek) {
            throw RangeError("week " + std::to_string(w) + " holds " + std::to_string(count) + " games, more than 64");
        }
        // A negative count adds no games, just as the storing loop would write none.
        games += std::max(count, 0);
    }
    // With 4900 records, 250 of them from this season, and 315 games in the grid, the result is
    // 4965 and fits; with none from this season it would be 5215 and throw.
    const int after = S.historyCount() - recordsOfSeason(season) + games;
    if (after > kScheduleCapacity) {
        throw RangeError("the schedule history would hold " + std::to_string(after) + " records, more than 5000");
    }
}

void StoreSeasonSchedule(int season)
{
    // Must come before the delete: otherwise a full history would be noticed only in append, with
    // the old records gone and the new ones half written.
    checkScheduleRoom(season);
    DeleteSeasonSchedule(season);
    const ScheduleData& S = schedule();
    // Weeks 1..W only: games the grid holds for the postseason week are not kept in the history.
    const int weeks = calendar().WeeksPerSeason[season];
    for (int w = 1; w <= weeks; ++w) {
        const ScheduleWeek& week = S.CurrentSchedule[w];
        // Empty slots are stored too, so each game keeps its number when it is extracted again.
        for (int g = 1; g <= week.count; ++g) {
            TScheduleRec rec;
            rec.season = static_cast<std::int16_t>(season);
            rec.week = static_cast<std::uint8_t>(w);
            rec.game = static_cast<std::int16_t>(g);
            rec.fields = week.games[g];
            append(rec);
        }
    }
}

// Reads the history without changing it. If two records name the same week and game, the later one
// in the table wins.
void ExtractSeasonSchedule(int season)
{
    ScheduleData& S = schedule();
    for (ScheduleWeek& week : S.CurrentSchedule) {
        week.games.reset();
        week.count = 0;
    }
    // Limits the message to one per call, however many records are bad.
    bool reported = false;
    for (int i = 0; i < S.historyCount(); ++i) {
        const TScheduleRec& rec = S.ScheduleHistory[i];
        if (rec.season != season) {
            continue;
        }
        // A record outside the grid is skipped, so that the rest of the season is kept and later stored.
        if (rec.week < 1 || rec.week > kScheduleWeeks || rec.game < 1 || rec.game > kGamesPerWeek) {
            if (!reported) {
                showError(kScheduleCorrupt);
                reported = true;
            }
            continue;
        }
        ScheduleWeek& week = S.CurrentSchedule[rec.week];
        // The count becomes the highest game number, not the number of records: games 1, 2 and 5
        // give 5, with 3 and 4 left empty.
        week.count = std::max<std::int32_t>(week.count, rec.game);
        week.games[rec.game] = rec.fields;
    }
}

} // namespace quil
