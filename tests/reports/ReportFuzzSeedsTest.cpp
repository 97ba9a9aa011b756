// SPDX-License-Identifier: MIT
// The report stream and HTML template fuzz targets' seeds stay what the fixture writers produce. Set
// QUIL_WRITE_FUZZ_SEEDS=1 to rewrite them after changing the writer.
#include "platform/FileSystem.h"
#include "tests/reports/ReportTestSupport.h"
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

TEST(ReportFuzzSeeds, htmlTemplateSeedsMatchTheShippedTemplatesAndStreams)
{
    const std::filesystem::path dir =
        std::filesystem::path(QUIL_TESTDATA_DIR).parent_path().parent_path() / "fuzz" / "corpus" / "html_template";
    const bool rewrite = std::getenv("QUIL_WRITE_FUZZ_SEEDS") != nullptr;
    for (const auto& [name, bytes] : htmlTemplateSeeds()) {
        if (rewrite) {
            std::filesystem::create_directories(dir);
            writeFileAtomic(dir / name, bytes);
        }
        ASSERT_TRUE(std::filesystem::exists(dir / name)) << name;
        EXPECT_EQ(readFile(dir / name, 1u << 20), bytes) << name;
    }
}

} // namespace
} // namespace quil::test
