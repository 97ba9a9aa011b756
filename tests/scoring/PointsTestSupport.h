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
#include "tests/support/StatsWorld.h"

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
        setStatsPlayer(player, position, proTeam);
    }
    static void addEntry(int week, int player, int kind, int value, int a = 0, int b = 0, int c = 0)
    {
        addStatsEntry(week, player, kind, value, a, b, c);
    }
    static TTeamWeekStats& team(int week, int proTeam)
    {
        return teamWeekRecord(week, proTeam);
    }
    static void addPlay(TTeamWeekStats& rec, int type, int pointsAfter, int length)
    {
        addScoringPlay(rec, type, pointsAfter, length);
    }
    static void addManualScore(int season, int week, int player, float points)
    {
        addPlayerManualScore(season, week, player, points);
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
