// SPDX-License-Identifier: MIT
#include "tests/support/ScoringFixtures.h"

#include "core/ByteReader.h"
#include "platform/FileSystem.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsFiles.h"
#include "tests/support/HistoryFixtures.h"
#include "tests/support/MemberBuilder.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quil::test {
namespace {

// A record written at `size` bytes: cut, or padded with zeros.
void putRecord(ByteWriter& w, ByteView record, std::int32_t size)
{
    // A description may put a zero or negative record size in the header; no record body is
    // written then. The check also keeps a negative size from turning into a huge unsigned length
    // in the cast below.
    if (size <= 0) {
        return;
    }
    const auto n = static_cast<std::size_t>(size);
    w.bytes(record.first(std::min(n, record.size())));
    // With size 400 and a record of 390 bytes, the 390 are copied and 10 zeros follow; with size
    // 300 the first 300 bytes are copied and nothing is padded.
    if (n > record.size()) {
        w.zeros(n - record.size());
    }
}

// A small deterministic generator for the sample statistics.
class Dice
{
public:
    explicit Dice(std::uint32_t seed) : m_state(seed)
    {
    }
    // Both ends are included: roll(0, 59) takes the state modulo 60. `high` must not be below
    // `low`, as high = low - 1 would divide by zero. A roll advances the state, so adding,
    // dropping or moving one changes the values of the rolls after it.
    int roll(int low, int high)
    {
        // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every platform.
        m_state = m_state * 1103515245u + 12345u;
        // The low eight bits are dropped because in a generator of this form, with a power-of-two
        // modulus, they repeat after short periods.
        return low + static_cast<int>((m_state >> 8) % static_cast<std::uint32_t>(high - low + 1));
    }

private:
    std::uint32_t m_state;
};

// What a, b and c hold depends on the kind: a passing line carries attempts, completions and
// interceptions, a scoring play its type and perhaps its minute. They are cut to one byte, so
// yards go into the 16-bit `value`.
TIndStatEntry line(int player, int value, StatKind kind, int a, int b = 0, int c = 0)
{
    return TIndStatEntry{static_cast<std::int16_t>(player), static_cast<std::int16_t>(value),
                         static_cast<std::uint8_t>(kind),   static_cast<std::uint8_t>(a),
                         static_cast<std::uint8_t>(b),      static_cast<std::uint8_t>(c)};
}

// The week's opponent of a team: a rotation over 32 slots, slot 0 a dummy team meaning a bye.
int opponentOf(int week, int team)
{
    // The shift moves with the week and stays in 1..31: week 1 gives 7 % 31 + 1 = 8, week 5 gives
    // 35 % 31 + 1 = 5.
    const int shift = (week * 7) % 31 + 1;
    const int slot = (team + shift) % 32;
    // Pair slot s with 31 - s: teams whose partner is slot 0 have the week off.
    const int partner = (31 - slot + 32) % 32;
    // Takes the partner's slot back to a team number. Week 1, team 1: slot 9, partner 22, team 14;
    // from team 14 the same steps lead back to 1, so both sides agree on the game. The 64 keeps
    // the left side positive, since % of a negative number would be negative or zero.
    const int other = (partner - shift + 64) % 32;
    // Team 15 in week 1 has slot 23 and partner 8, which maps to 0: a bye. With 31 teams, an odd
    // number, one team is left over in a week.
    return other >= 1 && other <= 31 && other != team ? other : 0;
}

// One team's game in a week: its scoring plays and the matching individual lines of its units.
struct Game
{
    // Built from the same rolls as the lines, so points, attempts and yards of the two statistics
    // files belong to the same game.
    TTeamWeekStats record;
    std::vector<TIndStatEntry> lines;
};

// A pro team's regular players in the sample's player file: twelve a team from 1000, in the order of its
// roster (2 QB, 2 RB, 3 WR, TE, K, P, FB, LB).
struct DepthChart
{
    // The order is also that of the values in depthChart, which fills the struct by position; a
    // field moved here must move there.
    int qb, backupQb, rb1, rb2, wr1, wr2, wr3, tightEnd, kicker, punter, fullback, linebacker;
};

DepthChart depthChart(int team)
{
    // Team 1 has 1000 to 1011, team 2 starts at 1012, team 31 at 1360.
    const int b = 1000 + (team - 1) * 12;
    return {b, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7, b + 8, b + 9, b + 10, b + 11};
}

// Splits `total` into shares by weight, the remainder to the first share.
std::vector<int> split(int total, const std::vector<int>& weights)
{
    int sum = 0;
    for (int w : weights) {
        sum += w;
    }
    std::vector<int> out;
    int given = 0;
    for (int w : weights) {
        // Division rounds down, so the shares may fall short of the total. If the weights add up
        // to zero, the shares start as zero instead of dividing by it.
        out.push_back(sum == 0 ? 0 : total * w / sum);
        given += out.back();
    }
    if (!out.empty()) {
        // Makes the shares add up exactly: 10 over the weights 1, 1, 1 gives 3, 3, 3 and then 4,
        // 3, 3. With zero weights the first share takes the whole total.
        out.front() += total - given;
    }
    return out;
}

// Rolls the scoring plays first, then the totals, and writes both to the team's record, to the
// lines of its units and to those of its regulars. The result depends on the arguments alone,
// which lets sampleIndStats and sampleTeamStats play the same game separately and still agree. The
// opponent is just stored: the other side's game is rolled by its own call.
Game playGame(int week, int team, int opponent)
{
    // The seed comes from week and team alone: week 1, team 1 gives 131 + 17 + 7 = 155. No two
    // games of teams 1 to 31 share a seed, as 131 and 17 have no common factor and the teams are
    // fewer than 131.
    Dice dice(static_cast<std::uint32_t>(week * 131 + team * 17 + 7));
    Game g;
    // The points are 0 for now; the sum of the plays replaces them further down.
    g.record = teamWeek(week, team, opponent, 0);
    // A unit's number is a base plus the team: team 3 has quarterback 653, offense 603 and defense
    // 503. The bases lie at least 50 apart, so the numbers of 31 teams do not overlap.
    const int qb = 650 + team, offense = 600 + team, kicker = 700 + team, defense = 500 + team, special = 550 + team,
              punter = 750 + team, tightEnd = 400 + team;

    // The players themselves: the same plays credited to the team's regulars, with a dice of their own so
    // that the team units' lines stay as they were.
    Dice pick(static_cast<std::uint32_t>(week * 211 + team * 29 + 3));
    const DepthChart depth = depthChart(team);
    // Kept apart until the end, so that the regulars' lines follow the units' lines.
    std::vector<TIndStatEntry> individual;

    int score = 0;
    int plays = 0;
    // The minute is an argument and so is rolled by the caller before the seconds are rolled in
    // here. A record that is already full returns before that roll.
    const auto addPlay = [&](int type, int after, int length, int minute) {
        if (plays >= TTeamWeekStats::kMaxPlays) {
            return;
        }
        // Plays count from 1 in the record, so the counter goes up before it is used.
        ++plays;
        g.record.setPlay(plays, ScoringPlay{static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(after),
                                            static_cast<std::int16_t>(length), static_cast<std::uint8_t>(minute),
                                            static_cast<std::uint8_t>(dice.roll(0, 59))});
    };

    // The three counts are rolled before the first play, so the loops do not influence how many
    // plays follow.
    const int passTds = dice.roll(0, 3);
    const int rushTds = dice.roll(0, 2);
    const int fieldGoals = dice.roll(0, 3);
    for (int i = 0; i < passTds; ++i) {
        const int length = dice.roll(1, 65);
        // One result in ten is a missed extra point.
        const int after = dice.roll(0, 9) == 0 ? MissPat : MakePat;
        addPlay(PassingTD, after, length, dice.roll(1, 59));
        g.lines.push_back(line(qb, length, StatKind::ScoringPlay, PassingTD, dice.roll(1, 59)));
        // Touchdown catches alternate: the first and third go to the offense, the second to the
        // tight end.
        g.lines.push_back(
            line(i % 2 == 0 ? offense : tightEnd, length, StatKind::ScoringPlay, ReceivingTD, dice.roll(1, 59)));
        // The kicker gets a line for a miss too, with the value 0 instead of 1.
        g.lines.push_back(line(kicker, after == MakePat ? 1 : 0, StatKind::ScoringPlay, ExtraPoint));
        score += 6 + (after == MakePat ? 1 : 0);
        // Repeated entries act as weights: the first two receivers have two chances in seven, the
        // others one. The roll below must span the indexes of this array, 0 to 6.
        const int receivers[] = {depth.wr1, depth.wr1, depth.wr2, depth.wr2, depth.tightEnd, depth.rb1, depth.wr3};
        individual.push_back(line(depth.qb, length, StatKind::ScoringPlay, PassingTD, pick.roll(1, 59)));
        // Minute and receiver are rolled in statements of their own, because the order in which a
        // call's arguments are evaluated is not fixed.
        const int catchMinute = pick.roll(1, 59);
        const int receiver = receivers[pick.roll(0, 6)];
        individual.push_back(line(receiver, length, StatKind::ScoringPlay, ReceivingTD, catchMinute));
        individual.push_back(line(depth.kicker, after == MakePat ? 1 : 0, StatKind::ScoringPlay, ExtraPoint));
    }
    for (int i = 0; i < rushTds; ++i) {
        const int length = dice.roll(1, 40);
        // One rushing touchdown in twelve or so is followed by a two-point run; the others get a
        // good kick.
        const bool twoPoint = dice.roll(0, 11) == 0;
        addPlay(RushingTD, twoPoint ? RushConversion : MakePat, length, dice.roll(1, 59));
        g.lines.push_back(line(offense, length, StatKind::ScoringPlay, RushingTD, dice.roll(1, 59)));
        if (twoPoint) {
            g.lines.push_back(line(offense, 2, StatKind::ScoringPlay, TwoPointRush));
        } else {
            g.lines.push_back(line(kicker, 1, StatKind::ScoringPlay, ExtraPoint));
        }
        // Six for the touchdown plus two for the run or one for the kick.
        score += twoPoint ? 8 : 7;
        // The first running back fills three of the six entries, so about half the rushing
        // touchdowns are his. The roll below covers indexes 0 to 5.
        const int runners[] = {depth.rb1, depth.rb1, depth.rb1, depth.rb2, depth.fullback, depth.qb};
        const int runner = runners[pick.roll(0, 5)];
        individual.push_back(line(runner, length, StatKind::ScoringPlay, RushingTD, pick.roll(1, 59)));
        individual.push_back(twoPoint ? line(runner, 2, StatKind::ScoringPlay, TwoPointRush)
                                      : line(depth.kicker, 1, StatKind::ScoringPlay, ExtraPoint));
    }
    for (int i = 0; i < fieldGoals; ++i) {
        const int distance = dice.roll(19, 54);
        // Four kicks in five are good on average.
        const bool made = dice.roll(0, 4) != 0;
        // A miss is stored as the negative distance, in the play as well as in the kicker's line:
        // -47 is a miss from 47 yards.
        addPlay(FieldGoal, NoPointsAfter, made ? distance : -distance, dice.roll(1, 59));
        g.lines.push_back(line(kicker, made ? distance : -distance, StatKind::ScoringPlay, FieldGoal));
        // Copies the unit's line and changes just the player. No roll of `pick` is used here, so
        // the number of field goals does not shift the regulars' later values.
        individual.push_back(g.lines.back());
        individual.back().player = static_cast<std::int16_t>(depth.kicker);
        score += made ? 3 : 0;
    }
    // One game in twenty on average has a safety. It is credited to the defense unit and has no
    // line among the regulars.
    if (dice.roll(0, 19) == 0) {
        addPlay(Safety, NoPointsAfter, 0, dice.roll(1, 59));
        g.lines.push_back(line(defense, 0, StatKind::ScoringPlay, Safety));
        score += 2;
    }
    // Count and points are known only after the last play. The most a team can score here is 3 * 7
    // + 2 * 8 + 3 * 3 + 2 = 48, well within a byte.
    g.record.setField(TTeamWeekStats::PlayCount, static_cast<std::uint8_t>(plays));
    g.record.setField(TTeamWeekStats::PointsScored, static_cast<std::uint8_t>(score));

    // A percentage of the attempts, rounded down, so completions cannot exceed attempts: 30
    // attempts at 55 percent give 16. The variables of one declaration are initialised from left
    // to right, so the order of these rolls is fixed.
    const int attempts = dice.roll(22, 45), completions = attempts * dice.roll(50, 70) / 100;
    const int passYards = completions * dice.roll(9, 14), rushes = dice.roll(18, 35),
              rushYards = rushes * dice.roll(3, 5);
    const int interceptions = dice.roll(0, 2), sacked = dice.roll(0, 4), punts = dice.roll(2, 7);
    using F = TTeamWeekStats;
    g.record.setField(F::PassAttempts, static_cast<std::uint8_t>(attempts));
    g.record.setField(F::PassCompletions, static_cast<std::uint8_t>(completions));
    g.record.setField(F::InterceptionsThrown, static_cast<std::uint8_t>(interceptions));
    g.record.setField(F::RushingAttempts, static_cast<std::uint8_t>(rushes));
    g.record.setField(F::TimesSacked, static_cast<std::uint8_t>(sacked));
    g.record.setField(F::Punts, static_cast<std::uint8_t>(punts));
    // Follows from the totals instead of a roll: 16 completions and 25 rushes give 8 + 6 + 2 = 16.
    g.record.setField(F::FirstDowns, static_cast<std::uint8_t>(completions / 2 + rushes / 4 + 2));
    g.record.setField(F::PossessionMinutes, static_cast<std::uint8_t>(dice.roll(24, 36)));
    g.record.setField(F::PossessionSeconds, static_cast<std::uint8_t>(dice.roll(0, 59)));
    g.record.setField(F::Penalties, static_cast<std::uint8_t>(dice.roll(2, 11)));
    // Yards need 16 bits: 31 completions at 14 yards make 434, more than a byte holds.
    g.record.setYards(F::PassingYards, static_cast<std::int16_t>(passYards));
    g.record.setYards(F::RushingYards, static_cast<std::int16_t>(rushYards));
    // A sack costs a flat seven yards, here and in the quarterback's sack lines below, which keeps
    // the files in step.
    g.record.setYards(F::SackYardsLost, static_cast<std::int16_t>(sacked * 7));
    g.record.setYards(F::PuntYards, static_cast<std::int16_t>(punts * dice.roll(38, 46)));
    g.record.setYards(F::PenaltyYards, static_cast<std::int16_t>(dice.roll(15, 90)));

    g.lines.push_back(line(qb, passYards, StatKind::Passing, attempts, completions, interceptions));
    g.lines.push_back(line(offense, rushYards, StatKind::Rushing, rushes, dice.roll(8, 45)));
    // The offense takes two thirds of the passing game and the tight end a third, both rounded
    // down: 200 yards become 133 and 66.
    g.lines.push_back(line(offense, passYards * 2 / 3, StatKind::Receiving, completions * 2 / 3, dice.roll(12, 60)));
    g.lines.push_back(line(tightEnd, passYards / 3, StatKind::Receiving, completions / 3, dice.roll(6, 30)));
    g.lines.push_back(line(qb, sacked * 7, StatKind::SackedAsQuarterback, sacked));
    // One roll a statement: the rolls' order is the seeds' bytes, and a call's arguments have none.
    const int assists = dice.roll(0, 8), soloTackles = dice.roll(10, 30), tackles = dice.roll(40, 70),
              tackleValue = dice.roll(0, 40);
    g.lines.push_back(line(defense, tackleValue, StatKind::Tackles, tackles, soloTackles, assists));
    const int returnYards = dice.roll(2, 9), picks = dice.roll(0, 2), pickValue = dice.roll(0, 60);
    g.lines.push_back(line(defense, pickValue, StatKind::Interceptions, picks, returnYards));
    // The upper bound is the number of punts, so the punts inside cannot outnumber the punts.
    const int longestPunt = dice.roll(45, 62), puntsInside = dice.roll(0, punts);
    g.lines.push_back(line(punter, punts * 42, StatKind::Punting, punts, puntsInside, longestPunt));
    const int longestReturn = dice.roll(20, 60), returns = dice.roll(2, 6), returnValue = dice.roll(20, 120);
    g.lines.push_back(line(special, returnValue, StatKind::KickoffReturns, returns, longestReturn));

    // The regulars' lines of the game: the passer, the runners and receivers sharing the team's yards, the
    // kicker's and punter's lines as the units have them, a returner and a linebacker.
    individual.push_back(line(depth.qb, passYards, StatKind::Passing, attempts, completions, interceptions));
    individual.push_back(line(depth.qb, sacked * 7, StatKind::SackedAsQuarterback, sacked));
    // Four rolls in one list are fine: the elements of a braced list are evaluated from left to
    // right, unlike the arguments of a call.
    const std::vector<int> runnerWeights = {pick.roll(45, 65), pick.roll(15, 30), pick.roll(5, 12), pick.roll(3, 10)};
    // Must keep the order of the weights above, since both are read with the same index.
    const int runnerIds[] = {depth.rb1, depth.rb2, depth.fullback, depth.qb};
    // Carries and yards use the same weights, so the back with most of the carries also has most
    // of the yards, and the shares add up to the team's totals before any are skipped.
    const std::vector<int> carries = split(rushes, runnerWeights), rushingYards = split(rushYards, runnerWeights);
    for (std::size_t i = 0; i < carries.size(); ++i) {
        // Shares can round down to zero: 18 rushes over the weights 60, 20, 10 and 3 leave the
        // last runner 18 * 3 / 93 = 0. Such a player gets no line, and the roll for his longest
        // run is not made.
        if (carries[i] > 0) {
            individual.push_back(line(runnerIds[i], rushingYards[i], StatKind::Rushing, carries[i],
                                      std::min(rushingYards[i], pick.roll(4, 40))));
        }
    }
    // The weights are for the three wide receivers, the tight end and the first running back, in
    // the order of catcherIds.
    const std::vector<int> catchWeights = {pick.roll(25, 40), pick.roll(15, 30), pick.roll(5, 15), pick.roll(10, 20),
                                           pick.roll(8, 18)};
    const int catcherIds[] = {depth.wr1, depth.wr2, depth.wr3, depth.tightEnd, depth.rb1};
    const std::vector<int> catches = split(completions, catchWeights), receivingYards = split(passYards, catchWeights);
    for (std::size_t i = 0; i < catches.size(); ++i) {
        if (catches[i] > 0) {
            // The longest catch is held to the player's yards for the game: a roll of 48 for
            // someone with 31 yards becomes 31.
            individual.push_back(line(catcherIds[i], receivingYards[i], StatKind::Receiving, catches[i],
                                      std::min(receivingYards[i], pick.roll(8, 60))));
        }
    }
    const int puntersLongest = pick.roll(45, 62), puntersInside = pick.roll(0, punts);
    individual.push_back(line(depth.punter, punts * 42, StatKind::Punting, punts, puntersInside, puntersLongest));
    const int returnersLongest = pick.roll(18, 55), returnersReturns = pick.roll(1, 4),
              returnersYards = pick.roll(20, 110);
    // The third wide receiver doubles as the team's returner.
    individual.push_back(line(depth.wr3, returnersYards, StatKind::KickoffReturns, returnersReturns, returnersLongest));
    const int linebackerAssists = pick.roll(0, 1), linebackerSolo = pick.roll(0, 4),
              linebackerTackles = pick.roll(3, 11);
    individual.push_back(
        line(depth.linebacker, 0, StatKind::Tackles, linebackerTackles, linebackerSolo, linebackerAssists));
    // The units' lines come first. This order goes into the statistics file, and pointsSeed cuts
    // the list after a fixed number of lines, so changing it changes the seeds.
    g.lines.insert(g.lines.end(), individual.begin(), individual.end());
    return g;
}

} // namespace

