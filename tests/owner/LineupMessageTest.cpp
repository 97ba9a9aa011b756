// SPDX-License-Identifier: MIT
// The line-up message, its subject and the bytes sent after DATA.
#include "tests/support/LineupFixture.h"

#include "core/Revision.h"
#include "owner/LineupMessage.h"

#include <gmock/gmock.h>

namespace quil::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Checks the line-up mail from the league's tables to the bytes sent to the server.
// BuildLineupMessage gives the body as lines for program().CurrentTeam, joined makes one text of
// them, and composeLineupMessage adds headers, re-encodes and dot-stuffs the body and closes it
// with the final dot. The LineupMessageTest cases read tables filled by the fixture and must set
// the current team first; the LineupMailTest cases pass plain values and need no league. The first
// nine lines below are the fixed part of the message, and one line per starter follows.
const std::vector<std::string> kFixtureLines = {
    "Week #5 Starting LineUp",
    "League=Lakeside Fantasy League",
    "Team=12. Bears",
    "Owner=Pat Ortiz",
    "--- do not modify the following lines ---",
    "TeamID:3",
    "Password:tiger7",
    "Season:1999",
    "Week:5",
    "PlayerID:1001 (Adams,Al)",
    "PlayerID:1005 (McDonald-Smith,John)",
};

// Puts a line feed between lines and none after the last, so {"a", "b"} gives "a\nb".
// composeLineupMessage splits the text again and writes CR LF.
std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += (i == 0 ? "" : "\n") + lines[i];
    }
    return out;
}

using LineupMessageTest = LineupTest;

TEST_F(LineupMessageTest, listsTheStartersOfTheCurrentTeamOnly)
{
    program().CurrentTeam = 3;
    EXPECT_EQ(BuildLineupMessage(), kFixtureLines) << "bench and backup absent";
    EXPECT_EQ(lineupSubject(), "Wk#5 Lineup for Bears");

    // Later records with status 0 take both starters off, leaving just the nine fixed lines.
    starterChange(day(1999, 10, 5), 3, 1001, 0);
    starterChange(day(1999, 10, 5), 3, 1005, 0);
    // The first BuildLineupMessage has already replayed the tables. Without a new revision the
    // second call could serve that earlier roster, because starterChange wrote to the table
    // directly.
    transactions().Revision = newRevision(); // edited in place after a replay
    const std::vector<std::string> none = BuildLineupMessage();
    EXPECT_EQ(none, std::vector<std::string>(kFixtureLines.begin(), kFixtureLines.begin() + 9));
}

TEST_F(LineupMessageTest, theTeamIsTheSlotHoldingTheIdAndLeagueTextsStayOneLine)
{
    // The arguments are slot, id and shown number, so CurrentTeam 12 has to be found by its id in
    // slot 3. Control characters are dropped, not replaced by blanks: "Pat\tOrtiz" becomes
    // "PatOrtiz". A break left in a name would shift the lines after it.
    fantasyTeam(3, 12, 12, "Bea\r\nrs", "Pat\tOrtiz");
    fantasyTeam(2, 3, 7, "Lions", "Sam Hale");
    league().LeagueHead.setText(TLeagueHeader::kLeagueName, 60, "Lake\rside");
    program().CurrentTeam = 12;
    const std::vector<std::string> lines = BuildLineupMessage();
    EXPECT_EQ(lines[1], "League=Lakeside");
    EXPECT_EQ(lines[2], "Team=12. Bears");
    EXPECT_EQ(lines[3], "Owner=PatOrtiz");
    EXPECT_EQ(lines[5], "TeamID:12");
    EXPECT_EQ(lines[6], "Password:wrong12");
    EXPECT_EQ(lineupSubject(), "Wk#5 Lineup for Bears");
}

TEST_F(LineupMessageTest, theGoldenMessage)
{
    program().CurrentTeam = 3;
    // With kGoldenNow as the time, the date header is the same on each run and the whole message
    // can be compared byte for byte.
    LineupMail mail{"owner@example.net", "commish@example.org", lineupSubject(), joined(BuildLineupMessage())};
    EXPECT_EQ(composeLineupMessage(mail, kGoldenNow), kGoldenLineupMessage);
    EXPECT_EQ(composedLineCount(composeLineupMessage(mail, kGoldenNow)), 20);
}

