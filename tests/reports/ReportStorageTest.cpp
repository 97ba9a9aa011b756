// SPDX-License-Identifier: MIT
#include "reports/ReportStorage.h"
#include "core/IniDocument.h"
#include "league/Calendar.h"
#include "league/LeagueData.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"
#include "reports/BatchReports.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportIni.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/LeagueFixtures.h"
#include "tests/support/MemberBuilder.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <random>

namespace quil::test {
namespace {

namespace fs = std::filesystem;

// The arguments are pasted into the command line unchanged, so a caller must quote a path itself,
// as dump() does.
std::string runDefinitionsTool(const std::string& args)
{
    return commandOutput(std::string("/usr/bin/python3 ") + QUIL_TESTDATA_DIR + "/reports/definitions.py " + args);
}

// Every entry under a folder: its kind and, for files and links, what it holds or points to.
std::map<std::string, std::string> treeOf(const fs::path& root)
{
    // A sorted map lets two snapshots be compared with ==, so a test notices a file that was
    // added, removed or altered. Keys are relative to the root.
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path rel = fs::relative(it->path(), root);
        // The status is taken without following links. A dangling link is therefore recorded by
        // its target instead of raising an error, and a link to a file isn't mistaken for the
        // file.
        const fs::file_status st = it->symlink_status();
        if (fs::is_symlink(st)) {
            tree[rel.string()] = "link:" + fs::read_symlink(it->path()).string();
        } else if (fs::is_regular_file(st)) {
            tree[rel.string()] = toString(readFile(it->path(), 64u << 20));
        } else {
            // A fifo ends up here as "other" and is never opened; reading one with no writer would
            // block the test.
            tree[rel.string()] = fs::is_directory(st) ? "dir" : "other";
        }
    }
    return tree;
}

// A definition whose settings differ from its type's defaults, told apart by its name.
ReportOptions changedDefinition(int type, int id)
{
    // NumPlayers 7 and the name "Own <id>" are the marks that tests look for later: they tell a
    // definition read from an archive from one filled in with its type's defaults.
    ReportOptions o = DefaultReportOptions(type, static_cast<std::uint16_t>(id));
    o.Description = "Own " + std::to_string(id);
    o.NumPlayers = 7;
    o.HTMLFile = true;
    return o;
}

// A standard definition as a loaded list holds it: numbered first of its type.
ReportOptions loadedDefault(int type, int id)
{
    // DefaultReportOptions is compared here with entries that have been through loading, which
    // numbers them within their type, so TypeSeq has to be set for the equality to hold. This fits
    // only the first entry of a type.
    ReportOptions o = DefaultReportOptions(type, static_cast<std::uint16_t>(id));
    o.TypeSeq = 1;
    return o;
}

// The bytes a definition member would hold, made with the program's own writer and encoder. Tests
// that need a broken field edit the returned text.
std::string definitionText(int type, int id)
{
    return toString(encodeIniText(WriteReportDefinition(changedDefinition(type, id))));
}

// Members keep the order given, repeated names included. Unlike leagueArchive() it adds no league
// data, so the result suits only the owner's file.
Bytes ownerArchive(const std::vector<std::pair<std::string, std::string>>& members)
{
    LeagueArchiveBuilder archive;
    for (const auto& [name, text] : members) {
        archive.text(name, text);
    }
    return archive.bytes();
}

// Gives each test a scratch tree with a program folder and a league folder, and the means to build
// a league file, open it and inspect the resulting report state. Nothing is opened in SetUp, so a
// test can first place an owner archive beside the league.
class ReportStorage : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        BuildCalendar(); // as the program's load does: the header's date is checked against the seasons
        fs::create_directories(root / "program" / "WebPage");
        fs::create_directories(root / "league");
        leaguePath = (root / "league" / "SAMPLE.ZZ9").string();
        season.teams = 2;
        // Positions unlike the reset defaults, so that definitions show which season they took.
        season.positions = {{2, 1, 3, 1, 1}, {6, 0, 2, 0, 1}, {10, 0, 2, 0, 1}};
    }

    // The header and season members come first and the definitions after them. With no reps the
    // league holds no definitions, and opening falls back to the standard twenty.
    Bytes leagueArchive(const std::vector<std::pair<std::string, std::string>>& reps = {}, int reportCount = 20)
    {
        LeagueHeaderDesc header;
        header.reportCount = reportCount;
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.LEG", leagueHeaderMember(header));
        archive.member("ZELKDATA.FAS", fanSeasonsMember({season}));
        for (const auto& [name, text] : reps) {
            archive.text(name, text);
        }
        return archive.bytes();
    }

    // Writes the league and opens it from its file.
    bool open(const Bytes& archive)
    {
        // The file is rewritten on every call. A test that wants to reopen the same league passes
        // in the bytes it has just read from leaguePath.
        writeFileAtomic(leaguePath, archive);
        return OpenLeaguePath(leaguePath);
    }

    // This is the spelling the program gives a new archive. On a case-sensitive file system it
    // doesn't match an existing "sample.rk9", which two tests rely on.
    fs::path rk9() const
    {
        return root / "league" / "SAMPLE.RK9";
    }

    // Message texts gathered since the last ui->clear(), oldest first.
    std::vector<std::string> errors()
    {
        std::vector<std::string> out;
        for (const auto& m : ui->messages) {
            out.push_back(m.text);
        }
        return out;
    }

    // Report lists are numbered from 1, so entry 0 is skipped and count is the last index read.
    // The pairs are (id, type), in list order.
    static std::vector<std::pair<int, int>> idsAndTypes(const AllReportOptions& list, int count)
    {
        std::vector<std::pair<int, int>> out;
        for (int n = 1; n <= count; ++n) {
            out.emplace_back(list[n].ReportID, list[n].Type);
        }
        return out;
    }

    std::string leaguePath;
    FanSeasonDesc season;
};

