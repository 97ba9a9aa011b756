// SPDX-License-Identifier: MIT
// Web settings (WEB, three layouts) and the commissioner's notes (CNT).
#include "league/WebSettings.h"
#include "league/CommissionerNotes.h"
#include "tests/league/LeagueLoading.h"

#include <gmock/gmock.h>

#include <filesystem>

#include <unistd.h>

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// Loads league archives built in memory and checks what the WEB and CNT members leave in the
// league. sampleWeb describes a web member, webMember turns that into bytes, and load wraps them
// in an archive, reads it and hands back the league's settings. Whatever layout was stored, the
// fields are then read at one set of offsets, which is how a wrong move shows. Settings and
// messages belong to the fixture, so a test that loads twice and needs a fresh start calls
// resetLeague in between.
class WebSettingsTest : public LeagueTest
{
protected:
    // Returns a reference into the league, not a copy. A second load or a resetLeague changes what
    // it refers to, so check one member's values before loading the next.
    const TWebSettings& load(const Bytes& member)
    {
        LeagueArchiveBuilder archive;
        archive.member("ZELKDATA.WEB", member);
        loadMembers(archive);
        return league().WebSettings;
    }
};

WebDesc sampleWeb(std::int32_t at0)
{
    WebDesc d;
    d.headerAt0 = at0;
    // Layouts 1 and 2 carry their own number as version; 3 and 4 both carry 4. Those last two
    // differ in the header's first field alone, so a difference in how they load comes from that
    // field.
    d.version = at0 <= 2 ? at0 : 4;
    d.outputFolder = "C:\\Out\\";
    d.ftpAddress = "ftp.example.invalid";
    d.uploadFolder = "/up";
    d.uploadSubfolder = "sub";
    d.ftpLogin = "login";
    d.ftpPassword = "SENTINEL-FTP";
    // The default is 1, so a stored 0 shows whether the flag was read or left alone.
    d.rememberPassword = 0;
    d.longExtension = 1;
    d.folderCommands = 1;
    d.lastPublishedWeek = 7;
    d.pageCount = 2;
    // The order is value, prefix option, own-style option, file, title. Page 1 has prefix 0
    // against a default of 1 and a title unlike the default one, so an entry that was not read is
    // noticed.
    d.pages = {{11, 0, 1, "Standings", "Scores"}, {22, 1, 1, "Rosters", "Team Rosters"}};
    return d;
}

TEST_F(WebSettingsTest, defaultsFollowTheirTable)
{
    const TWebSettings& w = league().WebSettings;
    EXPECT_EQ(w.text(TWebSettings::kIndexFile, 60), "zelkindex.htm");
    EXPECT_EQ(w.text(TWebSettings::kSecondFile, 30), "zelkindex.htm");
    EXPECT_EQ(w.text(TWebSettings::kTemplateFile, 128), "zelkweb1.htm");
    EXPECT_EQ(w.u8(TWebSettings::kFlag437), 1);
    EXPECT_EQ(w.u8(TWebSettings::kRememberPassword), 1);
    EXPECT_EQ(w.i32(TWebSettings::kAlternateRowColour), 0xF0F0F0);
    EXPECT_EQ(w.i32(TWebSettings::kHeaderRowColour), 0xC0C0C0);
    EXPECT_EQ(w.pageCount(), 1);
    EXPECT_EQ(w.i32(TWebSettings::pageOffset(1)), 1);
    EXPECT_EQ(w.u8(TWebSettings::pageOffset(1) + TWebSettings::kPagePrefix), 1);
    EXPECT_EQ(w.pageFile(1), "Standings");
    EXPECT_EQ(w.pageTitle(1), "Scores and Standings");
    EXPECT_EQ(w.pageFile(2), "");
}

TEST_F(WebSettingsTest, outputFolderIsMadeOnlyInTheProgramFolder)
{
    // The process id keeps test processes running side by side out of each other's folder; the
    // remove_all below clears what an earlier run with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("quilweb" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    program().ProgramDir = dir.string() + "/";
    // Must follow the change of ProgramDir, from which the output folder is built. The folder name
    // is appended directly, hence the slash at the end of ProgramDir.
    SetWebDefaults();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "WebPage"));
    EXPECT_EQ(league().WebSettings.text(TWebSettings::kOutputFolder, 128), dir.string() + "/WebPage/");
    std::filesystem::remove_all(dir);
}

// at0 is the header's first field, which selects the layout. displayReset says whether fonts,
// sizes, colours and bands come back as defaults instead of the stored values.
struct WebCase
{
    std::int32_t at0;
    bool displayReset;
};

class WebLayouts : public WebSettingsTest, public ::testing::WithParamInterface<WebCase>
{
};

