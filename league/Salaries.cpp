// SPDX-License-Identifier: MIT
// Salary entries (ZELKDATA.SAL), predefined salaries (ZELKDATA.PSL) and the remaining salary caps.
#include "league/Salaries.h"

#include "core/Error.h"
#include "core/Revision.h"
#include "core/UiPort.h"
#include "league/DraftHistory.h"
#include "league/HeaderCounts.h"
#include "league/Kitty.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "platform/ZipArchive.h"

#include <algorithm>

namespace quil {
namespace {

constexpr std::int32_t kSalaryVersion = 1;
constexpr std::int32_t kPredefinedSalaryVersion = 1;
constexpr int kFirstSalarySeason = kFirstFanSeason;
constexpr int kLastSalarySeason = kLastFanSeason;

// The settings of a season: the working copy for the current season, else the stored ones; null when
// the season has none.
const TFanSeason* seasonSettings(int season)
{
    if (season == program().CurrentSeason) {
        return &league().CurrentFanSeason;
    }
    if (season < kFirstFanSeason || season > kLastFanSeason) {
        return nullptr;
    }
    return &league().FanSeasons[season];
}

// A team's starting cap in a season: the common cap when the season uses one, else the team's own cap
// (the team record for the current season, the team history for another; 0 without a record).
double startingCap(int season, int team)
{
    const TFanSeason* fs = seasonSettings(season);
    if (fs == nullptr) {
        return 0;
    }
    if (fs->u8(TFanSeason::kOneSalaryCap) != 0) {
        return fs->f64(TFanSeason::kSalaryCap);
    }
    if (season == program().CurrentSeason) {
        return league().FantasyTeams[team].salaryCap();
    }
    const LeagueData& L = league();
    for (int i = 0; i < L.teamHistoryCount(); ++i) {
        const TTeamHistoryRec& h = L.TeamHistory[i];
        if (h.season() == season && h.teamId() == team) {
            return h.salaryCap();
        }
    }
    return 0;
}

bool validTeam(int team)
{
    return team >= 1 && team <= kMaxTeams;
}

// Every salary entry with a team, dated from..to, is subtracted from its team's total.
void subtractEntries(DayNumber from, DayNumber to)
{
    SalaryTables& S = salaries();
    const int count = salaryCount();
    for (int i = 1; i <= count; ++i) {
        const TSalaryRec& rec = S.Salaries[i];
        if (validTeam(rec.team()) && rec.date() >= from && rec.date() <= to) {
            S.SalaryTotals[rec.team()] -= rec.amount();
        }
    }
}

void subtractDraftRecord(std::uint16_t team, std::uint16_t player, double salary)
{
    if (validTeam(team) && player != 0) {
        salaries().SalaryTotals[team] -= salary;
    }
}

void subtractNoPickSalaries(int season)
{
    const DraftData& D = draft();
    for (int i = 1; i <= D.historyCount(); ++i) {
        const TDraftRec& r = D.DraftHistory[i];
        if (r.season == season && r.round == 0 && r.pick == 0) {
            subtractDraftRecord(r.team, r.player, r.salary);
        }
    }
}

void subtractDraftedSalaries(int season, int kind)
{
    const DraftData& D = draft();
    if (kind == 0) {
        for (int i = 1; i <= D.historyCount(); ++i) {
            const TDraftRec& r = D.DraftHistory[i];
            if (r.season == season && r.round != 0) {
                subtractDraftRecord(r.team, r.player, r.salary);
            }
        }
        return;
    }
    // The board's rounds: the draft kind's round count in the season settings (kinds 1..8).
    const TFanSeason* fs = seasonSettings(season);
    int rounds = 0;
    if (fs != nullptr && kind >= 1 && kind <= 8) {
        rounds = std::clamp<int>(fs->i16(TFanSeason::kDraftBoardValues + 2 * static_cast<std::size_t>(kind - 1)), 0,
                                 kDraftRounds);
    }
    if (season == program().CurrentSeason) {
        for (int round = 1; round <= rounds; ++round) {
            for (const TDraftPick& p : D.DraftBoard[round].picks) {
                subtractDraftRecord(p.team, p.player, p.salary);
            }
        }
        return;
    }
    // The board holds the current season only: another season's picks come from its records, as the
    // board would hold them (a later record for the same pick replaces an earlier one).
    FixedTable<FixedTable<TDraftPick, 1, kDraftPicks>, 1, kDraftRounds> board;
    for (int i = 1; i <= D.historyCount(); ++i) {
        const TDraftRec& r = D.DraftHistory[i];
        if (r.season == season && r.kind == kind && r.round >= 1 && r.round <= rounds && r.pick >= 1 &&
            r.pick <= kDraftPicks) {
            board[r.round][r.pick] = TDraftPick{r.team, r.player, r.salary, r.contract, r.last};
        }
    }
    for (int round = 1; round <= rounds; ++round) {
        for (const TDraftPick& p : board[round]) {
            subtractDraftRecord(p.team, p.player, p.salary);
        }
    }
}

} // namespace

int salaryCount()
{
    return headerCountClamped(TLeagueHeader::kSalaryCount, kSalaryCapacity);
}

void ClearSalaries()
{
    salaries().Revision = newRevision();
    salaries().Salaries.reset();
    salaries().SalaryTotals.fill(0.0);
    league().LeagueHead.setCount(TLeagueHeader::kSalaryCount, 0);
}

void ClearPredefinedSalaries()
{
    PlayerUnitState& P = players();
    for (int p = kFirstTeamUnit; p <= kMaxPlayer; ++p) {
        P.PlayerFantasy[p].predefinedSalary = 0;
    }
    salaries().PredefinedSalaryCount = 0;
}

void LoadSalaries(const ZipReader& zip, std::string_view member)
{
    salaries().Revision = newRevision();
    SalaryTables& S = salaries();
    S.Salaries.reset();
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = TSalaryRec::kSize;
    rule.capacity = kSalaryCapacity;
    rule.highestVersion = kSalaryVersion;
    rule.sizeError = "Corrupt File: Incorrect Salary File Size";
    rule.versionKind = "Salary";
    rule.outOfSynch = "Number of Salary Transactions is Out of Synch.!\nZELK will attempt to fix it...";
    rule.quietOverflow = true;
    std::int32_t highest = 0;
    readMemberRecords(
        zip, rule,
        [&](std::size_t index, ByteView record) {
            TSalaryRec& rec = S.Salaries[static_cast<long long>(index) + 1];
            rec.overlay(record);
            clampTextLength(rec, TSalaryRec::kDescription, kMoneyDescriptionLength);
            highest = std::max(highest, rec.id());
        },
        headerCountAt(TLeagueHeader::kSalaryCount));
    raiseNextId(TLeagueHeader::kNextSalary, highest);
}

void LoadPredefinedSalaries(const ZipReader& zip, std::string_view member)
{
    ClearPredefinedSalaries();
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = kPredefinedSalarySize;
    rule.capacity = kMaxPlayer + 1; // one record per player 0..6000
    rule.highestVersion = kPredefinedSalaryVersion;
    rule.sizeError = "Corrupt File: Incorrect PreDefined Salary File Size";
    rule.versionKind = "PreDefined Salaries";
    rule.quietOverflow = true;
    // A record shorter than a player number and a whole salary is not a salary record.
    rule.shortestRecord = kPredefinedSalarySize;

    PlayerUnitState& P = players();
    // Every record stored is whole (the shortest record above): its fields are read where they lie.
    const MemberReadResult result = readMemberRecords(zip, rule, [&](std::size_t, ByteView record) {
        const std::uint16_t player = le::u16(record, TPredefinedSalaryRec::kPlayer);
        if (player <= kMaxPlayer) {
            P.PlayerFantasy[player].predefinedSalary = le::f64(record, TPredefinedSalaryRec::kSalary);
        }
    });
    const bool tooShort =
        result.fileRecordSize > 0 && result.fileRecordSize < static_cast<std::int32_t>(kPredefinedSalarySize);
    salaries().PredefinedSalaryCount = static_cast<int>(result.recordsStored);
    // The member header's own count: a difference is reported and changes nothing.
    const std::int32_t counted = result.header.raw.size() >= kMemberHeaderSize ? result.header.i32At(8) : 0;
    if (result.present && !tooShort && counted != static_cast<std::int32_t>(result.recordsStored)) {
        showWarning("Number of PreDefined Salary Transactions is Out of Synch.!\nZELK will attempt to fix it...");
    }
}

void DeleteSalaryEntry(int index)
{
    salaries().Revision = newRevision();
    const int count = salaryCount();
    if (index < 1 || index > count) {
        throw RangeError("salary entry " + std::to_string(index) + " outside 1.." + std::to_string(count));
    }
    auto& table = salaries().Salaries;
    std::move(table.begin() + index, table.begin() + count, table.begin() + (index - 1));
    table[count].clear();
    league().LeagueHead.setCount(TLeagueHeader::kSalaryCount, count - 1);
}

void CalcSalaryTotals(DayNumber asOf, int draftKind)
{
    SalaryTables& S = salaries();
    S.SalaryTotals.fill(0.0);
    if (asOf == 0) {
        asOf = program().LeagueDate;
    }
    // The salary season: the latest whose salary start is on or before AsOf.
    int season = 0;
    for (int s = kLastSalarySeason; s >= kFirstSalarySeason; --s) {
        const TFanSeason* fs = seasonSettings(s);
        if (fs != nullptr && fs->i32(TFanSeason::kSalaryStartDate) <= asOf) {
            season = s;
            break;
        }
    }
    if (season == 0) {
        return; // before the first salary season: every total 0
    }
    const TFanSeason& fs = *seasonSettings(season);
    const DayNumber salaryStart = fs.i32(TFanSeason::kSalaryStartDate);
    const DayNumber rosterStart = fs.rosterStartDate();
    const DayNumber draftDate = fs.draftDate();
    const int teams = league().CurrentFanSeason.teamsInUse();

    if (asOf < rosterStart) {
        // Before the roster start the previous season's caps still hold.
        for (int t = 1; t <= teams; ++t) {
            S.SalaryTotals[t] = startingCap(season - 1, t);
        }
        subtractEntries(salaryStart, asOf);
        return;
    }
    for (int t = 1; t <= teams; ++t) {
        S.SalaryTotals[t] = startingCap(season, t);
    }
    subtractEntries(salaryStart, rosterStart - 1);
    subtractNoPickSalaries(season);
    if (asOf < draftDate) {
        subtractEntries(rosterStart, asOf);
        return;
    }
    if (rosterStart < draftDate) {
        subtractEntries(rosterStart, draftDate - 1);
    }
    subtractDraftedSalaries(season, draftKind);
    subtractEntries(draftDate, asOf);
}

void ReplacePlayerInSalaries(std::uint16_t from, std::uint16_t to)
{
    salaries().Revision = newRevision();
    for (int i = 1; i <= salaryCount(); ++i) {
        TSalaryRec& rec = salaries().Salaries[i];
        if (rec.player() == from) {
            rec.setU16(TSalaryRec::kPlayer, to);
        }
    }
}

} // namespace quil