// Seven 32-bit numbers and 12 zeros make a header of 40 bytes; the settings, the result settings
// and the rules follow in that order. The sizes in the header are also the sizes at which
// putRecord writes the records, so the two cannot drift apart.
Bytes buildScoringMember(const ScoringMemberDescription& d)
{
    ByteWriter w;
    w.i32(d.version);
    w.i32(d.ruleSize);
    w.i32(0);
    w.i32(d.settingsSize);
    // A count given in the description goes into the header as it is, while the loops below still
    // write the records that are there. Left out, it is the real number of records.
    w.i32(d.settingsCount.value_or(static_cast<std::int32_t>(d.settings.size())));
    w.i32(d.resultSize);
    w.i32(d.resultCount.value_or(static_cast<std::int32_t>(d.results.size())));
    w.zeros(12);
    for (const TScoringSettings& s : d.settings) {
        putRecord(w, s.bytes(), d.settingsSize);
    }
    for (const TResultSettings& r : d.results) {
        putRecord(w, r.bytes(), d.resultSize);
    }
    // The number of rules is not written to the header, and extra bytes from the description
    // follow the last rule directly.
    for (const TScoringRule& r : d.rules) {
        putRecord(w, r.bytes(), d.ruleSize);
    }
    w.bytes(d.trailing);
    return w.take();
}

