// SPDX-License-Identifier: MIT
// The report fuzz targets' seeds stay what the fixture writers produce. Set QUIL_WRITE_FUZZ_SEEDS=1 to
// rewrite them after changing a writer.
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/ReportFixtures.h"
#include "tests/support/ReportStreamFixtures.h"

#include <cstdlib>

namespace quil::test {
namespace {

TEST(ReportFuzzSeeds, matchTheStreamWriterAndFormatCleanly)
{
    const std::filesystem::path dir =
        std::filesystem::path(QUIL_TESTDATA_DIR).parent_path().parent_path() / "fuzz" / "corpus" / "report_stream";
    const bool rewrite = std::getenv("QUIL_WRITE_FUZZ_SEEDS") != nullptr;
    for (const auto& [name, bytes] : reportStreamSeeds()) {
        if (rewrite) {
            std::filesystem::create_directories(dir);
            writeFileAtomic(dir / name, bytes);
        }
        ASSERT_TRUE(std::filesystem::exists(dir / name)) << name;
        EXPECT_EQ(readFile(dir / name, 1u << 20), bytes) << name;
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
            members.emplace_back(zip.names()[i], toString(zip.extractAt(i, 1u << 20)));
        }
    } catch (const QuilError&) {
        members = {{"damaged", std::to_string(archive.size())}};
    }
    return members;
}

TEST(ReportFuzzSeeds, matchTheDefinitionWriters)
{
    const std::filesystem::path corpus =
        std::filesystem::path(QUIL_TESTDATA_DIR).parent_path().parent_path() / "fuzz" / "corpus";
    const bool rewrite = std::getenv("QUIL_WRITE_FUZZ_SEEDS") != nullptr;
    const struct
    {
        const char* folder;
        std::vector<std::pair<std::string, Bytes>> seeds;
    } corpora[] = {{"report_ini", reportIniFuzzSeeds()},
                   {"report_archive", reportArchiveFuzzSeeds()},
                   {"html_template", htmlTemplateSeeds()}};
    for (const auto& c : corpora) {
        for (const auto& [name, bytes] : c.seeds) {
            const std::filesystem::path file = corpus / c.folder / name;
            if (rewrite) {
                std::filesystem::create_directories(file.parent_path());
                writeFileAtomic(file, bytes);
            }
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
            const Bytes stored = readFile(file, 1u << 22);
            if (std::string_view(c.folder) == "report_ini") {
                EXPECT_EQ(stored, bytes) << file;
            } else {
                EXPECT_EQ(archiveMembers(stored), archiveMembers(bytes)) << file; // entry times differ
            }
        }
    }
}

} // namespace
} // namespace quil::test
