// SPDX-License-Identifier: MIT
#include "scoring/PointsEngine.h"

#include "core/Rounding.h"
#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "scoring/ManualScores.h"
#include "scoring/ScoringCategories.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace quil {
namespace {

using Line = TWeekStatLine;
using Team = TTeamWeekStats;

// These numbers are position codes, and ScoreWeek treats two groups of them differently. The five
// named here are scored in the unit pass from a pro team's weekly record and its opponent's, while
// the codes in kIndividualPositions are scored from a player's own stat line. A code found in
// neither list gets no derived events.
constexpr int kHeadCoach = 1;
constexpr int kTeamOffense = 8;
constexpr int kSpecialTeams = 9;
constexpr int kTeamDefense = 10;
constexpr int kTeamUnit = 22;
// Size of kDerivations and upper bound of derivation(). Adding a category at the end means raising
// this number and adding one row, or the build stops.
constexpr int kLastDerivedCategory = 102;

// The order here is only the order in which events are derived, since SortScoringEvents regroups
// them by player and category afterwards. A code must not stand in both lists, or its rules would
// be run in both passes.
constexpr std::array<int, 14> kIndividualPositions = {2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 18};
constexpr std::array<int, 5> kUnitPositions = {kHeadCoach, kTeamOffense, kSpecialTeams, kTeamDefense, kTeamUnit};

// Both bounds are inclusive. BuildWeekStatLines tests this before it indexes the per-player
// tables, and SortScoringEvents tests it before it turns a player number into a bucket, so a stray
// number in the data never becomes an array index there.
bool inPlayerRange(int player)
{
    return player >= kFirstScoredPlayer && player <= kLastScoredPlayer;
}

// A position's row of the per-position settings arrays, or -1 when the position has none.
int settingsPosition(int position)
{
    return position >= 0 && position < kSettingsPositions ? position : -1;
}

const TScoringSettings& settings()
{
    return scoringDefinitions().ScoringSettings;
}

// Yardage sum and touches, or return sum and returns, of one line or one unit.
struct SumAndCount
{
    double sum = 0;
    // Held as a double so that sum / count in the average categories is a real division: 50 yards
    // on 12 touches gives 4.17, not 4.
    double count = 0;
};

// Backs TotalYards, YardsPerTouch and Touches for individuals, so all three agree on what is
// included. The league's switches for the player's position choose the components. A position
// without a settings row gives zero for both members, which YardsPerTouch reads as no event, while
// the other two emit 0.
SumAndCount individualYardage(const Line& l, int position)
{
    SumAndCount s;
    const int p = settingsPosition(position);
    if (p < 0) {
        return s;
    }
    using C = TScoringSettings;
    const TScoringSettings& st = settings();
    // A switched-off component adds neither touches nor yards, which keeps the average consistent.
    // With 10 rushes for 50 yards and 5 receptions for 60, both components on give 110 / 15 = 7.33
    // yards per touch; with receiving off it is 50 / 10 = 5.
    const auto add = [&](C::YardageComponent c, int touches, int yards) {
        if (st.yardageComponent(p, c)) {
            s.count += touches;
            s.sum += yards;
        }
    };
    // A pass counts as a touch only when completed, so incompletions do not lower yards per touch.
    add(C::Passing, l.L(Line::PassCompletions), l.LW(Line::PassingYards));
    add(C::Rushing, l.L(Line::Rushes), l.LW(Line::RushingYards));
    add(C::Receiving, l.L(Line::Receptions), l.LW(Line::ReceivingYards));
    add(C::PuntReturnYardage, l.L(Line::PuntReturns), l.LW(Line::PuntReturnYards));
    add(C::KickoffReturnYardage, l.L(Line::KickoffReturns), l.LW(Line::KickoffReturnYards));
    // Made field goals enter as touches too, with the yards that fillLine added up over the week's
    // made kicks.
    add(C::FieldGoalYardage, l.L(Line::FieldGoalsMade), l.LW(Line::FieldGoalYards));
    return s;
}

// Backs ReturnYards and YardsPerReturn for individuals in the same way as individualYardage, but
// with the separate set of return switches. An interception or a recovered fumble counts as one
// return even when it gained no yards.
SumAndCount individualReturns(const Line& l, int position)
{
    SumAndCount s;
    const int p = settingsPosition(position);
    if (p < 0) {
        return s;
    }
    using C = TScoringSettings;
    const TScoringSettings& st = settings();
    const auto add = [&](C::ReturnComponent c, int returns, int yards) {
        if (st.returnComponent(p, c)) {
            s.count += returns;
            s.sum += yards;
        }
    };
    add(C::PuntReturns, l.L(Line::PuntReturns), l.LW(Line::PuntReturnYards));
    add(C::KickoffReturns, l.L(Line::KickoffReturns), l.LW(Line::KickoffReturnYards));
    add(C::InterceptionReturns, l.L(Line::Interceptions), l.LW(Line::InterceptionReturnYards));
    add(C::FumbleReturns, l.L(Line::FumbleRecoveries), l.LW(Line::FumbleReturnYards));
    return s;
}

// The team counterpart of individualYardage. Only the team offense has a yardage sum; other unit
// positions get zero, and the unit cells that use it then emit nothing.
SumAndCount unitYardage(const Team& r, int position)
{
    SumAndCount s;
    if (position != kTeamOffense) {
        return s;
    }
    using C = TScoringSettings;
    const TScoringSettings& st = settings();
    const auto add = [&](int touches, int yards) {
        s.count += touches;
        s.sum += yards;
    };
    if (st.yardageComponent(position, C::Passing)) {
        add(r.field(Team::PassCompletions), r.yards(Team::PassingYards));
    }
    if (st.yardageComponent(position, C::Rushing)) {
        add(r.field(Team::RushingAttempts), r.yards(Team::RushingYards));
    }
    // A team's receiving yards are the same figure as its passing yards, so receiving is added
    // only when passing is off. With both on, 20 completions for 250 yards count once as 20
    // touches and 250 yards, not as 40 and 500.
    if (st.yardageComponent(position, C::Receiving) && !st.yardageComponent(position, C::Passing)) {
        add(r.field(Team::PassCompletions), r.yards(Team::PassingYards));
    }
    // For the team offense this one switch brings in punt and kickoff returns together, with their
    // counts and yards summed before they are added.
    if (st.yardageComponent(position, C::KickoffReturnYardage)) {
        add(r.field(Team::PuntReturns) + r.field(Team::KickoffReturns),
            r.yards(Team::PuntReturnYards) + r.yards(Team::KickoffReturnYards));
    }
    return s;
}

// The team counterpart of individualReturns. It needs both records because one of the counts is
// found only on the opponent's side.
SumAndCount unitReturns(const Team& r, const Team& o, int position)
{
    SumAndCount s;
    const int p = settingsPosition(position);
    if (p < 0) {
        return s;
    }
    using C = TScoringSettings;
    const TScoringSettings& st = settings();
    const auto add = [&](C::ReturnComponent c, int returns, int yards) {
        if (st.returnComponent(p, c)) {
            s.count += returns;
            s.sum += yards;
        }
    };
    add(C::PuntReturns, r.field(Team::PuntReturns), r.yards(Team::PuntReturnYards));
    add(C::KickoffReturns, r.field(Team::KickoffReturns), r.yards(Team::KickoffReturnYards));
    add(C::InterceptionReturns, r.field(Team::InterceptionReturns), r.yards(Team::InterceptionReturnYards));
    // The number of recoveries is taken from the fumbles the opponent lost, while the yards gained
    // with them stand in the team's own record. If the opponent lost 2 and the team ran them back
    // 30 yards, this adds 2 returns and 30 yards.
    add(C::FumbleReturns, o.field(Team::FumblesLost), r.yards(Team::FumbleReturnYards));
    return s;
}

double passerRating(const Line& l)
{
    const double att = l.L(Line::PassAttempts);
    // Without attempts each quotient below would divide by zero, so the rating is 0. The
    // PassRating cell has no guard of its own and emits that 0 as an event.
    if (att == 0) {
        return 0;
    }
    // The limits apply to each part before the sum, so one extreme figure cannot make up for
    // another beyond 2.375 or pull the total below zero.
    const auto clamp = [](double x) { return std::clamp(x, 0.0, 2.375); };
    const double a = clamp((l.L(Line::PassCompletions) / att - 0.3) / 0.2);
    const double b = clamp((l.LW(Line::PassingYards) / att - 3) / 4);
    // Key 1 holds the touchdown passes: fillLine counts a scoring play under its own type number.
    const double c = clamp((l.L(1) / att) / 0.05);
    const double d = clamp((0.095 - l.L(Line::InterceptionsThrown) / att) / 0.04);
    return (a + b + c + d) * 100 / 6;
}

// The week's record of a player's pro team when it has a game, with its opponent's.
struct ProTeamGame
{
    // The two pointers are either both set or both null, so callers test own alone. They refer to
    // records held by the statistics tables and own nothing.
    const Team* own = nullptr;
    const Team* opponent = nullptr;
};

// Gives empty pointers for a team number outside 1..kProTeams, such as a player without a team,
// and for a team with no opponent that week. Callers take that as no game and emit nothing, rather
// than scoring a record of zeros.
ProTeamGame proTeamGame(int proTeam, int week)
{
    ProTeamGame g;
    if (proTeam < 1 || proTeam > kProTeams) {
        return g;
    }
    const Team& own = TeamWeekStats(week, proTeam);
    const int opp = own.opponentOrBye();
    if (opp != 0) {
        g.own = &own;
        g.opponent = &TeamWeekStats(week, opp);
    }
    return g;
}

// What a derivation cell sees: an individual's line and plays, or a unit's two team records.
struct Cell
{
    // ScoreWeek reuses a single cell and overwrites these members as it moves along. In the
    // individual pass only line is set, and in the unit pass r and o are the valid pair, so an
    // individual cell must not touch the R, RW, O or OW helpers, nor a unit cell L or LW.
    int category = 0;
    int position = 0;
    int player = 0;
    const Line* line = nullptr;
    const Team* r = nullptr;
    const Team* o = nullptr;