TEST_P(WebLayouts, fieldsLandInTheCurrentPlaces)
{
    const WebCase c = GetParam();
    const TWebSettings& w = load(webMember(sampleWeb(c.at0)));
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(w.text(TWebSettings::kOutputFolder, 128), "C:\\Out\\");
    EXPECT_EQ(w.text(TWebSettings::kFtpAddress, 60), "ftp.example.invalid");
    EXPECT_EQ(w.text(TWebSettings::kUploadFolder, 60), "/up");
    EXPECT_EQ(w.text(TWebSettings::kUploadSubfolder, 60), "sub");
    EXPECT_EQ(w.text(TWebSettings::kFtpLogin, 30), "login");
    // Comparing inside EXPECT_TRUE means a mismatch is reported as false, without printing the
    // value that was loaded.
    EXPECT_TRUE(w.ftpPassword() == "SENTINEL-FTP");
    EXPECT_EQ(w.u8(TWebSettings::kLongExtension), 1);
    EXPECT_EQ(w.u8(TWebSettings::kFolderCommands), 1);
    // Version 1 has no remember flag and sets it; version 2 and the current layout keep the stored 0.
    EXPECT_EQ(w.u8(TWebSettings::kRememberPassword), c.at0 == 1 ? 1 : 0);
    EXPECT_EQ(w.pageCount(), 2);
    EXPECT_EQ(w.i32(TWebSettings::pageOffset(2)), 22);
    EXPECT_EQ(w.pageFile(2), "Rosters");
    EXPECT_EQ(w.pageTitle(2), "Team Rosters");
    EXPECT_EQ(w.u8(TWebSettings::pageOffset(1) + TWebSettings::kPagePrefix), 0);
    if (c.at0 <= 2) {
        // The earlier layouts: fixed index files and flags, the style byte keeps its default.
        EXPECT_EQ(w.text(TWebSettings::kIndexFile, 60), "zelkindex.htm");
        EXPECT_EQ(w.u8(TWebSettings::kHomeLink), 0);
        EXPECT_EQ(w.u8(TWebSettings::kFlag437), 1);
        EXPECT_EQ(w.u8(TWebSettings::pageOffset(1) + TWebSettings::kPageOwnStyle), 0);
        EXPECT_EQ(w.u8(TWebSettings::pageOffset(2) + TWebSettings::kPageOwnStyle), 0);
    } else {
        EXPECT_EQ(w.text(TWebSettings::kIndexFile, 60), "league.htm");
        EXPECT_EQ(w.u8(TWebSettings::kLastPublishedWeek), 7);
        EXPECT_EQ(w.u8(TWebSettings::pageOffset(2) + TWebSettings::kPageOwnStyle), 1);
    }
    // Layout 3 has version 4 just like layout 4, yet its display values are reset: body font Arial
    // 10 instead of the stored Verdana 9. The reset therefore hangs on the first header field, not
    // on the version.
    EXPECT_EQ(w.text(TWebSettings::kBodyFont, 30), c.displayReset ? "Arial" : "Verdana");
    EXPECT_EQ(w.i32(TWebSettings::kBodyFontSize), c.displayReset ? 10 : 9);
    EXPECT_EQ(w.i32(TWebSettings::kPrimaryRowColour), c.displayReset ? 0xFFFFFF : 0xCCFFEE);
    EXPECT_EQ(w.u8(TWebSettings::kPrimaryBand), c.displayReset ? 2 : 3);
}

INSTANTIATE_TEST_SUITE_P(All, WebLayouts,
                         ::testing::Values(WebCase{1, true}, WebCase{2, true}, WebCase{3, true}, WebCase{4, false}),
                         [](const auto& p) { return "at0_" + std::to_string(p.param.at0); });

// Hand-written version 2 bytes: the moved fields at their old offsets.
TEST_F(WebSettingsTest, version2GoldenBytesMove)
{
    Bytes m(40 + 4008);
    m[0] = std::byte{2};    // header +0: layout 2
    m[4] = std::byte{0xA8}; // header +4: record size 4008 = 0x0FA8
    m[5] = std::byte{0x0F};
    m[8] = std::byte{2}; // header +8: version 2
    // Offsets in the record start after the 40 header bytes, so at(406) is byte 446 of the member.
    auto at = [&](std::size_t off) -> std::byte& { return m[40 + off]; };
    // A text is a length byte followed by its characters in a fixed field. The page file at 663
    // takes 1 + 30 bytes, which puts the title at 694.
    at(406) = std::byte{3}; // +406 FTP address "f.x"
    at(407) = std::byte{'f'};
    at(408) = std::byte{'.'};
    at(409) = std::byte{'x'};
    at(620) = std::byte{2}; // +620 FTP password "pw"
    at(621) = std::byte{'p'};
    at(622) = std::byte{'w'};
    at(651) = std::byte{0}; // +651 remember the password: no
    at(654) = std::byte{1}; // +654 page count 1
    at(658) = std::byte{9}; // +658 page 1 value 9
    at(662) = std::byte{1}; // +662 page 1 prefix option
    at(663) = std::byte{1}; // +663 page 1 file "A"
    at(664) = std::byte{'A'};
    at(694) = std::byte{1}; // +694 page 1 title "B"
    at(695) = std::byte{'B'};
    const TWebSettings& w = load(m);
    // Literal offsets, so that a changed constant cannot hide a wrong move. The FTP fields shift
    // by 33 (406 to 439), the page count and the start of page 1 by 224 (654 to 878), and the page
    // texts by 225 (663 to 888), because the current entry has one more byte before its file name.
    EXPECT_EQ(w.text(439, 60), "f.x");
    EXPECT_EQ(w.textLength(653, 30), 2u);
    EXPECT_EQ(w.u8(684), 0);
    EXPECT_EQ(w.i32(878), 1);
    EXPECT_EQ(w.i32(882), 9);
    EXPECT_EQ(w.u8(886), 1);
    EXPECT_EQ(w.text(888, 30), "A");
    EXPECT_EQ(w.text(919, 30), "B");
}

