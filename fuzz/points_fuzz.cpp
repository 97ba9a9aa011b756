// SPDX-License-Identifier: MIT
// Builds statistics, rules, settings, players, rosters, the schedule, manual scores, manual standings and
// the results history from arbitrary bytes, then computes week points, season totals, the week's results
// and the standings over them, and moves the season's results through the history. Nothing may crash or
// trip a sanitizer; a RangeError is the one refusal allowed.
// Seeds: fuzz/corpus/points (written by pointsFuzzSeeds() of the test fixtures).
#include "fuzz/HistoryMemberFuzz.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "league/DraftHistory.h"
#include "league/PlayerTables.h"
#include "league/Schedule.h"
#include "league/Transactions.h"
#include "scoring/ManualScores.h"
#include "scoring/ResultsHistory.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/Standings.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "scoring/WeekResults.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace quil;

namespace {

// Reads the input front to back; past the end every read gives zeros.
class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size)
    {
    }
    std::uint8_t u8()
    {
        return m_pos < m_size ? m_data[m_pos++] : 0;
    }
    std::uint16_t u16()
    {
        const std::uint16_t lo = u8();
        return static_cast<std::uint16_t>(lo | (u8() << 8));
    }
    float f32()
    {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits |= static_cast<std::uint32_t>(u8()) << (8 * i);
        }
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    template <std::size_t N> void patch(RawRecord<N>& rec, int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::size_t off = u16() % N;
            rec.raw[off] = std::byte{u8()};
        }
    }
    template <std::size_t N> void fill(RawRecord<N>& rec)
    {
        for (std::byte& b : rec.raw) {
            b = std::byte{u8()};
        }
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

void build(Input& in)
{
    ProgramState& p = program();
    p.CurrentSeason = in.u8() % 2 == 0 ? 1999 : 1998;
    p.StatsSeason = in.u8() % 3 == 0 ? 1998 : p.CurrentSeason;
    p.CurrentWeek = static_cast<std::uint8_t>(in.u8() % 24);
    StatsStore& s = statsStore();
    s.LoadedStatsSeason = p.StatsSeason; // no files: the tables below are the season's statistics

    ScoringDefinitions& d = scoringDefinitions();
    in.patch(d.ScoringSettings, in.u8() % 48);
    in.patch(d.ResultSettings, in.u8() % 16);
    in.patch(league().CurrentFanSeason, in.u8() % 48);
    const int rules = in.u8() % 40;
    for (int r = 1; r <= rules; ++r) {
        TScoringRule& rule = d.ScoringRules[r];
        rule.setSeason(p.CurrentSeason);
        rule.setPosition(static_cast<std::uint8_t>(in.u8() % 24));
        rule.setCategory(static_cast<std::int16_t>(in.u8() % 104));
        rule.setMethod(static_cast<RuleMethod>(in.u8() % 4));
        rule.setFixedPoints(in.f32());
        in.patch(rule, in.u8() % 24);
        rule.setSeason(p.CurrentSeason);
    }
    SetScoringRuleCount(rules);
    BuildScoringIndex();

    PlayerUnitState& pl = players();
    for (int n = in.u8(); n > 0; --n) {
        const int player = 400 + in.u16() % 5601;
        pl.PlayerFantasy[player].position = static_cast<std::uint8_t>(in.u8() % 30);
        pl.PlayerFantasy[player].proTeam = static_cast<std::uint8_t>(in.u8() % 34);
        pl.PlayerData[player].setU8(TPlayerRec::kPosition, in.u8());
    }
    for (int n = in.u16() % 400; n > 0; --n) {
        const int week = in.u8() % 23;
        TIndStatEntry e;
        e.player = static_cast<std::int16_t>(in.u16());
        e.value = static_cast<std::int16_t>(in.u16());
        e.kind = in.u8();
        e.a = in.u8();
        e.b = in.u8();
        e.c = in.u8();
        if (s.IndStats.contains(week) && s.IndStats[week].count < kEntriesPerWeek) {
            WeekStatEntries& w = s.IndStats[week];
            w.entries[++w.count] = e;
        }
    }
    for (int n = in.u8(); n > 0; --n) {
        const int week = in.u8() % 22 + 1;
        const int team = in.u8() % 31 + 1;
        TTeamWeekStats& rec = s.TeamStats[week][team];
        in.patch(rec, in.u8() % 32);
        rec.setField(TTeamWeekStats::Team, static_cast<std::uint8_t>(team));
        rec.setField(TTeamWeekStats::Week, static_cast<std::uint8_t>(week));
    }
    for (int n = in.u8() % 64; n > 0; --n) {
        ScheduleWeek& w = schedule().CurrentSchedule[in.u8() % 22 + 1];
        if (w.count < kGamesPerWeek) {
            TScheduleGame& g = w.games[++w.count];
            g.first = static_cast<std::int16_t>(in.u8() % 70);
            g.second = static_cast<std::int16_t>(in.u8() % 70);
            g.score1 = in.f32();
            g.score2 = in.f32();
            g.tieWinner = in.u8();
        }
    }
    for (int n = in.u8() % 8; n > 0; --n) {
        const int t = in.u8() % 65;
        league().FantasyTeams[std::max(1, t)].setU8(TFantasyTeam::kConference, in.u8());
        league().FantasyTeams[std::max(1, t)].setU8(TFantasyTeam::kFlag, in.u8() % 2);
    }
    // Rosters: draft assignments and starter changes in the season.
    for (int n = in.u8() % 40; n > 0; --n) {
        TDraftRec rec;
        rec.season = static_cast<std::uint16_t>(p.CurrentSeason);
        rec.team = static_cast<std::uint16_t>(in.u8() % 14);
        rec.player = static_cast<std::uint16_t>(400 + in.u16() % 5601);
        rec.round = 1;
        rec.pick = 1;
        appendDraftRecord(rec);
        const int k = starterCount() + 1;
        if (k <= 5000) {
            TStarterRec& st = transactions().Starters[k];
            st.setI32(TStarterRec::kId, k);
            st.setI32(TStarterRec::kDate, calendar().SeasonWeekDates[p.CurrentSeason][1]);
            st.setU16(TStarterRec::kTeam, rec.team);
            st.setU8(TStarterRec::kStatus, static_cast<std::uint8_t>(in.u8() % 4));
            st.setU16(TStarterRec::kPlayer, rec.player);
            league().LeagueHead.setCount(TLeagueHeader::kStarterCount, k);
        }
    }
    const auto records = [&in](auto& table, std::size_t countOffset) {
        const int count = in.u8() % 16;
        for (int i = 1; i <= count; ++i) {
            in.fill(table[i]);
        }
        league().LeagueHead.setCount(countOffset, count);
    };
    records(manualScores().ManualScores, TLeagueHeader::kManualScoreCount);
    records(resultsHistory().ManualStandings, TLeagueHeader::kManualStandingCount);
    records(resultsHistory().HistResults, TLeagueHeader::kResultsCount);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ScopedRecordingUi ui;
    fuzz::resetFuzzLeague();
    ResetScoringDefinitions();
    ClearManualScores();
    ClearResultsTables();
    ResetComputedSeason();
    // Copied over from an empty store kept for the run: the same tables, without allocating them again.
    static const StatsStore emptyStats;
    statsStore() = emptyStats;
    schedule().CurrentSchedule.reset();
    players().reset();
    Input in(data, size);
    try {
        build(in);
        // The current week and the two before it: every path of the week's computation (a bye-week
        // average reaches back by itself), without computing the whole season for every input.
        const ProgramState& p = program();
        const int first = std::max(0, std::min<int>(p.CurrentWeek, kPointsWeeks) - 2);
        for (int w = std::max(1, first); w <= std::min<int>(p.CurrentWeek, kPointsWeeks); ++w) {
            ComputeWeekPoints(p.CurrentSeason, w, w % 3 == 0);
        }
        // The weeks just computed, up to the current one (week 0 and week 23 are skipped).
        ComputeSeasonTotals(p.CurrentSeason, first, p.CurrentSeason, p.CurrentWeek, true);
        ComputeWeekResults(p.CurrentWeek);
        OrderStandings();
        StoreSeasonResults(p.CurrentSeason);
        LoadSeasonResults(p.CurrentSeason);
    } catch (const RangeError&) {
        // Refused: the program shows it and goes on.
    }
    return 0;
}
