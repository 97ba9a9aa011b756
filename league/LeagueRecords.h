// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"
#include "core/RawRecord.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace quil {

// The league header (ZELKDATA.LEG, one record). Holds the team passwords: it is never printed whole.
struct TLeagueHeader : RawRecord<2818>
{
    // clang-format off
    static constexpr std::size_t kSeason = 51;          // i16
    static constexpr std::size_t kWeek = 53;            // u8
    static constexpr std::size_t kLeagueDate = 54;      // i32 day number
    static constexpr std::size_t kConverted = 74;       // u8
    static constexpr std::size_t kCountsAsOption = 79;  // u8
    static constexpr std::size_t kReportCount = 80;     // i32
    static constexpr std::size_t kLeagueName = 84;      // text 60
    static constexpr std::size_t kCommissionerEmail = 145; // text 80
    static constexpr std::size_t kTeamHistoryCount = 226;
    static constexpr std::size_t kScheduleCount = 230;
    static constexpr std::size_t kResultsCount = 234;
    static constexpr std::size_t kScoringRuleCount = 238;
    static constexpr std::size_t kInjuredReserve = 242;  // u8
    static constexpr std::size_t kProtectedPool = 243;   // u8
    static constexpr std::size_t kTimeLimits = 252;      // 5 x (i32 seconds, text 128)
    static constexpr std::size_t kTimeLimitSize = 133;
    static constexpr std::size_t kManualScoreCount = 922;
    static constexpr std::size_t kManualStandingCount = 926;
    static constexpr std::size_t kManualPlayerCount = 930;
    static constexpr std::size_t kChangedPlayerCount = 934;
    static constexpr std::size_t kDraftCount = 942;
    static constexpr std::size_t kTransactionCount = 946;
    static constexpr std::size_t kNextTransaction = 950;
    static constexpr std::size_t kTradeCount = 954;
    static constexpr std::size_t kNextTrade = 958;
    static constexpr std::size_t kStarterCount = 962;
    static constexpr std::size_t kNextStarter = 966;
    static constexpr std::size_t kSalaryCount = 970;
    static constexpr std::size_t kNextSalary = 974;
    static constexpr std::size_t kKittyCount = 978;
    static constexpr std::size_t kNextKitty = 982;
    static constexpr std::size_t kTradesPerTeam = 986;   // u8
    static constexpr std::size_t kKittyCharges = 987;    // 21 x (u8, f64, u8)
    static constexpr std::size_t kKittyChargeSize = 10;
    static constexpr std::size_t kShowSalaries = 1204;   // u8
    static constexpr std::size_t kRankingKind = 1209;    // u8
    static constexpr std::size_t kPasswords = 1399;      // 129 x text 10, by team id 0..128
    static constexpr std::size_t kPasswordSize = 11;
    static constexpr std::size_t kPasswordLength = 10;
    // clang-format on

    std::int16_t season() const
    {
        return i16(kSeason);
    }
    std::uint8_t week() const
    {
        return u8(kWeek);
    }
    DayNumber leagueDate() const
    {
        return i32(kLeagueDate);
    }
    std::string leagueName() const
    {
        return text(kLeagueName, 60);
    }
    std::string commissionerEmail() const
    {
        return text(kCommissionerEmail, 80);
    }
    std::int32_t reportCount() const
    {
        return i32(kReportCount);
    }
    std::uint8_t rankingKind() const
    {
        return u8(kRankingKind);
    }

    std::int32_t count(std::size_t off) const
    {
        return i32(off);
    }
    void setCount(std::size_t off, std::int32_t v)
    {
        setI32(off, v);
    }

    std::int32_t timeLimitSeconds(int k) const; // k = 1..5
    std::string timeLimitCaption(int k) const;
    bool kittyChargeOn(int k) const; // k = 0..20
    double kittyChargeAmount(int k) const;
    bool kittyChargePrompt(int k) const;

    // Team passwords by team id 0..128 (RangeError outside). Only for the code that compares them with
    // what the owner typed or shows them on request.
    std::string teamPassword(int teamId) const;
    std::size_t teamPasswordLength(int teamId) const;
    void setTeamPassword(int teamId, std::string_view utf8);
};

// The settings of one position in a fan season, in the order the record holds them.
enum class PositionSetting : std::uint8_t {
    InUse,       // the league uses the position
    RosterMin,   // players of the position a roster must hold
    RosterMax,   // players of the position a roster may hold
    StartersMin, // starters of the position a line-up must name
    StartersMax, // starters of the position a line-up may name
    CountsAs,    // the position it counts as, 0 for itself
    TeamUnit,    // the position stands for a team unit
};
inline constexpr std::array<PositionSetting, 7> kEveryPositionSetting = {
    PositionSetting::InUse,       PositionSetting::RosterMin, PositionSetting::RosterMax, PositionSetting::StartersMin,
    PositionSetting::StartersMax, PositionSetting::CountsAs,  PositionSetting::TeamUnit,
};