TEST(LineupMailTest, bodyLinesAreSplitEncodedCutAndStuffed)
{
    struct Case
    {
        const char* what;
        std::string body;
        std::string wire; // the body as sent
        const char* encoding;
    };
    // The encoding is chosen from the converted bytes, not from the input: U+4E2D has no place in
    // Windows-1252 and turns into "?", so that body is still 7bit, while E9 for é makes it 8bit.
    // What exceeds 998 bytes in a line is dropped, not wrapped.
    const std::vector<Case> cases = {
        {"every kind of line break", "a\r\nb\rc\nd\u2028e\u2029f\n", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n", "7bit"},
        {"an empty line kept, a final break adds none", "a\n\nb\n", "a\r\n\r\nb\r\n", "7bit"},
        {"dots are doubled at a line's start", ".\n.x\n..y\nz.", "..\r\n..x\r\n...y\r\nz.\r\n", "7bit"},
        {"a long line is cut to 998 bytes", std::string(1200, 'x'), std::string(998, 'x') + "\r\n", "7bit"},
        {"Windows-1252 bytes", "Jos\u00e9 Ruiz\nLakeside \u20ac", "Jos\xe9 Ruiz\r\nLakeside \x80\r\n", "8bit"},
        {"no character of the code page", "\u4e2d", "?\r\n", "7bit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = composeLineupMessage({"a@b", "c@d", "s", c.body}, kGoldenNow);
        // The first empty line ends the headers; the 4 skips its two CR LF pairs.
        const std::size_t start = data.find("\r\n\r\n") + 4;
        // A line holding a single dot ends the DATA phase of SMTP. That is why a body line "." has
        // to go out as "..", and why the body must end with CR LF before the closing dot.
        EXPECT_EQ(data.substr(start), c.wire + ".\r\n");
        EXPECT_THAT(data, HasSubstr(std::string("Content-Transfer-Encoding: ") + c.encoding + "\r\n"));
    }
}

TEST(LineupMailTest, headersCarryNoControlCharacters)
{
    const std::string data = composeLineupMessage(
        {"me@x\r\nBcc: a@b", "commish@example.org\r\nBcc: x@example.com", "Wk#5 Lineup for \u00c9quipe\r", "hi"},
        kGoldenNow);
    EXPECT_THAT(data, HasSubstr("To: commish@example.orgBcc: x@example.com\r\n"));
    // Both addresses carry a break followed by "Bcc:". With the break gone the rest stays inside
    // its own header line and no new header starts.
    EXPECT_THAT(data, Not(HasSubstr("\r\nBcc:")));
    EXPECT_THAT(data, HasSubstr("Subject: [ZELK] Wk#5 Lineup for =?windows-1252?Q?=C9quipe?=\r\n"));
    const std::string longSubject = composeLineupMessage({"a@b", "c@d", std::string(2000, 's'), ""}, kGoldenNow);
    // "Subject: [ZELK] " takes 16 characters, so 982 of the 2000 remain in a line of 998, its CR
    // LF not counted.
    EXPECT_THAT(longSubject, HasSubstr("Subject: [ZELK] " + std::string(998 - 16, 's') + "\r\n"));
    EXPECT_EQ(mailAddress("a\r\n@b\x7f"), "a@b");
}

// The commissioner's address goes into RCPT TO and the To header as it stands: only one mailbox passes.
TEST(LineupMailTest, onlyASingleMailboxIsAnAddress)
{
    for (const char* good : {"commish@x.example", "a.b+c@mail-1.x.example", "o'brien@x.example", "A@B"}) {
        EXPECT_TRUE(isMailbox(good)) << good;
    }
    // The rule is narrower than the mail standards: quoted local parts and address literals are
    // refused too. A ">" would end the path in RCPT TO early and turn what follows into a
    // parameter.
    for (const char* bad : {"",
                            "commish",
                            "@x.example",
                            "commish@",
                            "commish@x.example> NOTIFY=SUCCESS",
                            "commish@x.example>,<evil@attacker.example",
                            "a@b@c",
                            "a b@x.example",
                            "a@x.example,b@y.example",
                            "<a@x.example>",
                            "Pat <a@x.example>",
                            "\"a\"@x.example",
                            "a@x.example\r\nBcc: e@y",
                            "a@x\x01.example",
                            "a@x..example",
                            ".a@x.example",
                            "a.@x.example",
                            "caf\xc3\xa9@x.example",
                            "a@x_y.example",
                            "a@[127.0.0.1]",
                            "a@x;y",
                            "a@x.example\x7f"}) {
        EXPECT_FALSE(isMailbox(bad)) << bad;
    }
    EXPECT_FALSE(isMailbox(std::string(250, 'a') + "@x.ex"));
}

// Header text outside ASCII goes out as encoded words; the ASCII words around it stay as they are.
TEST(LineupMailTest, eightBitHeaderTextIsEncodedWords)
{
    // An encoded word of n "é": 75 characters at most, so 18 of them.
    const auto word = [](int n) {
        // The opening takes 17 characters, the closing 2 and an encoded é 3. With 18 of them that
        // is 17 + 54 + 2 = 73; a 19th would make 76, over the limit of 75.
        std::string text = "=?windows-1252?Q?";
        for (int i = 0; i < n; ++i) {
            text += "=E9";
        }
        return text + "?=";
    };
    // Encoding runs from the first word with an eight-bit character to the last, so the plain "du"
    // between two such words goes inside, with "_" for its blanks, and the "2" after them stays
    // outside. "=", "?" and "_" are escaped just within an encoded word.
    const struct
    {
        std::string cp1252;
        std::string wire;
    } cases[] = {
        {"[ZELK] Wk#5 Lineup for Caf\xe9", "[ZELK] Wk#5 Lineup for =?windows-1252?Q?Caf=E9?="},
        {"\xc9quipe du Caf\xe9 2", "=?windows-1252?Q?=C9quipe_du_Caf=E9?= 2"},
        {"a=b ?_ \x80", "a=b ?_ =?windows-1252?Q?=80?="},
        {"x \xe9=?_", "x =?windows-1252?Q?=E9=3D=3F=5F?="},
        {"plain ASCII", "plain ASCII"},
        {std::string(40, '\xe9'), word(18) + "\r\n " + word(18) + "\r\n " + word(4)},
    };
    for (const auto& c : cases) {
        const std::string& expected = c.wire;
        const std::string wire = encodedHeaderText(c.cp1252);
        EXPECT_EQ(wire, expected) << c.cp1252;
        EXPECT_TRUE(
            std::none_of(wire.begin(), wire.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }));
        std::size_t lineStart = 0;
        // The loop has no condition because the last line has no CR LF after it: end is then npos,
        // min takes the text's end instead, and the break comes after that line has been measured
        // too.
        for (std::size_t end = wire.find("\r\n");; end = wire.find("\r\n", lineStart)) {
            EXPECT_LE(std::min(end, wire.size()) - lineStart, 76u) << c.cp1252;
            if (end == std::string::npos) {
                break;
            }
            lineStart = end + 2;
        }
    }
}

TEST(LineupMailTest, datesInRfc5322Form)
{
    EXPECT_EQ(rfc5322Date(kGoldenNow), "Sat, 09 Mar 2024 14:05:00 +0000");
    EXPECT_EQ(rfc5322Date(0), "Thu, 01 Jan 1970 00:00:00 +0000");
    EXPECT_EQ(rfc5322Date(951782400), "Tue, 29 Feb 2000 00:00:00 +0000");
    // One second before the epoch falls on the previous day, so the split into days and seconds
    // has to round down, not towards zero.
    EXPECT_EQ(rfc5322Date(-1), "Wed, 31 Dec 1969 23:59:59 +0000");
}

TEST(LineupMailTest, splitLines)
{
    EXPECT_THAT(splitMessageLines(""), ElementsAre());
    EXPECT_THAT(splitMessageLines("\n"), ElementsAre(""));
    EXPECT_THAT(splitMessageLines("a\r\n\r\n"), ElementsAre("a", ""));
    EXPECT_EQ(withoutControls("a\x01\x1f\x7f b\xc3\xa9"), "a b\xc3\xa9");
}

} // namespace
} // namespace quil::test