    // Only the category and the value come from the cell. AddScoringEvent takes the player and
    // position from the engine state, so ScoreWeek has to keep e.player and e.position equal to
    // the cell's copies, or points land on the wrong player. The value is narrowed to float here,
    // before any rule sees it.
    void emit(double value) const
    {
        AddScoringEvent(category, static_cast<float>(value));
    }
    // Individual fields.
    int L(std::size_t key) const
    {
        return line->L(key);
    }
    int LW(std::size_t key) const
    {
        return line->LW(key);
    }
    // Emits only when the field is nonzero. The guard matters because a Fixed rule pays on an
    // event of any value, even 0, so whether an event exists decides whether points are paid. The
    // value argument is worked out before the test: an average over zero attempts is a
    // floating-point division whose result is then dropped.
    void ifL(std::size_t key, double value) const
    {
        if (L(key) != 0) {
            emit(value);
        }
    }
    void ifL(std::size_t key) const
    {
        ifL(key, L(key));
    }
    // One event per scoring play of the player matching the test, valued at its length.
    template <typename Pred> void eachPlay(Pred pred) const
    {
        const PointsEngineState& e = pointsEngine();
        // BuildWeekStatLines stores each player's plays as one contiguous run, so a first index
        // and a count are enough. Two plays starting at 5 are entries 5 and 6.
        const int first = e.playsFirst[player];
        const int count = e.playsCount[player];
        for (int k = first; k < first + count; ++k) {
            const PlayerScoringPlay& play = e.plays[static_cast<std::size_t>(k)];
            if (pred(play)) {
                emit(play.length);
            }
        }
    }
    // The score type doubles as the key of its counter in the stat line, so a player with none of
    // that type is skipped without a scan. This holds only for the types up to LateralTD, which
    // fillLine counts under their own number.
    void eachPlayOfType(int type) const
    {
        if (L(static_cast<std::size_t>(type)) != 0) {
            eachPlay([type](const PlayerScoringPlay& p) { return p.scoreType == type; });
        }
    }
    // Unit fields.
    int R(Team::ByteField f) const
    {
        return r->field(f);
    }
    int RW(Team::YardField f) const
    {
        return r->yards(f);
    }
    int O(Team::ByteField f) const
    {
        return o->field(f);
    }
    int OW(Team::YardField f) const
    {
        return o->yards(f);
    }
    // Counts over a record's plays: an event only when the record holds a scoring play.
    template <typename Pred> void countPlays(const Team& t, Pred pred) const
    {
        if (t.playCount() == 0) {
            return;
        }
        int n = 0;
        // Plays of a team record are numbered from 1, so the last index is playCount() itself.
        for (int k = 1; k <= t.playCount(); ++k) {
            n += pred(t.play(k)) ? 1 : 0;
        }
        emit(n);
    }
    // Emits one event for each matching play, unlike countPlays, so a tiered rule can pay by the
    // length of every score. The sign turns the negative lengths that mark missed field goals in a
    // team record into positive distances: a stored -45 is emitted as 45.
    template <typename Pred> void eachTeamPlay(const Team& t, Pred pred, double sign = 1) const
    {
        for (int k = 1; k <= t.playCount(); ++k) {
            const ScoringPlay play = t.play(k);
            if (pred(play)) {
                emit(sign * play.length);
            }
        }
    }
    void countR(int type) const
    {
        countPlays(*r, [type](const ScoringPlay& p) { return p.scoreType == type; });
    }
    void eachR(int type) const
    {
        eachTeamPlay(*r, [type](const ScoringPlay& p) { return p.scoreType == type; });
    }
    // The O variants read the opponent's plays and serve the categories about what a team allowed.
    void countO(int type) const
    {
        countPlays(*o, [type](const ScoringPlay& p) { return p.scoreType == type; });
    }
    void eachO(int type) const
    {
        eachTeamPlay(*o, [type](const ScoringPlay& p) { return p.scoreType == type; });
    }
};

using CellFn = void (*)(const Cell&);

using Cat = ScoringCategory;

// One row of the table that ties a category to its two ways of being computed. The functions are
// lambdas without captures, which convert to plain pointers and let the whole table be constexpr,
// so whatever a cell needs must reach it through the Cell argument or the global state.
struct Derivation
{
    ScoringCategory category;
    CellFn individual; // null: no event in the individual pass
    CellFn unit;       // null: no event in the unit pass
};

// Tests how the try after a touchdown ended, which is stored on the touchdown play itself. The
// same test serves conversions made, on the team's own plays, and conversions allowed, on the
// opponent's.
bool isConversion(int pointsAfter)
{
    return pointsAfter == PassConversion || pointsAfter == RushConversion || pointsAfter == ReceiveConversion;
}
bool isFailedConversion(int pointsAfter)
{
    return pointsAfter == PassConversionFailed || pointsAfter == RushConversionFailed ||
           pointsAfter == ReceiveConversionFailed;
}
// Used on the opponent's plays by TdsAllowed and TdAllowedLength, so the count and the lengths
// cover the same scores. The league decides which score types count; field goals and safeties are
// left out even if it counts them.
bool isTouchdownAllowed(const ScoringPlay& p)
{
    return settings().scoreTypeCounted(p.scoreType) && p.scoreType != FieldGoal && p.scoreType != Safety;
}

// clang-format off
// Every category's value for an individual (from his stat line) and for a team unit (from its pro team's
// record R and the opponent's record O). Quotients are real; a guarded cell gives no event at 0.
constexpr std::array<Derivation, kLastDerivedCategory> kDerivations = {{
    {Cat::PassingTds, [](const Cell& c) { c.ifL(1); }, [](const Cell& c) { c.countR(PassingTD); }},
    {Cat::PassingTdLength, [](const Cell& c) { c.eachPlayOfType(PassingTD); }, [](const Cell& c) { c.eachR(PassingTD); }},
    {Cat::PassingYards, [](const Cell& c) { c.ifL(Line::PassAttempts, c.LW(Line::PassingYards)); },
        [](const Cell& c) { c.emit(c.RW(Team::PassingYards)); }},
    {Cat::YardsPerPass, [](const Cell& c) { if (c.L(Line::PassAttempts) && c.L(Line::PassCompletions)) c.emit(c.LW(Line::PassingYards) / double(c.L(Line::PassCompletions))); },
        [](const Cell& c) { if (c.R(Team::PassCompletions)) c.emit(c.RW(Team::PassingYards) / double(c.R(Team::PassCompletions))); }},
    {Cat::PassAttempts, [](const Cell& c) { c.ifL(Line::PassAttempts); }, [](const Cell& c) { c.emit(c.R(Team::PassAttempts)); }},
    {Cat::PassCompletions, [](const Cell& c) { c.ifL(Line::PassCompletions); }, [](const Cell& c) { c.emit(c.R(Team::PassCompletions)); }},
    {Cat::CompletionPercentage, [](const Cell& c) { c.ifL(Line::PassAttempts, c.L(Line::PassCompletions) / double(c.L(Line::PassAttempts)) * 100); },
        [](const Cell& c) { if (c.R(Team::PassAttempts)) c.emit(c.R(Team::PassCompletions) / double(c.R(Team::PassAttempts)) * 100); }},
    {Cat::InterceptionsThrown, [](const Cell& c) { c.ifL(Line::InterceptionsThrown); }, [](const Cell& c) { c.emit(c.R(Team::InterceptionsThrown)); }},
    {Cat::PassRating, [](const Cell& c) { c.emit(passerRating(*c.line)); }, nullptr},
    {Cat::RushingTds, [](const Cell& c) { c.ifL(2); }, [](const Cell& c) { c.countR(RushingTD); }},
    {Cat::RushingTdLength, [](const Cell& c) { c.eachPlayOfType(RushingTD); }, [](const Cell& c) { c.eachR(RushingTD); }},
    {Cat::RushingYards, [](const Cell& c) { c.ifL(Line::Rushes, c.LW(Line::RushingYards)); }, [](const Cell& c) { c.emit(c.RW(Team::RushingYards)); }},
    {Cat::YardsPerRush, [](const Cell& c) { c.ifL(Line::Rushes, c.LW(Line::RushingYards) / double(c.L(Line::Rushes))); },
         [](const Cell& c) { if (c.R(Team::RushingAttempts)) c.emit(c.RW(Team::RushingYards) / double(c.R(Team::RushingAttempts))); }},
    {Cat::Rushes, [](const Cell& c) { c.ifL(Line::Rushes); }, [](const Cell& c) { c.emit(c.R(Team::RushingAttempts)); }},
    {Cat::ReceivingTds, [](const Cell& c) { c.ifL(3); }, [](const Cell& c) { c.countR(ReceivingTD); }},
    {Cat::ReceivingTdLength, [](const Cell& c) { c.eachPlayOfType(ReceivingTD); }, [](const Cell& c) { c.eachR(ReceivingTD); }},
    {Cat::ReceivingYards, [](const Cell& c) { c.ifL(Line::Receptions, c.LW(Line::ReceivingYards)); }, [](const Cell& c) { c.emit(c.RW(Team::PassingYards)); }},
    {Cat::YardsPerReception, [](const Cell& c) { c.ifL(Line::Receptions, c.LW(Line::ReceivingYards) / double(c.L(Line::Receptions))); },
         [](const Cell& c) { if (c.R(Team::PassCompletions)) c.emit(c.RW(Team::PassingYards) / double(c.R(Team::PassCompletions))); }},
    {Cat::Receptions, [](const Cell& c) { c.ifL(Line::Receptions); }, [](const Cell& c) { c.emit(c.R(Team::PassCompletions)); }},
    {Cat::TotalYards, [](const Cell& c) { c.emit(individualYardage(*c.line, c.position).sum); },
         [](const Cell& c) { const SumAndCount s = unitYardage(*c.r, c.position); if (s.sum != 0) c.emit(s.sum); }},
    {Cat::YardsPerTouch, [](const Cell& c) { const SumAndCount s = individualYardage(*c.line, c.position); if (s.count != 0) c.emit(s.sum / s.count); },
         [](const Cell& c) { const SumAndCount s = unitYardage(*c.r, c.position); if (s.count != 0) c.emit(s.sum / s.count); }},
    {Cat::TwoPointPass, [](const Cell& c) { c.ifL(Line::TwoPointPass); }, nullptr},
    {Cat::TwoPointRush, [](const Cell& c) { c.ifL(Line::TwoPointRush); }, nullptr},
    {Cat::TwoPointReceive, [](const Cell& c) { c.ifL(Line::TwoPointReceive); }, nullptr},
    {Cat::FieldGoalsMade, [](const Cell& c) { c.ifL(Line::FieldGoalsMade); },
         [](const Cell& c) { c.countPlays(*c.r, [](const ScoringPlay& p) { return p.scoreType == FieldGoal && p.length > 0; }); }},
    {Cat::FieldGoalDistance, [](const Cell& c) { if (c.L(Line::FieldGoalsMade)) c.eachPlay([](const PlayerScoringPlay& p) { return p.scoreType == FieldGoal && p.length > 0; }); },
         [](const Cell& c) { c.eachTeamPlay(*c.r, [](const ScoringPlay& p) { return p.scoreType == FieldGoal && p.length > 0; }); }},
    {Cat::FieldGoalsMissed, [](const Cell& c) { c.ifL(Line::FieldGoalsMissed); },
         [](const Cell& c) { c.countPlays(*c.r, [](const ScoringPlay& p) { return p.scoreType == FieldGoal && p.length < 0; }); }},
    {Cat::MissedFieldGoalDistance, [](const Cell& c) { if (c.L(Line::FieldGoalsMissed)) c.eachPlay([](const PlayerScoringPlay& p) { return p.scoreType == FieldGoal && p.length < 0; }); },
         [](const Cell& c) { c.eachTeamPlay(*c.r, [](const ScoringPlay& p) { return p.scoreType == FieldGoal && p.length < 0; }, -1); }},
    {Cat::FieldGoalPercentage, [](const Cell& c) { const int n = c.L(Line::FieldGoalsMade) + c.L(Line::FieldGoalsMissed); if (n) c.emit(c.L(Line::FieldGoalsMade) / double(n) * 100); },
         [](const Cell& c) {
             // Both figures come from the play list in one walk. Eight made out of ten field goal
             // plays gives 80; with none at all there is no event, which also avoids dividing by
             // zero.
             int all = 0, made = 0;
             for (int k = 1; k <= c.r->playCount(); ++k) {
                 const ScoringPlay p = c.r->play(k);
                 if (p.scoreType == FieldGoal) { ++all; made += p.length >= 1 ? 1 : 0; }
             }
             if (all) c.emit(made / double(all) * 100);
         }},
    {Cat::ExtraPointsMade, [](const Cell& c) { c.ifL(Line::ExtraPointsMade); },
         [](const Cell& c) { c.countPlays(*c.r, [](const ScoringPlay& p) { return p.pointsAfter == MakePat; }); }},
    {Cat::ExtraPointsMissed, [](const Cell& c) { c.ifL(Line::ExtraPointsMissed); },
         [](const Cell& c) { c.countPlays(*c.r, [](const ScoringPlay& p) { return p.pointsAfter == MissPat; }); }},
    {Cat::ExtraPointPercentage, [](const Cell& c) { const int n = c.L(Line::ExtraPointsMade) + c.L(Line::ExtraPointsMissed); if (n) c.emit(c.L(Line::ExtraPointsMade) / double(n) * 100); },
         [](const Cell& c) {
             // Only kicked tries enter the percentage. With five scores of which three kicks were
             // good, one missed and one was a conversion, the result is 3 / 4 = 75, since the
             // conversion counts on neither side.
             int all = 0, made = 0;
             for (int k = 1; k <= c.r->playCount(); ++k) {
                 const ScoringPlay p = c.r->play(k);
                 if (p.pointsAfter == MakePat || p.pointsAfter == MissPat) { ++all; made += p.pointsAfter == MakePat ? 1 : 0; }
             }
             if (all) c.emit(made / double(all) * 100);
         }},
    {Cat::Punts, [](const Cell& c) { c.ifL(Line::Punts); }, [](const Cell& c) { c.emit(c.R(Team::Punts)); }},
    {Cat::PuntYards, [](const Cell& c) { if (c.LW(Line::PuntYards) > 0) c.emit(c.LW(Line::PuntYards)); }, [](const Cell& c) { c.emit(c.RW(Team::PuntYards)); }},
    {Cat::YardsPerPunt, [](const Cell& c) { c.ifL(Line::Punts, c.LW(Line::PuntYards) / double(c.L(Line::Punts))); },
         [](const Cell& c) { if (c.R(Team::Punts)) c.emit(c.RW(Team::PuntYards) / double(c.R(Team::Punts))); }},
    {Cat::PuntReturnTds, [](const Cell& c) { c.ifL(4); }, [](const Cell& c) { c.countR(PuntReturnTD); }},
    {Cat::PuntReturnTdLength, [](const Cell& c) { c.eachPlayOfType(PuntReturnTD); }, [](const Cell& c) { c.eachR(PuntReturnTD); }},
    {Cat::PuntReturnYards, [](const Cell& c) { if (c.LW(Line::PuntReturnYards) > 0) c.emit(c.LW(Line::PuntReturnYards)); }, [](const Cell& c) { c.emit(c.RW(Team::PuntReturnYards)); }},
    {Cat::YardsPerPuntReturn, [](const Cell& c) { c.ifL(Line::PuntReturns, c.LW(Line::PuntReturnYards) / double(c.L(Line::PuntReturns))); },
         [](const Cell& c) { if (c.R(Team::PuntReturns)) c.emit(c.RW(Team::PuntReturnYards) / double(c.R(Team::PuntReturns))); }},
    {Cat::KickoffReturnTds, [](const Cell& c) { c.ifL(5); }, [](const Cell& c) { c.countR(KickoffReturnTD); }},
    {Cat::KickoffReturnTdLength, [](const Cell& c) { c.eachPlayOfType(KickoffReturnTD); }, [](const Cell& c) { c.eachR(KickoffReturnTD); }},
    {Cat::KickoffReturnYards, [](const Cell& c) { if (c.LW(Line::KickoffReturnYards) > 0) c.emit(c.LW(Line::KickoffReturnYards)); }, [](const Cell& c) { c.emit(c.RW(Team::KickoffReturnYards)); }},
    {Cat::YardsPerKickoffReturn, [](const Cell& c) { c.ifL(Line::KickoffReturns, c.LW(Line::KickoffReturnYards) / double(c.L(Line::KickoffReturns))); },
         [](const Cell& c) { if (c.R(Team::KickoffReturns)) c.emit(c.RW(Team::KickoffReturnYards) / double(c.R(Team::KickoffReturns))); }},
    {Cat::Fumbles, [](const Cell& c) { c.ifL(Line::Fumbles); }, [](const Cell& c) { c.emit(c.R(Team::Fumbles)); }},
    {Cat::FumblesLost, [](const Cell& c) { c.ifL(Line::FumblesLost); }, [](const Cell& c) { c.emit(c.R(Team::FumblesLost)); }},
    {Cat::FumbleRecoveries, [](const Cell& c) { c.ifL(Line::FumbleRecoveries); }, [](const Cell& c) { c.emit(c.O(Team::FumblesLost)); }},
    {Cat::FumbleRecoveryTds, [](const Cell& c) { c.ifL(7); }, [](const Cell& c) { c.countR(DefensiveFumbleRecoveryTD); }},
    {Cat::FumbleRecoveryTdLength, [](const Cell& c) { c.eachPlayOfType(DefensiveFumbleRecoveryTD); }, [](const Cell& c) { c.eachR(DefensiveFumbleRecoveryTD); }},
    {Cat::Interceptions, [](const Cell& c) { c.ifL(Line::Interceptions); }, [](const Cell& c) { c.emit(c.R(Team::InterceptionReturns)); }},
    {Cat::InterceptionReturnYards, [](const Cell& c) { if (c.LW(Line::InterceptionReturnYards) > 0) c.emit(c.LW(Line::InterceptionReturnYards)); }, [](const Cell& c) { c.emit(c.RW(Team::InterceptionReturnYards)); }},
    {Cat::InterceptionReturnTds, [](const Cell& c) { c.ifL(6); }, [](const Cell& c) { c.countR(InterceptionReturnTD); }},
    {Cat::InterceptionReturnTdLength, [](const Cell& c) { c.eachPlayOfType(InterceptionReturnTD); }, [](const Cell& c) { c.eachR(InterceptionReturnTD); }},
    {Cat::BlockedFieldGoals, [](const Cell& c) { c.ifL(Line::BlockedFieldGoals); }, [](const Cell& c) { c.emit(c.R(Team::BlockedFieldGoals)); }},
    {Cat::BlockedFieldGoalTds, [](const Cell& c) { c.ifL(8); }, [](const Cell& c) { c.countR(BlockedFieldGoalTD); }},
    {Cat::BlockedFieldGoalTdLength, [](const Cell& c) { c.eachPlayOfType(BlockedFieldGoalTD); }, [](const Cell& c) { c.eachR(BlockedFieldGoalTD); }},
    {Cat::BlockedPunts, [](const Cell& c) { c.ifL(Line::BlockedPunts); }, [](const Cell& c) { c.emit(c.R(Team::BlockedPunts)); }},
    {Cat::BlockedPuntTds, [](const Cell& c) { c.ifL(9); }, [](const Cell& c) { c.countR(BlockedPuntTD); }},
    {Cat::BlockedPuntTdLength, [](const Cell& c) { c.eachPlayOfType(BlockedPuntTD); }, [](const Cell& c) { c.eachR(BlockedPuntTD); }},
    {Cat::Tackles, [](const Cell& c) {
             // With an assist value set, assists are folded into the tackle figure: 5 tackles and
             // 3 assists at 0.5 give 6.5. The second guard tests both fields so that a player with
             // assists alone still gets an event.
             const double assist = settings().assistValue();
             if (assist == 0) { c.ifL(Line::Tackles); return; }
             if (c.L(Line::Tackles) || c.L(Line::Assists)) c.emit(c.L(Line::Tackles) + c.L(Line::Assists) * assist);
         }, nullptr},
    {Cat::Assists, [](const Cell& c) { c.ifL(Line::Assists); }, nullptr},
    {Cat::Sacks, [](const Cell& c) { c.ifL(Line::HalfSacks, c.L(Line::HalfSacks) / 2.0); }, [](const Cell& c) { c.emit(c.O(Team::TimesSacked)); }},
    {Cat::Safeties, [](const Cell& c) { c.ifL(Line::Safeties); }, [](const Cell& c) { c.countR(Safety); }},
    {Cat::PointsScored, [](const Cell& c) {
             // The individual pass fills in no team record, so the cell looks up the player's pro
             // team for the week being scored. A player without a team or a game gets no event.
             const ProTeamGame g = proTeamGame(players().PlayerFantasy[c.player].proTeam, pointsEngine().scoredWeek);
             if (g.own) c.emit(g.own->field(Team::PointsScored));
         }, [](const Cell& c) { c.emit(c.R(Team::PointsScored)); }},
    {Cat::PointDifferential, [](const Cell& c) {
             const ProTeamGame g = proTeamGame(players().PlayerFantasy[c.player].proTeam, pointsEngine().scoredWeek);
             // Testing own is enough, as the opponent is set along with it. The result is signed:
             // a 17 to 24 loss gives -7, which the rule then handles as a negative value.
             if (g.own) c.emit(g.own->field(Team::PointsScored) - g.opponent->field(Team::PointsScored));
         }, [](const Cell& c) { c.emit(c.R(Team::PointsScored) - c.O(Team::PointsScored)); }},
    {Cat::FirstDowns, nullptr, [](const Cell& c) { c.emit(c.R(Team::FirstDowns)); }},
    {Cat::SacksAllowed, nullptr, [](const Cell& c) { c.emit(c.R(Team::TimesSacked)); }},
    {Cat::TwoPointConversionsMade, nullptr, [](const Cell& c) { c.countPlays(*c.r, [](const ScoringPlay& p) { return isConversion(p.pointsAfter); }); }},
    {Cat::TwoPointConversionsMissed, nullptr, [](const Cell& c) { c.countPlays(*c.r, [](const ScoringPlay& p) { return isFailedConversion(p.pointsAfter); }); }},
    {Cat::ReturnYards, [](const Cell& c) { c.emit(individualReturns(*c.line, c.position).sum); },
         [](const Cell& c) { const SumAndCount s = unitReturns(*c.r, *c.o, c.position); if (s.sum != 0) c.emit(s.sum); }},
    {Cat::YardsPerReturn, [](const Cell& c) { const SumAndCount s = individualReturns(*c.line, c.position); if (s.count != 0) c.emit(s.sum / s.count); },
         [](const Cell& c) { const SumAndCount s = unitReturns(*c.r, *c.o, c.position); if (s.count != 0) c.emit(s.sum / s.count); }},
    {Cat::PointsAgainst, nullptr, [](const Cell& c) { c.emit(c.O(Team::NflPoints)); }},
    {Cat::YardsAgainst, nullptr, [](const Cell& c) { c.emit(c.OW(Team::PassingYards) + c.OW(Team::RushingYards)); }},
    {Cat::PassingYardsAgainst, nullptr, [](const Cell& c) { c.emit(c.OW(Team::PassingYards)); }},
    {Cat::RushingYardsAgainst, nullptr, [](const Cell& c) { c.emit(c.OW(Team::RushingYards)); }},
    {Cat::TdsAllowed, nullptr, [](const Cell& c) { c.countPlays(*c.o, isTouchdownAllowed); }},
    {Cat::FirstDownsAllowed, nullptr, [](const Cell& c) { c.emit(c.O(Team::FirstDowns)); }},
    {Cat::ForcedPunts, nullptr, [](const Cell& c) { c.emit(c.O(Team::Punts)); }},
    {Cat::Penalties, nullptr, [](const Cell& c) { c.emit(c.R(Team::Penalties)); }},
    {Cat::PenaltyYards, nullptr, [](const Cell& c) { c.emit(c.RW(Team::PenaltyYards)); }},
    {Cat::FumbleRecoveryYards, [](const Cell& c) { if (c.LW(Line::FumbleReturnYards) > 0) c.emit(c.LW(Line::FumbleReturnYards)); }, [](const Cell& c) { c.emit(c.RW(Team::FumbleReturnYards)); }},
    {Cat::SackYards, [](const Cell& c) { if (c.LW(Line::HalfSackYards) > 0) c.emit(c.LW(Line::HalfSackYards) / 2.0); }, [](const Cell& c) { c.emit(c.OW(Team::SackYardsLost)); }},
    {Cat::PassIncompletions, [](const Cell& c) { c.ifL(Line::PassAttempts, c.L(Line::PassAttempts) - c.L(Line::PassCompletions)); },
         [](const Cell& c) { c.emit(c.R(Team::PassAttempts) - c.R(Team::PassCompletions)); }},
    {Cat::TimesSacked, [](const Cell& c) { c.ifL(Line::TimesSacked); }, nullptr},
    {Cat::PuntReturns, [](const Cell& c) { c.ifL(Line::PuntReturns); }, [](const Cell& c) { c.emit(c.R(Team::PuntReturns)); }},
    {Cat::KickoffReturns, [](const Cell& c) { c.ifL(Line::KickoffReturns); }, [](const Cell& c) { c.emit(c.R(Team::KickoffReturns)); }},
    {Cat::Touches, [](const Cell& c) { c.emit(individualYardage(*c.line, c.position).count); },
         [](const Cell& c) { const SumAndCount s = unitYardage(*c.r, c.position); if (s.count != 0) c.emit(s.count); }},
    {Cat::TwoPointConversionsPrevented, nullptr, [](const Cell& c) { c.countPlays(*c.o, [](const ScoringPlay& p) { return isFailedConversion(p.pointsAfter); }); }},
    {Cat::Touchdowns, [](const Cell& c) {
             // Adds the counters under keys 1 to 11, the type numbers under which fillLine counts
             // scoring plays. Each play has one type, so none is added twice.
             int n = 0;
             for (std::size_t t = 1; t <= 11; ++t) n += c.L(t);
             if (n) c.emit(n);
         }, nullptr},
    {Cat::OffensivePoints, nullptr, [](const Cell& c) { c.emit(c.R(Team::NflPoints)); }},
    {Cat::TwoPointConversionsAllowed, nullptr, [](const Cell& c) { c.countPlays(*c.o, [](const ScoringPlay& p) { return isConversion(p.pointsAfter); }); }},
    {Cat::SackedYards, [](const Cell& c) { if (c.LW(Line::SackYardsLost) > 0) c.emit(c.LW(Line::SackYardsLost)); }, nullptr},
    {Cat::PuntsInside20, [](const Cell& c) { c.ifL(Line::PuntsInside20); }, nullptr},
    {Cat::BlockedExtraPoints, [](const Cell& c) { c.ifL(Line::BlockedExtraPoints); }, [](const Cell& c) { c.emit(c.R(Team::BlockedExtraPoints)); }},
    {Cat::TdAllowedLength, nullptr, [](const Cell& c) { c.eachTeamPlay(*c.o, isTouchdownAllowed); }},
    {Cat::SpecialTeamsTdsAllowed, nullptr, [](const Cell& c) { c.countPlays(*c.o, [](const ScoringPlay& p) { return p.scoreType == PuntReturnTD || p.scoreType == KickoffReturnTD; }); }},
    {Cat::ForcedFumbles, [](const Cell& c) { c.ifL(Line::ForcedFumbles); }, [](const Cell& c) { c.emit(c.O(Team::Fumbles)); }},
    {Cat::PassesDefensed, [](const Cell& c) { c.ifL(Line::PassesDefensed); }, nullptr},
    {Cat::RushingTdsAllowed, nullptr, [](const Cell& c) { c.countO(RushingTD); }},
    {Cat::RushingTdAllowedLength, nullptr, [](const Cell& c) { c.eachO(RushingTD); }},
    {Cat::PassingTdsAllowed, nullptr, [](const Cell& c) { c.countO(PassingTD); }},
    {Cat::PassingTdAllowedLength, nullptr, [](const Cell& c) { c.eachO(PassingTD); }},
    {Cat::FourthDownsPrevented, nullptr, [](const Cell& c) { c.emit(c.O(Team::FourthDownsAttempted) - c.O(Team::FourthDownsMade)); }},
}};
// clang-format on

// derivation() finds a category's row by its number.
static_assert([] {
    // Row i must hold category i + 1, because derivation() indexes without searching. A row out of
    // order fails here at compile time, and so does a missing one: every later row shifts, and the
    // last element is left with category 0.
    for (std::size_t i = 0; i < kDerivations.size(); ++i) {
        if (static_cast<std::size_t>(kDerivations[i].category) != i + 1) {
            return false;
        }
    }
    return true;
}());

// Returns null for a number outside the table, such as 0 or 103. ScoreWeek skips such a category
// even when a position lists it.
const Derivation* derivation(int category)
{
    if (category < 1 || category > kLastDerivedCategory) {
        return nullptr;
    }
    return &kDerivations[static_cast<std::size_t>(category - 1)];
}

// Adds one entry to a player's line. Scoring plays accumulate, one call per play, while the other
// kinds overwrite their fields. A second passing entry for the same player and week would
// therefore replace the first, not add to it. An unknown kind leaves the line as it was.
void fillLine(Line& line, const TIndStatEntry& e)
{
    switch (static_cast<StatKind>(e.kind)) {
    case StatKind::ScoringPlay: {
        const int type = e.a;
        // Types up to LateralTD use their own number as the counter key, which is why other
        // functions here read touchdowns with plain keys such as L(1) or L(2). The named keys
        // below serve the remaining types.
        if (type <= LateralTD) {
            line.countUp(static_cast<std::size_t>(type));
        } else if (type == FieldGoal) {
            // The sign of the value tells a made kick from a missed one, and only made kicks add
            // to the yardage.
            if (e.value > 0) {
                line.countUp(Line::FieldGoalsMade);
                // The sum is capped before it is stored, because the field holds 16 bits and a
                // larger total would wrap to a negative number.
                line.setLW(Line::FieldGoalYards, std::min(line.LW(Line::FieldGoalYards) + e.value, 32767));
            } else {
                line.countUp(Line::FieldGoalsMissed);
            }
        } else if (type == Safety) {
            line.countUp(Line::Safeties);
        } else if (type == ExtraPoint) {
            // Here the value is a flag, not a length: 1 is a good kick and anything else a miss.
            line.countUp(e.value == 1 ? Line::ExtraPointsMade : Line::ExtraPointsMissed);
        } else if (type == TwoPointPass) {
            line.countUp(Line::TwoPointPass);
        } else if (type == TwoPointRush) {
            line.countUp(Line::TwoPointRush);
        } else if (type == TwoPointReceive) {
            line.countUp(Line::TwoPointReceive);
        }
        break;
    }
    case StatKind::Passing:
        line.setL(Line::PassAttempts, e.a);
        line.setL(Line::PassCompletions, e.b);
        line.setL(Line::InterceptionsThrown, e.c);
        line.setLW(Line::PassingYards, e.value);
        break;
    case StatKind::Rushing:
        line.setL(Line::Rushes, e.a);
        line.setLW(Line::RushingYards, e.value);
        break;
    case StatKind::Receiving:
        line.setL(Line::Receptions, e.a);
        line.setLW(Line::ReceivingYards, e.value);
        break;
    case StatKind::Tackles:
        line.setL(Line::Tackles, e.a);
        line.setL(Line::Assists, e.b);
        // Sacks are kept in halves so that a shared sack fits an integer field. The Sacks cell
        // divides by 2, so a stored 3 is scored as 1.5. The yards in the same entry are halved by
        // the SackYards cell.
        line.setL(Line::HalfSacks, e.c);
        line.setLW(Line::HalfSackYards, e.value);
        break;
    case StatKind::Interceptions:
        line.setL(Line::Interceptions, e.a);
        line.setL(Line::PassesDefensed, e.b);
        line.setLW(Line::InterceptionReturnYards, e.value);
        break;
    case StatKind::Fumbles:
        line.setL(Line::Fumbles, e.a);
        line.setL(Line::FumblesLost, e.b);
        break;
    case StatKind::FumbleRecoveries:
        line.setL(Line::FumbleRecoveries, e.a);
        line.setL(Line::ForcedFumbles, e.b);
        line.setLW(Line::FumbleReturnYards, e.value);
        break;
    case StatKind::Punting:
        line.setL(Line::Punts, e.a);
        line.setL(Line::PuntsInside20, e.b);
        line.setLW(Line::PuntYards, e.value);
        break;
    case StatKind::PuntReturns:
        line.setL(Line::PuntReturns, e.a);
        line.setL(Line::FairCatches, e.b);
        line.setLW(Line::PuntReturnYards, e.value);
        break;
    case StatKind::KickoffReturns:
        line.setL(Line::KickoffReturns, e.a);
        line.setLW(Line::KickoffReturnYards, e.value);
        break;
    case StatKind::BlockedKicks:
        line.setL(Line::BlockedFieldGoals, e.a);
        line.setL(Line::BlockedPunts, e.b);
        line.setL(Line::BlockedExtraPoints, e.c);
        break;
    case StatKind::SackedAsQuarterback:
        line.setL(Line::TimesSacked, e.a);
        line.setLW(Line::SackYardsLost, e.value);
        break;
    default:
        break;
    }
}

bool compare(float left, int op, float right)
{
    switch (static_cast<ConditionOperator>(op)) {
    case ConditionOperator::Less:
        return left < right;
    case ConditionOperator::LessEqual:
        return left <= right;
    case ConditionOperator::Equal:
        return left == right;
    case ConditionOperator::Greater:
        return left > right;
    case ConditionOperator::GreaterEqual:
        return left >= right;
    default:
        return false;
    }
}

// A small push added before whole units are rounded in tierPoints. It shrinks with the number of
// decimals kept, so it moves exact halves without lifting values that are clearly below a half. It
// is zero when decimals are off or their number is not 1, 2 or 3.
double roundingMargin(const TScoringSettings& s)
{
    if (!s.decimalsAllowed()) {
        return 0;
    }
    switch (s.decimals()) {
    case 1:
        return 0.01;
    case 2:
        return 0.001;
    case 3:
        return 0.0001;
    default:
        return 0;
    }
}

// Finds the highest tier reached and pays its base plus an amount per unit above its threshold.
// Take a tier at 100 with base 3, unit 10 and 1 point per unit. A value of 125 is 2.5 units:
// partial units kept pay 5.5, cut off pay 5, and rounded with one decimal pay 6.
double tierPoints(const TScoringRule& rule, double v, const TScoringSettings& s)
{
    if (v < rule.tierThreshold(1)) {
        return 0;
    }
    int i = 1;
    // A threshold that does not rise marks the end of the tiers in use. With thresholds 50, 100,
    // 0, 0 a value of 300 stays in tier 2 instead of running on into the zeros. The index test
    // comes first so that i + 1 never passes the last tier.
    while (i < TScoringRule::kTiers && rule.tierThreshold(i + 1) > rule.tierThreshold(i) &&
           v >= rule.tierThreshold(i + 1)) {
        ++i;
    }
    double points = rule.tierBase(i);
    // A tier without a unit size pays its base alone, and the test also keeps the division below
    // from dividing by zero.
    if (rule.tierUnit(i) > 0) {
        double units = (v - rule.tierThreshold(i)) / rule.tierUnit(i);
        bool paid = true;
        if (!s.decimalsAllowed()) {
            units = static_cast<double>(truncToward0(units));
        } else if (s.partialUnitMode() == 1) {
            // The margin breaks ties upward: 2.5 becomes 2.51 with one decimal, so it is no longer
            // a tie that half-even rounding could send down to 2.
            units = static_cast<double>(roundHalfEven(units + roundingMargin(s)));
        } else if (s.partialUnitMode() == 2) {
            units = static_cast<double>(truncToward0(units));
        } else if (s.partialUnitMode() != 0) {
            // An unrecognised mode drops the per-unit part but keeps the base points of the tier.
            paid = false;
        }
        if (paid) {
            points += units * rule.tierPerUnit(i);
        }
    }
    const double top = rule.topThreshold();
    // The top award replaces what the tiers gave and is not added to it. It counts as in use only
    // when it lies above both the first and the last tier threshold, so a top left at zero beside
    // a first tier at 0 or more has no effect.
    if (top > rule.tierThreshold(1) && top > rule.tierThreshold(TScoringRule::kTiers) && v >= top) {
        points = rule.topPoints();
    }
    return points;
}

// Pays a flat amount for the row reached, with nothing per unit. With rows at 10 for 2 points and
// 20 for 5, a value of 19 gives 2 and a value of 20 gives 5. Below the first threshold the result
// is 0.
double tablePoints(const TScoringRule& rule, double v)
{
    if (v < rule.tableThreshold(1)) {
        return 0;
    }
    int i = 1;
    // As in tierPoints, the first threshold that does not rise ends the rows in use, so unused
    // rows are never entered.
    while (i <= TScoringRule::kTableRows - 2 && v >= rule.tableThreshold(i + 1) &&
           rule.tableThreshold(i + 1) > rule.tableThreshold(i)) {
        ++i;
    }
    return rule.tablePoints(i);
}

const Line& lineOf(int player)
{
    return pointsEngine().WeekStatLines[player];
}

} // namespace

