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
    explicit Lcg(std::uint32_t seed) : m_state(seed)
    {
    }
    std::uint32_t next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    std::uint32_t below(std::uint32_t n)
    {
        return next() % n;
    }

private:
    std::uint32_t m_state;
};

constexpr std::uint8_t kScores[] = {0, 3, 6, 7, 10, 13, 14, 16, 17, 20, 21, 23, 24, 26, 27, 28, 30, 31, 34, 35, 38, 41};

} // namespace

Bytes writeProSchedule(const std::vector<TProGameRec>& games, std::int16_t headerField)
{
    ByteWriter out;
    out.i16(headerField);
    out.zeros(kProGameRecordSize - 2);
    for (const TProGameRec& g : games) {
        encodeProGame(g, out);
    }
    return out.take();
}

std::vector<TProGameRec> sampleSeasonGames(int season, int scoredBefore)
{
    std::vector<TProGameRec> games;
    Lcg rng(static_cast<std::uint32_t>(season) * 7919u);
    const SeasonWeeks& weeks = calendar().SeasonWeekDates[season];
    for (int week = 1; week <= 17; ++week) {
        std::vector<std::uint8_t> playing;
        for (int team = 1; team <= kMaxProTeam; ++team) {
            if (ProTeamByeWeek(team, season) != week) {
                playing.push_back(static_cast<std::uint8_t>(team));
            }
        }
        for (std::size_t i = playing.size(); i > 1; --i) {
            std::swap(playing[i - 1], playing[rng.below(static_cast<std::uint32_t>(i))]);
        }
        // Week 1 begins the day before the opening Sunday; later weeks begin on a Tuesday.
        const DayNumber sunday = weeks[week] + (week == 1 ? 1 : 5);
        for (std::size_t i = 0; i + 1 < playing.size(); i += 2) {
            TProGameRec g;
            g.field0 = static_cast<std::uint16_t>(games.size() + 1);
            g.date = sunday;
            g.attrA = static_cast<std::uint8_t>(week);
            g.home = playing[i];
            g.visitor = playing[i + 1];
            if (week < scoredBefore) {
                g.homeScore = kScores[rng.below(sizeof kScores)];
                do {
                    g.visitorScore = kScores[rng.below(sizeof kScores)];
                } while (g.visitorScore == g.homeScore);
            }
            games.push_back(g);
        }
    }
    return games;
}

} // namespace quil::test
