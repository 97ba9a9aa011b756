// SPDX-License-Identifier: MIT
// The league header (ZELKDATA.LEG): defaults, reader, and the program-load state of the league unit.
#include "league/LeagueHeader.h"

#include "core/Error.h"
#include "core/Revision.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "league/MemberReader.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "platform/ZipArchive.h"

#include <algorithm>
#include <string>

namespace quil {
namespace {

constexpr std::uint64_t kLeagueMemberCap = 1u << 20;
constexpr int kLeagueHeaderVersion = 1;

struct TimeLimit
{
    std::int32_t seconds;
    const char* caption;
};
constexpr TimeLimit kTimeLimits[5] = {
    {1, "Select"}, {15, "15 Seconds"}, {30, "30 Seconds"}, {60, "One Minute"}, {120, ""}};

void requireFanSeason(int season)
{
    if (season < kFirstFanSeason || season > kLastFanSeason) {
        throw RangeError("league season " + std::to_string(season) + " outside 1990..2000");
    }
}

} // namespace

namespace {

// Whether a date lies in the calendar's seasons: from the first league year's start to a year past the
// last one's.
bool dateInSeasons(DayNumber date)
{
    constexpr DayNumber kLeagueYearDays = 366;
    const CalendarState& c = calendar();
    return date >= c.LeagueYearStart[kFirstSeason] && date < c.LeagueYearStart[kLastSeason] + kLeagueYearDays;
}

} // namespace

int LeagueData::teamHistoryCount() const
{
    return std::clamp(LeagueHead.count(TLeagueHeader::kTeamHistoryCount), 0, kTeamHistoryCapacity);
}

void InitializeLeagueUnit()
{
    program().LeagueDate = calendar().SeasonOpenDates[1999]; // the day before the 1999 opening
    league().TeamNameFormats = {"Team Number Only", "Team Name",        "Team Owner Name", "Team Code",
                                "Number and Name",  "Number and Owner", "Number and Code"};
}

void SetLeagueHeaderDefaults()
{
    league().Revision = newRevision();
    TLeagueHeader& h = league().LeagueHead;
    const int season = program().CurrentSeason;
    h.clear();
    h.setI32(0, 1999);
    h.setI16(4, 1999);
    h.setI32(6, 1);
    h.setI16(TLeagueHeader::kSeason, 1999);
    h.setU8(TLeagueHeader::kWeek, 1);
    h.setI32(TLeagueHeader::kLeagueDate, calendar().SeasonWeekDates[season][1]);
    h.setI32(TLeagueHeader::kReportCount, 20);
    h.setText(TLeagueHeader::kLeagueName, 60, std::to_string(season) + " Fantasy " + "Football" + " League");
    h.setU8(246, 1);
    for (std::size_t k = 0; k < 5; ++k) {
        const std::size_t off = TLeagueHeader::kTimeLimits + k * TLeagueHeader::kTimeLimitSize;
        h.setI32(off, kTimeLimits[k].seconds);
        h.setText(off + 4, 128, kTimeLimits[k].caption);
    }
    h.setI16(1197, 1998);
    h.setU8(1199, 1);
    h.setI16(1200, 1998);
    h.setU8(1202, 17);
}

void LoadLeagueHeader(const ZipReader& zip, std::string_view member)
{
    league().Revision = newRevision();
    TLeagueHeader& h = league().LeagueHead;
    readGuarded("League file is Corrupt.  Some data may be missing.", [&] {
        const auto bytes = extractMember(zip, member, kLeagueMemberCap);
        if (!bytes) {
            return;
        }
        const ByteView data(*bytes);
        require(data.size() >= kMemberHeaderSize, ErrorCode::Truncated, "league header member without its header");
        const std::int32_t recordSize = le::i32(data, 4);
        const std::int32_t version = le::i32(data, 8);
        if (recordSize > 0) {
            // The bytes actually read stay, even when the record is cut short.
            const std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(recordSize), TLeagueHeader::kSize);
            const std::size_t have = std::min(want, data.size() - kMemberHeaderSize);
            h.overlay(data.subspan(kMemberHeaderSize, have));
            require(have == want, ErrorCode::Truncated, "league header record cut short");
        }
        if (version > kLeagueHeaderVersion) {
            showWarning("Version Mismatch: This League File was created with a Newer version of ZELK.");
        }
        require(dateInSeasons(h.leagueDate()), ErrorCode::BadValue, "league date outside the seasons");
    });

    // The program's calendar position follows the header, so that every later reader indexes the same
    // season. A season without settings ends the loading and leaves CurrentSeason as it was.
    const int season = h.season();
    requireFanSeason(season);
    ProgramState& p = program();
    p.CurrentSeason = static_cast<std::int16_t>(season);
    const int week = h.week();
    p.CurrentWeek = static_cast<std::uint8_t>(week > calendar().WeeksPerSeason[season] + 1 ? 1 : week);
    // A date outside the seasons is damage (said above): the week's first day stands in, as after a failed open.
    if (!dateInSeasons(h.leagueDate())) {
        h.setI32(TLeagueHeader::kLeagueDate, calendar().SeasonWeekDates[season][p.CurrentWeek]);
    }
    p.LeagueDate = h.leagueDate();
    const std::uint8_t rankingKind = h.rankingKind();
    rosterState().RankingKind = rankingKind <= 1 ? rankingKind : 0;
}

} // namespace quil
