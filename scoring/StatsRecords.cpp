// SPDX-License-Identifier: MIT
#include "scoring/StatsRecords.h"

#include <algorithm>

namespace quil {
namespace {

// Converts statistics records between their file bytes and usable values, and names the score and
// points-after types. An individual entry is unpacked into fields by decode and packed again by
// encode, while a team record stays as raw bytes that its accessors read and write in place, the
// enumerator being the byte offset. The name lists are indexed by type number, so their order must
// follow the enums.
constexpr std::array<std::string_view, kScoreTypeCount> kScoreTypeNames = {
    "(none)",
    "Passing TD",
    "Rushing TD",
    "Receiving TD",
    "Punt Return TD",
    "Kickoff Return TD",
    "Interception Return TD",
    "Defensive Fumble Recovery TD",
    "Blocked FG TD",
    "Blocked Punt TD",
    "Offensive Fumble Recovery TD",
    "Lateral TD",
    "Field Goal",
    "Safety",
    "Extra Point",
    "2 Pt. Conv Pass",
    "2 Pt. Conv Rush",
    "2 Pt. Conv Rec",
};

constexpr std::array<std::string_view, kPointsAfterTypeCount> kPointsAfterNames = {
    "(none)", "Make PAT", "Miss PAT", "Pass", "Pass Fail", "Rush", "Rush Fail", "Rec", "Rec Fail",
};

} // namespace

std::string_view ScoreTypeName(int type)
{
    // The range is tested before the cast, since a negative type would otherwise turn into a huge
    // index.
    return type >= 0 && type < kScoreTypeCount ? kScoreTypeNames[static_cast<std::size_t>(type)] : std::string_view();
}

std::string_view PointsAfterTypeName(int type)
{
    return type >= 0 && type < kPointsAfterTypeCount ? kPointsAfterNames[static_cast<std::size_t>(type)]
                                                     : std::string_view();
}

TIndStatEntry TIndStatEntry::decode(ByteView bytes)
{
    TIndStatEntry e;
    e.player = le::i16(bytes, 0);
    e.value = le::i16(bytes, 2);
    e.kind = le::u8(bytes, 4);
    e.a = le::u8(bytes, 5);
    e.b = le::u8(bytes, 6);
    e.c = le::u8(bytes, 7);
    return e;
}

// Must mirror decode offset for offset, or entries would change on each save and load.
void TIndStatEntry::encode(std::span<std::byte> out) const
{
    le::putI16(out, 0, player);
    le::putI16(out, 2, value);
    le::putU8(out, 4, kind);
    le::putU8(out, 5, a);
    le::putU8(out, 6, b);
    le::putU8(out, 7, c);
}

std::uint8_t TTeamWeekStats::field(ByteField f) const
{
    return le::u8(raw, f);
}

void TTeamWeekStats::setField(ByteField f, std::uint8_t v)
{
    le::putU8(raw, f, v);
}

std::int16_t TTeamWeekStats::yards(YardField f) const
{
    return le::i16(raw, f);
}

void TTeamWeekStats::setYards(YardField f, std::int16_t v)
{
    le::putI16(raw, f, v);
}

std::uint8_t TTeamWeekStats::opponentOrBye() const
{
    const std::uint8_t opponent = field(Opponent);
    // 31 is returned as it is, while 32 to 255 become 0.
    return opponent <= kProTeams ? opponent : 0;
}

int TTeamWeekStats::playCount() const
{
    // A stored count of 40 gives 15, which keeps loops over play(k) within the record's play
    // slots.
    return std::min<int>(field(PlayCount), kMaxPlays);
}

ScoringPlay TTeamWeekStats::play(int k) const
{
    // The 15 plays of 6 bytes fill offsets 49 to 138, up to the reserved bytes: play 1 starts at
    // 49, play 15 at 133.
    const std::size_t off = kPlays + kPlaySize * element(k, 1, kMaxPlays, "scoring play");
    return ScoringPlay{le::u8(raw, off), le::u8(raw, off + 1), le::i16(raw, off + 2), le::u8(raw, off + 4),
                       le::u8(raw, off + 5)};
}

// Leaves the stored PlayCount alone, so a play written past that count is not reached by a walk up
// to playCount().
void TTeamWeekStats::setPlay(int k, const ScoringPlay& play)
{
    const std::size_t off = kPlays + kPlaySize * element(k, 1, kMaxPlays, "scoring play");
    le::putU8(raw, off, play.scoreType);
    le::putU8(raw, off + 1, play.pointsAfter);
    le::putI16(raw, off + 2, play.length);
    le::putU8(raw, off + 4, play.minute);
    le::putU8(raw, off + 5, play.second);
}

ByteView TTeamWeekStats::reserved() const
{
    return ByteView(raw).subspan(kReserved, kReservedSize);
}

} // namespace quil
