// SPDX-License-Identifier: MIT
// The manual scores (ZELKDATA.MSC).
#include "scoring/ManualScores.h"

#include "core/Revision.h"
#include "core/UiPort.h"
#include "league/HeaderCounts.h"
#include "league/LeagueData.h"
#include "league/MemberReader.h"

namespace quil {
namespace {

// Loads, clears and edits the table of manual scores, whose entries fill slots 1 up to the count
// in the league header. Each function that changes the table takes a new revision first, so
// results computed from the old entries can be told apart. Loading does not check an entry's week
// or player, so manualScoreTarget has to sort these out before they serve as indexes.
constexpr std::int32_t kManualScoreVersion = 1;
constexpr int kFirstPlayerNumber = 400;
constexpr int kLastPlayerNumber = 6000;
constexpr int kLastStatsWeek = 22;

} // namespace

int manualScoreCount()
{
    return headerCountClamped(TLeagueHeader::kManualScoreCount, kManualScoreCapacity);
}

ManualScoreTarget manualScoreTarget(const TManualScore& score)
{
    ManualScoreTarget target;
    target.weekInRange = score.week() >= 1 && score.week() <= kLastStatsWeek;
    // With 10 teams in use, -3 is team 3, while -12, 0 and 399 all stay Nobody. The week is judged
    // separately, so a caller must test both kind and weekInRange.
    const int p = score.player();
    if (p >= kFirstPlayerNumber && p <= kLastPlayerNumber) {
        target.kind = ManualScoreTarget::Kind::Player;
        target.number = p;
    } else if (p < 0 && -p <= league().CurrentFanSeason.teamsInUse()) {
        target.kind = ManualScoreTarget::Kind::Team;
        target.number = -p;
    }
    return target;
}

void ClearManualScores()
{
    manualScores().Revision = newRevision();
    manualScores().ManualScores.reset();
    // The count falls together with the table, or loops up to it would walk blank entries.
    league().LeagueHead.setCount(TLeagueHeader::kManualScoreCount, 0);
}

void ReadManualScoresFile(const ZipReader& zip, std::string_view member)
{
    manualScores().Revision = newRevision();
    ManualScoreTables& M = manualScores();
    // Emptied first, so a file with fewer records leaves no old entries behind them.
    M.ManualScores.reset();
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = TManualScore::kSize;
    rule.capacity = kManualScoreCapacity;
    rule.highestVersion = kManualScoreVersion;
    rule.sizeError = "Corrupt File: Incorrect Manual Scores File Size";
    rule.versionKind = "Manual Scores";
    rule.quietOverflow = true;
    const MemberReadResult result = readMemberRecords(zip, rule, [&](std::size_t index, ByteView record) {
        // Record 0 of the file goes to slot 1, as slot 0 stays empty.
        TManualScore& rec = M.ManualScores[static_cast<long long>(index) + 1];
        rec.overlay(record);
        // Limits a damaged text length to the 30 characters the field has room for.
        clampTextLength(rec, TManualScore::kDescription, kManualScoreDescriptionLength);
    });
    syncCountAfterCursor(TLeagueHeader::kManualScoreCount, result.recordsStored,
                         "Manual Scores are Out of Synch!\nZELK will attempt to fix it...");
}

void ReplacePlayerInManualScores(std::int16_t from, std::int16_t to)
{
    manualScores().Revision = newRevision();
    for (int i = 1; i <= manualScoreCount(); ++i) {
        TManualScore& rec = manualScores().ManualScores[i];
        // Team entries hold negative numbers, so a player number above 0 can't match them.
        if (rec.player() == from) {
            rec.setI16(TManualScore::kPlayer, to);
        }
    }
}

} // namespace quil