// The base for the other rule helpers, which start from a fixed rule worth 0 points and then
// change its method.
TScoringRule fixedRule(int season, int position, int category, float points)
{
    TScoringRule r;
    r.setSeason(static_cast<std::int16_t>(season));
    r.setPosition(static_cast<std::uint8_t>(position));
    r.setCategory(static_cast<std::int16_t>(category));
    r.setMethod(RuleMethod::Fixed);
    r.setFixedPoints(points);
    return r;
}

TScoringRule tierRule(int season, int position, int category, const std::vector<Tier>& tiers)
{
    TScoringRule r = fixedRule(season, position, category, 0);
    r.setMethod(RuleMethod::Tiers);
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const Tier& t = tiers[i];
        // Tiers count from 1, so the first element of the list becomes tier 1. The list's order is
        // kept without sorting.
        r.setTier(static_cast<int>(i) + 1, t.threshold, t.base, t.unit, t.perUnit);
    }
    return r;
}

TScoringRule tableRule(int season, int position, int category, const std::vector<std::pair<float, float>>& pairs)
{
    TScoringRule r = fixedRule(season, position, category, 0);
    r.setMethod(RuleMethod::Table);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Rows count from 1 as well; the first of a pair is where the row starts, the second its
        // points.
        r.setTableRow(static_cast<int>(i) + 1, pairs[i].first, pairs[i].second);
    }
    return r;
}