// The settings of one season (ZELKDATA.FAS).
struct TFanSeason : RawRecord<4796>
{
    // clang-format off
    static constexpr std::size_t kSeason = 0;            // i16
    static constexpr std::size_t kCommissioner = 2;      // text 60
    static constexpr std::size_t kTeamCount = 63;        // i32
    static constexpr std::size_t kConferenceCount = 67;  // u8
    static constexpr std::size_t kConferenceNames = 68;  // 8 x text 60
    static constexpr std::size_t kDivisionCount = 556;   // u8
    static constexpr std::size_t kDivisionNames = 557;   // [8][8] x text 60
    static constexpr std::size_t kNameSize = 61;
    static constexpr std::size_t kGameMode = 4461;
    static constexpr std::size_t kTieBreaks = 4462;      // 6 bytes
    static constexpr std::size_t kFirstWeek = 4468;
    static constexpr std::size_t kLastRegularWeek = 4469;
    static constexpr std::size_t kWeek4470 = 4470;
    static constexpr std::size_t kLastWeek = 4471;
    static constexpr std::size_t kOwnersPerPlayer = 4485;
    static constexpr std::size_t kOwnershipScope = 4486;
    static constexpr std::size_t kTopScorer = 4488;
    static constexpr std::size_t kTopScorerWinners = 4489; // i32
    static constexpr std::size_t kOthersLose = 4493;
    static constexpr std::size_t kAllPlay = 4494;
    static constexpr std::size_t kPositions = 4495;      // 26 x 7 bytes
    static constexpr std::size_t kPositionSize = 7;
    static constexpr std::size_t kValue4677 = 4677;
    static constexpr std::size_t kRosterLimit = 4678;
    static constexpr std::size_t kMinStarters = 4679;
    static constexpr std::size_t kMaxStarters = 4680;
    static constexpr std::size_t kDraftDate = 4681;      // i32
    static constexpr std::size_t kSeparateConferences = 4685;
    static constexpr std::size_t kDraftBoardValues = 4686; // 8 x i16
    static constexpr std::size_t kValues4702 = 4702;
    static constexpr std::size_t kValues4718 = 4718;
    static constexpr std::size_t kSalaryOption1 = 4734;
    static constexpr std::size_t kSalaryOption2 = 4735;
    static constexpr std::size_t kOneSalaryCap = 4736;
    static constexpr std::size_t kSalaryOption3 = 4737;
    static constexpr std::size_t kSalaryCap = 4738;      // f64
    static constexpr std::size_t kSecondSalary = 4746;   // f64
    static constexpr std::size_t kRosterStartDate = 4763;
    static constexpr std::size_t kWeek0Date = 4767;
    static constexpr std::size_t kPostseasonDate = 4771;
    static constexpr std::size_t kReportOption = 4775;
    static constexpr std::size_t kSalaryStartDate = 4776;
    static constexpr std::size_t kIrCounts = 4792;
    static constexpr std::size_t kProtectedCounts = 4793;
    static constexpr std::size_t kIrSalaryEntry = 4794;
    static constexpr std::size_t kProtectedSalaryEntry = 4795;
    // clang-format on

    std::int16_t season() const
    {
        return i16(kSeason);
    }
    std::string commissioner() const
    {
        return text(kCommissioner, 60);
    }
    std::int32_t teamCount() const
    {
        return i32(kTeamCount);
    }
    // The team count as a loop bound: 0..64.
    int teamsInUse() const;
    std::uint8_t conferenceCount() const
    {
        return u8(kConferenceCount);
    }
    std::uint8_t divisionCount() const
    {
        return u8(kDivisionCount);
    }
    // Conference 1..8, division 1..8; RangeError outside.
    std::string conferenceName(int conference) const;
    std::string divisionName(int conference, int division) const;
    static std::size_t conferenceNameOffset(int conference);
    static std::size_t divisionNameOffset(int conference, int division);
    bool separateConferences() const
    {
        return u8(kSeparateConferences) != 0;
    }
    DayNumber draftDate() const
    {
        return i32(kDraftDate);
    }
    DayNumber rosterStartDate() const
    {
        return i32(kRosterStartDate);
    }
    // How the week's results are scored and ranked.
    std::uint8_t gameMode() const // 0 games, 1 total points, 2 games and points for teams without one
    {
        return u8(kGameMode);
    }
    std::uint8_t tieBreak(int k) const; // criterion k of 1..6
    std::uint8_t firstWeek() const
    {
        return u8(kFirstWeek);
    }
    bool topScorer() const
    {
        return u8(kTopScorer) != 0;
    }
    std::int32_t topScorerWinners() const
    {
        return i32(kTopScorerWinners);
    }
    bool othersLose() const
    {
        return u8(kOthersLose) != 0;
    }
    bool allPlay() const
    {
        return u8(kAllPlay) != 0;
    }
    std::uint8_t maxStarters() const
    {
        return u8(kMaxStarters);
    }

