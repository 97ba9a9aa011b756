// SPDX-License-Identifier: MIT
#include "tests/support/SampleLeague.h"

#include "core/AsciiCase.h"
#include "core/Bytes.h"
#include "league/Calendar.h"
#include "league/LeagueRecords.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/MemberBuilder.h"
#include "tests/support/PlayerFixtures.h"
#include "tests/support/ProScheduleWriter.h"
#include "tests/support/ReportFixtures.h"
#include "tests/support/SampleResults.h"
#include "tests/support/ScoringFixtures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quil::test {

void writeSampleLeague(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    BuildCalendar();
    const int ruleCount = static_cast<int>(sampleScoringSystem().rules.size());
    const auto writeLeague = [&](const SampleResults& results) {
        LeagueArchiveBuilder league;
        addSampleLeagueMembers(league, ruleCount, results);
        addSampleScoringAndStats(league, folder);
        // The commissioner's report definitions and batch reports.
        for (const auto& [name, text] : sampleCommishDefinitionMembers()) {
            league.text(name, text);
        }
        league.member("ZELKDATA.BRP", sampleBatchReportsMember());
        league.writeTo((folder / "SAMPLE.ZZ9").string());
    };

    // The pro schedule of the sample season: the calendar gives the week dates.
    const auto games = sampleSeasonGames(kSampleSeason, kSampleCurrentWeek);
    writeFileAtomic(folder / kProScheduleFileName, writeProSchedule(games, static_cast<std::int16_t>(games.size())));
    writeSampleProData(folder);

    // The weeks already played are scored by the program itself from the league written without them.
    writeLeague({});
    writeLeague(computeSampleResults(folder));
    // The owner's own report definitions beside the league.
    writeFileAtomic(folder / "SAMPLE.RK9", samplePersonalReportArchive());

    // The program's information text, as an installation puts it beside the program.
    std::filesystem::copy_file(std::filesystem::path(QUIL_DATA_DIR) / "OwnerInf.RTF", folder / "OwnerInf.RTF",
                               std::filesystem::copy_options::overwrite_existing);
    // The HTML templates, as an installation puts them in the program's template folder.
    std::filesystem::create_directories(folder / "Template");
    for (const char* name : {"template.htm", "zelkweb1.htm"}) {
        std::filesystem::copy_file(std::filesystem::path(QUIL_DATA_DIR) / "Template" / name, folder / "Template" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    writeSampleOwnerArchive(folder);
}

void writeSampleOwnerArchive(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    constexpr std::uint64_t kCap = 64u << 20;
    const int nextWeek = kSampleCurrentWeek + 1;
    BuildCalendar();

    // The league of the next week: the same members, the header's week and date moved on.
    ZipReader current;
    current.open(readFile(folder / "SAMPLE.ZZ9", kCap));
    ZipWriter next;
    for (std::size_t i = 0; i < current.names().size(); ++i) {
        Bytes member = current.extractAt(i, kCap);
        if (equalsNoCase(current.names()[i], "ZELKDATA.LEG") && member.size() >= 40 + TLeagueHeader::kLeagueDate + 4) {
            constexpr std::size_t kRecord = 40; // the member header before the record
            le::putU8(member, kRecord + TLeagueHeader::kWeek, static_cast<std::uint8_t>(nextWeek));
            le::putI32(member, kRecord + TLeagueHeader::kLeagueDate,
                       calendar().SeasonWeekDates[kSampleSeason][nextWeek]);
        }
        next.add(current.names()[i], member);
    }

    ZipWriter owner;
    const auto games = sampleSeasonGames(kSampleSeason, nextWeek);
    owner.add(kProScheduleFileName, writeProSchedule(games, static_cast<std::int16_t>(games.size())));
    std::vector<fs::path> proFiles;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && upperAscii(e.path().extension().string()) == ".Z99" &&
            !equalsNoCase(name, kProScheduleFileName)) {
            proFiles.push_back(e.path());
        }
    }
    std::sort(proFiles.begin(), proFiles.end()); // the same archive on every machine
    for (const fs::path& file : proFiles) {
        owner.add(file.filename().string(), readFile(file, kCap));
    }
    owner.add("SAMPLE.ZZ9", next.finish());
    writeFileAtomic(folder / "OWNER.ZIP", owner.finish());
}

} // namespace quil::test