// The cast keeps the low eight bits, so a count has to lie in 0..255 to be stored as given; 256
// would be stored as 0. countUp tests for the limit before it adds.
void TWeekStatLine::setL(std::size_t key, int v)
{
    setU8(key, static_cast<std::uint8_t>(v));
}

// The field is a signed 16-bit number, so yards may be negative but must stay within
// -32768..32767. The one sum built up over several entries, field goal yards, is capped by
// fillLine first.
void TWeekStatLine::setLW(std::size_t key, int v)
{
    setI16(key, static_cast<std::int16_t>(v));
}

// Stops at 255 instead of wrapping, so a full counter never falls back to 0 and makes the guarded
// cells believe that nothing happened.
void TWeekStatLine::countUp(std::size_t key)
{
    if (L(key) < 255) {
        setL(key, L(key) + 1);
    }
}

// Events are numbered from 1, in the order left by the last sort or append. An index out of range
// throws, and with no events every index is out of range.
const TScoringEvent& PointsEngineState::event(int n) const
{
    if (n < 1 || n > eventCount()) {
        throw RangeError("scoring event " + std::to_string(n) + " outside 1.." + std::to_string(eventCount()));
    }
    return ScoringEvents[static_cast<std::size_t>(n - 1)];
}

// Rebuilds the lines and the grouped scoring plays for one week in three steps: count each
// player's plays, turn the counts into start positions, then fill. Everything from the previous
// week is dropped first. EvaluateScoringRule and the individual cells read the result, so this
// must run before either is used for the week.
void BuildWeekStatLines(int week)
{
    PointsEngineState& e = pointsEngine();
    const std::span<const TIndStatEntry> entries = IndStatEntries(week);
    e.scoredWeek = week;
    e.WeekStatLines.reset();
    e.playsCount.reset();
    e.plays.clear();
    bool outside = false;
    // Counting pass for the players' scoring plays, then the lines and the plays in entry order.
    for (const TIndStatEntry& entry : entries) {
        if (!inPlayerRange(entry.player)) {
            // Entries for player numbers outside the scored range are left out in both passes; the
            // flag makes for a single beep at the end however many there were.
            outside = true;
        } else if (entry.kind == static_cast<std::uint8_t>(StatKind::ScoringPlay)) {
            ++e.playsCount[entry.player];
        }
    }
    std::int32_t next = 0;
    for (int p = kFirstScoredPlayer; p <= kLastScoredPlayer; ++p) {
        // Running totals give each player a run in one shared array. With play counts 2, 3 and 1
        // the runs start at 0, 2 and 5 and the array holds 6. The count is then cleared so that
        // the second pass can use it as a fill position.
        e.playsFirst[p] = next;
        next += e.playsCount[p];
        e.playsCount[p] = 0;
    }
    e.plays.resize(static_cast<std::size_t>(next));
    for (const TIndStatEntry& entry : entries) {
        if (!inPlayerRange(entry.player)) {
            continue;
        }
        fillLine(e.WeekStatLines[entry.player], entry);
        if (entry.kind == static_cast<std::uint8_t>(StatKind::ScoringPlay)) {
            // The next free place in the player's run. The count climbs back to its first-pass
            // value as the run fills, so both passes must accept the same entries, or runs would
            // overlap or keep empty slots. Plays stay in entry order within a player.
            const std::int32_t at = e.playsFirst[entry.player] + e.playsCount[entry.player]++;
            e.plays[static_cast<std::size_t>(at)] = PlayerScoringPlay{entry.a, entry.value};
        }
    }
    if (outside) {
        ui().beep();
    }
}

