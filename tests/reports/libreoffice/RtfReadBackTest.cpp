// SPDX-License-Identifier: MIT
// The RTF we write as an independent reader sees it: LibreOffice converts each file to UTF-8 text, which
// must be exactly the text the file was written from.
#include "platform/FileSystem.h"
#include "reports/ReportDocuments.h"
#include "reports/RtfWriter.h"
#include "tests/reports/ReportFixtureTest.h"

#include <gmock/gmock.h>

#include <map>

namespace quil::test {
namespace {

namespace fs = std::filesystem;

class RtfReadBack : public ReportFixtureTest
{
protected:
    // Every file of `files` converted by one LibreOffice start with a private profile; name -> text.
    std::map<std::string, std::string> convert(const std::vector<fs::path>& files)
    {
        const fs::path home = root / "lo-home";
        const fs::path out = root / "lo-out";
        fs::create_directories(home);
        fs::create_directories(out);
        std::string command =
            "HOME=" + shellQuoted(home) + " soffice -env:UserInstallation=file://" + (home / "profile").string() +
            " --headless --norestore --convert-to 'txt:Text (encoded):UTF8' --outdir " + shellQuoted(out);
        for (const fs::path& f : files) {
            command += " " + shellQuoted(f);
        }
        int status = 0;
        commandOutput(command + " >/dev/null 2>&1", &status);
        EXPECT_EQ(status, 0) << "soffice (libreoffice-writer-nogui) must be installed";
        std::map<std::string, std::string> texts;
        for (const fs::path& f : files) {
            std::string text = readTextFile(out / f.filename().replace_extension(".txt"));
            if (text.starts_with("\xEF\xBB\xBF")) {
                text.erase(0, 3);
            }
            texts[f.filename().string()] = text;
        }
        return texts;
    }

    fs::path writeLines(std::string_view name, const std::string& text)
    {
        const fs::path path = root / "reports" / name;
        writeFileAtomic(path, toBytes(WriteRtf(rtfParagraphsOfLines(reportTextLines(text)), {})));
        return path;
    }
};

TEST_F(RtfReadBack, libreOfficeReadsExactlyTheReportText)
{
    // The Scores and Standings report through the viewer's save of "TEMPTEXT.$$$" and through a run's
    // RTF output (the file in the report folder, one note, no viewer).
    const std::string report = BuildToText(1, definition(1));
    ASSERT_FALSE(report.empty());
    writeFileAtomic(reportWorkFile(kReportTextFileName), toBytes(report));
    const fs::path saved = root / "reports" / "saved.rtf";
    SaveReportAs(saved);

    ReportOptions& d = definition(1);
    d.ShowOptions = false;
    d.Standard = false;
    d.RTFFile = true;
    d.RTFFileName = "output.rtf";
    ASSERT_EQ(RunReport(d.ReportID, RunMode::Run, 1), RunOutcome::Produced) << ::testing::PrintToString(ui->texts());
    const fs::path output = root / "reports" / "output.rtf";
    EXPECT_EQ(delivery.notes, std::vector<fs::path>{output});
    EXPECT_TRUE(delivery.viewed.empty());

    const std::string hostile = "  two blanks at the start\nruns   of    blanks\ntrailing   \n\n"
                                "\xC3\xA9 \xE2\x82\xAC { } \\ \tTab \xCE\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80\n" +
                                std::string(200, 'x') + "\n";
    std::string lines;
    for (int i = 0; i < 2000; ++i) {
        lines += std::string(119, static_cast<char>('a' + i % 26)) + std::to_string(i % 10) + "\n";
    }
    const std::vector<fs::path> files{saved, output, writeLines("hostile.rtf", hostile), writeLines("empty.rtf", ""),
                                      writeLines("long.rtf", lines)};
    const std::map<std::string, std::string> texts = convert(files);
    EXPECT_EQ(texts.at("saved.rtf"), report);
    EXPECT_EQ(texts.at("output.rtf"), BuildToText(1, d, OutputKind::Rtf));
    EXPECT_EQ(texts.at("hostile.rtf"), hostile);
    // LibreOffice's document always holds one paragraph.
    EXPECT_EQ(texts.at("empty.rtf"), "\n");
    EXPECT_EQ(texts.at("long.rtf"), lines);
}

} // namespace
} // namespace quil::test
