// SPDX-License-Identifier: MIT
// Typed setters over the history tables that the roster replay reads: seasons, teams, players, draft
// assignments and starter changes, for every test that needs rosters.
#pragma once

#include "core/DayNumber.h"
#include "league/DraftHistory.h"
#include "league/LeagueData.h"
#include "league/PackedName.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "league/Transactions.h"

#include <string>

namespace quil::test {

// Writes into the slot whose index is the season's own year, so seasons can be set in whatever
// order a test likes.
inline void setRosterSeason(int season, int teams, int conferences, int divisions, DayNumber start, DayNumber draftDay)
{
    TFanSeason& fs = league().FanSeasons[season];
    fs.setI16(TFanSeason::kSeason, static_cast<std::int16_t>(season));
    fs.setI32(TFanSeason::kTeamCount, teams);
    fs.setU8(TFanSeason::kConferenceCount, static_cast<std::uint8_t>(conferences));
    fs.setU8(TFanSeason::kDivisionCount, static_cast<std::uint8_t>(divisions));
    fs.setI32(TFanSeason::kRosterStartDate, start);
    fs.setI32(TFanSeason::kDraftDate, draftDay);
    // The running season is held a second time in CurrentFanSeason. Set program().CurrentSeason
    // before this call, or that copy keeps its old values.
    if (season == program().CurrentSeason) {
        league().CurrentFanSeason = fs;
    }
}

inline void setFantasyTeam(int t, int conference, int division)
{
    league().FantasyTeams[t].setU8(TFantasyTeam::kConference, static_cast<std::uint8_t>(conference));
    league().FantasyTeams[t].setU8(TFantasyTeam::kDivision, static_cast<std::uint8_t>(division));
}

// `number` is both the index in the player table and the number stored in the record, so the two
// agree. The delivered position gets the same value as the position.
inline void setNamedPlayer(int number, const std::string& name, int position)
{
    TPlayerRec& rec = players().PlayerData[number];
    rec.setNumber(static_cast<std::int16_t>(number));
    PackName(name, kPackedNameBytes, rec.packedName());
    rec.setPosition(static_cast<std::uint8_t>(position));
    rec.setDeliveredPosition(static_cast<std::uint8_t>(position));
}

// Appends rather than replaces, so the draft history keeps the order of the calls. Round, pick and
// contract are cut to one byte: 256 would be stored as 0.
inline void assignPlayer(int season, int t, int player, int round, int pick, double salary = 0, int contract = 0)
{
    TDraftRec rec;
    rec.season = static_cast<std::uint16_t>(season);
    rec.team = static_cast<std::uint16_t>(t);
    rec.player = static_cast<std::uint16_t>(player);
    rec.round = static_cast<std::uint8_t>(round);
    rec.pick = static_cast<std::uint8_t>(pick);
    rec.salary = salary;
    rec.contract = static_cast<std::uint8_t>(contract);
    appendDraftRecord(rec);
}

// Starter records count from 1: with none stored, n is 1 and the record goes to Starters[1] with
// id 1. The header's count is raised last, once the record is filled.
inline void addStarterChange(DayNumber date, int t, int player, int status)
{
    const int n = starterCount() + 1;
    TStarterRec& rec = transactions().Starters[n];
    // The slot may still hold an earlier record, and the setters below touch just five fields.
    rec.clear();
    rec.setI32(TStarterRec::kId, n);
    rec.setI32(TStarterRec::kDate, date);
    rec.setU16(TStarterRec::kTeam, static_cast<std::uint16_t>(t));
    rec.setU8(TStarterRec::kStatus, static_cast<std::uint8_t>(status));
    rec.setU16(TStarterRec::kPlayer, static_cast<std::uint16_t>(player));
    league().LeagueHead.setCount(TLeagueHeader::kStarterCount, n);
}

} // namespace quil::test
