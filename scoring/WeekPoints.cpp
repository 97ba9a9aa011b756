// SPDX-License-Identifier: MIT
#include "scoring/WeekPoints.h"

#include "core/Revision.h"
#include "core/Rounding.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "scoring/ManualScores.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsStore.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quil {
namespace {

// Scores players week by week and keeps the results per season, so that a week is scored again
// only when forced or no longer marked as computed. ComputeWeekPoints decides this, first making
// earlier weeks current where a bye-week average needs them, then fills the week's row and stores
// a stamp of the inputs. When the season changes, the stamps tell whether its old rows may stay.
// The lookups only read the cache, so a week must be computed before its points are asked for.
constexpr int kHeadCoach = 1;
constexpr int kLastByePosition = 22;
constexpr int kPlayerSortSeasonPoints = 5;

// A 64-bit mix of the values fed in (splitmix64 finaliser over a running sum).
class Stamp
{
public:
    // The running state takes part in each step, so the order of the values matters as well as the
    // values themselves.
    void add(std::uint64_t v)
    {
        m_h = mix(m_h ^ (v + 0x9e3779b97f4a7c15ULL + (m_h << 6) + (m_h >> 2)));
    }
    std::uint64_t value() const
    {
        return m_h;
    }

private:
    static std::uint64_t mix(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    std::uint64_t m_h = 0x51ed270b27a5c0deULL;
};

// The season whose statistics `LoadSeasonStats`(season, false) makes current.
int statsSeasonLoadedFor(int season)
{
    // Only 1999 is special: while the 1998 statistics are the current ones, they serve for it too.
    // The input stamp must follow the statistics really used.
    return season == 1999 && program().StatsSeason == 1998 ? 1998 : season;
}

// Week 0 passes and means no week: callers return early for it instead of reading a row.
void requireWeek(int week)
{
    if (week < 0 || week > kPointsWeeks) {
        throw RangeError("week " + std::to_string(week) + " outside 0.." + std::to_string(kPointsWeeks));
    }
}

// Each table sits behind its own pointer, so a reference to it stays valid while other seasons are
// added. It ends with ResetComputedSeason.
SeasonWeekPoints& seasonTable(int season)
{
    std::unique_ptr<SeasonWeekPoints>& table = weekPointsCache().seasons[season];
    if (!table) {
        table = std::make_unique<SeasonWeekPoints>();
    }
    return *table;
}

// Unlike seasonTable this adds nothing, so a lookup leaves no empty season behind.
const SeasonWeekPoints* findSeason(int season)
{
    const WeekPointsCache& c = weekPointsCache();
    const auto it = c.seasons.find(season);
    return it == c.seasons.end() ? nullptr : it->second.get();
}

void clearFlags(SeasonWeekPoints& table)
{
    table.WeekComputed.fill(0);
}

// Forgets the weeks kept from before the change of season: they were computed under other inputs.
void dropKeptWeeks(WeekPointsCache& c)
{
    if (c.keptWeeks.none()) {
        return;
    }
    SeasonWeekPoints& table = seasonTable(c.ComputedSeason);
    for (int w = 1; w <= kPointsWeeks; ++w) {
        if (c.keptWeeks.test(static_cast<std::size_t>(w))) {
            // Weeks computed since the change of season are not in the kept set and stay marked.
            table.WeekComputed[w] = 0;
        }
    }
    c.keptWeeks.reset();
}

// The change to another season: its weeks stay only when every one was computed under the inputs of now.
void changeSeason(int season)
{
    WeekPointsCache& c = weekPointsCache();
    c.keptWeeks.reset();
    c.ComputedSeason = static_cast<std::int16_t>(season);
    const auto it = c.seasons.find(season);
    if (it == c.seasons.end()) {
        return;
    }
    SeasonWeekPoints& table = *it->second;
    const std::uint64_t now = WeekPointsInputStamp(season);
    bool allCurrent = true;
    for (int w = 1; w <= kPointsWeeks && allCurrent; ++w) {
        // A week that was not computed cannot be out of date. One old stamp is enough to reject
        // all: if week 3 of weeks 1 to 5 is stale, all five are cleared.
        allCurrent = !table.WeekComputed[w] || table.stamps[w] == now;
    }
    if (!allCurrent) {
        clearFlags(table);
        return;
    }
    for (int w = 1; w <= kPointsWeeks; ++w) {
        if (table.WeekComputed[w]) {
            c.keptWeeks.set(static_cast<std::size_t>(w));
        }
    }
    // Kept weeks are tied to this stamp; ComputeWeekPoints compares it again before it accepts
    // one.
    c.keptStamp = now;
}

bool averagingApplies(const TScoringSettings& s, int week)
{
    if (week < 2) {
        return false;
    }
    for (int p = 1; p <= kLastByePosition; ++p) {
        if (s.byeWeekAverage(p) > 0) {
            return true;
        }
    }
    return false;
}

int largestByeCount(const TScoringSettings& s)
{
    int n = 0;
    for (int p = 1; p <= kLastByePosition; ++p) {
        n = std::max<int>(n, s.byeWeekAverage(p));
    }
    return n;
}

bool someTeamOnBye(int season, int week)
{
    for (int team = 1; team <= kMaxProTeam; ++team) {
        if (ProTeamByeWeek(team, season) == week) {
            return true;
        }
    }
    return false;
}

// A tenth of the last kept decimal, added before rounding so that halves go up. With one decimal,
// 2.25 becomes 2.26, then 22.6, 23 and 2.3; half-even rounding alone would turn 22.5 into 22.
double weekTotalMargin(int decimals)
{
    return decimals == 1 ? 0.01 : decimals == 2 ? 0.001 : 0.0001;
}

// Each player's manual scores of a season and week, summed in record order, added to his bye-week average:
// one pass over the manual scores for the whole week.
std::vector<double> manualScoresOfWeek(int season, int week)
{
    std::vector<double> sums(static_cast<std::size_t>(kLastScoredPlayer - kFirstScoredPlayer + 1), 0.0);
    const ManualScoreTables& m = manualScores();
    const int count = manualScoreCount();
    for (int n = 1; n <= count; ++n) {
        const TManualScore& score = m.ManualScores[n];
        if (score.season() == season && score.week() == week) {
            const ManualScoreTarget target = manualScoreTarget(score);
            if (target.kind == ManualScoreTarget::Kind::Player) {
                sums[static_cast<std::size_t>(target.number - kFirstScoredPlayer)] += score.points();
            }
        }
    }
    return sums;
}

// Steps 4 to 8: score the week and fill its row.
void fillWeek(int season, int week, SeasonWeekPoints& table)
{
    PlayerWeekPoints& row = table.WeekPoints[week];
    // Players without an event keep this 0; the position minimum is not applied to them.
    row.fill(0);
    BusyCursor busy;
    ScoreWeek(season, week);

    const TScoringSettings& s = scoringDefinitions().ScoringSettings;
    const PlayerUnitState& pl = players();
    const std::vector<TScoringEvent>& events = pointsEngine().ScoringEvents;
    const bool rounded = s.decimalsAllowed() && s.roundWeekTotals() && s.decimals() >= 1 && s.decimals() <= 3;
    const double scale = rounded ? std::pow(10.0, s.decimals()) : 1;
    float sum = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const TScoringEvent& event = events[i];
        sum = static_cast<float>(sum + event.points);
        // Events of one player must be adjacent. The sum closes when the next event names another
        // player, and a second group of the same player would overwrite the first.
        if (i + 1 < events.size() && events[i + 1].player == event.player) {
            continue;
        }
        const int position = pl.PlayerFantasy[event.player].position;
        // The position is tested first because it indexes the settings. The minimum comes before
        // rounding, so it is rounded as well.
        if (position < kSettingsPositions && s.positionMinimumInUse(position) && sum < s.positionMinimum(position)) {
            sum = s.positionMinimum(position);
        }
        if (rounded) {
            sum = static_cast<float>(static_cast<double>(roundHalfEven((sum + weekTotalMargin(s.decimals())) * scale)) /
                                     scale);
        }
        row[event.player] = sum;
        sum = 0;
    }