TEST_F(WebSettingsTest, pageCountsOutsideTheTableBecomeOne)
{
    WebDesc v1 = sampleWeb(1);
    v1.pageCount = 51;
    const TWebSettings& w1 = load(webMember(v1));
    EXPECT_EQ(w1.pageCount(), 1);
    EXPECT_EQ(w1.pageFile(1), "Standings");
    // The sample's title is "Scores", so this text can only be the default. The file name above
    // proves nothing by itself, being "Standings" in both.
    EXPECT_EQ(w1.pageTitle(1), "Scores and Standings") << "entry 1 keeps its default";
    EXPECT_EQ(w1.i32(TWebSettings::pageOffset(1)), 1);

    // One count below the table and one above it. The reset keeps the second pass from seeing the
    // first one's settings.
    for (std::int32_t count : {0, 60}) {
        resetLeague();
        WebDesc cur = sampleWeb(4);
        cur.pageCount = count;
        const TWebSettings& w = load(webMember(cur));
        EXPECT_EQ(w.pageCount(), 1);
        EXPECT_EQ(w.pageTitle(1), "Scores") << "the current layout's entries stay as read";
    }
}

TEST_F(WebSettingsTest, newerVersionWarns)
{
    WebDesc d = sampleWeb(4);
    d.version = 5;
    load(webMember(d));
    EXPECT_THAT(texts(),
                ElementsAre("Version Mismatch: This League File (Web) was created with a Newer version of ZELK."));
    EXPECT_EQ(messages()[0].type, MessageType::Warning);
}

TEST_F(WebSettingsTest, shortOldRecordMovesZerosAndACutMemberKeepsWhatWasRead)
{
    WebDesc v2 = sampleWeb(2);
    // The version 2 FTP address starts at 406 and the page count at 654, so both read as zeros: an
    // empty text, and a count of 0 that becomes 1. A short record of this kind raises no message.
    v2.recordSize = 400; // the FTP fields and the pages lie past it
    const TWebSettings& w = load(webMember(v2));
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(w.text(TWebSettings::kOutputFolder, 128), "C:\\Out\\");
    EXPECT_EQ(w.text(TWebSettings::kFtpAddress, 60), "");
    EXPECT_EQ(w.pageCount(), 1);

    resetLeague();
    ui.get().clear();
    Bytes cut = webMember(sampleWeb(4));
    // Leaves the header and 300 record bytes. The output folder lies before the cut and survives;
    // the FTP address, at 439, lies after it and stays empty.
    cut.resize(40 + 300);
    const TWebSettings& w2 = load(cut);
    EXPECT_THAT(texts(), ElementsAre("Web Page file is Corrupt.  Some data may be missing."));
    EXPECT_EQ(w2.text(TWebSettings::kOutputFolder, 128), "C:\\Out\\");
    EXPECT_EQ(w2.text(TWebSettings::kFtpAddress, 60), "");
}

class NotesTest : public LeagueTest
{
};

TEST_F(NotesTest, linesSplitOnEveryBreakAndDecode)
{
    // CR LF counts as one break, a lone CR or LF as one each, and a break at the very end adds no
    // empty line.
    EXPECT_THAT(splitNoteLines("a\r\nb\rc\nd\r\n"), ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(splitNoteLines("a\r\n\r\nb"), ElementsAre("a", "", "b"));
    // The stored bytes are Windows-1252 and the lines UTF-8: E9 becomes C3 A9, and 80, the euro
    // sign, becomes E2 82 AC.
    EXPECT_THAT(splitNoteLines("caf\xE9 \x80"), ElementsAre("caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_TRUE(splitNoteLines("").empty());
}

TEST_F(NotesTest, memberLoadsAbsentIsEmptyShortIsCorrupt)
{
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.CNT", notesMember({"Welcome", "Week 3 trades \xE2\x82\xAC"}));
    loadMembers(archive);
    EXPECT_THAT(league().CommissionerNotes, ElementsAre("Welcome", "Week 3 trades \xE2\x82\xAC"));

    // There is no reset after the first load, so an archive without the member must leave the
    // notes empty rather than keep the two lines, and it must do so without a message.
    LeagueArchiveBuilder none;
    loadMembers(none);
    EXPECT_TRUE(league().CommissionerNotes.empty());
    EXPECT_TRUE(texts().empty());

    LeagueArchiveBuilder shortOne;
    shortOne.member("ZELKDATA.CNT", Bytes(20, std::byte{'x'}));
    loadMembers(shortOne);
    EXPECT_THAT(texts(), ElementsAre("Commissioner Notes file is Corrupt.  Some data may be missing."));
}

} // namespace
} // namespace quil::test