// Replaces the installed rules rather than adding to them; an empty list leaves none, with a count
// of 0.
void installRules(const std::vector<TScoringRule>& rules)
{
    ScoringDefinitions& d = scoringDefinitions();
    d.ScoringRules.reset();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        // Slots count from 1: rules[0] lands in ScoringRules[1].
        d.ScoringRules[static_cast<long long>(i) + 1] = rules[i];
    }
    // The count comes after the rules, and the index is built last, when both are in place. Code
    // that changes rules after this call has to build the index again.
    SetScoringRuleCount(static_cast<long>(rules.size()));
    BuildScoringIndex();
}

// Starts from the program's default settings, so a test changes just what it is about.
TScoringSettings seasonSettings(int season)
{
    TScoringSettings s = DefaultScoringSettings();
    s.setSeason(static_cast<std::int16_t>(season));
    return s;
}

TResultSettings seasonResults(int season)
{
    TResultSettings r;
    r.setSeason(static_cast<std::int16_t>(season));
    return r;
}

Bytes buildIndStatsFile(const std::vector<IndStatLine>& lines)
{
    ByteWriter w;
    // The header is a block of zeros; an empty list gives a file of the header alone.
    w.zeros(kIndHeaderSize);
    std::array<std::byte, TIndStatEntry::kSize> entry{};
    for (const IndStatLine& l : lines) {
        // The week is a byte in front of its entry, so a line takes one byte more than
        // TIndStatEntry::kSize.
        w.u8(static_cast<std::uint8_t>(l.week));
        l.entry.encode(entry);
        w.bytes(entry);
    }
    return w.take();
}

