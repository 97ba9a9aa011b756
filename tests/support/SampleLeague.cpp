// SPDX-License-Identifier: MIT
#include "tests/support/SampleLeague.h"

#include "core/AsciiCase.h"
#include "core/Bytes.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/LeagueRecords.h"
#include "league/ProgramState.h"
#include "owner/LeagueOpen.h"
#include "owner/ProgramLoad.h"
#include "owner/ProgramUnits.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"
#include "reports/ReportDocuments.h"
#include "reports/ReportFormatters.h"
#include "reports/ReportState.h"
#include "scoring/StatsFiles.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/MemberBuilder.h"
#include "tests/support/PlayerFixtures.h"
#include "tests/support/ProScheduleWriter.h"
#include "tests/support/ReportBuildSupport.h"
#include "tests/support/ReportFixtures.h"
#include "tests/support/SampleResults.h"
#include "tests/support/ScoringFixtures.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quil::test {
namespace {

// The sample league's archive with the given results of the 1999 weeks already played.
Bytes sampleLeagueArchive(const std::filesystem::path& folder, const SampleResults& results)
{
    LeagueArchiveBuilder league;
    addSampleLeagueMembers(league, static_cast<int>(sampleScoringSystem().rules.size()), results);
    addSampleScoringAndStats(league, folder);
    // The commissioner's report definitions and batch reports.
    for (const auto& [name, text] : sampleCommishDefinitionMembers()) {
        league.text(name, text);
    }
    league.member("ZELKDATA.BRP", sampleBatchReportsMember());
    return league.bytes();
}

// A player's picture as a 24-bit BMP file: a head and shoulders in the team colour on a light ground.
Bytes playerPictureBmp(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    constexpr int kWidth = 48;
    constexpr int kHeight = 60;
    constexpr std::size_t kRowBytes = (kWidth * 3 + 3) / 4 * 4;
    constexpr std::size_t kPixels = 54;
    Bytes bmp(kPixels + kRowBytes * kHeight);
    bmp[0] = std::byte{'B'};
    bmp[1] = std::byte{'M'};
    le::putU32(bmp, 2, static_cast<std::uint32_t>(bmp.size()));
    le::putU32(bmp, 10, kPixels);
    le::putU32(bmp, 14, 40);
    le::putI32(bmp, 18, kWidth);
    le::putI32(bmp, 22, kHeight);
    le::putU16(bmp, 26, 1);
    le::putU16(bmp, 28, 24);
    for (int y = 0; y < kHeight; ++y) { // rows bottom-up
        for (int x = 0; x < kWidth; ++x) {
            const int dx = x - kWidth / 2;
            const int head = dx * dx + (y - 42) * (y - 42);
            const bool shoulders = y < 26 && dx * dx < (30 - y) * (30 - y) + 60;
            const bool skin = head < 110;
            std::uint8_t b = 235, g = 235, r = 225;
            if (skin) {
                b = 150, g = 180, r = 220;
            } else if (shoulders) {
                b = blue, g = green, r = red;
            }
            const std::size_t at = kPixels + static_cast<std::size_t>(y) * kRowBytes + static_cast<std::size_t>(x) * 3;
            bmp[at] = std::byte{b};
            bmp[at + 1] = std::byte{g};
            bmp[at + 2] = std::byte{r};
        }
    }
    return bmp;
}

} // namespace

void writeSampleLeague(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    BuildCalendar();

    // The pro schedule of the sample season: the calendar gives the week dates.
    const auto games = sampleSeasonGames(kSampleSeason, kSampleCurrentWeek);
    writeFileAtomic(folder / kProScheduleFileName, writeProSchedule(games, static_cast<std::int16_t>(games.size())));
    writeSampleProData(folder);

    // The weeks already played are scored by the program itself from the league written without them.
    writeFileAtomic(folder / "SAMPLE.ZZ9", sampleLeagueArchive(folder, {}));
    writeFileAtomic(folder / "SAMPLE.ZZ9",
                    sampleLeagueArchive(folder, computeSampleResults(folder, kSampleCurrentWeek - 1)));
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
    // Pictures of three players, which the Player Information window shows from the program's folder.
    writeFileAtomic(folder / "1001.BMP", playerPictureBmp(0, 51, 160));
    writeFileAtomic(folder / "1002.BMP", playerPictureBmp(170, 20, 30));
    writeFileAtomic(folder / "1393.BMP", playerPictureBmp(0, 110, 60));
}

void writeSampleOwnerArchive(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    constexpr std::uint64_t kCap = 64u << 20;
    const int nextWeek = kSampleCurrentWeek + 1;
    BuildCalendar();

    // The league of the next week, as the commissioner sends it once the sample's week is over: that
    // week's game scores and results stored with the earlier ones, the header's week and date moved on.
    Bytes league = sampleLeagueArchive(folder, computeSampleResults(folder, kSampleCurrentWeek));
    ZipReader current;
    current.open(std::move(league));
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

    // The pro data files of the folder, with the pro schedule scored and the statistics kept one week
    // further.
    ZipWriter owner;
    const auto games = sampleSeasonGames(kSampleSeason, nextWeek);
    owner.add(kProScheduleFileName, writeProSchedule(games, static_cast<std::int16_t>(games.size())));
    const std::string indStats = IndStatsFileName(kSampleStatsSeason),
                      teamStats = TeamStatsFileName(kSampleStatsSeason);
    std::vector<fs::path> proFiles;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && upperAscii(e.path().extension().string()) == ".Z99" &&
            !equalsNoCase(name, kProScheduleFileName) && !equalsNoCase(name, indStats) &&
            !equalsNoCase(name, teamStats)) {
            proFiles.push_back(e.path());
        }
    }
    std::sort(proFiles.begin(), proFiles.end()); // the same archive on every machine
    for (const fs::path& file : proFiles) {
        owner.add(file.filename().string(), readFile(file, kCap));
    }
    owner.add(indStats, buildIndStatsFile(sampleIndStats(kSampleWeeksPlayed + 1)));
    owner.add(teamStats, buildTeamStatsFile(sampleTeamStats(kSampleWeeksPlayed + 1)));
    owner.add("SAMPLE.ZZ9", next.finish());
    writeFileAtomic(folder / "OWNER.ZIP", owner.finish());
}

void writeSampleSavedReports(const std::filesystem::path& folder)
{
    const ScopedRecordingUi quiet;
    ResetProgramState();
    program().ProgramDir = folder.string() + "/";
    InitializeProgramUnits();
    if (!OpenLeaguePath((folder / "SAMPLE.ZZ9").string())) {
        throw std::runtime_error("the sample league did not open");
    }
    FollowUpStartupOpen();
    program().StatsSeason = program().CurrentSeason;
    const ReportState& reports = reportState();
    int slot = 0;
    for (int n = 1; n <= reportCount() && slot == 0; ++n) {
        slot = reports.ReportList[n].Type == 1 ? n : 0;
    }
    if (slot == 0) {
        throw std::runtime_error("the sample league has no Scores and Standings report");
    }
    const ReportOptions definition = reports.ReportList[slot];
    const std::string text = BuildToText(1, definition);
    const std::filesystem::path saved = folder / "Reports";
    std::filesystem::create_directories(saved);
    writeFileAtomic(saved / "Standings.rtf", toBytes(ReportTextAsRtf(text, definition)));
    std::ostringstream page;
    WritePreHtml(text, page);
    writeFileAtomic(saved / "Standings.htm", toBytes(page.str()));
    writeFileAtomic(saved / "Standings.txt", toBytes(text));
    ResetProgramState();
}

} // namespace quil::test
