// SPDX-License-Identifier: MIT
#pragma once

#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "scoring/ManualScores.h"
#include "scoring/PointsEngine.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "tests/scoring/ScoringTestSupport.h"
#include "tests/support/ScoringFixtures.h"

#include <vector>

namespace quil::test {

// The points engine's world in memory: players, statistics written into the loaded season, rules.
class PointsTest : public ScoringTest
{
protected:
    void SetUp() override
    {
        ScoringTest::SetUp();
        LoadSeasonStats(1999, false); // the empty season, so that entries written here stay
    }

    static void setPlayer(int player, int position, int proTeam)
    {
        players().PlayerFantasy[player].position = static_cast<std::uint8_t>(position);
        players().PlayerFantasy[player].proTeam = static_cast<std::uint8_t>(proTeam);
        players().PlayerData[player].setU8(TPlayerRec::kPosition, static_cast<std::uint8_t>(position));
    }
    static void addEntry(int week, int player, int kind, int value, int a = 0, int b = 0, int c = 0)
    {
        WeekStatEntries& w = statsStore().IndStats[week];
        ++w.count;
        w.entries[w.count] = TIndStatEntry{static_cast<std::int16_t>(player), static_cast<std::int16_t>(value),
                                           static_cast<std::uint8_t>(kind),   static_cast<std::uint8_t>(a),
                                           static_cast<std::uint8_t>(b),      static_cast<std::uint8_t>(c)};
    }
    static TTeamWeekStats& team(int week, int proTeam)
    {
        return statsStore().TeamStats[week][proTeam];
    }
    static void addPlay(TTeamWeekStats& rec, int type, int pointsAfter, int length)
    {
        const int k = rec.field(TTeamWeekStats::PlayCount) + 1;
        rec.setPlay(k, ScoringPlay{static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(pointsAfter),
                                   static_cast<std::int16_t>(length), 0, 0});
        rec.setField(TTeamWeekStats::PlayCount, static_cast<std::uint8_t>(k));
    }
    static void addManualScore(int season, int week, int player, float points)
    {
        const int n = manualScoreCount() + 1;
        TManualScore& m = manualScores().ManualScores[n];
        m.setI16(TManualScore::kSeason, static_cast<std::int16_t>(season));
        m.setU8(TManualScore::kWeek, static_cast<std::uint8_t>(week));
        m.setI16(TManualScore::kPlayer, static_cast<std::int16_t>(player));
        m.setF32(TManualScore::kPoints, points);
        league().LeagueHead.setCount(TLeagueHeader::kManualScoreCount, n);
        ++manualScores().Revision;
    }
    static TScoringSettings& settings()
    {
        return scoringDefinitions().ScoringSettings;
    }
    // The events of one player, in order.
    static std::vector<TScoringEvent> eventsOf(int player)
    {
        std::vector<TScoringEvent> out;
        for (const TScoringEvent& e : pointsEngine().ScoringEvents) {
            if (e.player == player) {
                out.push_back(e);
            }
        }
        return out;
    }
};

} // namespace quil::test
