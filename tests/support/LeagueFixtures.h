// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "core/DayNumber.h"
#include "tests/support/HistoryFixtures.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quil::test {

class LeagueArchiveBuilder;

// Fixture writers for the league header, season settings, teams, team history, web settings, notes,
// schedule and draft members. Each writes the fields at their file offsets into a zero-filled record;
// dates are given as calendar dates.

struct LeagueHeaderDesc
{
    int season = 1999;
    int week = 1;
    CivilDate date{1999, 9, 11};
    std::string name = "Test League";
    std::string commissionerEmail;
    int reportCount = 20;
    int teamHistoryCount = 0;
    int scheduleCount = 0;
    int draftCount = 0;
    int scoringRuleCount = 0;
    std::uint8_t rankingKind = 0;
    std::map<int, std::string> passwords; // by team id
    // The history tables' counts and next ids: header offset (922..982) -> value.
    std::map<std::size_t, std::int32_t> historyCounts;
};
Bytes leagueHeaderRecord(const LeagueHeaderDesc& d);
// ZELKDATA.LEG: flag, record size, version, then the record cut or padded to `recordSize` bytes.
Bytes leagueHeaderMember(const LeagueHeaderDesc& d, std::int32_t flag = 1, std::int32_t recordSize = 2818,
                         std::int32_t version = 1);

struct FanSeasonDesc
{
    int season = 1999;
    std::string commissioner;
    int teams = 0;
    int conferences = 1;
    int divisions = 1;
    std::vector<std::string> conferenceNames;                 // conference 1 first
    std::map<std::pair<int, int>, std::string> divisionNames; // (conference, division)
    bool separateConferences = false;
    std::optional<CivilDate> draftDate;
    std::optional<CivilDate> rosterStartDate;
    std::optional<CivilDate> week0Date;
    int firstWeek = 1;
    int lastRegularWeek = 14;
    int lastWeek = 17;
    int rosterLimit = 16;
    int starters = 8;
    // Positions in use: position, roster min, roster max, starters min, starters max.
    std::vector<std::array<int, 5>> positions;
    // Salary cap and roster-limit settings.
    std::optional<CivilDate> salaryStartDate;
    bool oneSalaryCap = false;
    double salaryCap = 0;
    std::uint8_t irCounts = 0;        // 4792
    std::uint8_t protectedCounts = 0; // 4793
    std::map<int, int> draftRounds;   // draft kind 1..8 -> rounds (4686, i16 each)
    // Results: the game mode (4461) and the standings' tie-break codes (4462, six bytes).
    int gameMode = 0;
    std::array<int, 6> tieBreaks{};
    // The weekly top-scorer option with its number of winners, and the all-play option.
    bool topScorer = false;   // 4488
    int topScorerWinners = 0; // 4489
    bool allPlay = false;     // 4494
};
Bytes fanSeasonRecord(const FanSeasonDesc& d);
Bytes fanSeasonsMember(const std::vector<FanSeasonDesc>& seasons, std::int32_t version = 3);

struct OwnerDesc
{
    // Each field empty unless a description names it.
    std::string name = {}, address1 = {}, city = {}, homePhone = {}, email = {};
    std::string address2 = {}, address3 = {}, workPhone = {}, faxPhone = {}, otherPhone = {}, email2 = {}, web = {};
};
struct TeamDesc
{
    int id = 0;
    int number = 0;
    int division = 1;
    int conference = 1;
    std::string abbreviation, name, comment;
    std::uint8_t flag = 0;
    double salaryCap = 0;
    OwnerDesc owner1, owner2;
};
// A team with id and number `id` (or `number`), in conference and division 1.
TeamDesc makeTeam(int id, std::string name, int number = 0, int conference = 1, int division = 1);
Bytes teamRecord(const TeamDesc& d);
Bytes teamsMember(const std::vector<TeamDesc>& teams, std::int32_t version = 2);

struct TeamHistoryDesc
{
    int season = 1999;
    int teamId = 0;
    int number = 0;
    int division = 1;
    int conference = 1;
    std::string abbreviation, name, ownerName;
    std::uint8_t flag = 0;
    double salaryCap = 0;
};
Bytes teamHistoryRecord(const TeamHistoryDesc& d);
Bytes teamHistoryMember(const std::vector<TeamHistoryDesc>& records, std::int32_t version = 1);
// The history records of one season for a list of teams.
std::vector<TeamHistoryDesc> historyOf(int season, const std::vector<TeamDesc>& teams);