// Neither the league nor its folder supplies definitions here, so both lists must hold one
// standard definition for each type 1 to 20, with the id equal to the type. The size check shows
// that opening doesn't create an owner archive.
TEST_F(ReportStorage, aLeagueWithoutDefinitionsGivesTheStandardOnesWithItsSeason)
{
    const auto before = treeOf(root.path());
    ASSERT_TRUE(open(leagueArchive()));
    EXPECT_EQ(treeOf(root.path()).size(), before.size() + 1); // the league file itself
    const ReportState& s = reportState();
    EXPECT_EQ(s.CommishReportCount, 20);
    EXPECT_EQ(s.PersonalReportCount, 20);
    EXPECT_EQ(reportCount(), 20);
    EXPECT_FALSE(s.UseCommishReports);
    for (int n = 1; n <= 20; ++n) {
        EXPECT_EQ(s.CommishReports[n], loadedDefault(n, n)) << n;
        EXPECT_EQ(s.PersonalReports[n], s.CommishReports[n]);
    }
    // The flags follow the season built in SetUp, whose position rows start with 2, 6 and 10:
    // position 2 is in use and 3 is not.
    EXPECT_TRUE(s.CommishReports[1].PositionOptions[2].Use);
    EXPECT_FALSE(s.CommishReports[1].PositionOptions[3].Use);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(s.BatchReports.head(), 1);
}

// One league file and the list it must give. The same ids and types are expected in the personal
// list too, since no owner archive exists in these cases.
struct OpeningCase
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> reps;
    std::vector<std::pair<int, int>> commish; // (id, type) after the opening
    bool corruptFirst = false;
};