// This file has no header: the records stand back to back, and an empty list gives an empty file.
Bytes buildTeamStatsFile(const std::vector<TTeamWeekStats>& records)
{
    ByteWriter w;
    for (const TTeamWeekStats& r : records) {
        w.bytes(r.bytes());
    }
    return w.take();
}

// Both files are named after the same season, which is how a reader of that season finds the pair.
void writeSeasonStatsFiles(const std::filesystem::path& folder, int season, const std::vector<IndStatLine>& lines,
                           const std::vector<TTeamWeekStats>& records)
{
    std::filesystem::create_directories(folder);
    writeFileAtomic(folder / IndStatsFileName(season), buildIndStatsFile(lines));
    writeFileAtomic(folder / TeamStatsFileName(season), buildTeamStatsFile(records));
}

// Fields not set here keep the values of a new record. Opponent 0 marks a week off, as
// sampleTeamStats uses it.
TTeamWeekStats teamWeek(int week, int team, int opponent, int pointsScored)
{
    TTeamWeekStats r;
    r.setField(TTeamWeekStats::Team, static_cast<std::uint8_t>(team));
    r.setField(TTeamWeekStats::Week, static_cast<std::uint8_t>(week));
    r.setField(TTeamWeekStats::Opponent, static_cast<std::uint8_t>(opponent));
    r.setField(TTeamWeekStats::PointsScored, static_cast<std::uint8_t>(pointsScored));
    return r;
}