    if (averagingApplies(s, week)) {
        const std::vector<double> manual = manualScoresOfWeek(season, week);
        for (int p = kFirstScoredPlayer; p <= kLastScoredPlayer; ++p) {
            const TPlayerFantasyRec& f = pl.PlayerFantasy[p];
            const int n = f.position < kSettingsPositions ? s.byeWeekAverage(f.position) : 0;
            if (n < 1 || f.proTeam == 0 || f.proTeam > kMaxProTeam || ProTeamByeWeek(f.proTeam, season) != week) {
                continue;
            }
            // For week 7 and a count of 3 this reads weeks 4 to 6. In week 2 it can only read week
            // 1, and the divisor below shrinks to 1 with it.
            const int first = std::max(1, week - n);
            float windowSum = 0;
            for (int w = first; w <= week - 1; ++w) {
                windowSum = static_cast<float>(windowSum + table.WeekPoints[w][p]);
            }
            const int length = std::max(1, week - first);
            // Weeks without points still count: 12, 0 and 6 average to 6.
            double points = static_cast<double>(windowSum) / length;
            if (!s.decimalsAllowed()) {
                points = static_cast<double>(roundHalfEven(points + 0.01));
            }
            // This replaces the value from the events, so the manual scores of the week are added
            // here, after the rounding.
            row[p] = points + manual[static_cast<std::size_t>(p - kFirstScoredPlayer)];
        }
    }
}

} // namespace