TEST_F(ReportStorage, theLeaguesDefinitionMembersAreReadByTheirExactNames)
{
    const std::string t1 = definitionText(1, 1);
    const std::string t2 = definitionText(2, 2);
    const std::string t14 = definitionText(14, 3);
    std::string id0 = definitionText(2, 3);
    id0.replace(id0.find("ReportID=3"), 10, "ReportID=0");
    // In "sortedByType" REP1.ini holds type 14, yet it ends up third because the list is ordered
    // by type. In "onlyExactNames" just rep2.INI counts: letter case is ignored, but folders,
    // leading zeros, extra suffixes and numbers outside 1 to 50 are not accepted. In
    // "aRepeatedIdIsRenumbered" both members claim id 7; the first keeps it and the second becomes
    // 1.
    const OpeningCase cases[] = {
        {"sortedByType", {{"REP1.ini", t14}, {"REP2.ini", t1}, {"REP3.ini", t2}}, {{1, 1}, {2, 2}, {3, 14}}},
        {"gapsAreNoEntries", {{"REP1.ini", t1}, {"REP2.ini", t2}, {"REP5.ini", t14}}, {{1, 1}, {2, 2}, {3, 14}}},
        {"onlyExactNames",
         {{"REPORT.ini", t1},
          {"x/REP1.ini", t1},
          {"..\\REP1.ini", t1},
          {"REP01.ini", t1},
          {"REP1.ini.bak", t1},
          {"REP51.ini", t1},
          {"REP0.ini", t1},
          {"rep2.INI", t2}},
         {{2, 2}}},
        {"aDamagedMemberIsLeftOut", {{"REP2.ini", t2}, {"REP1.ini", t1}, {"REP3.ini", t14}}, {{1, 1}, {3, 14}}, true},
        {"theFirstOfARepeatedNumber", {{"REP1.ini", t2}, {"rep1.ini", t1}}, {{2, 2}}},
        {"aRepeatedIdIsRenumbered",
         {{"REP1.ini", definitionText(1, 7)}, {"REP2.ini", definitionText(2, 7)}},
         {{7, 1}, {1, 2}}},
    };
    for (const OpeningCase& c : cases) {
        ui->clear();
        Bytes archive;
        if (c.corruptFirst) {
            // The definitions go in ahead of the league data here, so that the damage falls on
            // REP2.ini, the first member. With leagueArchive() the first member would be the
            // league header.
            LeagueArchiveBuilder builder;
            for (const auto& [name, text] : c.reps) {
                builder.text(name, text);
            }
            LeagueHeaderDesc header;
            builder.member("ZELKDATA.LEG", leagueHeaderMember(header));
            builder.member("ZELKDATA.FAS", fanSeasonsMember({season}));
            archive = LeagueArchiveBuilder::corruptCrc(builder.bytes());
        } else {
            archive = leagueArchive(c.reps);
        }
        const auto before = treeOf(root.path());
        ASSERT_TRUE(open(archive)) << c.name;
        const auto after = treeOf(root.path());
        // The league file is new only in the first case; later cases overwrite it, so the number
        // of entries must then stay the same.
        EXPECT_EQ(after.size(), before.size() + (before.contains("league/SAMPLE.ZZ9") ? 0 : 1)) << c.name;
        const ReportState& s = reportState();
        EXPECT_EQ(idsAndTypes(s.CommishReports, s.CommishReportCount), c.commish) << c.name;
        EXPECT_EQ(s.CommishReports[1].NumPlayers, 7) << c.name;
        EXPECT_EQ(s.CommishReports[1].Description, "Own " + std::to_string(s.CommishReports[1].ReportID)) << c.name;
        // Without an archive: the commissioner's ids and types at their defaults.
        EXPECT_EQ(idsAndTypes(s.PersonalReports, s.PersonalReportCount), c.commish) << c.name;
        EXPECT_EQ(s.PersonalReports[1], loadedDefault(s.PersonalReports[1].Type, s.PersonalReports[1].ReportID))
            << c.name;
        // The entry just past the end must be blank, so nothing from an earlier, longer case may
        // linger there.
        EXPECT_EQ(s.CommishReports[s.CommishReportCount + 1], ReportOptions{});
        EXPECT_EQ(errors(), c.corruptFirst ? std::vector<std::string>{std::string(kReportSettingsCorruptText)}
                                           : std::vector<std::string>{})
            << c.name;
    }
}

