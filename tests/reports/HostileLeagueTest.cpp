// SPDX-License-Identifier: MIT
// What a league from outside can make the reports do: its definitions name folders and templates
// anywhere, its names carry markup, separators, formula starts and control characters.
#include "league/LeagueData.h"
#include "owner/ReportMenuModel.h"
#include "platform/FileSystem.h"
#include "reports/ReportFiles.h"
#include "reports/ReportIni.h"
#include "reports/ReportStorage.h"
#include "tests/reports/HtmlTestSupport.h"
#include "tests/reports/ReportFixtureTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>

namespace quil::test {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The definition member of a Scores and Standings report with every file output, its names in `folder`.
std::string definitionNaming(int id, const std::string& folder, const std::string& templatePath)
{
    ReportOptions d = DefaultReportOptions(1, static_cast<std::uint16_t>(id));
    d.ShowOptions = false;
    d.Standard = false;
    d.StandardFile = d.HTMLFile = d.CSVFile = d.PREFile = true;
    d.StandardFileName = folder + "Standings" + std::to_string(id) + ".txt";
    d.HTMLFileName = folder + "Standings" + std::to_string(id) + ".htm";
    d.CSVFileName = folder + "Standings" + std::to_string(id) + ".csv";
    d.PREFileName = folder + "Pre" + std::to_string(id) + ".htm";
    d.Template = templatePath;
    d.OwnerFolders = kAllOwnerFolders; // a league archive may claim the mark; it is never believed
    return WriteReportDefinition(d);
}

class HostileLeague : public ReportFixtureTest
{
protected:
    // The shipped templates in the program's template folder.
    static void installTemplates()
    {
        program().Settings.TemplateDir = program().ProgramDir + "Template/";
        installShippedTemplates();
    }
    void SetUp() override
    {
        home = root / "home";
        fs::create_directories(home / "reports");
        fs::create_directories(home / "Documents");
        writeFileAtomic(home / ".bashrc", toBytes("alias ls=ls\n"));
        writeFileAtomic(home / "Documents" / "notes.txt", toBytes("mine"));
        writeFileAtomic(home / "Documents" / "Secret.htm", toBytes("<p>SECRET ###REPORT###</p>"));
        writeFileAtomic(home / "Documents" / "Standings2.txt", toBytes("read-only"));
        fs::permissions(home / "Documents" / "Standings2.txt", fs::perms::owner_read);
        fs::create_symlink(home, home / "reports" / "up");
    }
    // Opens the fixture with these definitions and the report folder in the home folder.
    void openWith(std::vector<std::pair<std::string, std::string>> definitions)
    {
        ReportFixtureLeague fixture = reportFixtureLeague();
        fixture.definitionMembers = std::move(definitions);
        open(fixture);
        program().Settings.ReportDir = (home / "reports").string() + "/";
        installTemplates();
    }
    // Runs every definition of the active list as its menu command does; the errors shown.
    std::vector<std::string> runAll()
    {
        ui->clear();
        for (int n = 1; n <= reportCount(); ++n) {
            RunReport(reportState().ReportList[n].ReportID, RunMode::Run, 1);
        }
        return ui->texts();
    }
    std::map<std::string, std::string> outsideReports() const
    {
        return treeSnapshot(home, "reports");
    }

