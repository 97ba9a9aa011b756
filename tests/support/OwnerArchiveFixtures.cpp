// SPDX-License-Identifier: MIT
#include "tests/support/OwnerArchiveFixtures.h"

#include "league/Calendar.h"
#include "platform/ZipArchive.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/MemberBuilder.h"
#include "tests/support/PlayerFixtures.h"
#include "tests/support/ProScheduleWriter.h"
#include "tests/support/ScoringFixtures.h"

#include <string_view>

namespace quil::test {
namespace {

Bytes bytesOf(std::string_view text)
{
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return Bytes(first, first + text.size());
}

// Makes the archive's first entry claim `size` bytes, in its local header and its directory entry.
Bytes withClaimedSize(Bytes archive, std::uint32_t size)
{
    constexpr std::uint32_t kCentralSignature = 0x02014b50;
    if (archive.size() > 30) {
        le::putU32(archive, 22, size);
    }
    for (std::size_t at = 0; at + 46 <= archive.size(); ++at) {
        if (le::u32(archive, at) == kCentralSignature) {
            le::putU32(archive, at + 24, size);
            break;
        }
    }
    return archive;
}

} // namespace

Bytes sampleOwnerArchive()
{
    BuildCalendar();
    LeagueArchiveBuilder league;
    addSampleLeagueMembers(league);
    const auto games = sampleSeasonGames(1999, 3);
    const ProData pro = sampleProData();

    ZipWriter owner;
    owner.add("NFLSCHED.Z99", writeProSchedule({games.begin(), games.begin() + 16}, 16));
    owner.add("PLAYERS.Z99", playersFile({pro.players.begin(), pro.players.begin() + 8}));
    owner.add("INJURY.Z99", injuryFile({}));
    owner.add("STATS1999Ind.Z99", buildIndStatsFile({}));
    owner.add("STATS1999Team.Z99", buildTeamStatsFile({teamWeek(1, 5, 7, 42), teamWeek(1, 7, 5, 17)}));
    owner.add("LEAGUE.ZZ9", league.bytes());
    return owner.finish();
}

std::vector<std::pair<std::string, Bytes>> ownerArchiveSeeds()
{
    const Bytes text = bytesOf("week data");
    std::vector<std::pair<std::string, Bytes>> seeds;
    seeds.emplace_back("sample.zip", sampleOwnerArchive());

    ZipWriter names;
    for (const char* name :
         {"../evil.Z99", "/abs/path.Z99", "C:\\x\\PLAYERS.Z99", "C:PLAYERS.Z99", "x.Z99:ads", "PLAY\nERS.Z99", "dir/",
          "x/..", "players.z99", "PLAYERS.Z99", "a\\..\\..\\b.ZZ9", "SECOND.zz9"}) {
        names.add(name, text, false);
    }
    seeds.emplace_back("hostile-names.zip", names.finish());

    ZipWriter damaged;
    damaged.add("PLAYERS.Z99", bytesOf("players of the week, players of the week"));
    seeds.emplace_back("bad-crc.zip", LeagueArchiveBuilder::corruptCrc(damaged.finish()));

    seeds.emplace_back("empty.zip", ZipWriter().finish());

    // A name past the file system's 255 bytes after one a commit would already have replaced.
    ZipWriter longName;
    longName.add("INJURY.Z99", text);
    longName.add(std::string(296, 'L') + ".Z99", text);
    seeds.emplace_back("long-name.zip", longName.finish());

    // Two spellings of one file, a folder entry named like a pro data file, and a league entry.
    ZipWriter twins;
    twins.add("PLAYERS.Z99", text);
    twins.add("players.z99", bytesOf("the later twin"));
    twins.add("ZWEEK.Z99/", {});
    twins.add("week10/LEAGUE.ZZ9", text);
    seeds.emplace_back("twins-and-folders.zip", twins.finish());

    // A bomb of zeros whose directory claims one kilobyte.
    ZipWriter bomb;
    bomb.add("BOMB.Z99", Bytes(1u << 20));
    seeds.emplace_back("lying-size.zip", withClaimedSize(bomb.finish(), 1024));
    return seeds;
}

} // namespace quil::test