// The ids read are 1, 2, 0, 4, 5. Entry 3 has id 0 and counts as empty, so the last entry, id 5,
// moves into its place and the count drops to 4, giving 1, 2, 5, 4. All are of type 2, so sorting
// by type leaves that order visible.
TEST_F(ReportStorage, anEmptyEntryIsReplacedByTheLastBeforeTheSort)
{
    std::string id0 = definitionText(2, 3);
    id0.replace(id0.find("ReportID=3"), 10, "ReportID=0");
    ASSERT_TRUE(open(leagueArchive({{"REP1.ini", definitionText(2, 1)},
                                    {"REP2.ini", definitionText(2, 2)},
                                    {"REP3.ini", id0},
                                    {"REP4.ini", definitionText(2, 4)},
                                    {"REP5.ini", definitionText(2, 5)}})));
    const ReportState& s = reportState();
    EXPECT_EQ(idsAndTypes(s.CommishReports, s.CommishReportCount),
              (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {5, 2}, {4, 2}}));
    EXPECT_EQ(s.CommishReports[3].TypeSeq, 3);
}

TEST_F(ReportStorage, theOwnersArchiveIsTheActiveList)
{
    std::vector<std::pair<std::string, std::string>> own;
    for (int n = 1; n <= 21; ++n) {
        // Ids run from 31 to 51. The first twenty have types 1 to 20 and the last is type 1 again,
        // so the sort must carry id 51 from the end up to second place.
        own.emplace_back("REP" + std::to_string(n) + ".ini", definitionText(n > 20 ? 1 : n, 30 + n));
    }
    writeFileAtomic(root / "league" / "sample.rk9", ownerArchive(own)); // found without regard to case
    const auto before = treeOf(root.path());
    ASSERT_TRUE(open(leagueArchive({{"REP1.ini", definitionText(1, 1)}})));
    EXPECT_EQ(treeOf(root.path()).size(), before.size() + 1);
    const ReportState& s = reportState();
    EXPECT_EQ(s.PersonalReportCount, 21);
    EXPECT_EQ(reportCount(), 21);
    // The count in the league header follows the active list: 21 from the owner, neither the 20
    // written in the file nor the commissioner's 1.
    EXPECT_EQ(league().LeagueHead.reportCount(), 21);
    EXPECT_FALSE(s.UseCommishReports);
    EXPECT_EQ(s.CommishReportCount, 1);
    for (int n = 1; n <= 21; ++n) {
        EXPECT_EQ(s.PersonalReports[n].NumPlayers, 7);
        EXPECT_EQ(s.ReportList[n], s.PersonalReports[n]);
    }
    EXPECT_EQ(s.PersonalReports[1].ReportID, 31);
    EXPECT_EQ(s.PersonalReports[2].ReportID, 51); // the second of type 1, after the sort
    EXPECT_TRUE(errors().empty());
}

// A valid ZIP with no members differs from having no archive: the personal list then takes the
// commissioner's settings as well, not just the ids and types. Running 25 before 5 also shows that
// entries 6 to 25 of the first round are cleared.
TEST_F(ReportStorage, anArchiveWithoutDefinitionsTakesTheCommissionersWholeList)
{
    for (int commish : {25, 5}) {
        std::vector<std::pair<std::string, std::string>> reps;
        for (int n = 1; n <= commish; ++n) {
            // Types wrap after 20, so definition 21 is type 1 again and 25 is type 5.
            reps.emplace_back("REP" + std::to_string(n) + ".ini", definitionText((n - 1) % 20 + 1, n));
        }
        writeFileAtomic(rk9(), ZipWriter().finish());
        ASSERT_TRUE(open(leagueArchive(reps)));
        const ReportState& s = reportState();
        EXPECT_EQ(s.PersonalReportCount, commish);
        EXPECT_EQ(reportCount(), commish);
        for (int n = 1; n <= 50; ++n) {
            EXPECT_EQ(s.PersonalReports[n], s.CommishReports[n]) << n;
            if (n > commish) {
                EXPECT_EQ(s.PersonalReports[n], ReportOptions{}) << n;
            }
        }
        EXPECT_EQ(s.PersonalReports[1].NumPlayers, 7);
    }
}

