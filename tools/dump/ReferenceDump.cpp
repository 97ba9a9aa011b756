// SPDX-License-Identifier: MIT
#include "tools/dump/Dumps.h"

#include "league/Calendar.h"
#include "league/Positions.h"
#include "league/ProSchedule.h"
#include "league/ProTeams.h"
#include "tools/JsonWriter.h"

#include <string>

namespace quil::tools {
namespace {

// Writes the reference tables as keys of a JSON object that the caller has already opened:
// calendar dates, pro teams, positions and the pro schedule. Only dumpReferenceTables is visible
// outside the file; it runs the four writers one after another, and that order is the order of the
// keys. Each writer fetches its table through an accessor and sends it to the same JsonWriter, so
// the place reached in the output is what they share.
void dumpCalendar(JsonWriter& json)
{
    const CalendarState& c = calendar();
    json.key("LeagueYearStart");
    // Each record carries its own year, because this range starts at kFirstLeagueYear and the
    // season tables below start at kFirstSeason. Match entries by that field, not by their place
    // in the array.
    json.records(kFirstLeagueYear, kLastSeason, [&](int year) {
        json.field("year", year);
        json.date("leagueYearStart", c.LeagueYearStart[year]);
    });

    json.key("SeasonOpenDates");
    json.records(kFirstSeason, kLastSeason, [&](int s) {
        json.field("season", s);
        json.date("dayBeforeOpening", c.SeasonOpenDates[s]);
    });

    json.key("WeeksPerSeason");
    json.records(kFirstSeason, kLastSeason, [&](int s) {
        json.field("season", s);
        json.field("regularWeeks", static_cast<int>(c.WeeksPerSeason[s]));
    });

    // Weeks 0..W + 1 of each season; the entries past W + 1 are 0 and left out.
    json.key("SeasonWeekDates");
    json.records(kFirstSeason, kLastSeason, [&](int s) {
        json.field("season", s);
        json.key("firstDayOfWeek");
        json.beginArray();
        // The bound is inclusive: a season of 17 regular weeks writes 19 dates, and the place in
        // the array, from 0 to 18, is the week number.
        for (int w = 0; w <= c.WeeksPerSeason[s] + 1; ++w) {
            json.dateValue(c.SeasonWeekDates[s][w]);
        }
        json.endArray();
    });

    // The teams and seasons with a bye week recorded.
    json.key("ProTeamByeWeeks");
    json.beginArray();
    for (int team = 0; team <= kMaxProTeam; ++team) {
        for (int s = kFirstByeSeason; s <= kLastByeSeason; ++s) {
            const int week = c.ProTeamByeWeeks[team][s];
            // Skipped pairs leave no gap in the array, so team and season have to be read from
            // each record.
            if (week == 0) {
                continue;
            }
            json.record([&] {
                json.field("proTeam", team);
                json.field("season", s);
                json.field("byeWeek", week);
            });
        }
    }
    json.endArray();
}

void dumpProTeams(JsonWriter& json)
{
    json.key("ProTeamTable");
    json.records(proTeams().ProTeamTable, [&](const TProTeamRec& t) {
        json.field("id", static_cast<int>(t.id));
        json.field("unused1", static_cast<int>(t.spare1));
        json.field("unused2", static_cast<int>(t.spare2));
        json.field("fullName", t.fullName);
        json.field("abbreviation", t.abbreviation);
        json.field("nickname", t.nickname);
        json.field("city", t.city);
        json.field("division", t.division);
    });
}

void dumpPositions(JsonWriter& json)
{
    json.key("Positions");
    json.records(positions().Positions, [&](const TPositionRec& p) {
        json.field("id", static_cast<int>(p.id));
        json.field("displayOrder", static_cast<int>(p.displayOrder));
        json.key("usageFlags");
        json.beginArray();
        // Zero flags are written too, so a flag's place in the array is its index in usage.
        for (std::uint8_t flag : p.usage) {
            json.value(static_cast<int>(flag));
        }
        json.endArray();
        json.field("name", p.name);
        json.field("code", p.code);
    });
}

void dumpProSchedule(JsonWriter& json)
{
    json.key("ProSchedule");
    json.beginArray();
    const auto& games = proSchedule().ProSchedule;
    for (int slot = 1; slot <= kProScheduleCapacity; ++slot) {
        const TProGameRec& g = games[slot];
        // A slot is empty only if the whole record equals a default one; one differing field keeps
        // it. The scan goes on past empty slots, so the slot number is written with each game.
        if (g == TProGameRec{}) {
            continue;
        }
        json.record([&] {
            json.field("slot", slot);
            json.field("value0", static_cast<int>(g.field0));
            json.date("gameDate", g.date);
            json.field("attributeA", static_cast<int>(g.attrA));
            json.field("attributeB", static_cast<int>(g.attrB));
            json.field("homeTeam", static_cast<int>(g.home));
            json.field("visitingTeam", static_cast<int>(g.visitor));
            json.field("homeScore", static_cast<int>(g.homeScore));
            json.field("visitingScore", static_cast<int>(g.visitorScore));
            json.field("value12", static_cast<int>(g.field12));
        });
    }
    json.endArray();
}

} // namespace

void dumpReferenceTables(JsonWriter& json)
{
    dumpCalendar(json);
    dumpProTeams(json);
    dumpPositions(json);
    dumpProSchedule(json);
}

} // namespace quil::tools
