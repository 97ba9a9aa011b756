// SPDX-License-Identifier: MIT
#include "bench/PointsLeague.h"

#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "owner/LeagueOpen.h"
#include "owner/ProgramLoad.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"
#include "tests/support/LargestLeague.h"
#include "tests/support/ScoringFixtures.h"
#include "tests/support/TempDir.h"

namespace quil::bench {
namespace {

using namespace quil::test;

// Builds one fixed, repeatable league on disk and in the program's global state. The constructor
// writes league and statistics files to a temporary folder, lets the program load and open them,
// then overwrites players, rules and season options in memory. Values come from loop counters and
// remainders, so two runs get the same data.
constexpr int kPositionsScored[] = {2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 18};

struct PointsLeague
{
    TempDir folder;
    ScopedRecordingUi ui;

    PointsLeague()
    {
        writeLargestLeague(folder.path(), false);
        std::vector<IndStatLine> lines;
        for (int week = 1; week <= 21; ++week) {
            for (int i = 0; i < kEntriesPerWeek; ++i) {
                // Stays within 1000 to 6000. As 37 and 5001 share no factor, a week of up to 5001
                // lines names no player twice. Week 1 starts with 1011 and 1048, and i = 135 wraps
                // round to 1005.
                const int player = 1000 + (i * 37 + week * 11) % 5001;
                const int kind = 1 + i % 4;
                lines.push_back(
                    {week, TIndStatEntry{static_cast<std::int16_t>(player),
                                         static_cast<std::int16_t>(kind == 1 ? 5 + i % 50 : i % 150),
                                         static_cast<std::uint8_t>(kind),
                                         static_cast<std::uint8_t>(kind == 1 ? 1 + i % 3 : 10 + i % 20),
                                         static_cast<std::uint8_t>(i % 12), static_cast<std::uint8_t>(i % 3)}});
            }
        }
        writeSeasonStatsFiles(folder.path(), kLargestSeason, lines, sampleTeamStats(21));
        // The files must exist and ProgramDir must be set before the program's units load and the
        // league is opened from that folder.
        program().ProgramDir = folder.dirWithSlash();
        InitializeProgramUnits();
        program().LeagueFileName = (folder / kLargestLeagueFileName).string();
        OpenLeagueAtStartup();

        for (int p = 1000; p <= 6000; ++p) {
            // Set after the opening, so that the opening cannot replace these values. Player 1000
            // gets position 11 (1000 % 14 = 6) and pro team 9.
            players().PlayerFantasy[p].position = static_cast<std::uint8_t>(kPositionsScored[p % 14]);
            players().PlayerFantasy[p].proTeam = static_cast<std::uint8_t>(1 + p % 31);
        }
        std::vector<TScoringRule> rules;
        for (int r = 0; r < 800; ++r) {
            const int position = kPositionsScored[r % 14];
            // Position and category together repeat after 714 rules, so rule 714 has position 2
            // and category 1 again, like rule 0.
            const int category = 1 + (r * 7) % 102;
            TScoringRule rule = r % 2 == 0
                                    ? tableRule(kLargestSeason, position, category,
                                                {{0, 0}, {10, 1}, {20, 2}, {40, 4}, {80, 6}, {150, 9}})
                                    : tierRule(kLargestSeason, position, category, {{0, 0, 10, 1}, {50, 4, 5, 1}});
            if (r % 3 == 0) {
                rule.setConditions(true, r % 2 == 0);
                rule.setCondition(1, 12, ConditionOperator::Greater, 20);
                rule.setCondition(2, 5, ConditionOperator::GreaterEqual, 10);
            }
            rules.push_back(rule);
        }
        installRules(rules);
        TScoringSettings& s = scoringDefinitions().ScoringSettings;
        s.setDecimals(true, 1);
        s.setRoundWeekTotals(true);
        s.setPartialUnitMode(1);
        for (int p = 1; p <= 22; ++p) {
            s.setByeWeekAverage(p, 3);
        }
        TFanSeason& fan = league().CurrentFanSeason;
        fan.setU8(TFanSeason::kAllPlay, 1);
        fan.setU8(TFanSeason::kTopScorer, 1);
        fan.setI32(TFanSeason::kTopScorerWinners, 3);
        for (std::size_t k = 0; k < 5; ++k) {
            // The five entries become 1, 7, 8, 2, 2.
            fan.setU8(TFanSeason::kTieBreaks + k, static_cast<std::uint8_t>(k == 0 ? 1 : k == 1 ? 7 : k == 2 ? 8 : 2));
        }
        // Keeps the current week inside the 21 weeks that have statistics.
        if (program().CurrentWeek < 1 || program().CurrentWeek > 21) {
            program().CurrentWeek = 17;
        }
    }
};

} // namespace

void openPointsLeague()
{
    // Built by the first call and kept until the program exits, so the temporary folder outlives
    // every benchmark that uses it.
    static PointsLeague league;
}

} // namespace quil::bench