TEST_F(ReportStorage, anUnreadableArchiveIsToldAndTheCommissionersListIsUsed)
{
    // A fixed seed gives the same noise on every run.
    std::mt19937 rng(7);
    Bytes noise(3000);
    for (auto& b : noise) {
        b = static_cast<std::byte>(rng());
    }
    const Bytes good = ownerArchive({{"REP1.ini", definitionText(3, 9)}, {"REP2.ini", definitionText(4, 8)}});
    // A ZIP keeps its directory at the end, so the first half alone has lost it.
    Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    // The one member unpacks to 2,097,152 spaces, though it is small when deflated.
    const Bytes big = ownerArchive({{"REP1.ini", std::string(2u << 20, ' ')}});

    // Each entry puts a different obstacle at the archive's path. "empty" is a file of zero bytes,
    // which is unreadable, unlike the 22-byte ZIP without members. The ASSERT inside the fifo
    // lambda leaves only that lambda, not the test.
    const std::vector<std::pair<const char*, std::function<void()>>> damage = {
        {"noise", [&] { writeFileAtomic(rk9(), noise); }},
        {"truncated", [&] { writeFileAtomic(rk9(), truncated); }},
        {"crc", [&] { writeFileAtomic(rk9(), LeagueArchiveBuilder::corruptCrc(good)); }},
        {"big", [&] { writeFileAtomic(rk9(), big); }},
        {"empty", [&] { writeFileAtomic(rk9(), Bytes{}); }},
        {"directory", [&] { fs::create_directories(rk9() / "inside"); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(rk9().c_str(), 0600), 0); }},
        {"dangling link", [&] { fs::create_symlink(root / "nowhere", rk9()); }},
    };
    for (const auto& [name, make] : damage) {
        // Clears whatever the previous case left, including a folder with contents; for a link,
        // the link itself goes.
        fs::remove_all(rk9());
        make();
        ui->clear();
        // The league is written before the snapshot, so the two trees can be compared for full
        // equality and not just by size.
        writeFileAtomic(leaguePath,
                        leagueArchive({{"REP1.ini", definitionText(2, 4)}, {"REP2.ini", definitionText(5, 6)}}));
        const auto before = treeOf(root.path());
        ASSERT_TRUE(OpenLeaguePath(leaguePath));
        const auto after = treeOf(root.path());
        EXPECT_EQ(after, before) << name; // nothing written, nothing removed
        const ReportState& s = reportState();
        // The path is remembered for the next save, which uses it to set the damaged file aside.
        EXPECT_EQ(s.UnreadablePersonalArchive, rk9().string()) << name;
        ASSERT_EQ(ui->messages.size(), 1u) << name;
        const std::string& text = ui->messages[0].text;
        EXPECT_TRUE(text.starts_with(std::string(kPersonalUnreadableText) + rk9().string() + "\r")) << text;
        EXPECT_TRUE(text.ends_with(std::string(kCommishUsedInsteadText) + rk9().string() + ".bad")) << text;
        EXPECT_EQ(idsAndTypes(s.PersonalReports, s.PersonalReportCount),
                  (std::vector<std::pair<int, int>>{{4, 2}, {6, 5}}))
            << name;
        // Only ids and types come from the commissioner here; the settings are the type's
        // defaults, so NumPlayers isn't the 7 stored in the league.
        EXPECT_EQ(s.PersonalReports[1], loadedDefault(2, 4)) << name;
    }
}

// Adds the saving side: a test opens a league, changes the active list in memory, saves, and then
// examines the archive on disk. An obstacle placed before openWith() is seen by the opening; one
// placed after it is met only by the save.
class ReportSaving : public ReportStorage
{
protected:
    // The league opened with a commissioner's list of `commish` definitions and no owner archive.
    void openWith(int commish)
    {
        // With commish 0 the league has no definitions, so the active list is the twenty standard
        // ones, not an empty list.
        std::vector<std::pair<std::string, std::string>> reps;
        for (int n = 1; n <= commish; ++n) {
            reps.emplace_back("REP" + std::to_string(n) + ".ini", definitionText((n - 1) % 20 + 1, n));
        }
        ASSERT_TRUE(open(leagueArchive(reps)));
        // Messages from the opening are dropped, so a test's later checks see only what the save
        // reported.
        ui->clear();
    }