// The left side of a rule condition, read from the stat line of e.player. EvaluateScoringRule sets
// that member before calling. Unlike the derivation cells it yields one number and makes no event,
// so a missing figure is 0, as is a category without a case. Plain keys such as L(1) are score
// types.
double ConditionCategoryValue(int category)
{
    const PointsEngineState& e = pointsEngine();
    const Line& l = lineOf(e.player);
    // A zero denominator gives 0 here where the cells emit nothing, because a condition needs a
    // value to compare. A player without rushes thus satisfies a test for fewer than 3 yards per
    // rush.
    const auto ratio = [](double num, double den) { return den != 0 ? num / den : 0.0; };
    using C = TScoringSettings;
    switch (static_cast<ScoringCategory>(category)) {
    case Cat::PassingTds:
        return l.L(1);
    case Cat::PassingYards:
        return l.LW(Line::PassingYards);
    case Cat::YardsPerPass:
        return ratio(l.LW(Line::PassingYards), l.L(Line::PassCompletions));
    case Cat::PassAttempts:
        return l.L(Line::PassAttempts);
    case Cat::PassCompletions:
        return l.L(Line::PassCompletions);
    case Cat::CompletionPercentage:
        return ratio(l.L(Line::PassCompletions), l.L(Line::PassAttempts));
    case Cat::InterceptionsThrown:
        return l.L(Line::InterceptionsThrown);
    case Cat::RushingTds:
        return l.L(2);
    case Cat::RushingYards:
        return l.LW(Line::RushingYards);
    case Cat::YardsPerRush:
        return ratio(l.LW(Line::RushingYards), l.L(Line::Rushes));
    case Cat::Rushes:
        return l.L(Line::Rushes);
    case Cat::ReceivingTds:
        return l.L(3);
    case Cat::ReceivingYards:
        return l.LW(Line::ReceivingYards);
    case Cat::YardsPerReception:
        return ratio(l.LW(Line::ReceivingYards), l.L(Line::Receptions));
    case Cat::Receptions:
        return l.L(Line::Receptions);
    case Cat::TotalYards: {
        // The switches come from the player's stored position, not from e.position or from the
        // position whose rules he is scored under.
        const int p = settingsPosition(players().PlayerFantasy[e.player].position);
        if (p < 0) {
            return 0;
        }
        const C& s = settings();
        double v = 0;
        v += s.yardageComponent(p, C::Passing) ? l.LW(Line::PassingYards) : 0;
        v += s.yardageComponent(p, C::Rushing) ? l.LW(Line::RushingYards) : 0;
        v += s.yardageComponent(p, C::Receiving) ? l.LW(Line::ReceivingYards) : 0;
        v += s.yardageComponent(p, C::FieldGoalYardage) ? l.LW(Line::FieldGoalYards) : 0;
        return v;
    }
    case Cat::TwoPointPass:
        return l.L(Line::TwoPointPass);
    case Cat::TwoPointRush:
        return l.L(Line::TwoPointRush);
    case Cat::TwoPointReceive:
        return l.L(Line::TwoPointReceive);
    case Cat::FieldGoalsMade:
        return l.L(Line::FieldGoalsMade);
    case Cat::FieldGoalsMissed:
        return l.L(Line::FieldGoalsMissed);
    case Cat::FieldGoalPercentage:
        return ratio(l.L(Line::FieldGoalsMade), l.L(Line::FieldGoalsMade) + l.L(Line::FieldGoalsMissed));
    case Cat::ExtraPointsMade:
        return l.L(Line::ExtraPointsMade);
    case Cat::ExtraPointsMissed:
        return l.L(Line::ExtraPointsMissed);
    case Cat::ExtraPointPercentage:
        return ratio(l.L(Line::ExtraPointsMade), l.L(Line::ExtraPointsMade) + l.L(Line::ExtraPointsMissed));
    case Cat::Punts:
        return l.L(Line::Punts);
    case Cat::PuntYards:
        return l.LW(Line::PuntYards);
    case Cat::YardsPerPunt:
        return ratio(l.LW(Line::PuntYards), l.L(Line::Punts));
    case Cat::PuntReturnTds:
        return l.L(4);
    case Cat::PuntReturnYards:
        return l.LW(Line::PuntReturnYards);
    case Cat::YardsPerPuntReturn:
        return ratio(l.LW(Line::PuntReturnYards), l.L(Line::PuntReturns));
    case Cat::KickoffReturnTds:
        return l.L(5);
    case Cat::KickoffReturnYards:
        return l.LW(Line::KickoffReturnYards);
    case Cat::YardsPerKickoffReturn:
        return ratio(l.LW(Line::KickoffReturnYards), l.L(Line::KickoffReturns));
    case Cat::Fumbles:
        return l.L(Line::Fumbles);
    case Cat::FumblesLost:
        return l.L(Line::FumblesLost);
    case Cat::FumbleRecoveries:
        return l.L(Line::FumbleRecoveries);
    case Cat::FumbleRecoveryTds:
        return l.L(7);
    case Cat::Interceptions:
        return l.L(Line::Interceptions);
    case Cat::InterceptionReturnYards:
        return l.LW(Line::InterceptionReturnYards);
    case Cat::InterceptionReturnTds:
        return l.L(6);
    case Cat::BlockedFieldGoals:
        return l.L(Line::BlockedFieldGoals);
    case Cat::BlockedFieldGoalTds:
        return l.L(8);
    case Cat::BlockedPunts:
        return l.L(Line::BlockedPunts);
    case Cat::BlockedPuntTds:
        return l.L(9);
    case Cat::Tackles:
        return l.L(Line::Tackles);
    case Cat::Assists:
        return l.L(Line::Assists);
    case Cat::Sacks:
        return l.L(Line::HalfSacks);
    case Cat::Safeties:
        return l.L(Line::Safeties);
    case Cat::ReturnYards: {
        const int p = settingsPosition(players().PlayerFantasy[e.player].position);
        if (p < 0) {
            return 0;
        }
        const C& s = settings();
        double v = 0;
        v += s.returnComponent(p, C::InterceptionReturns) ? l.LW(Line::InterceptionReturnYards) : 0;
        v += s.returnComponent(p, C::KickoffReturns) ? l.LW(Line::KickoffReturnYards) : 0;
        v += s.returnComponent(p, C::PuntReturns) ? l.LW(Line::PuntReturnYards) : 0;
        return v;
    }
    case Cat::PointsAgainst: {
        // The opponent's points of the week being scored.
        const ProTeamGame g = proTeamGame(players().PlayerFantasy[e.player].proTeam, e.scoredWeek);
        // The opponent is read only when a game exists; a bye week or a player without a team
        // compares as 0.
        return g.own ? g.opponent->field(Team::PointsScored) : 0;
    }
    case Cat::FumbleRecoveryYards:
        return l.LW(Line::FumbleReturnYards);
    case Cat::SackYards:
        return l.LW(Line::HalfSackYards);
    case Cat::PassIncompletions:
        return l.L(Line::PassAttempts) - l.L(Line::PassCompletions);
    case Cat::TimesSacked:
        return l.L(Line::TimesSacked);
    case Cat::PuntReturns:
        return l.L(Line::PuntReturns);
    case Cat::KickoffReturns:
        return l.L(Line::KickoffReturns);
    case Cat::Touchdowns: {
        int n = 0;
        for (std::size_t t = 0; t <= 11; ++t) {
            n += l.L(t);
        }
        return n;
    }
    case Cat::SackedYards:
        return l.LW(Line::SackYardsLost);
    case Cat::PuntsInside20:
        return l.L(Line::PuntsInside20);
    case Cat::BlockedExtraPoints:
        return l.L(Line::BlockedExtraPoints);
    case Cat::ForcedFumbles:
        return l.L(Line::ForcedFumbles);
    case Cat::PassesDefensed:
        return l.L(Line::PassesDefensed);
    default:
        return 0;
    }
}

