// SPDX-License-Identifier: MIT
#include "tests/support/SampleLeague.h"

#include "league/Calendar.h"
#include "platform/FileSystem.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/MemberBuilder.h"
#include "tests/support/PlayerFixtures.h"
#include "tests/support/ProScheduleWriter.h"
#include "tests/support/ScoringFixtures.h"

namespace quil::test {

void writeSampleLeague(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    LeagueArchiveBuilder league;
    BuildCalendar();
    addSampleLeagueMembers(league, static_cast<int>(sampleScoringSystem().rules.size()));
    addSampleScoringAndStats(league, folder);
    league.writeTo((folder / "SAMPLE.ZZ9").string());

    // The pro schedule of the sample season: the calendar gives the week dates.
    const auto games = sampleSeasonGames(kSampleSeason, kSampleCurrentWeek);
    writeFileAtomic(folder / kProScheduleFileName, writeProSchedule(games, static_cast<std::int16_t>(games.size())));
    writeSampleProData(folder);

    // The program's information text, as an installation puts it beside the program.
    std::filesystem::copy_file(std::filesystem::path(QUIL_DATA_DIR) / "OwnerInf.RTF", folder / "OwnerInf.RTF",
                               std::filesystem::copy_options::overwrite_existing);
}

} // namespace quil::test