    fs::path home;
};

TEST_F(HostileLeague, definitionsFromTheLeagueWriteOnlyIntoTheReportFolder)
{
    const std::string h = home.string();
    const std::string program = (root / "program").string();
    // Relative, drive and "~" folders never leave the report folder either (the target table of the
    // delivery tests); here the folders that exist.
    const std::string folders[] = {h + "/Documents/", h + "/reports/../", h + "/reports/up/", program + "/",
                                   program + "/Template/"};
    std::vector<std::pair<std::string, std::string>> members;
    for (const std::string& folder : folders) {
        const int id = static_cast<int>(members.size()) + 1;
        members.emplace_back("REP" + std::to_string(id) + ".ini",
                             definitionNaming(id, folder, program + "/Template/template.htm"));
    }
    openWith(members);
    const std::map<std::string, std::string> home0 = outsideReports();
    const std::map<std::string, std::string> program0 = treeSnapshot(root / "program");

    // The commissioner's list, and the same copied into the owner's, saved and read back.
    ReportMenuModel menu;
    ASSERT_TRUE(menu.useCommishReports());
    ASSERT_EQ(reportCount(), static_cast<int>(std::size(folders)));
    EXPECT_THAT(runAll(), IsEmpty());
    ui->buttonAnswers = {Button::Yes};
    ASSERT_TRUE(menu.copyCommishReports());
    ASSERT_TRUE(SaveReportSettings(true, (root / "program" / "REPORTS.ZZ9").string()));
    openWith(members);
    EXPECT_EQ(reportState().PersonalReportCount, static_cast<int>(std::size(folders)));
    EXPECT_THAT(runAll(), IsEmpty());

    EXPECT_EQ(outsideReports(), home0);
    std::map<std::string, std::string> program1 = treeSnapshot(root / "program");
    program1.erase("REPORTS.RK9");
    EXPECT_EQ(program1, program0);
    for (std::size_t id = 1; id <= std::size(folders); ++id) {
        for (const std::string name : {"Standings.txt", "Standings.htm", "Standings.csv", "Pre.htm"}) {
            const std::string file = name.substr(0, name.find('.')) + std::to_string(id) + name.substr(name.find('.'));
            EXPECT_TRUE(fs::is_regular_file(home / "reports" / file)) << file;
        }
    }
}

TEST_F(HostileLeague, onlyTheOwnersOwnChoiceOfFolderIsKept)
{
    openWith({});
    const int id = reportState().ReportList[1].ReportID;
    const auto entry = [id]() -> ReportOptions& {
        AllReportOptions& list = reportState().ReportList;
        return *std::find_if(list.begin(), list.end(), [id](const ReportOptions& o) { return o.ReportID == id; });
    };
    ReportOptions& d = entry();
    d.ShowOptions = false;
    d.Standard = false;
    d.StandardFile = d.CSVFile = true;
    ChooseReportPath(d, OutputKind::PlainText, (home / "Documents" / "Mine.txt").string());
    d.CSVFileName = (home / "Documents" / "Mine.csv").string(); // not through a dialog: no mark
    reportState().PersonalReports = reportState().ReportList;
    ASSERT_TRUE(SaveReportSettings(true, (root / "program" / "REPORTS.ZZ9").string()));

    openWith({});
    EXPECT_EQ(entry().OwnerFolders, kOwnerStandardFolder);
    EXPECT_EQ(RunReport(id, RunMode::Run, 1), RunOutcome::Produced);
    EXPECT_THAT(ui->texts(), IsEmpty());
    EXPECT_TRUE(fs::is_regular_file(home / "Documents" / "Mine.txt"));
    EXPECT_FALSE(fs::exists(home / "Documents" / "Mine.csv"));
    EXPECT_TRUE(fs::is_regular_file(home / "reports" / "Mine.csv"));

    // The owner's folder still refuses a read-only file and leaves it as it was.
    ChooseReportPath(entry(), OutputKind::PlainText, (home / "Documents" / "Standings2.txt").string());
    EXPECT_EQ(RunReport(id, RunMode::Run, 1), RunOutcome::Failed);
    EXPECT_THAT(ui->texts(), Contains(HasSubstr("Unable to Create Report File:\r" +
                                                (home / "Documents" / "Standings2.txt").string() + "\r")));
    EXPECT_EQ(readFile(home / "Documents" / "Standings2.txt", 100), toBytes("read-only"));
}

TEST_F(HostileLeague, aTemplateFromTheLeagueIsReadOnlyFromTheProgramsFolders)
{
    const std::string secret = (home / "Documents" / "secret.htm").string();
    openWith({{"REP1.ini", definitionNaming(1, "", secret)},
              {"REP2.ini", definitionNaming(2, "", (home / "reports" / ".." / "Documents" / "SECRET.HTM").string())},
              {"REP3.ini", definitionNaming(3, "", "C:\\ZELK\\Template\\template.htm")}});
    ReportMenuModel menu;
    ASSERT_TRUE(menu.useCommishReports());
    const std::vector<std::string> errors = runAll();
    const std::string missing = (root / "program" / "Template" / "secret.htm").string();
    EXPECT_EQ(errors, (std::vector<std::string>{"Unable to find Template File:\r" + missing,
                                                "Unable to find Template File:\r" +
                                                    (root / "program" / "Template" / "SECRET.HTM").string()}));
    for (const auto& entry : fs::directory_iterator(home / "reports")) {
        if (entry.is_regular_file()) {
            EXPECT_THAT(toString(readFile(entry.path(), 1u << 20)), Not(HasSubstr("SECRET"))) << entry.path();
        }
    }
    EXPECT_TRUE(fs::is_regular_file(home / "reports" / "Standings3.htm"));
}

// ---- Names -------------------------------------------------------------------------------------------

// A CSV file as python's strict reader gives it, one JSON list a record.
std::vector<std::string> csvRecords(const fs::path& file)
{
    std::vector<std::string> records;
    std::istringstream lines(runStreamTool("csv", file));
    for (std::string line; std::getline(lines, line);) {
        records.push_back(line);
    }
    return records;
}

std::string htmlDom(const fs::path& file)
{
    return commandOutput("/usr/bin/python3 " + std::string(QUIL_TESTDATA_DIR) + "/reports/html_dom.py '" +
                         file.string() + "'");
}

std::string jsonText(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

TEST_F(HostileLeague, textFromTheLeagueKeepsToItsCellsInEveryOutput)
{
    // Each name as the team's name, and the CSV cell it must give (the text output shows the same text
    // cut to its column; control characters are blanks everywhere).
    const struct
    {
        std::string name;
        std::string csvCell;
    } cases[] = {
        {"Hawks|  9  0  0| 999.0|   0.0|", "Hawks|  9  0  0| 999.0|   0.0|"},
        {std::string(30, '|'), std::string(30, '|')},
        {"\x10|\x10\x10|", " |  |"},
        {"<script>alert(1)</script>", "<script>alert(1)</script>"},
        {"\"><img src=x onerror=alert(1)>", "\"><img src=x onerror=alert(1)>"},
        {"\"Quoted\", Inc", "\"Quoted\", Inc"},
        {"Line\r\nBreak", "Line  Break"},
        {"=HYPERLINK(\"http://x.example\")", "'=HYPERLINK(\"http://x.example\")"},
        {"+1+2", "'+1+2"},
        {"-3+4", "'-3+4"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1+1", "' =1+1"},
        {"\r=1+1", "' =1+1"},
        {"-12.5", "-12.5"},
        {"\x1b[31mRed\x07\x08\x0b\x0c\x7f", " [31mRed     "},
        {"Osc\xc2\x9d"
         "0;x\x07",
         "Osc 0;x "},
        {"../../etc/passwd", "../../etc/passwd"},
        {"C:\\Windows\\x", "C:\\Windows\\x"},
    };
    // Eight names to a league, one a team; the first of them is the league's name too.
    constexpr std::size_t kTeams = 8;
    for (std::size_t first = 0; first < std::size(cases); first += kTeams) {
        const std::size_t last = std::min(first + kTeams, std::size(cases));
        ReportFixtureLeague fixture = reportFixtureLeague();
        for (std::size_t i = first; i < last; ++i) {
            fixture.teams[i - first].name = cases[i].name;
        }
        fixture.header.name = cases[first].name;
        fixture.season.conferenceNames[0] = cases[first].name;
        open(fixture);
        installTemplates();
        ReportOptions& d = definition();
        d.ShowOptions = false;
        d.Standard = false;
        d.StandardFile = d.HTMLFile = d.CSVFile = d.PREFile = true;
        d.PREFileName = "StandingsPre.htm";
        d.FanTeamFmt = 1; // the name alone in its cell
        d.IncScores = d.IncStandings = d.IncTransactions = d.IncFanSchedule = true;
        ASSERT_EQ(RunReport(d.ReportID, RunMode::Run, 1), RunOutcome::Produced)
            << ::testing::PrintToString(ui->texts());
        const fs::path reports = root / "reports";

        // Each name is one cell of the expected text; no name forges cells after it.
        const std::vector<std::string> records = csvRecords(reports / d.CSVFileName);
        ASSERT_FALSE(records.empty()) << cases[first].name;
        for (std::size_t i = first; i < last; ++i) {
            EXPECT_THAT(records, Contains(HasSubstr(jsonText(cases[i].csvCell)))) << cases[i].name;
        }
        for (const std::string& record : records) {
            EXPECT_THAT(record, Not(HasSubstr("999.0\", "))) << "a forged cell";
        }

        // No control character but the line ends in any output (and white space inside the page's markup,
        // which a browser shows as a blank).
        for (const std::string& file : {d.StandardFileName, d.CSVFileName, d.HTMLFileName, d.PREFileName}) {
            const std::string text = toString(readFile(reports / file, 1u << 20));
            const bool page = file == d.HTMLFileName;
            EXPECT_TRUE(std::none_of(text.begin(), text.end(), [page](char ch) {
                const auto u = static_cast<unsigned char>(ch);
                return (u < 0x20 && ch != '\n' && ch != '\r' && !(page && ch == '\t')) || u == 0x7F;
            })) << file;
            EXPECT_THAT(text, Not(HasSubstr("\xc2\x9d"))) << file;
        }

        // The page holds the names as text, never as markup.
        std::istringstream dom(htmlDom(reports / d.HTMLFileName));
        for (std::string line; std::getline(dom, line);) {
            if (line.starts_with("elements ")) {
                EXPECT_THAT(line, Not(HasSubstr("\"script\"")));
                EXPECT_THAT(line, Not(HasSubstr("\"img\"")));
            } else if (line.starts_with("attributes ")) {
                EXPECT_THAT(line, Not(HasSubstr("onerror")));
            } else if (line.starts_with("tables ")) {
                EXPECT_NE(line, "tables []") << "the report's tables are there";
            }
        }
    }
}

} // namespace
} // namespace quil::test