// Turns one category value into points without changing the events. It finds the rule for the
// position, checks its conditions against the player's week, then applies the rule's method. A
// missing rule, a condition that fails or an unknown method gives 0. Conditions read the lines
// built by BuildWeekStatLines, so those have to be current.
double EvaluateScoringRule(int player, int position, int category, float value)
{
    const ScoringDefinitions& d = scoringDefinitions();
    const TScoringSettings& s = d.ScoringSettings;
    int pos = position;
    if (pos >= 0 && pos < kSettingsPositions) {
        // A position can borrow another's rules: if 13 counts as 12, the rules of 12 apply. The
        // step is taken once and not followed further. ScoreWeek still takes the category list and
        // the yardage switches from the original position.
        const int countsAs = league().CurrentFanSeason.positionSetting(pos, PositionSetting::CountsAs);
        if (countsAs != 0) {
            pos = countsAs;
        }
    }
    // Checked after the replacement, since the borrowed position has to be a valid index too.
    if (pos < 0 || pos > kLastIndexPosition || category < kFirstCategory || category > kLastCategory) {
        return 0;
    }
    const RuleIndexEntry& entry = d.RuleIndex[pos][category];
    if (!entry.defined) {
        return 0;
    }
    const TScoringRule& rule = d.ScoringRules[entry.rule];

    // The first operator being 0 means no conditions at all, so a second condition on its own is
    // not looked at.
    if (rule.conditionsInUse() && rule.conditionOperator(1) != 0) {
        PointsEngineState& e = pointsEngine();
        // ConditionCategoryValue reads the player from the shared state, so it is swapped in for
        // the tests and put back before either outcome. AddScoringEvent reads e.player again for
        // the event it stores after this call, and would record the wrong player if another one
        // were left there.
        const int saved = e.player;
        e.player = player;
        const auto holds = [&](int n) {
            // Narrowed to float to match the precision of the stored condition value, which
            // compare relies on for equality.
            const float left = static_cast<float>(ConditionCategoryValue(rule.conditionCategory(n)));
            return compare(left, rule.conditionOperator(n), rule.conditionValue(n));
        };
        bool applies = holds(1);
        if (rule.conditionOperator(2) != 0) {
            // The second condition is worked out only when the first has not already settled the
            // result.
            applies = rule.conditionsJoinedByAnd() ? applies && holds(2) : applies || holds(2);
        }
        e.player = saved;
        if (!applies) {
            return 0;
        }
    }

    double v = value;
    bool negated = false;
    double points = 0;
    const auto method = static_cast<RuleMethod>(rule.methodByte());
    switch (method) {
    case RuleMethod::Fixed:
        // The value plays no part, so an event of 0 earns the same points as an event of 10. The
        // cells decide through their guards whether such an event exists.
        points = rule.fixedPoints();
        break;
    case RuleMethod::Tiers:
    case RuleMethod::Table:
        // With mirroring on, a loss is looked up as the equal gain and the points are negated: if
        // 125 earns 5.5, then -125 earns -5.5. Without it a negative value is compared as it
        // stands and earns 0 when it lies below the first threshold.
        if (v < 0 && rule.mirrorNegatives()) {
            v = -v;
            negated = true;
        }
        points = method == RuleMethod::Tiers ? tierPoints(rule, v, s) : tablePoints(rule, v);
        break;
    default:
        return 0;
    }
    if (negated) {
        points = -points;
    }
    // Done last, after the sign is restored, so gains and losses are cut alike: 5.5 becomes 5 and
    // -5.5 becomes -5. Tier units are already whole by then, but the base or the points per unit
    // may still be fractions.
    if (!s.decimalsAllowed()) {
        points = static_cast<double>(truncToward0(points));
    }
    return points;
}