    std::string dump()
    {
        return runDefinitionsTool("rk9 dump '" + rk9().string() + "'");
    }
};

TEST_F(ReportSaving, writesTheActiveListAsDeflatedMembersInOrder)
{
    openWith(0);
    AllReportOptions& list = reportState().ReportList;
    // Outer spaces and quotation marks are easily lost in INI text; they must survive both the
    // independent reader and the reopening below.
    list[3].Description = "  Bud's \"Weekly\" ";
    list[3].IncStreak = true;
    ASSERT_TRUE(SaveReportSettings(true, leaguePath));
    EXPECT_TRUE(ui->messages.empty());

    ZipReader zip;
    zip.open(readFile(rk9(), 1u << 22));
    ASSERT_EQ(zip.names().size(), 20u);
    for (int n = 1; n <= 20; ++n) {
        // ZIP entries count from 0 and the list from 1, so REP1.ini is entry 0.
        const std::size_t index = static_cast<std::size_t>(n - 1);
        EXPECT_EQ(zip.names()[index], "REP" + std::to_string(n) + ".ini");
        // Method 8 is deflate in the ZIP format.
        EXPECT_EQ(zip.entryInfo(index).method, 8);
        EXPECT_EQ(toString(zip.extractAt(index, 1u << 20)), WriteReportDefinition(list[n]));
    }
    // The independent reader sees the same members and keys.
    const std::string json = dump();
    EXPECT_THAT(json, ::testing::HasSubstr(R"("name": "REP20.ini", "deflated": true, "folder": false)"));
    EXPECT_THAT(json, ::testing::HasSubstr(R"(["Description", "  Bud's \"Weekly\" "])"));
    EXPECT_EQ(commandOutput("unzip -tq '" + rk9().string() + "'").substr(0, 9), "No errors");
    std::string names;
    for (int n = 1; n <= 20; ++n) {
        names += "REP" + std::to_string(n) + ".ini\n";
    }
    EXPECT_EQ(commandOutput("zipinfo -1 '" + rk9().string() + "'"), names);

    // Opened again, the list is the one saved.
    const AllReportOptions saved = list;
    ASSERT_TRUE(open(readFile(leaguePath, 1u << 22)));
    for (int n = 1; n <= 20; ++n) {
        EXPECT_EQ(reportState().ReportList[n], saved[n]) << n;
    }
}

TEST_F(ReportSaving, theCommissionersListInUseIsNotSavedNorChanged)
{
    std::vector<std::pair<std::string, std::string>> own;
    for (int n = 1; n <= 21; ++n) {
        own.emplace_back("REP" + std::to_string(n) + ".ini", definitionText((n - 1) % 20 + 1, n + 100));
    }
    writeFileAtomic(rk9(), ownerArchive(own));
    openWith(3);
    ReportState& s = reportState();
    // List, count and flag are switched together, which puts the commissioner's three definitions
    // in use while the owner's 21 stay in PersonalReports. The save must write those 21 and leave
    // the three active.
    s.ReportList = s.CommishReports;
    setReportCount(s.CommishReportCount);
    s.UseCommishReports = true;
    const AllReportOptions active = s.ReportList;

    ASSERT_TRUE(SaveReportSettings(true, leaguePath));
    EXPECT_EQ(reportCount(), 3);
    EXPECT_TRUE(s.UseCommishReports);
    for (int n = 1; n <= 50; ++n) {
        EXPECT_EQ(s.ReportList[n], active[n]);
    }
    ZipReader zip;
    zip.open(readFile(rk9(), 1u << 22));
    ASSERT_EQ(zip.names().size(), 21u);
    EXPECT_EQ(toString(zip.extractAt(0, 1u << 20)), WriteReportDefinition(s.PersonalReports[1]));
}

TEST_F(ReportSaving, anEmptyListIsTheEndRecordAndReopensAsTheCommissionersList)
{
    openWith(4);
    setReportCount(0);
    ASSERT_TRUE(SaveReportSettings(true, leaguePath));
    // A ZIP without members is just its end record, 22 bytes when it has no comment.
    EXPECT_EQ(fs::file_size(rk9()), 22u);
    ASSERT_TRUE(open(readFile(leaguePath, 1u << 22)));
    EXPECT_EQ(reportState().PersonalReportCount, 4);
    EXPECT_EQ(reportState().PersonalReports[1].NumPlayers, 7); // the commissioner's settings
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(ReportSaving, aNameOutsideWindows1252IsWrittenInUtf8)
{
    openWith(0);
    // The d is written as \x64 because a hex escape takes in every hex digit that follows, so a
    // plain d would become part of \xB3.
    reportState().ReportList[2].Description = "\xC5\x81\xC3\xB3\x64\xC5\xBA";
    reportState().ReportList[3].Description = "Jos\xC3\xA9";
    ASSERT_TRUE(SaveReportSettings(true, leaguePath));
    ZipReader zip;
    zip.open(readFile(rk9(), 1u << 22));
    // One character outside Windows-1252 switches the whole member to UTF-8 with a byte order
    // mark. The next member is encoded separately: its é fits, so C3 A9 becomes the single byte
    // E9.
    EXPECT_TRUE(toString(zip.extractAt(1, 1u << 20)).starts_with("\xEF\xBB\xBF[REPORT]"));
    EXPECT_THAT(toString(zip.extractAt(2, 1u << 20)), ::testing::HasSubstr("Description=Jos\xE9\r\n"));
    EXPECT_THAT(dump(), ::testing::HasSubstr("\xC5\x81\xC3\xB3\x64\xC5\xBA"));
    ASSERT_TRUE(open(readFile(leaguePath, 1u << 22)));
    EXPECT_EQ(reportState().ReportList[2].Description, "\xC5\x81\xC3\xB3\x64\xC5\xBA");
    EXPECT_EQ(reportState().ReportList[3].Description, "Jos\xC3\xA9");
}

TEST_F(ReportSaving, aTargetThatCannotBeWrittenIsToldAndLeftAsItWas)
{
    openWith(0);
    // A folder with something in it can't be replaced by a file. It is made after the opening, so
    // the save fails at the write itself and not while setting an unreadable archive aside. The
    // equal trees also show that no temporary file remains.
    fs::create_directories(rk9() / "kept");
    const auto before = treeOf(root.path());
    EXPECT_FALSE(SaveReportSettings(true, leaguePath));
    EXPECT_EQ(treeOf(root.path()), before);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.starts_with(std::string(kUnableToSavePersonalText) + rk9().string() + "\r"))
        << ui->messages[0].text;
}

TEST_F(ReportSaving, aLinkAtTheTargetIsReplacedNeverWrittenThrough)
{
    openWith(0);
    const fs::path elsewhere = root / "program" / "other.txt";
    writeFileAtomic(elsewhere, toBytes("keep me"));
    fs::create_symlink(elsewhere, rk9());
    ASSERT_TRUE(SaveReportSettings(true, leaguePath));
    // symlink_status looks at the entry itself; plain status would follow a link and report its
    // target as a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(rk9())));
    EXPECT_EQ(toString(readFile(elsewhere, 100)), "keep me");
}

TEST_F(ReportSaving, anExistingArchiveKeepsItsSpelling)
{
    writeFileAtomic(root / "league" / "Sample.rk9", ownerArchive({{"REP1.ini", definitionText(2, 4)}}));
    openWith(0);
    ASSERT_TRUE(SaveReportSettings(true, leaguePath));
    // The save goes to the archive already there, found without regard to case. A second file in
    // the standard spelling would leave the owner with two archives.
    EXPECT_FALSE(fs::exists(rk9()));
    ZipReader zip;
    zip.open(readFile(root / "league" / "Sample.rk9", 1u << 22));
    EXPECT_EQ(zip.names().size(), 1u);
}

TEST_F(ReportSaving, anUnreadableArchiveIsKeptBesideTheNewOne)
{
    const Bytes damaged = toBytes("not an archive at all");
    writeFileAtomic(rk9(), damaged);
    writeFileAtomic(root / "league" / "SAMPLE.RK9.bad", toBytes("an older one"));
    openWith(2);
    ASSERT_TRUE(SaveReportSettings(true, leaguePath));
    // The damaged bytes take over the .bad name, replacing the older copy there.
    EXPECT_EQ(readFile(root / "league" / "SAMPLE.RK9.bad", 100), damaged);
    ZipReader zip;
    zip.open(readFile(rk9(), 1u << 22));
    EXPECT_EQ(zip.names().size(), 2u);
    // Once the damaged file is set aside the remembered path is cleared. If it stayed, the second
    // save would move the good archive over the kept copy.
    EXPECT_TRUE(reportState().UnreadablePersonalArchive.empty());
    // The next save writes over the new archive only.
    ASSERT_TRUE(SaveReportSettings(true, leaguePath));
    EXPECT_EQ(readFile(root / "league" / "SAMPLE.RK9.bad", 100), damaged);
}

TEST_F(ReportSaving, aKeptCopyThatCannotBeMadeRefusesTheSave)
{
    const Bytes damaged = toBytes("not an archive at all");
    writeFileAtomic(rk9(), damaged);
    // A folder with contents holds the .bad name, so the damaged archive can't be kept there. The
    // save must then give up before overwriting it, since that would destroy the only copy.
    fs::create_directories(root / "league" / "SAMPLE.RK9.bad" / "full");
    openWith(0);
    const auto before = treeOf(root.path());
    EXPECT_FALSE(SaveReportSettings(true, leaguePath));
    EXPECT_EQ(treeOf(root.path()), before);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.starts_with(std::string(kUnableToSavePersonalText) + rk9().string() + "\r"));
}

TEST_F(ReportSaving, noLeagueFileMeansNothingToWrite)
{
    openWith(0);
    const auto before = treeOf(root.path());
    // True here means that nothing failed, not that something was written: an empty league path
    // and a false first argument both end without touching the disk.
    EXPECT_TRUE(SaveReportSettings(true, ""));
    EXPECT_TRUE(SaveReportSettings(false, leaguePath));
    EXPECT_EQ(treeOf(root.path()), before);
}

TEST_F(ReportSaving, aDefinitionThatCannotBeWrittenIsLeftOutAndTheRestNumberedOn)
{
    openWith(0);
    AllReportOptions& list = reportState().ReportList;
    ASSERT_EQ(list[14].Type, 14);
    // This count makes the definition impossible to write, so the writer has to skip it.
    list[14].StatColumns[2].Count = 25;
    const auto files = SaveReportFiles(list, 20);
    ASSERT_EQ(files.size(), 19u);
    // Numbers follow what is written, not the list position: index 13 is the fourteenth file,
    // REP14.ini, and holds list[15]. This leaves no gap in the member names.
    EXPECT_EQ(files[13].first, "REP14.ini");
    EXPECT_EQ(toString(files[13].second), WriteReportDefinition(list[15]));
    EXPECT_EQ(ui->texts(),
              (std::vector<std::string>{std::string(kErrorSavingReportText) + "\r " + list[14].Description + "\r" +
                                        std::string(kSettingsMayBeResetText)}));
}

// Only the last extension of the file name changes: dots in folders and earlier dots in the name
// stay, and a name without an extension gains one. The paths needn't exist.
TEST(PersonalArchivePath, replacesTheLastExtension)
{
    EXPECT_EQ(PersonalArchivePath("/a/b/SAMPLE.ZZ9"), fs::path("/a/b/SAMPLE.RK9"));
    EXPECT_EQ(PersonalArchivePath("/a/b.c/MY.LEAGUE.Z~9"), fs::path("/a/b.c/MY.LEAGUE.RK9"));
    EXPECT_EQ(PersonalArchivePath("/a/NOEXT"), fs::path("/a/NOEXT.RK9"));
}

} // namespace
} // namespace quil::test