ScoringMemberDescription sampleScoringSystem()
{
    // Positions: 2 QB, 3 RB, 4 WR, 5 TE, 6 K, 10 Team Defense, 14 FB.
    ScoringMemberDescription d;
    for (int season : {1998, 1999}) {
        TScoringSettings s = seasonSettings(season);
        // Decimals are switched on for 1999 alone, so the member holds a season of each sort.
        s.setDecimals(season == 1999, 1);
        s.setPartialUnitMode(2);
        s.setAssistValue(0.5f);
        s.setScoreTypeCounted(13, true);
        s.setByeWeekAverage(2, 3);
        s.setPositionMinimum(10, true, -5.0f);
        s.setReturnComponent(10, TScoringSettings::InterceptionReturns, true);
        s.setReturnComponent(10, TScoringSettings::FumbleReturns, true);
        d.settings.push_back(s);
        TResultSettings results = seasonResults(season);
        // The 1998 results keep the values of a new record; just the current season weighs
        // categories.
        if (season == 1999) {
            // This season a game also pays 2 for more total yards and 1 for more rushing yards, then 1 for
            // the higher score; a tie in any of them splits its weight.
            results.setCategoryWeight(16, 2.0f);
            results.setCategoryWeight(9, 1.0f);
            results.setWinWeight(1.0f);
            results.setTieMode(2);
        }
        d.results.push_back(results);
    }

    // Last season's plainer system stays in the member beside this season's.
    d.rules.push_back(fixedRule(1998, 2, 1, 6.0f));
    d.rules.push_back(fixedRule(1998, 3, 10, 6.0f));
    d.rules.push_back(fixedRule(1998, 4, 15, 6.0f));
    d.rules.push_back(fixedRule(1998, 6, 25, 3.0f));

    // The parameters are points first and then unit, while setTier takes the unit first. yards(2,
    // 3, 1, 25) is 1 point for 25 passing yards in a single tier that starts at 0.
    const auto yards = [](int position, int category, float perUnit, float unit) {
        TScoringRule r = fixedRule(1999, position, category, 0.0f);
        r.setMethod(RuleMethod::Tiers);
        r.setTier(1, 0.0f, 0.0f, unit, perUnit);
        r.setMirrorNegatives(true);
        return r;
    };
    d.rules.push_back(fixedRule(1999, 2, 1, 4.0f));  // passing TD
    d.rules.push_back(yards(2, 3, 1.0f, 25.0f));     // passing yards
    d.rules.push_back(fixedRule(1999, 2, 8, -2.0f)); // interception thrown
    d.rules.push_back(fixedRule(1999, 2, 10, 6.0f)); // rushing TD
    d.rules.push_back(yards(2, 12, 1.0f, 10.0f));
    d.rules.push_back(fixedRule(1999, 2, 22, 2.0f));
    // Backs, receivers, tight ends and fullbacks share the same seven rules, 28 in total.
    for (int position : {3, 4, 5, 14}) {
        d.rules.push_back(fixedRule(1999, position, 10, 6.0f));
        d.rules.push_back(fixedRule(1999, position, 15, 6.0f));
        d.rules.push_back(yards(position, 17, 1.0f, 10.0f));
        d.rules.push_back(yards(position, 12, 1.0f, 10.0f));
        d.rules.push_back(fixedRule(1999, position, 23, 2.0f));
        d.rules.push_back(fixedRule(1999, position, 24, 2.0f));
        d.rules.push_back(fixedRule(1999, position, 45, -1.0f));
    }
    d.rules.push_back(fixedRule(1999, 6, 30, 1.0f)); // kicker: extra point
    d.rules.push_back(fixedRule(1999, 6, 31, -1.0f));
    {
        // Field goals by distance.
        TScoringRule fg = fixedRule(1999, 6, 26, 0.0f);
        fg.setMethod(RuleMethod::Table);
        // A row's first number is the distance at which it starts: a kick of 45 yards belongs to
        // the row from 40 and earns 4.
        fg.setTableRow(1, 0.0f, 3.0f);
        fg.setTableRow(2, 40.0f, 4.0f);
        fg.setTableRow(3, 50.0f, 5.0f);
        d.rules.push_back(fg);
    }
    d.rules.push_back(fixedRule(1999, 6, 27, -1.0f));
    for (int category : {46, 49, 61, 62}) { // team defense
        // Category 61 pays 1 point, the other three pay 2.
        d.rules.push_back(fixedRule(1999, 10, category, category == 61 ? 1.0f : 2.0f));
    }
    {
        // Points against: a shut-out earns most, only when the defense also forced a turnover.
        TScoringRule pa = fixedRule(1999, 10, 71, 0.0f);
        pa.setMethod(RuleMethod::Table);
        pa.setTableRow(1, 0.0f, 10.0f);
        pa.setTableRow(2, 7.0f, 7.0f);
        pa.setTableRow(3, 14.0f, 4.0f);
        pa.setTableRow(4, 21.0f, 1.0f);
        pa.setTableRow(5, 28.0f, 0.0f);
        pa.setTableRow(6, 35.0f, -3.0f);
        pa.setConditions(true, false);
        // The two conditions ask for at least one of categories 49 and 46, both of which the loop
        // above also pays by themselves.
        pa.setCondition(1, 49, ConditionOperator::GreaterEqual, 1.0f);
        pa.setCondition(2, 46, ConditionOperator::GreaterEqual, 1.0f);
        d.rules.push_back(pa);
    }
    return d;
}

// Lines come week by week and by team within the week. Since a game has its own seed, asking for
// one more week adds lines at the end and leaves the earlier ones unchanged.
std::vector<IndStatLine> sampleIndStats(int weeksPlayed)
{
    std::vector<IndStatLine> lines;
    for (int week = 1; week <= weeksPlayed; ++week) {
        for (int team = 1; team <= kProTeams; ++team) {
            const int opponent = opponentOf(week, team);
            // A team with the week off has no lines at all, while sampleTeamStats still writes a
            // record for it.
            if (opponent == 0) {
                continue;
            }
            // The loop binds to a member of the returned Game, which keeps that temporary alive
            // until the loop ends. Reaching the lines through a function that returns a reference
            // would not give this guarantee in older C++ standards.
            for (const TIndStatEntry& e : playGame(week, team, opponent).lines) {
                lines.push_back({week, e});
            }
        }
    }
    return lines;
}

// One record per team and week, byes included, so the position is regular: week w, team t stands
// at (w - 1) * kProTeams + t - 1.
std::vector<TTeamWeekStats> sampleTeamStats(int weeksPlayed)
{
    std::vector<TTeamWeekStats> records;
    for (int week = 1; week <= weeksPlayed; ++week) {
        for (int team = 1; team <= kProTeams; ++team) {
            const int opponent = opponentOf(week, team);
            records.push_back(opponent == 0 ? teamWeek(week, team, 0, 0) : playGame(week, team, opponent).record);
        }
    }
    return records;
}

// The scoring member goes into the archive, but the statistics are written as files into `folder`,
// so the call has an effect on disk even before the archive is saved.
void addSampleScoringAndStats(LeagueArchiveBuilder& league, const std::filesystem::path& folder)
{
    league.member("ZELKDATA.LSD", buildScoringMember(sampleScoringSystem()));
    writeSeasonStatsFiles(folder, kSampleStatsSeason, sampleIndStats(kSampleWeeksPlayed),
                          sampleTeamStats(kSampleWeeksPlayed));
}