struct WebPageDesc
{
    std::int32_t value = 1;
    std::uint8_t prefix = 1;
    std::uint8_t ownStyle = 0; // current layout only
    std::string file, title;
};
struct WebDesc
{
    std::int32_t headerAt0 = 4;             // 1 and 2 select the earlier layouts
    std::int32_t version = 4;               // header offset 8
    std::optional<std::int32_t> recordSize; // default: the layout's size
    std::int32_t provider = 0;
    std::string outputFolder, templateFile, webAddress;
    std::string ftpAddress, uploadFolder, uploadSubfolder, ftpLogin, ftpPassword;
    std::uint8_t rememberPassword = 1; // version 2 and current layouts
    std::uint8_t longExtension = 0;
    std::uint8_t folderCommands = 0;
    std::uint8_t lastPublishedWeek = 0; // current layout
    // Navigation of the league's pages (current layout).
    std::string linkPrefix;
    std::string indexFile = "league.htm";
    std::uint8_t homeLink = 0;
    std::string secondFile;
    std::uint8_t ownerFileLink = 0;
    std::uint8_t teamListOption = 0;
    std::string noAdText;
    std::int32_t pageCount = 1;
    std::vector<WebPageDesc> pages;
    // Display settings (current layout).
    std::string bodyFont = "Verdana";
    std::int32_t bodyFontSize = 9;
    std::int32_t primaryRowColour = 0x00CCFFEE;
    std::uint8_t primaryBand = 3;
};
// The record of the layout `headerAt0` selects (3945, 4008 or 4482 bytes).
Bytes webRecord(const WebDesc& d);
Bytes webMember(const WebDesc& d);

// ZELKDATA.CNT: a header (version 1) and the lines as Windows-1252 with CR LF between them.
Bytes notesMember(const std::vector<std::string>& lines);

struct ScheduleDesc
{
    int season = 1999;
    int week = 1;
    int game = 1;
    int first = 0;
    int second = 0;
    float score1 = 0;
    float score2 = 0;
    std::uint8_t tieWinner = 0;
    std::int16_t extra = 0;
};
Bytes scheduleRecord(const ScheduleDesc& d);
Bytes scheduleMember(const std::vector<ScheduleDesc>& games, std::int32_t version = 1);

struct DraftDesc
{
    int season = 1999;
    int kind = 1;
    int round = 1;
    int pick = 1;
    int team = 0;
    int player = 0;
    double salary = 0;
    int contract = 0;
    std::uint16_t last = 0;
};
Bytes draftRecord(const DraftDesc& d);
Bytes draftMember(const std::vector<DraftDesc>& picks, std::int32_t version = 1);
Bytes draftTimesMember(const std::vector<std::int32_t>& seconds, std::int32_t version = 1);

// The sample league's members of this kind: a 1999 league of 12 teams in two conferences of two
// divisions, with its history, schedule, draft, notes and web settings (invented names and passwords).
struct SampleLeagueFacts
{
    std::vector<TeamDesc> teams;
    LeagueHeaderDesc header;
};
SampleLeagueFacts sampleLeagueFacts();

// The sample's fantasy results of the 1999 weeks already played, as the program's own engine scores them
// (tests/support/SampleResults.h): each game's stored scores and the results history records.
struct SampleGameScore
{
    int week = 0;
    int game = 0;
    float score1 = 0;
    float score2 = 0;
    std::uint8_t tieWinner = 0;
};
struct SampleResults
{
    std::vector<SampleGameScore> games;
    std::vector<WeekResultDesc> history;
};
// Without results the 1999 games stay unscored and the results history holds 1998 alone.
void addSampleLeagueMembers(LeagueArchiveBuilder& archive, int scoringRuleCount = 0, const SampleResults& results = {});

// Seeds of the league member fuzz target: file name -> a selector byte (0 LEG, 1 FAS, 2 TMS, 3 TMH, 4 SCH,
// 5 DRA, 6 DPT, 7 CNT, 8 WEB, 9 BRP) followed by the member's bytes.
std::vector<std::pair<std::string, Bytes>> leagueMemberSeeds();

} // namespace quil::test
