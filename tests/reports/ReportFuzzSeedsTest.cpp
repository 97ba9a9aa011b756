// SPDX-License-Identifier: MIT
// The report fuzz targets' committed seeds stay what the fixture writers produce. Set
// QUIL_WRITE_FUZZ_SEEDS=1 to rewrite them after changing a writer (that run still fails on each change).
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/ReportFixtures.h"
#include "tests/support/ReportStreamFixtures.h"

#include <optional>

namespace quil::test {
namespace {

// Each seed gets two checks: its committed bytes must equal what the writer makes now, and the
// writer's bytes must go through the reader and the formatter without an exception. The text
// written to out is not compared with anything.
TEST(ReportFuzzSeeds, matchTheStreamWriterAndFormatCleanly)
{
    for (const auto& [name, bytes] : reportStreamSeeds()) {
        const std::optional<Bytes> committed = committedSeed("report_stream", name, bytes);
        // The failure is recorded without ending the test, and the continue keeps the empty
        // optional from being dereferenced below, so one run names every seed that has to be
        // committed.
        if (!committed) {
            ADD_FAILURE() << name << " is not committed";
            continue;
        }
        EXPECT_EQ(*committed, bytes) << name;
        std::istringstream in(toString(bytes));
        ReportStreamReader reader(in, name);
        std::ostringstream out;
        EXPECT_NO_THROW(FormatReportText(reader, ReportOptions{}, out)) << name;
    }
}

// An archive's entries with their bytes; a damaged one as its size alone.
std::vector<std::pair<std::string, std::string>> archiveMembers(const Bytes& archive)
{
    std::vector<std::pair<std::string, std::string>> members;
    try {
        ZipReader zip;
        zip.open(archive);
        for (std::size_t i = 0; i < zip.names().size(); ++i) {
            // Entries are taken by index rather than by name, so two entries of one name both
            // appear in the list, and the order of entries counts in the comparison.
            members.emplace_back(zip.names()[i], toString(zip.extractAt(i, 1u << 20)));
        }
    } catch (const QuilError&) {
        // The assignment replaces the entries collected before the throw: an archive that fails at
        // its third entry gives one pair, not two entries and a marker.
        members = {{"damaged", std::to_string(archive.size())}};
    }
    return members;
}

TEST(ReportFuzzSeeds, matchTheDefinitionWriters)
{
    const struct
    {
        const char* folder;
        std::vector<std::pair<std::string, Bytes>> seeds;
    } corpora[] = {{"report_ini", reportIniFuzzSeeds()},
                   {"report_archive", reportArchiveFuzzSeeds()},
                   {"html_template", htmlTemplateSeeds()},
                   {"report_file", reportFileSeeds()}};
    for (const auto& c : corpora) {
        for (const auto& [name, bytes] : c.seeds) {
            const std::optional<Bytes> committed = committedSeed(c.folder, name, bytes);
            if (!committed) {
                ADD_FAILURE() << c.folder << "/" << name << " is not committed";
                continue;
            }
            // The string_view makes == compare the letters of the folder name; two const char
            // pointers would be compared by address.
            if (std::string_view(c.folder) == "report_ini" || std::string_view(c.folder) == "report_file") {
                EXPECT_EQ(*committed, bytes) << c.folder << "/" << name;
            } else {
                EXPECT_EQ(archiveMembers(*committed), archiveMembers(bytes))
                    << c.folder << "/" << name; // entry times differ
            }
        }
    }
}

} // namespace
} // namespace quil::test