namespace {

// The points fuzz target's input, written field by field.
class PointsSeed
{
public:
    // The writers return the object so that fields can be chained; chained calls run from left to
    // right, which is the order of the bytes.
    PointsSeed& u8(int v)
    {
        m_w.u8(static_cast<std::uint8_t>(v));
        return *this;
    }
    PointsSeed& u16(int v)
    {
        m_w.u16(static_cast<std::uint16_t>(v));
        return *this;
    }
    PointsSeed& f32(float v)
    {
        m_w.f32(v);
        return *this;
    }
    PointsSeed& patches(const std::vector<std::pair<int, int>>& offsetValues)
    {
        // The number of pairs is a single byte, so a list may hold up to 255. A pair takes three
        // bytes after it, a 16-bit offset and one value: two pairs make 7 bytes in all.
        u8(static_cast<int>(offsetValues.size()));
        for (const auto& [offset, value] : offsetValues) {
            u16(offset).u8(value);
        }
        return *this;
    }
    PointsSeed& bytes(ByteView b)
    {
        m_w.bytes(b);
        return *this;
    }
    Bytes take()
    {
        return m_w.take();
    }

private:
    ByteWriter m_w;
};

// `fixedPoints` is every rule's fixed value, `gameScore` the first game's stored scores each week.
Bytes pointsSeed(int week, bool decimals, int gameMode, float fixedPoints = 6, float gameScore = 90.5f)
{
    PointsSeed s;
    // The input carries no field names or tags: position and width are the format, so inserting or
    // reordering a write here shifts the meaning of what follows.
    s.u8(0).u8(1).u8(week);
    // A pair addresses one byte of a record. Fields wider than that are reached by an added
    // offset, such as + 3 for the fourth byte.
    s.patches({{TScoringSettings::kDecimalsAllowed, decimals ? 1 : 0},
               {TScoringSettings::kDecimals, 1},
               {TScoringSettings::kRoundWeekTotals, 1},
               {TScoringSettings::kByeWeekAverage + 3, 2},
               {TScoringSettings::kBenchPercentage, 25}});
    s.patches({{TResultSettings::kTieMode, 2}, {TResultSettings::kCategoryWeights + 4 * 9 + 3, 0x40}});
    // `gameMode` is the value for offset 4461; the seeds below use 0, 1 and 2.
    s.patches({{4461, gameMode}, {4462, 1}, {4463, 7}, {4468, 1}, {4494, 1}, {4680, 3}});
    // Rules: fixed, tiers and a table at the running backs, team defenses and quarterbacks.
    const int rules[][3] = {{3, 12, 1}, {3, 10, 0}, {10, 71, 2}, {2, 9, 2}, {2, 3, 1}};
    // The number of rows in `rules`; the two have to change together, or the bytes after the rules
    // are read out of step.
    s.u8(5);
    for (const auto& r : rules) {
        s.u8(r[0]).u8(r[1]).u8(r[2]).f32(fixedPoints);
        s.patches({{TScoringRule::kTierThreshold + 4, 0x41},
                   {TScoringRule::kTierUnit + 3, 0x41},
                   {TScoringRule::kTierPerUnit + 3, 0x3f},
                   {TScoringRule::kTable + 8 + 3, 0x41}});
    }
    // Players 1001..1012 at positions 2 and 3, pro teams 1..12; the team defenses 501..504.
    s.u8(16);
    for (int p = 1001; p <= 1012; ++p) {
        // Player numbers are written less 400: 1001 becomes 601. Even numbers play position 2 and
        // odd ones 3, and the last digits give the pro team.
        s.u16(p - 400).u8(p % 2 == 0 ? 2 : 3).u8(p - 1000).u8(p % 2 == 0 ? 2 : 3);
    }
    for (int p = 501; p <= 504; ++p) {
        s.u16(p - 400).u8(10).u8(p - 500).u8(10);
    }
    // Statistics: the sample's lines of the first weeks, credited to the players.
    std::vector<IndStatLine> lines = sampleIndStats(week);
    // Cuts the list to 300 lines and leaves a shorter one alone, which keeps a seed small however
    // many weeks it covers.
    lines.resize(std::min<std::size_t>(lines.size(), 300));
    s.u16(static_cast<int>(lines.size()));
    for (const IndStatLine& l : lines) {
        // Numbers below 500 are the tight end units, which this seed has no player for. They are
        // spread over the twelve players: 401 % 12 is 5, so its lines go to 1006. Other numbers
        // stay as they are.
        const int player = l.entry.player < 500 ? 1001 + l.entry.player % 12 : l.entry.player;
        s.u8(l.week).u16(player).u16(l.entry.value).u8(l.entry.kind).u8(l.entry.a).u8(l.entry.b).u8(l.entry.c);
    }
    // Team weeks: teams 1..4 paired, with points.
    s.u8(4 * week);
    for (int w = 1; w <= week; ++w) {
        for (int t = 1; t <= 4; ++t) {
            // Week and team are written from 0, but the opponent is a real team number: 1 meets 2
            // and 3 meets 4. Points differ by team and week: team 1 in week 1 has 10 + 3 + 1 = 14.
            s.u8(w - 1).u8(t - 1).patches({{TTeamWeekStats::Opponent, t % 2 == 1 ? t + 1 : t - 1},
                                           {TTeamWeekStats::PointsScored, 10 + 3 * t + w}});
        }
    }
    // Games: teams 1..4 each week.
    s.u8(2 * week);
    for (int w = 1; w <= week; ++w) {
        // Team 1 meets 3, 4 and 2 in weeks 1, 2 and 3. `gameScore` stands on both sides of this
        // game, so its stored scores are level.
        s.u8(w - 1).u8(1).u8(2 + w % 3).f32(gameScore).f32(gameScore).u8(2);
        s.u8(w - 1).u8(3 - w % 2).u8(4).f32(70).f32(75).u8(0);
    }
    s.u8(2).u8(1).u8(1).u8(0).u8(4).u8(2).u8(1);
    // Rosters: three players each for teams 1..4, the first a starter.
    s.u8(16);
    for (int i = 0; i < 12; ++i) {
        // Players are dealt out in turn: i = 5 gives team 2, player 1006 (written as 606) and
        // status 0. The first four get status 1, the next four 0 and the last four 2.
        s.u8(1 + i % 4).u16(1001 + i - 400).u8(i < 4 ? 1 : i < 8 ? 0 : 2);
    }
    for (int t = 1; t <= 4; ++t) {
        s.u8(t).u16(500 + t - 400).u8(1);
    }
    // Manual scores, manual standings and history records, as their members hold them.
    s.u8(2);
    s.bytes(ByteView(manualScoreRecord({1999, 1, 1003, "Bonus", 2.5f})));
    s.bytes(ByteView(manualScoreRecord({1999, 2, -2, "Team bonus", 4})));
    s.u8(1);
    s.bytes(ByteView(manualStandingRecord({1999, 1, 3, {1, 0, 0, 1, 0, 0, 1, 0, 0}})));
    s.u8(2);
    s.bytes(ByteView(weekResultRecord({1999, 1, 1, {90, 10, 0, 95, 0, 60, 30, 90}})));
    // A record from the season before, so the history spans two seasons.
    s.bytes(ByteView(weekResultRecord({1998, 2, 21, {80, 0, 0, 80, 0, 80, 0, 80}})));
    return s.take();
}

} // namespace