// Depends on e.player and e.position, which ScoreWeek sets before it runs a cell. The event is
// stored even when it earns 0 points, so the list also shows values that no rule rewarded. Value
// and points are both kept, so the points need not be worked out again.
void AddScoringEvent(int category, float value)
{
    PointsEngineState& e = pointsEngine();
    const double points = EvaluateScoringRule(e.player, e.position, category, value);
    e.ScoringEvents.push_back(
        TScoringEvent{static_cast<std::int16_t>(e.player), static_cast<std::uint8_t>(category), value, points});
}

// Stores points as they were entered, without consulting any rule. Category 0 lies below every
// derived category, which begin at 1, so after sorting these events come first among a player's
// entries.
void AddManualScoreEvent(int player, float value, double points)
{
    pointsEngine().ScoringEvents.push_back(TScoringEvent{static_cast<std::int16_t>(player), 0, value, points});
}

// Puts the events in player order and, within a player, in category order. Events of the same
// player and category, such as several touchdown lengths, keep the order in which they were added.
void SortScoringEvents()
{
    BusyCursor busy;
    PointsEngineState& e = pointsEngine();
    std::vector<TScoringEvent>& events = e.ScoringEvents;
    // A stable sort by (player, category) in two linear passes: by category, then by player, each a
    // stable counting sort, so equal pairs keep the order they were derived in.
    constexpr int kPlayers = kLastScoredPlayer - kFirstScoredPlayer + 1;
    // One bucket for every value an 8-bit category can hold, so no event needs a range check on
    // its category.
    constexpr int kCategories = 256;
    for (const TScoringEvent& event : events) {
        // The counting passes use the player number as a bucket index, so one number outside the
        // range would index past the table. In that case the whole list goes to the comparison
        // sort, which gives the same order for any player numbers.
        if (!inPlayerRange(event.player)) {
            std::stable_sort(events.begin(), events.end(), [](const TScoringEvent& a, const TScoringEvent& b) {
                return a.player != b.player ? a.player < b.player : a.category < b.category;
            });
            return;
        }
    }
    const auto countingPass = [&e, &events](int buckets, auto key) {
        std::vector<std::int32_t>& start = e.sortStarts;
        start.assign(static_cast<std::size_t>(buckets) + 1, 0);
        for (const TScoringEvent& event : events) {
            // Counts are stored one place higher than their key, so after the running sum start[k]
            // is where key k begins. With counts 2, 0 and 3 the array goes from 0, 2, 0, 3 to 0,
            // 2, 2, 5.
            ++start[static_cast<std::size_t>(key(event)) + 1];
        }
        for (int b = 1; b <= buckets; ++b) {
            start[static_cast<std::size_t>(b)] += start[static_cast<std::size_t>(b) - 1];
        }
        e.sortBuffer.resize(events.size());
        for (const TScoringEvent& event : events) {
            // Each start moves on as its bucket fills. Reading the events front to back is what
            // makes the pass stable.
            e.sortBuffer[static_cast<std::size_t>(start[static_cast<std::size_t>(key(event))]++)] = event;
        }
        // Swapping avoids a copy back, and both scratch vectors live in the engine so that their
        // memory is reused by the next pass and the next week.
        events.swap(e.sortBuffer);
    };
    // The less important key goes first. The player pass then keeps the category order inside each
    // player because it is stable; with the two calls exchanged the list would end up ordered by
    // category.
    countingPass(kCategories, [](const TScoringEvent& event) { return static_cast<int>(event.category); });
    countingPass(kPlayers, [](const TScoringEvent& event) { return event.player - kFirstScoredPlayer; });
}