// Condenses what the points of a season depend on into one number. Whatever fillWeek newly comes
// to read must be fed in here too, or kept weeks would survive a change of it.
std::uint64_t WeekPointsInputStamp(int season)
{
    Stamp h;
    const int loaded = statsSeasonLoadedFor(season);
    h.add(static_cast<std::uint64_t>(season));
    h.add(static_cast<std::uint64_t>(loaded));
    h.add(StatsRevision(loaded));
    const ScoringDefinitions& d = scoringDefinitions();
    h.add(d.Revision);
    for (const std::byte b : d.ScoringSettings.raw) {
        h.add(static_cast<std::uint64_t>(b));
    }
    h.add(manualScores().Revision);
    h.add(static_cast<std::uint64_t>(manualScoreCount()));
    h.add(static_cast<std::uint64_t>(program().CurrentSeason));
    const PlayerUnitState& pl = players();
    for (int p = kFirstScoredPlayer; p <= kLastScoredPlayer; ++p) {
        const TPlayerFantasyRec& f = pl.PlayerFantasy[p];
        // Position and pro team share one value: position 4 with team 17 gives 4 times 256 plus
        // 17, or 1041.
        h.add(static_cast<std::uint64_t>(f.position) << 8 | f.proTeam);
    }
    // The head coach of each pro team: the last in index order.
    std::array<int, kMaxProTeam + 1> coach{};
    const RosterState& rs = rosterState();
    for (int i = 1; i <= std::min(rs.PlayerIndexCount, kPlayerIndexCapacity); ++i) {
        const int p = rs.PlayerIndex[i];
        if (p >= kFirstScoredPlayer && p <= kLastScoredPlayer && pl.PlayerData[p].position() == kHeadCoach) {
            const int team = pl.PlayerFantasy[p].proTeam;
            if (team >= 1 && team <= kMaxProTeam) {
                coach[static_cast<std::size_t>(team)] = p;
            }
        }
    }
    for (const int p : coach) {
        h.add(static_cast<std::uint64_t>(p));
    }
    const TFanSeason& fan = league().CurrentFanSeason;
    for (int pos = 0; pos < kSettingsPositions; ++pos) {
        h.add(fan.positionSetting(pos, PositionSetting::CountsAs));
    }
    return h.value();
}

// Makes one week current for a season. Checks come before changes, so a bad week or season leaves
// the cache as it was. With force the week is scored even if marked; week 0 only switches the
// season.
void ComputeWeekPoints(int season, int week, bool force)
{
    requireWeek(week);
    (void)calendar().WeeksPerSeason[season]; // a season outside the calendar throws before any change
    WeekPointsCache& c = weekPointsCache();
    if (season != c.ComputedSeason) {
        changeSeason(season);
    }
    if (week == 0) {
        return;
    }
    SeasonWeekPoints& table = seasonTable(season);
    if (c.keptWeeks.any()) {
        // Kept weeks hold only while the inputs are those of the change of season.
        if (WeekPointsInputStamp(season) != c.keptStamp) {
            dropKeptWeeks(c);
        } else if (!force && c.keptWeeks.test(static_cast<std::size_t>(week))) {
            // Once accepted, the week counts as an ordinary computed one, held by its mark alone.
            c.keptWeeks.reset(static_cast<std::size_t>(week));
            return;
        }
    }
    if (!force && table.WeekComputed[week]) {
        return;
    }
    // A freshly scored week is no longer a kept one, so dropKeptWeeks must not clear it later.
    c.keptWeeks.reset(static_cast<std::size_t>(week));

    // A bye-week average reads the earlier weeks of the same season: they are made current first.
    const TScoringSettings& s = scoringDefinitions().ScoringSettings;
    if (averagingApplies(s, week) && someTeamOnBye(season, week)) {
        const int n = largestByeCount(s);
        // In week 9 with a largest count of 3, weeks 6 to 8 are checked. They may call for still
        // earlier weeks; each call goes to a smaller week, so this ends.
        for (int w = std::max(1, week - n); w <= week - 1; ++w) {
            ComputeWeekPoints(season, w, false);
        }
    }

    fillWeek(season, week, table);
    table.WeekComputed[week] = 1;
    table.stamps[week] = WeekPointsInputStamp(season);
    c.lastComputedBy[week] = static_cast<std::int16_t>(season);
}