std::vector<std::pair<std::string, Bytes>> pointsFuzzSeeds()
{
    // The seeds differ in weeks, decimals and game mode. Nothing here depends on time or machine,
    // so the bytes are the same on each run.
    return {
        {"week3_whole_points", pointsSeed(3, false, 0)},
        {"week5_decimals", pointsSeed(5, true, 0)},
        {"week2_points_mode", pointsSeed(2, true, 2)},
        // Values that no whole score holds, with decimals off: a rule's points and stored game scores.
        {"week3_rule_beyond_any_score", pointsSeed(3, false, 0, 6.5e23f)},
        {"week3_game_score_beyond_any_score", pointsSeed(3, false, 1, 6, 1.04e34f)},
    };
}

std::vector<std::pair<std::string, Bytes>> scoringMemberFuzzSeeds()
{
    // One season with a rule of each kind: fixed, tiers with a top, a table, mirrored, conditioned.
    ScoringMemberDescription kinds;
    TScoringSettings settings = seasonSettings(1999);
    settings.setDecimals(false, 0);
    settings.setPartialUnitMode(1);
    kinds.settings.push_back(settings);
    kinds.results.push_back(seasonResults(1999));
    kinds.rules.push_back(fixedRule(1999, 2, 1, 4));
    TScoringRule tiers = tierRule(1999, 3, 12, {{0, 0, 10, 1}, {100, 10, 10, 2}, {200, 30, 5, 1}, {300, 50, 1, 1}});
    // Sets the top beyond the last of the four tiers, which starts at 300.
    tiers.setTop(400, 100);
    kinds.rules.push_back(tiers);
    TScoringRule mirrored = tierRule(1999, 2, 11, {{0, 0, 25, 1}});
    mirrored.setMirrorNegatives(true);
    kinds.rules.push_back(mirrored);
    kinds.rules.push_back(tableRule(1999, 10, 71, {{0, 10}, {7, 7}, {14, 4}, {21, 1}, {28, 0}, {35, -3}}));
    TScoringRule conditioned = fixedRule(1999, 4, 15, 2);
    conditioned.setConditions(true, true);
    conditioned.setCondition(1, 12, ConditionOperator::GreaterEqual, 100);
    conditioned.setCondition(2, 15, ConditionOperator::Less, 3);
    kinds.rules.push_back(conditioned);

    // The variants are copies, so `kinds` has to be complete by now; a rule added to it later
    // would be missing from them.
    ScoringMemberDescription smaller = kinds;
    // These sizes reach the header and putRecord alike: a rule is written at 300 bytes here and at
    // 400 in the larger variant, with cutting or zero padding as needed.
    smaller.ruleSize = 300;
    smaller.settingsSize = 1000;
    smaller.resultSize = 200;
    ScoringMemberDescription larger = kinds;
    larger.ruleSize = 400;
    larger.settingsSize = 1100;
    larger.resultSize = 260;
    ScoringMemberDescription counts = kinds;
    // The header claims five settings and no results, while one of each is written. A reader that
    // goes by the counts will therefore look for records at other places than where they stand,
    // and 100 more bytes follow the rules.
    counts.settingsCount = 5;
    counts.resultCount = 0;
    counts.trailing = Bytes(100, std::byte{0x41});
    ScoringMemberDescription beyond;
    beyond.settings.push_back(settings);
    beyond.results.push_back(seasonResults(1999));
    // 6.5e23 fits a float but is far above the largest 64-bit integer, about 9.2e18.
    beyond.rules.push_back(fixedRule(1999, 2, 1, 6.5e23f));
    ScoringMemberDescription empty;
    // Without settings, results or rules the member is just its 40 header bytes, with version 2.
    empty.version = 2;

    return {
        {"two_seasons", buildScoringMember(sampleScoringSystem())},
        {"each_rule_kind", buildScoringMember(kinds)},
        {"smaller_records", buildScoringMember(smaller)},
        {"larger_records", buildScoringMember(larger)},
        {"counts_beyond_the_records", buildScoringMember(counts)},
        {"rule_beyond_any_score", buildScoringMember(beyond)},
        {"header_only", buildScoringMember(empty)},
    };
}

} // namespace quil::test
