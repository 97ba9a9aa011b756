// SPDX-License-Identifier: MIT
#include "league/LeagueRecords.h"

#include "core/Error.h"

#include <ostream>

namespace quil {
// Turns one-based or zero-based entry numbers into byte offsets within fixed-layout league
// records, then reads or writes the raw bytes there. An index is range-checked before the offset
// is formed, and the RawRecord accessors do the decoding. Strides count one byte more than a
// text's stated length, so offsets, strides and lengths must change together. Nothing is cached: a
// getter rereads the record's current bytes.
std::int32_t TLeagueHeader::timeLimitSeconds(int k) const
{
    // Checked before the cast: k = 0 would make k - 1 wrap to a huge size_t.
    requireRange(k, 1, 5, "time limit");
    return i32(kTimeLimits + static_cast<std::size_t>(k - 1) * kTimeLimitSize);
}

std::string TLeagueHeader::timeLimitCaption(int k) const
{
    requireRange(k, 1, 5, "time limit");
    // The caption follows the four-byte seconds value; for k = 2 it starts at 252 + 133 + 4 = 389.
    return text(kTimeLimits + static_cast<std::size_t>(k - 1) * kTimeLimitSize + 4, 128);
}

bool TLeagueHeader::kittyChargeOn(int k) const
{
    requireRange(k, 0, 20, "kitty charge");
    return u8(kKittyCharges + static_cast<std::size_t>(k) * kKittyChargeSize) != 0;
}

double TLeagueHeader::kittyChargeAmount(int k) const
{
    requireRange(k, 0, 20, "kitty charge");
    // The amount sits unaligned after the one-byte switch, and its eight bytes put the prompt flag
    // at byte 9.
    return f64(kKittyCharges + static_cast<std::size_t>(k) * kKittyChargeSize + 1);
}

bool TLeagueHeader::kittyChargePrompt(int k) const
{
    requireRange(k, 0, 20, "kitty charge");
    return u8(kKittyCharges + static_cast<std::size_t>(k) * kKittyChargeSize + 9) != 0;
}

std::string TLeagueHeader::teamPassword(int teamId) const
{
    requireRange(teamId, 0, 128, "team id");
    // Id 0 has its own slot, so nothing is subtracted. Id 128 starts at 1399 + 128 * 11 = 2807 and
    // its 11 bytes end exactly at the record's 2818.
    return text(kPasswords + static_cast<std::size_t>(teamId) * kPasswordSize, kPasswordLength);
}

std::size_t TLeagueHeader::teamPasswordLength(int teamId) const
{
    requireRange(teamId, 0, 128, "team id");
    return textLength(kPasswords + static_cast<std::size_t>(teamId) * kPasswordSize, kPasswordLength);
}

void TLeagueHeader::setTeamPassword(int teamId, std::string_view utf8)
{
    requireRange(teamId, 0, 128, "team id");
    setText(kPasswords + static_cast<std::size_t>(teamId) * kPasswordSize, kPasswordLength, utf8);
}

// Clamps the stored count, so a damaged record cannot drive a loop past 64 teams: -3 gives 0, 70
// gives 64.
int TFanSeason::teamsInUse() const
{
    const std::int32_t n = teamCount();
    return n < 0 ? 0 : (n > 64 ? 64 : n);
}

std::size_t TFanSeason::conferenceNameOffset(int conference)
{
    requireRange(conference, 1, 8, "conference");
    return kConferenceNames + static_cast<std::size_t>(conference - 1) * kNameSize;
}

std::size_t TFanSeason::divisionNameOffset(int conference, int division)
{
    requireRange(conference, 1, 8, "conference");
    requireRange(division, 1, 8, "division");
    // Row-major, eight division slots per conference whatever the counts in use: conference 2,
    // division 3 is slot 10, at 557 + 10 * 61 = 1167.
    return kDivisionNames +
           (static_cast<std::size_t>(conference - 1) * 8 + static_cast<std::size_t>(division - 1)) * kNameSize;
}

std::string TFanSeason::conferenceName(int conference) const
{
    return text(conferenceNameOffset(conference), 60);
}

std::string TFanSeason::divisionName(int conference, int division) const
{
    return text(divisionNameOffset(conference, division), 60);
}

std::uint8_t TFanSeason::tieBreak(int k) const
{
    requireRange(k, 1, 6, "tie-break");
    return u8(kTieBreaks + static_cast<std::size_t>(k - 1));
}

std::uint8_t TFanSeason::positionSetting(int position, PositionSetting setting) const
{
    requireRange(position, 0, 25, "position");
    // The enumerator's value is the byte offset within the seven-byte entry, so reordering
    // PositionSetting would change which byte is read.
    return u8(kPositions + static_cast<std::size_t>(position) * kPositionSize + static_cast<std::size_t>(setting));
}

void TFanSeason::setPositionSetting(int position, PositionSetting setting, std::uint8_t v)
{
    requireRange(position, 0, 25, "position");
    setU8(kPositions + static_cast<std::size_t>(position) * kPositionSize + static_cast<std::size_t>(setting), v);
}

std::size_t TFantasyTeam::ownerFieldOffset(int which, OwnerField field)
{
    requireRange(which, 1, 2, "owner");
    return (which == 1 ? kOwner1 : kOwner2) + static_cast<std::size_t>(field);
}

// These lengths must fit the gaps between OwnerField offsets: Name's 30 plus one byte leads to
// Address1 at 31.
std::size_t TFantasyTeam::ownerFieldLength(OwnerField field)
{
    switch (field) {
    case OwnerField::Name:
        return 30;
    case OwnerField::Address1:
    case OwnerField::Address2:
    case OwnerField::Address3:
        return 32;
    case OwnerField::City:
        return 40;
    case OwnerField::HomePhone:
    case OwnerField::WorkPhone:
    case OwnerField::FaxPhone:
    case OwnerField::OtherPhone:
        return 20;
    case OwnerField::Email:
    case OwnerField::Email2:
    case OwnerField::Web:
        return 80;
    }
    // Reached only by a value that is no enumerator.
    return 0;
}

std::string TFantasyTeam::owner(int which, OwnerField field) const
{
    return text(ownerFieldOffset(which, field), ownerFieldLength(field));
}

std::size_t TWebSettings::pageOffset(int page)
{
    requireRange(page, 1, kMaxPages, "web page");
    // Page 50 starts at 882 + 49 * 72 = 4410 and ends at 4482, the record's size.
    return kPages + static_cast<std::size_t>(page - 1) * kPageSize;
}

void PrintTo(const TLeagueHeader&, std::ostream* os)
{
    *os << "<TLeagueHeader>";
}

void PrintTo(const TWebSettings&, std::ostream* os)
{
    *os << "<TWebSettings>";
}

} // namespace quil
