// SPDX-License-Identifier: MIT
// Fantasy teams (ZELKDATA.TMS) and the per-season team history (ZELKDATA.TMH).
#include "league/FantasyTeams.h"

#include "core/Error.h"
#include "league/LeagueData.h"
#include "league/MemberReader.h"

#include <array>
#include <string>
#include <utility>

namespace quil {
namespace {

// Fills the team slots and the team history from their archive members, and copies team identities
// between the two by season. The slots hold whole teams; a history record keeps the subset of
// fields listed in kHistoryFields, which both copy directions walk. The number of history records
// in use lives in the league header, so the header must be in place before history is loaded,
// stored or restored. Storing drops the season's records and appends the current teams; restoring
// writes the matching records back into the slots.
constexpr int kTeamsVersion = 2;
constexpr int kTeamHistoryVersion = 1;
// Bytes that members before version 2 left undefined.
constexpr std::size_t kClearedBeforeVersion2[] = {425, 426, 506, 507, 923, 924, 1004, 1005};

// Works on teams and history records alike, since only the two offsets differ. A stored 0 becomes
// 1, and any other value is kept.
template <typename Rec> void repairConferenceDivision(Rec& rec, std::size_t conferenceOff, std::size_t divisionOff)
{
    if (rec.u8(conferenceOff) == 0) {
        rec.setU8(conferenceOff, 1);
    }
    if (rec.u8(divisionOff) == 0) {
        rec.setU8(divisionOff, 1);
    }
}

// Id and number both start as the slot number. SetTeamDefaults and RestoreTeamHistory share this,
// so a reset team and one without a history record get the same identity.
void setTeamIdentity(TFantasyTeam& team, int slot)
{
    team.setI16(TFantasyTeam::kId, static_cast<std::int16_t>(slot));
    team.setI16(TFantasyTeam::kNumber, static_cast<std::int16_t>(slot));
    team.setU8(TFantasyTeam::kDivision, 1);
    team.setU8(TFantasyTeam::kConference, 1);
}

// The fields of a team that its season's history record keeps: where each lies in the team and in the
// record, its size, and how much of it a team without a record clears (a text only its first byte).
struct HistoryField
{
    std::size_t team;
    std::size_t history;
    std::size_t size;
    std::size_t cleared;
};

// The season is absent because StoreTeamHistory writes it itself. A text clears 1 byte, its
// length, which makes it empty and leaves the old characters behind it; the salary cap clears all
// 8.
constexpr HistoryField kHistoryFields[] = {
    {TFantasyTeam::kId, TTeamHistoryRec::kTeamId, 2, 2},
    {TFantasyTeam::kNumber, TTeamHistoryRec::kNumber, 2, 2},
    {TFantasyTeam::kDivision, TTeamHistoryRec::kDivision, 1, 1},
    {TFantasyTeam::kConference, TTeamHistoryRec::kConference, 1, 1},
    {TFantasyTeam::kAbbreviation, TTeamHistoryRec::kAbbreviation, 11, 1},
    {TFantasyTeam::kName, TTeamHistoryRec::kName, 31, 1},
    {TFantasyTeam::kOwner1, TTeamHistoryRec::kOwnerName, 31, 1},
    {TFantasyTeam::kFlag, TTeamHistoryRec::kFlag, 1, 1},
    {TFantasyTeam::kSalaryCap, TTeamHistoryRec::kSalaryCap, 8, 8},
};

// Both lambdas call league() when they run, so the reader sees and changes the live header count.
HeaderCount teamHistoryHeaderCount()
{
    return HeaderCount{
        [] { return static_cast<long>(league().LeagueHead.count(TLeagueHeader::kTeamHistoryCount)); },
        [](long n) { league().LeagueHead.setCount(TLeagueHeader::kTeamHistoryCount, static_cast<std::int32_t>(n)); }};
}

int recordsOfSeason(int season)
{
    const LeagueData& L = league();
    int n = 0;
    for (int i = 0; i < L.teamHistoryCount(); ++i) {
        n += L.TeamHistory[i].season() == season ? 1 : 0;
    }
    return n;
}

} // namespace

void SetTeamDefaults()
{
    LeagueData& L = league();
    for (int slot = 1; slot <= kMaxTeams; ++slot) {
        TFantasyTeam& team = L.FantasyTeams[slot];
        team.clear();
        setTeamIdentity(team, slot);
    }
}

// The table and the header's count are reset together, as the count decides which records are in
// use.
void ClearTeamHistory()
{
    LeagueData& L = league();
    L.TeamHistory.reset();
    L.LeagueHead.setCount(TLeagueHeader::kTeamHistoryCount, 0);
}

void LoadFantasyTeams(const ZipReader& zip, std::string_view member)
{
    SetTeamDefaults();
    LeagueData& L = league();
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = TFantasyTeam::kSize;
    rule.capacity = kMaxTeams;
    rule.highestVersion = kTeamsVersion;
    rule.sizeError = "Corrupt File: Incorrect Teams File Size ";
    rule.versionKind = "Teams";
    rule.overflowError = "The Teams file holds more than 64 teams.";
    // Record index 0 goes into slot 1. Slots past the last stored record keep the defaults set
    // above.
    const MemberReadResult result = readMemberRecords(zip, rule, [&](std::size_t index, ByteView record) {
        L.FantasyTeams[static_cast<long long>(index) + 1].overlay(record);
    });
    for (std::size_t i = 1; i <= result.recordsStored; ++i) {
        TFantasyTeam& team = L.FantasyTeams[static_cast<long long>(i)];
        // The version comes with the reader's result, so the bytes undefined in older members are
        // cleared in a second pass over the stored slots.
        if (result.version < 2) {
            for (std::size_t off : kClearedBeforeVersion2) {
                team.setU8(off, 0);
            }
        }
        repairConferenceDivision(team, TFantasyTeam::kConference, TFantasyTeam::kDivision);
    }
}

void LoadTeamHistory(const ZipReader& zip, std::string_view member)
{
    LeagueData& L = league();
    L.TeamHistory.reset();
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = TTeamHistoryRec::kSize;
    rule.capacity = kTeamHistoryCapacity;
    rule.highestVersion = kTeamHistoryVersion;
    rule.sizeError = "Corrupt File: Incorrect HistTeams File Size ";
    rule.versionKind = "HistTeams";
    rule.outOfSynch = "Fantasy Team History File is Out of Synch!\nZELK will attempt to fix it...";
    rule.overflowError = "The HistTeams file holds more than 800 records.";
    readMemberRecords(
        zip, rule,
        [&](std::size_t index, ByteView record) {
            TTeamHistoryRec& rec = L.TeamHistory[static_cast<long long>(index)];
            rec.overlay(record);
            repairConferenceDivision(rec, TTeamHistoryRec::kConference, TTeamHistoryRec::kDivision);
        },
        teamHistoryHeaderCount());
}

// The season's old records count as free room, because storing replaces them: 795 records with 10
// of this season and 16 teams in use give 801, which throws.
void checkTeamHistoryRoom(int season)
{
    const LeagueData& L = league();
    const int after = L.teamHistoryCount() - recordsOfSeason(season) + L.CurrentFanSeason.teamsInUse();
    if (after > kTeamHistoryCapacity) {
        throw RangeError("team history would hold " + std::to_string(after) + " records, more than 800");
    }
}

void StoreTeamHistory(int season)
{
    // Checked before anything is changed, so a history that would overflow throws with its records
    // intact. It also keeps the append below inside the table.
    checkTeamHistoryRoom(season);
    LeagueData& L = league();
    int count = L.teamHistoryCount();
    // Remove the season's records: the last record moves into each hole.
    for (int i = count - 1; i >= 0; --i) {
        // Going down from the end means the records above i have already been checked, so the one
        // moved in is not of this season. With seasons 1998, 1999, 1998 and 1998 being removed,
        // index 2 is cleared, then index 0 takes the 1999 record from index 1 and one record
        // remains. The order of the remaining records may change.
        if (L.TeamHistory[i].season() == season) {
            L.TeamHistory[i] = L.TeamHistory[count - 1];
            L.TeamHistory[count - 1].clear();
            --count;
        }
    }
    for (int t = 1; t <= L.CurrentFanSeason.teamsInUse(); ++t) {
        const TFantasyTeam& team = L.FantasyTeams[t];
        TTeamHistoryRec& rec = L.TeamHistory[count];
        rec.clear();
        rec.setI16(TTeamHistoryRec::kSeason, static_cast<std::int16_t>(season));
        for (const HistoryField& field : kHistoryFields) {
            copyField(rec, field.history, team, field.team, field.size);
        }
        ++count;
    }
    // Written last, once the removals and the appended teams are all in place.
    L.LeagueHead.setCount(TLeagueHeader::kTeamHistoryCount, count);
}

bool RestoreTeamHistory(int season)
{
    LeagueData& L = league();
    // Every record of a team writes the same fields whole: the last record of the team for the season
    // is the one that stands.
    std::array<int, kMaxTeams + 1> lastRecord;
    // -1 marks a team without a record, since 0 is a valid record index.
    lastRecord.fill(-1);
    for (int i = 0; i < L.teamHistoryCount(); ++i) {
        const TTeamHistoryRec& rec = L.TeamHistory[i];
        const int id = rec.teamId();
        // Ids outside 1..64 are skipped: they have no slot and could index past the array.
        if (rec.season() == season && id >= 1 && id <= kMaxTeams) {
            lastRecord[static_cast<std::size_t>(id)] = i;
        }
    }
    // Each field restored is compared as it is written, so that the caller learns whether a team changed.
    bool changed = false;
    const auto restore = [&changed](TFantasyTeam& team, std::size_t offset, ByteView value) {
        const std::span<std::byte> field = team.bytes().subspan(offset, value.size());
        if (!std::equal(value.begin(), value.end(), field.begin())) {
            std::copy(value.begin(), value.end(), field.begin());
            changed = true;
        }
    };
    for (int slot = 1; slot <= kMaxTeams; ++slot) {
        TFantasyTeam& team = L.FantasyTeams[slot];
        if (const int i = lastRecord[static_cast<std::size_t>(slot)]; i >= 0) {
            const ByteView rec = L.TeamHistory[i].bytes();
            for (const HistoryField& field : kHistoryFields) {
                restore(team, field.team, rec.subspan(field.history, field.size));
            }
            continue;
        }
        // No record: the slot's own identity (as a new team has it), empty texts, no flag, no salary cap.
        TFantasyTeam blank;
        setTeamIdentity(blank, slot);
        for (const HistoryField& field : kHistoryFields) {
            // Compares and writes just the cleared bytes, so a text that is already empty does not
            // count as a change, whatever characters are left behind its length.
            restore(team, field.team, blank.bytes().subspan(field.team, field.cleared));
        }
    }
    return changed;
}

} // namespace quil