// Scores a whole week and leaves the sorted events in the engine state. Manual scores go in first,
// then the stat lines are built, then one pass runs over individual players and one over team
// units. In both passes a row's cell reads the figures and calls AddScoringEvent, which applies
// the rule and stores the result.
void ScoreWeek(int season, int week)
{
    // Thrown before anything is cleared, so after a failure here the events of the last scored
    // week are still in place.
    if (!statsStore().IndStats.contains(week)) {
        throw RangeError("week " + std::to_string(week) + " has no statistics");
    }
    PointsEngineState& e = pointsEngine();
    BusyCursor busy;
    ++e.scoreWeekCalls;
    e.ScoringEvents.clear();
    e.ScoringEvents.reserve(kEventReserve);
    e.scoredSeason = season;
    e.scoredWeek = week;

    if (season == program().CurrentSeason) {
        const ManualScoreTables& m = manualScores();
        const int count = manualScoreCount();
        // Manual scores are numbered from 1, and that number is passed on as the event's value, so
        // an event can be traced back to its entry. Entries for another week or season, without a
        // positive player number, or aimed at something other than a player are passed over.
        for (int n = 1; n <= count; ++n) {
            const TManualScore& score = m.ManualScores[n];
            if (score.season() != season || score.week() != week || score.player() <= 0) {
                continue;
            }
            const ManualScoreTarget target = manualScoreTarget(score);
            if (target.kind == ManualScoreTarget::Kind::Player) {
                AddManualScoreEvent(target.number, static_cast<float>(n), score.points());
            }
        }
    }

    // The season has to be loaded before the lines are built, as BuildWeekStatLines reads that
    // week's entries from it.
    LoadSeasonStats(season, false);
    BuildWeekStatLines(week);

    const ScoringDefinitions& d = scoringDefinitions();
    const PlayerUnitState& pl = players();

    // The players of each individual position, ascending, taken once.
    std::array<std::vector<std::int16_t>, kIndexPositions> byPosition;
    for (int p = kFirstScoredPlayer; p <= kLastScoredPlayer; ++p) {
        const int pos = pl.PlayerFantasy[p].position;
        if (pos < kIndexPositions) {
            byPosition[static_cast<std::size_t>(pos)].push_back(static_cast<std::int16_t>(p));
        }
    }
    Cell cell;
    for (const int pos : kIndividualPositions) {
        const PositionCategoryList& list = d.PositionCategories[pos];
        // The position is set on both sides: the engine's copy picks the rules in AddScoringEvent,
        // and the cell's copy picks the yardage and return switches.
        e.position = pos;
        cell.position = pos;
        for (int place = 1; place <= list.count; ++place) {
            const int category = list.at(place);
            const Derivation* row = derivation(category);
            // A category may be listed for a position although it has no individual form, such as
            // FirstDowns, whose pointer is null; calling it would crash.
            if (!row || !row->individual) {
                continue;
            }
            cell.category = category;
            for (const std::int16_t player : byPosition[static_cast<std::size_t>(pos)]) {
                // These three must change together. The engine's player is the one the event is
                // stored for, while the cell's player and line are the ones it is computed from.
                e.player = player;
                cell.player = player;
                cell.line = &e.WeekStatLines[player];
                row->individual(cell);
            }
        }
    }

    // Head coaches: the last of each pro team in index order.
    std::array<int, kProTeams + 1> coach{};
    const RosterState& rs = rosterState();
    // The index runs from 1 and is limited to its capacity in case the stored count is larger. A
    // later coach of the same team overwrites an earlier one.
    for (int i = 1; i <= std::min(rs.PlayerIndexCount, kPlayerIndexCapacity); ++i) {
        const int p = rs.PlayerIndex[i];
        if (!inPlayerRange(p) || pl.PlayerData[p].position() != kHeadCoach) {
            continue;
        }
        const int team = pl.PlayerFantasy[p].proTeam;
        if (team >= 1 && team <= kProTeams) {
            coach[static_cast<std::size_t>(team)] = p;
        }
    }
    for (const int pos : kUnitPositions) {
        const PositionCategoryList& list = d.PositionCategories[pos];
        e.position = pos;
        cell.position = pos;
        for (int place = 1; place <= list.count; ++place) {
            const int category = list.at(place);
            const Derivation* row = derivation(category);
            if (!row || !row->unit) {
                continue;
            }
            cell.category = category;
            for (int team = 1; team <= kProTeams; ++team) {
                // Each unit is scored under a player number of its own, made from the team number
                // and a base for its position. Team 3 is 603 as offense, 553 as special teams, 503
                // as defense and 453 as the remaining unit. A head coach instead uses his own
                // player number.
                int unit = 0;
                switch (pos) {
                case kHeadCoach:
                    unit = coach[static_cast<std::size_t>(team)];
                    break;
                case kTeamOffense:
                    unit = team + 600;
                    break;
                case kSpecialTeams:
                    unit = team + 550;
                    break;
                case kTeamDefense:
                    unit = team + 500;
                    break;
                default:
                    unit = team + 450;
                    break;
                }
                const ProTeamGame g = proTeamGame(team, week);
                // Two cases without events: a team with no coach, and a team with no game that
                // week. The second test also ensures that r and o are set before the cell reads
                // them.
                if (unit == 0 || !g.own) {
                    continue;
                }
                e.player = unit;
                cell.player = unit;
                cell.r = g.own;
                cell.o = g.opponent;
                row->unit(cell);
            }
        }
    }
    // Cleared so that later calls do not find the last unit still set as the current player and
    // position.
    e.player = 0;
    e.position = 0;
    // Must come after both passes, since they add events by position and category rather than by
    // player.
    SortScoringEvents();
}

} // namespace quil
