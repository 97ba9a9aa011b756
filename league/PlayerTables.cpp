// SPDX-License-Identifier: MIT
#include "league/PlayerTables.h"

#include "core/Revision.h"
#include "league/Calendar.h"
#include "league/PackedName.h"
#include "league/ProDataFiles.h"
#include "league/ProTeams.h"

#include <array>
#include <string_view>

namespace quil {
namespace {

// Fills the program-wide player tables with what is fixed in code and works out who played in a
// given week. InitializePlayerUnit clears the shared PlayerUnitState, names slot 0, copies the
// name lists in and then has the data files read. BuildTeamUnits writes one player record for each
// pairing of pro team and unit kind, replacing what those slots held. GamesPlayedFlags rebuilds
// PlayedFlags from the games-played records and the bye weeks, so it needs those records loaded
// first.
constexpr std::array<std::string_view, 6> kInjuryStatusNames = {
    "Healthy", "Probable", "Questionable", "Doubtful", "Out", "Injured Reserve",
};

// A name's place in the list is the number that injury records store (3 is "ankle"), so new names
// can only go at the end.
constexpr std::array<std::string_view, 49> kBodyParts = {
    "(none)",      "abdomen",    "achilles",   "ankle",         "arm",    "back",     "biceps", "calf",     "chest",
    "clavicle",    "collarbone", "concussion", "ear",           "elbow",  "eye",      "fibula", "finger",   "foot",
    "groin",       "hamstring",  "hand",       "hip",           "jaw",    "knee",     "leg",    "neck",     "nose",
    "quadricep",   "ribs",       "shoulder",   "stomach virus", "thigh",  "thumb",    "toe",    "turf toe", "wrist",
    "dehydration", "flu",        "forearm",    "head",          "nausea", "pectoral", "teeth",  "triceps",  "patella",
    "pelvis",      "shin",       "tonsilitis", "trapezius",
};

// A unit's player number is base + team. The bases lie 50 apart and teams run from 1 to 31, so the
// ranges cannot overlap, and the highest number, 781, stays below kFirstManualPlayer.
struct TeamUnitKind
{
    int base;
    std::string_view suffix;
    std::uint8_t position;
};

constexpr std::array<TeamUnitKind, 8> kTeamUnits = {{
    {400, "Tight End", 5},
    {450, "TeamUnit", 22},
    {500, "Defense", 10},
    {550, "Spec Tm", 9},
    {600, "Offense", 8},
    {650, "Team QB", 2},
    {700, "Kicker", 6},
    {750, "Punter", 7},
}};

constexpr std::uint8_t kTeamUnitFillByte = 16;
// Not zero, so DeriveProTransactions gives each unit a drafted record if the calendar covers this
// year.
constexpr std::uint16_t kTeamUnitDraftYear = 1970;

std::string teamUnitStem(int team)
{
    switch (team) {
    case 5:
        return "NY JETS ";
    case 17:
        return "NY GIANTS ";
    case 30:
        return "SAN FRAN ";
    default:
        break;
    }
    std::string city = proTeams().ProTeamTable[team].city;
    // A city of 13 or more characters is joined to the suffix without a blank, which saves room in
    // the packed name.
    if (city.size() < 13) {
        city += ' ';
    }
    return city;
}

} // namespace

void PlayerUnitState::reset()
{
    Revision = newRevision();
    StatusRevision = newRevision();
    PlayerData.reset();
    PlayerFantasy.reset();
    ProTransactions.reset();
    ProTransactionCount = 0;
    Injuries.reset();
    InjuryCount = 0;
    GamesPlayed.reset();
    GamesPlayedCount = 0;
    PlayedFlags.reset();
    InjuryStatusNames.reset();
    BodyParts.reset();
}

void FillPlayerNameTables()
{
    PlayerUnitState& s = players();
    for (std::size_t i = 0; i < kInjuryStatusNames.size(); ++i) {
        s.InjuryStatusNames[static_cast<long long>(i)] = kInjuryStatusNames[i];
    }
    s.BodyParts.reset(); // 49 and 50 stay empty
    for (std::size_t i = 0; i < kBodyParts.size(); ++i) {
        s.BodyParts[static_cast<long long>(i)] = kBodyParts[i];
    }
}

void InitializePlayerUnit()
{
    PlayerUnitState& s = players();
    s.reset();
    // Must follow the reset, which clears slot 0. The player file cannot overwrite the name,
    // because ReadPlayersBytes ignores records numbered 0.
    PackName("(None)", kPackedNameBytes, s.PlayerData[0].packedName());
    FillPlayerNameTables();
    LoadPlayerFiles();
}

void BuildTeamUnits()
{
    PlayerUnitState& s = players();
    s.Revision = newRevision();
    for (int team = 1; team <= 31; ++team) {
        const std::string stem = teamUnitStem(team);
        for (const TeamUnitKind& kind : kTeamUnits) {
            TPlayerRec rec;
            // Team 5 with base 500 gives player 505, named "NY JETS Defense".
            const int number = kind.base + team;
            rec.setNumber(static_cast<std::int16_t>(number));
            PackName(stem + std::string(kind.suffix), kPackedNameBytes, rec.packedName());
            rec.setPosition(kind.position);
            rec.setDeliveredPosition(kind.position);
            rec.setDraftTeam(static_cast<std::uint8_t>(team));
            rec.setDraftYear(kTeamUnitDraftYear);
            rec.setFinalSeason(0);
            for (std::size_t i = TPlayerRec::kTeamUnitFill; i < TPlayerRec::kSize; ++i) {
                rec.raw[i] = static_cast<std::byte>(kTeamUnitFillByte);
            }
            s.PlayerData[number] = rec;
        }
    }
}

void GamesPlayedFlags(int season, int week)
{
    PlayerUnitState& s = players();
    s.PlayedFlags.reset();
    for (int i = 1; i <= s.GamesPlayedCount; ++i) {
        const TGamePlayedRec& rec = s.GamesPlayed[i];
        if (rec.season() != season || rec.week() != week) {
            continue;
        }
        const int player = rec.player();
        // PlayedFlags starts at kFirstTeamUnit, while a record may name any player from 0; the
        // test passes over lower numbers. If a player has several records for the week, the last
        // one counts.
        if (s.PlayedFlags.contains(player)) {
            s.PlayedFlags[player] = rec.value();
        }
    }
    // Runs after the records, so a playing team's units end at 1 whatever a record said. On a bye,
    // the units keep the value from the records, or the reset value.
    for (int team = 1; team <= 31; ++team) {
        if (ProTeamByeWeek(team, season) == week) {
            continue;
        }
        for (const TeamUnitKind& kind : kTeamUnits) {
            // The "TeamUnit" kind gets its flag from a games-played record alone.
            if (kind.base != 450) {
                s.PlayedFlags[kind.base + team] = 1;
            }
        }
    }
}

const std::string& InjuryStatusName(int status)
{
    return players().InjuryStatusNames[status];
}

const std::string& BodyPartName(int bodyPart)
{
    return players().BodyParts[bodyPart];
}

} // namespace quil
