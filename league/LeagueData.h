// SPDX-License-Identifier: MIT
#pragma once

#include "core/FixedTable.h"
#include "league/LeagueRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

class ZipReader;

inline constexpr int kFirstFanSeason = 1990;
inline constexpr int kLastFanSeason = 2000;
inline constexpr int kMaxTeams = 64;
inline constexpr int kTeamHistoryCapacity = 800;

struct TeamNameWidthsRec
{
    std::size_t name = 0;
    std::size_t owner = 0;
    std::size_t abbreviation = 0;
};

// The league's global records: header, season settings, fantasy teams, team history, web settings and
// the commissioner's notes, with the team order built from them.
struct LeagueData
{
    TLeagueHeader LeagueHead;
    FixedTable<TFanSeason, kFirstFanSeason, kLastFanSeason> FanSeasons;
    TFanSeason CurrentFanSeason;
    FixedTable<TFantasyTeam, 1, kMaxTeams> FantasyTeams;
    // Records 0 .. count - 1 are in use; the count is the league header's (offset 226).
    FixedTable<TTeamHistoryRec, 0, kTeamHistoryCapacity - 1> TeamHistory;
    TWebSettings WebSettings;
    std::vector<std::string> CommissionerNotes;

    FixedTable<std::int16_t, 1, kMaxTeams> TeamOrder;      // team ids in display order
    FixedTable<std::int16_t, 1, kMaxTeams> TeamOrderIndex; // [team id] position in TeamOrder
    int TeamOrderCount = 0;
    TeamNameWidthsRec TeamNameWidths;
    std::vector<std::string> TeamNameFormats;

    int teamHistoryCount() const;
};

LeagueData& league();

// Program load: LeagueDate := the day before the 1999 opening; the team-name format captions.
void InitializeLeagueUnit();

// Defaults (opening a league resets with these).
void SetLeagueHeaderDefaults();
void SetFanSeasonDefaults();
void SetWebDefaults();
void ClearCommissionerNotes();
void SetTeamDefaults();
void ClearTeamHistory();
// The defaults of one season's settings.
TFanSeason fanSeasonDefaults(int season);

// Member readers.
void LoadLeagueHeader(const ZipReader& zip, std::string_view member);
void LoadFanSeasons(const ZipReader& zip, std::string_view member);
void LoadFantasyTeams(const ZipReader& zip, std::string_view member);
void LoadTeamHistory(const ZipReader& zip, std::string_view member);
void LoadWebSettings(const ZipReader& zip, std::string_view member);
void LoadCommissionerNotes(const ZipReader& zip, std::string_view member);
// Windows-1252 text split into UTF-8 lines at CR LF, a lone CR or a lone LF; a final break adds no line.
std::vector<std::string> splitNoteLines(std::string_view cp1252);

// The league's own steps of a season switch (the whole sequence is the owner program's StoreSeason and
// SelectSeason). Every check of a store first: a refused season change alters nothing.
void checkStoreSeason(int season);
// FanSeasons[season] := the working copy; the team history of the season := the fantasy teams.
void StoreLeagueSeason(int season);
// The working copy := FanSeasons[season]; the week kept within the season, LeagueDate its first day;
// the season's team identities.
void SelectLeagueSeason(int season);
void StoreTeamHistory(int season);
void RestoreTeamHistory(int season);

// Team names and order.
std::string FormatTeamName(int team, int format, bool pad);
void CalcTeamNameWidths();
void SortTeams(int mode);
void BuildTeamOrder(int conference);

} // namespace quil