// Never computes: a season without a table, week 0 or a player outside the scored range gives 0.
double WeekPoints(int season, int week, int player)
{
    requireWeek(week);
    if (week == 0 || player < kFirstScoredPlayer || player > kLastScoredPlayer) {
        return 0;
    }
    const SeasonWeekPoints* table = findSeason(season);
    return table ? table->WeekPoints[week][player] : 0;
}

// Uses the season that last scored this week, which need not be the same for two weeks, nor the
// current ComputedSeason.
double WeekPoints(int week, int player)
{
    requireWeek(week);
    if (week == 0) {
        return 0;
    }
    const int season = weekPointsCache().lastComputedBy[week];
    return season == 0 ? 0 : WeekPoints(season, week, player);
}

bool IsWeekComputed(int season, int week)
{
    requireWeek(week);
    const SeasonWeekPoints* table = findSeason(season);
    return week != 0 && table && table->WeekComputed[week] != 0;
}

void ComputeSeasonTotals(int fromSeason, int fromWeek, int toSeason, int toWeek, bool includePostseason)
{
    BusyCursor busy;
    PlayerUnitState& pl = players();
    pl.StatusRevision = newRevision();
    for (int p = kFirstScoredPlayer; p <= kLastScoredPlayer; ++p) {
        pl.PlayerFantasy[p].seasonPoints = 0;
    }
    // Summed week by week into one small array, in the same order of additions, and stored at the end.
    std::vector<double> sums(PlayerWeekPoints::kCapacity, 0.0);
    for (int season = fromSeason; season <= toSeason; ++season) {
        const int first = season == fromSeason ? fromWeek : 1;
        // From 1998 week 10 to 1999 week 3 this takes 1998 from week 10 to its end, then weeks 1
        // to 3 of 1999.
        const int last = season == toSeason ? toWeek : calendar().WeeksPerSeason[season];
        const int postseason = season == 1993 ? 19 : 18;
        for (int week = first; week <= last; ++week) {
            if (week <= 0 || week > kPointsWeeks || (!includePostseason && week >= postseason)) {
                continue;
            }
            ComputeWeekPoints(season, week, false);
            const PlayerWeekPoints& row = seasonTable(season).WeekPoints[week];
            std::size_t i = 0;
            for (const double points : row) {
                if (points != 0) {
                    sums[i] += points;
                }
                ++i;
            }
        }
    }
    for (int p = kFirstScoredPlayer; p <= kLastScoredPlayer; ++p) {
        pl.PlayerFantasy[p].seasonPoints = sums[static_cast<std::size_t>(p - kFirstScoredPlayer)];
    }
    RosterState& rs = rosterState();
    // The season points just changed, so an index sorted by them can no longer be taken as sorted.
    if (rs.PlayerIndexSort == kPlayerSortSeasonPoints) {
        rs.PlayerIndexSort = 0;
    }
}

void ResetComputedSeason()
{
    WeekPointsCache& c = weekPointsCache();
    c.seasons.clear();
    c.ComputedSeason = 0;
    c.lastComputedBy.fill(0);
    c.keptWeeks.reset();
    c.keptStamp = 0;
}

void ClearWeekComputed()
{
    WeekPointsCache& c = weekPointsCache();
    for (auto& [season, table] : c.seasons) {
        clearFlags(*table);
    }
    // Kept weeks are a subset of the marked ones, so they go with the marks.
    c.keptWeeks.reset();
}

} // namespace quil
