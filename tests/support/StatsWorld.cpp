// SPDX-License-Identifier: MIT
#include "tests/support/StatsWorld.h"

#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "scoring/ManualScores.h"
#include "scoring/StatsStore.h"

namespace quil::test {

// Puts test data straight into the shared player, statistics, manual score and league tables,
// which must already be loaded. The appending functions treat their lists as 1-based: the stored
// count plus one is the new slot, and the count is then kept in step. Arguments are narrowed to
// the record's field widths, so values must fit them.
void setStatsPlayer(int player, int position, int proTeam)
{
    players().PlayerFantasy[player].position = static_cast<std::uint8_t>(position);
    players().PlayerFantasy[player].proTeam = static_cast<std::uint8_t>(proTeam);
    players().PlayerData[player].setU8(TPlayerRec::kPosition, static_cast<std::uint8_t>(position));
}

void addStatsEntry(int week, int player, int kind, int value, int a, int b, int c)
{
    WeekStatEntries& w = statsStore().IndStats[week];
    // Counting first puts the entry at the new count: from 0, the first entry lands in slot 1 and
    // slot 0 is left alone.
    ++w.count;
    w.entries[w.count] = TIndStatEntry{static_cast<std::int16_t>(player), static_cast<std::int16_t>(value),
                                       static_cast<std::uint8_t>(kind),   static_cast<std::uint8_t>(a),
                                       static_cast<std::uint8_t>(b),      static_cast<std::uint8_t>(c)};
}

TTeamWeekStats& teamWeekRecord(int week, int proTeam)
{
    return statsStore().TeamStats[week][proTeam];
}

void addScoringPlay(TTeamWeekStats& record, int type, int pointsAfter, int length)
{
    // The count is held in one byte of the record; with 2 plays stored, the new one becomes play
    // 3.
    const int k = record.field(TTeamWeekStats::PlayCount) + 1;
    record.setPlay(k, ScoringPlay{static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(pointsAfter),
                                  static_cast<std::int16_t>(length), 0, 0});
    record.setField(TTeamWeekStats::PlayCount, static_cast<std::uint8_t>(k));
}

void addPlayerManualScore(int season, int week, int player, float points)
{
    const int n = manualScoreCount() + 1;
    TManualScore& m = manualScores().ManualScores[n];
    m.setI16(TManualScore::kSeason, static_cast<std::int16_t>(season));
    m.setU8(TManualScore::kWeek, static_cast<std::uint8_t>(week));
    m.setI16(TManualScore::kPlayer, static_cast<std::int16_t>(player));
    m.setF32(TManualScore::kPoints, points);
    // The count lives in the league header, apart from the records, so it must be raised as well.
    league().LeagueHead.setCount(TLeagueHeader::kManualScoreCount, n);
    // Code that compares revisions can tell that the scores changed.
    ++manualScores().Revision;
}

} // namespace quil::test