    // The settings of position 0..25.
    std::uint8_t positionSetting(int position, PositionSetting setting) const;
    void setPositionSetting(int position, PositionSetting setting, std::uint8_t v);
};

// One owner block of a fantasy team (offsets within the 498 bytes).
enum class OwnerField : std::size_t {
    Name = 0,      // 30
    Address1 = 31, // 32
    Address2 = 64, // 32
    Address3 = 97, // 32
    City = 130,    // 40
    HomePhone = 171,
    WorkPhone = 192,
    FaxPhone = 213,
    OtherPhone = 234, // 20 each
    Email = 255,      // 80
    Email2 = 336,     // 80
    Web = 417,        // 80
};

// A fantasy team (ZELKDATA.TMS).
struct TFantasyTeam : RawRecord<1087>
{
    // clang-format off
    static constexpr std::size_t kId = 0;            // i16
    static constexpr std::size_t kNumber = 2;        // i16
    static constexpr std::size_t kDivision = 4;      // u8
    static constexpr std::size_t kConference = 5;    // u8
    static constexpr std::size_t kAbbreviation = 6;  // text 10
    static constexpr std::size_t kName = 17;         // text 30
    static constexpr std::size_t kComment = 48;      // text 29
    static constexpr std::size_t kFlag = 78;         // u8
    static constexpr std::size_t kSalaryCap = 79;    // f64
    static constexpr std::size_t kOwner1 = 91;
    static constexpr std::size_t kOwner2 = 589;
    static constexpr std::size_t kOwnerSize = 498;
    // clang-format on

    std::int16_t id() const
    {
        return i16(kId);
    }
    std::int16_t number() const
    {
        return i16(kNumber);
    }
    std::uint8_t division() const
    {
        return u8(kDivision);
    }
    std::uint8_t conference() const
    {
        return u8(kConference);
    }
    std::string abbreviation() const
    {
        return text(kAbbreviation, 10);
    }
    std::string name() const
    {
        return text(kName, 30);
    }
    std::string comment() const
    {
        return text(kComment, 29);
    }
    std::uint8_t flag() const
    {
        return u8(kFlag);
    }
    double salaryCap() const
    {
        return f64(kSalaryCap);
    }
    // Owner 1 or 2.
    std::string owner(int which, OwnerField field) const;
    std::string ownerName() const
    {
        return owner(1, OwnerField::Name);
    }
    static std::size_t ownerFieldOffset(int which, OwnerField field);
    static std::size_t ownerFieldLength(OwnerField field);
};

// One team's identity in one season (ZELKDATA.TMH).
struct TTeamHistoryRec : RawRecord<90>
{
    // clang-format off
    static constexpr std::size_t kSeason = 0;        // i16
    static constexpr std::size_t kTeamId = 2;        // i16
    static constexpr std::size_t kNumber = 4;        // i16
    static constexpr std::size_t kDivision = 6;      // u8
    static constexpr std::size_t kConference = 7;    // u8
    static constexpr std::size_t kAbbreviation = 8;  // text 10
    static constexpr std::size_t kName = 19;         // text 30
    static constexpr std::size_t kOwnerName = 50;    // text 30
    static constexpr std::size_t kFlag = 81;         // u8
    static constexpr std::size_t kSalaryCap = 82;    // f64
    // clang-format on

    std::int16_t season() const
    {
        return i16(kSeason);
    }
    std::int16_t teamId() const
    {
        return i16(kTeamId);
    }
    std::int16_t number() const
    {
        return i16(kNumber);
    }
    std::uint8_t division() const
    {
        return u8(kDivision);
    }
    std::uint8_t conference() const
    {
        return u8(kConference);
    }
    std::string abbreviation() const
    {
        return text(kAbbreviation, 10);
    }
    std::string name() const
    {
        return text(kName, 30);
    }
    std::string ownerName() const
    {
        return text(kOwnerName, 30);
    }
    std::uint8_t flag() const
    {
        return u8(kFlag);
    }
    double salaryCap() const
    {
        return f64(kSalaryCap);
    }
};

