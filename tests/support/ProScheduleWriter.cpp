// SPDX-License-Identifier: MIT
#include "tests/support/ProScheduleWriter.h"

#include "core/ByteReader.h"
#include "league/Calendar.h"

#include <algorithm>
#include <cstdint>

namespace quil::test {
namespace {

// A small deterministic generator (the sample must be the same on every run).
class Lcg
{
public:
    // The seed is the whole state, so equal seeds replay equal draws.
    explicit Lcg(std::uint32_t seed) : m_state(seed)
    {
    }
    std::uint32_t next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. A change to either
        // constant changes all the sample pairings and scores.
        m_state = m_state * 1664525u + 1013904223u;
        // The low 8 bits are dropped because in a generator with a power-of-two modulus they
        // repeat after short cycles, and below() would expose that. Results have 24 bits.
        return m_state >> 8;
    }
    std::uint32_t below(std::uint32_t n)
    {
        // n must not be zero.
        return next() % n;
    }

private:
    std::uint32_t m_state;
};

// The entries are bytes, so sizeof gives their count. They must hold at least two different
// values, or the redraw for unequal scores would never end.
constexpr std::uint8_t kScores[] = {0, 3, 6, 7, 10, 13, 14, 16, 17, 20, 21, 23, 24, 26, 27, 28, 30, 31, 34, 35, 38, 41};

} // namespace

Bytes writeProSchedule(const std::vector<TProGameRec>& games, std::int16_t headerField)
{
    ByteWriter out;
    out.i16(headerField);
    // The 16-bit field already fills two bytes, so the header comes out exactly one record long.
    out.zeros(kProGameRecordSize - 2);
    for (const TProGameRec& g : games) {
        encodeProGame(g, out);
    }
    return out.take();
}

std::vector<TProGameRec> sampleSeasonGames(int season, int scoredBefore)
{
    std::vector<TProGameRec> games;
    // Pairings and scores draw from one sequence. Two calls for the same season therefore pair
    // alike up to the smaller scoredBefore week, and may differ in the weeks after it.
    Lcg rng(static_cast<std::uint32_t>(season) * 7919u);
    const SeasonWeeks& weeks = calendar().SeasonWeekDates[season];
    for (int week = 1; week <= 17; ++week) {
        std::vector<std::uint8_t> playing;
        for (int team = 1; team <= kMaxProTeam; ++team) {
            if (ProTeamByeWeek(team, season) != week) {
                playing.push_back(static_cast<std::uint8_t>(team));
            }
        }
        // Fisher-Yates shuffle from the back. It stops at i == 2, since a lone first entry has
        // nothing to swap with.
        for (std::size_t i = playing.size(); i > 1; --i) {
            std::swap(playing[i - 1], playing[rng.below(static_cast<std::uint32_t>(i))]);
        }
        // Week 1 begins the day before the opening Sunday; later weeks begin on a Tuesday.
        const DayNumber sunday = weeks[week] + (week == 1 ? 1 : 5);
        // Neighbours in the shuffled list meet. With an odd number of teams the last one gets no
        // game that week: 31 teams make 15 games.
        for (std::size_t i = 0; i + 1 < playing.size(); i += 2) {
            TProGameRec g;
            // Numbers run from 1 through the whole season and do not restart each week.
            g.field0 = static_cast<std::uint16_t>(games.size() + 1);
            g.date = sunday;
            g.attrA = static_cast<std::uint8_t>(week);
            g.home = playing[i];
            g.visitor = playing[i + 1];
            if (week < scoredBefore) {
                g.homeScore = kScores[rng.below(sizeof kScores)];
                // Redrawn until the scores differ, so no scored game is a tie.
                do {
                    g.visitorScore = kScores[rng.below(sizeof kScores)];
                } while (g.visitorScore == g.homeScore);
            }
            games.push_back(g);
        }
    }
    return games;
}

std::vector<std::pair<std::string, Bytes>> proScheduleFuzzSeeds()
{
    // 1993 with a game in week 22 and one on the first day of week 23 (outside the week).
    std::vector<TProGameRec> older = sampleSeasonGames(1993, 18);
    const SeasonWeeks& weeks1993 = calendar().SeasonWeekDates[1993];
    older.push_back(TProGameRec{.date = weeks1993[22], .attrA = 22, .home = 3, .visitor = 17, .homeScore = 24});
    older.push_back(TProGameRec{.date = weeks1993[23], .attrA = 23, .home = 5, .visitor = 6});
    // Week 1 of 1999 with games naming teams 0, 32 and 255, and a record cut short after them.
    const DayNumber opening = calendar().SeasonWeekDates[1999][1] + 1;
    std::vector<TProGameRec> strange = {{.date = opening, .home = 0, .visitor = 4},
                                        {.date = opening, .home = 7, .visitor = 32},
                                        {.date = opening, .home = 255, .visitor = 255},
                                        {.date = opening, .home = 9, .visitor = 9}};
    Bytes cut = writeProSchedule(strange, 3);
    // Adds half a record after the four whole ones, so the size is no longer a multiple of the
    // record size.
    cut.resize(cut.size() + kProGameRecordSize / 2);
    return {
        {"season_1999_half_played", writeProSchedule(sampleSeasonGames(1999, 9))},
        {"season_1993_and_its_playoff_week", writeProSchedule(older, 1)},
        {"first_season_1988", writeProSchedule(sampleSeasonGames(1988, 4))},
        {"teams_outside_the_league_and_a_cut_record", cut},
        {"refused_header", writeProSchedule(sampleSeasonGames(1999, 2), -1)},
    };
}

} // namespace quil::test