// The settings of the league's web pages (ZELKDATA.WEB). Holds the FTP password: never printed whole.
struct TWebSettings : RawRecord<4482>
{
    // clang-format off
    static constexpr std::size_t kProvider = 0;        // i32
    static constexpr std::size_t kOutputFolder = 4;    // text 128
    static constexpr std::size_t kTemplateFile = 133;  // text 128
    static constexpr std::size_t kOwnerFileLink = 262;
    static constexpr std::size_t kWebAddress = 263;    // text 80
    static constexpr std::size_t kIndexFile = 344;     // text 60
    static constexpr std::size_t kHomeLink = 405;
    static constexpr std::size_t kSecondFile = 406;    // text 30
    static constexpr std::size_t kFlag437 = 437;
    static constexpr std::size_t kLastPublishedWeek = 438;
    static constexpr std::size_t kFtpAddress = 439;    // text 60
    static constexpr std::size_t kUploadFolder = 500;  // text 60
    static constexpr std::size_t kUploadSubfolder = 561; // text 60
    static constexpr std::size_t kFtpLogin = 622;      // text 30
    static constexpr std::size_t kFtpPassword = 653;   // text 30
    static constexpr std::size_t kRememberPassword = 684;
    static constexpr std::size_t kLongExtension = 685;
    static constexpr std::size_t kFolderCommands = 686;
    static constexpr std::size_t kLinkPrefix = 687;    // text 10
    static constexpr std::size_t kBodyFont = 698;      // text 30
    static constexpr std::size_t kHeaderFont = 729;    // text 30
    static constexpr std::size_t kBodyFontSize = 760;  // i32
    static constexpr std::size_t kHeaderFontSize = 764;
    static constexpr std::size_t kBodyFontColour = 768;
    static constexpr std::size_t kHeaderFontColour = 772;
    static constexpr std::size_t kBodyFontStyle = 776;
    static constexpr std::size_t kHeaderFontStyle = 777;
    static constexpr std::size_t kPrimaryRowColour = 778;
    static constexpr std::size_t kAlternateRowColour = 782;
    static constexpr std::size_t kHeaderRowColour = 786;
    static constexpr std::size_t kPrimaryBand = 790;
    static constexpr std::size_t kAlternateBand = 791;
    static constexpr std::size_t kPageColour = 792;
    static constexpr std::size_t kBorderColour = 796;
    static constexpr std::size_t kBorderWidth = 800;
    static constexpr std::size_t kCellPadding = 801;
    static constexpr std::size_t kCellSpacing = 802;
    static constexpr std::size_t kNoAdText = 845;      // text 30
    static constexpr std::size_t kTeamListOption = 876;
    static constexpr std::size_t kSubmitLineUpOption = 877;
    static constexpr std::size_t kPageCount = 878;     // i32
    static constexpr std::size_t kPages = 882;         // 50 x 72
    static constexpr std::size_t kPageSize = 72;
    static constexpr int kMaxPages = 50;
    // Within a page entry.
    static constexpr std::size_t kPageValue = 0;       // i32
    static constexpr std::size_t kPagePrefix = 4;
    static constexpr std::size_t kPageOwnStyle = 5;
    static constexpr std::size_t kPageFile = 6;        // text 30
    static constexpr std::size_t kPageTitle = 37;      // text 30
    // clang-format on

    std::int32_t pageCount() const
    {
        return i32(kPageCount);
    }
    std::string linkPrefix() const
    {
        return text(kLinkPrefix, 10);
    }
    std::string indexFile() const
    {
        return text(kIndexFile, 60);
    }
    std::string secondFile() const
    {
        return text(kSecondFile, 30);
    }
    std::string noAdText() const
    {
        return text(kNoAdText, 30);
    }
    bool homeLink() const
    {
        return u8(kHomeLink) != 0;
    }
    bool ownerFileLink() const
    {
        return u8(kOwnerFileLink) != 0;
    }
    bool teamListOption() const
    {
        return u8(kTeamListOption) != 0;
    }
    int lastPublishedWeek() const
    {
        return u8(kLastPublishedWeek);
    }
    bool longExtension() const
    {
        return u8(kLongExtension) != 0;
    }
    // Page 1..50 (RangeError outside).
    static std::size_t pageOffset(int page);
    // Whether page p's links carry the season-and-week prefix.
    bool pagePrefix(int page) const
    {
        return u8(pageOffset(page) + kPagePrefix) != 0;
    }
    std::string pageFile(int page) const
    {
        return text(pageOffset(page) + kPageFile, 30);
    }
    std::string pageTitle(int page) const
    {
        return text(pageOffset(page) + kPageTitle, 30);
    }

    // Only for the Internet setup and the upload.
    std::string ftpPassword() const
    {
        return text(kFtpPassword, 30);
    }
    std::size_t ftpPasswordLength() const
    {
        return textLength(kFtpPassword, 30);
    }
};

// Records holding secrets print as their type name only (test failures, diagnostics).
void PrintTo(const TLeagueHeader&, std::ostream* os);
void PrintTo(const TWebSettings&, std::ostream* os);

} // namespace quil
