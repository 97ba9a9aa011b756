// SPDX-License-Identifier: MIT
#include "reports/BatchReports.h"
#include "league/MemberReader.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"
#include "reports/ReportState.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/MemberBuilder.h"

#include <gmock/gmock.h>

#include <optional>

namespace quil::test {
namespace {

namespace fs = std::filesystem;

// A JSON fragment without its outer braces, so that each test can put its own header keys in front
// and close the object. The raw string keeps both backslashes for the JSON parser, which turns
// each pair into one. The keys are entry numbers: 1 and 50 are the two ends of the range the
// accessors take, and 2 leaves out some fields.
constexpr const char* kThreeEntries =
    R"("entries": {"1": {"kept": "01020304", "output": 2, "copies": 3, "season": 1, "week": 0, "path": "C:\\Web\\Standings.htm"},
                   "2": {"output": 0, "copies": 0, "path": "Printer"},
                   "50": {"kept": "ffffffff", "output": 5, "copies": 1, "season": 1, "week": 1, "path": "last.rtf"}})";

// A batch member made by the independent writer from a JSON description.
Bytes pythonMember(const TempDir& dir, const std::string& description)
{
    // Both file names are fixed, so a later call with the same dir reuses them; the bytes are
    // returned, not the path, to outlive that.
    const fs::path json = dir / "brp.json";
    const fs::path out = dir / "ZELKDATA.BRP";
    writeFileAtomic(json, toBytes(description));
    commandOutput(std::string("/usr/bin/python3 ") + QUIL_TESTDATA_DIR + "/reports/definitions.py brp make '" +
                  out.string() + "' '" + json.string() + "'");
    return readFile(out, 1u << 20);
}

struct BatchCase
{
    const char* name;
    std::string description; // null member when empty
    // Record bytes expected to be loaded, counted from behind the member header. It stops at 3854
    // even when the member declares and holds 5000.
    std::size_t bytesRead;
    bool corrupt;
    // Expected only for a record that is read whole: "cutRecord" also has version 5, but reports
    // just the corruption.
    bool versionWarning;
};

TEST(BatchReports, readsAtMostOneRecordAndReportsWhatIsWrong)
{
    TempDir dir;
    const std::string corrupt(kBatchReportsCorruptText);
    const BatchCase cases[] = {
        {"absent", "", 0, false, false},
        {"whole", std::string("{\"version\": 4, \"size\": 3854, ") + kThreeEntries + "}", 3854, false, false},
        {"newer", std::string("{\"version\": 5, \"size\": 3854, ") + kThreeEntries + "}", 3854, false, true},
        {"shortRecord", std::string("{\"size\": 100, ") + kThreeEntries + "}", 100, false, false},
        {"sizeZero", std::string("{\"size\": 0, ") + kThreeEntries + "}", 0, true, false},
        {"sizeNegative", std::string("{\"size\": -1, ") + kThreeEntries + "}", 0, true, false},
        {"cutRecord", std::string("{\"version\": 5, \"bytes\": 2000, ") + kThreeEntries + "}", 2000, true, false},
        {"longerRecord", std::string("{\"size\": 5000, \"bytes\": 5000, ") + kThreeEntries + "}", 3854, false, false},
    };
    for (const BatchCase& c : cases) {
        ScopedRecordingUi ui;
        // The batch reports are global state, so without this a case could pass on what the case
        // before it loaded.
        ClearBatchReports();
        LeagueArchiveBuilder archive;
        archive.text("ZELKDATA.LEG", "x");
        std::optional<Bytes> member;
        if (!c.description.empty()) {
            member = pythonMember(dir, c.description);
            // Stored in lower case but read as "ZELKDATA.BRP", so every case with a member also
            // relies on the lookup ignoring case.
            archive.member("zelkdata.brp", *member);
        }
        ZipReader zip;
        zip.open(archive.bytes());
        ReadBatchReports(zip, "ZELKDATA.BRP");

        // The expected state starts with head 1, which stays when nothing is loaded. With
        // bytesRead 100 only the first 100 record bytes are laid over it; with 0, as in
        // "sizeZero", the result equals that of an absent member and only the message differs.
        TBatchReports expected;
        expected.setI32(TBatchReports::kHead, 1);
        if (member) {
            expected.overlay(ByteView(*member).subspan(kMemberHeaderSize, c.bytesRead));
        }
        EXPECT_EQ(reportState().BatchReports, expected) << c.name;
        std::vector<std::string> messages;
        if (c.corrupt) {
            messages.push_back(corrupt);
        }
        if (c.versionWarning) {
            messages.push_back(versionMismatchText("Batch Reports"));
        }
        EXPECT_EQ(ui->texts(), messages) << c.name;
    }
}

TEST(BatchReports, accessorsReadTheEntriesTheIndependentWriterMade)
{
    TempDir dir;
    ScopedRecordingUi ui;
    ClearBatchReports();
    ZipReader zip;
    zip.open(LeagueArchiveBuilder()
                 .member("ZELKDATA.BRP", pythonMember(dir, std::string("{\"head\": 3, ") + kThreeEntries + "}"))
                 .bytes());
    ReadBatchReports(zip, "ZELKDATA.BRP");
    const TBatchReports& b = reportState().BatchReports;
    EXPECT_EQ(b.head(), 3);
    // The kept bytes are copied into a Bytes because toString is compared with text here; the hex
    // "01020304" comes back as four raw bytes.
    EXPECT_EQ(toString(Bytes(b.keptBytes(1).begin(), b.keptBytes(1).end())), "\x01\x02\x03\x04");
    EXPECT_EQ(b.outputChoice(1), 2);
    EXPECT_EQ(b.copies(1), 3);
    EXPECT_EQ(b.seasonPrefix(1), 1);
    EXPECT_EQ(b.weekPrefix(1), 0);
    EXPECT_EQ(b.targetPath(1), "C:\\Web\\Standings.htm");
    EXPECT_EQ(b.targetPath(2), "Printer");
    EXPECT_EQ(b.outputChoice(50), 5);
    EXPECT_EQ(b.targetPath(50), "last.rtf");
    // Entry 3 is in range but not in the description, so it reads as 0 instead of throwing; 0 and
    // 51 lie just outside the range 1 to 50.
    EXPECT_EQ(b.outputChoice(3), 0);
    EXPECT_THROW(b.outputChoice(0), RangeError);
    EXPECT_THROW(b.targetPath(51), RangeError);
    EXPECT_TRUE(ui->texts().empty());
}

TEST(BatchReports, aHugeMemberIsNeverInflatedPastOneRecord)
{
    ScopedRecordingUi ui;
    ClearBatchReports();
    // The header declares a 3854-byte record, while 50 MiB of zeros follow it. The surplus must
    // not count as corruption, so no message is expected.
    const Bytes member = MemberBuilder::withHeader(4, 3854).zeros(50u << 20).bytes();
    ZipReader zip;
    zip.open(LeagueArchiveBuilder().member("ZELKDATA.BRP", member).bytes());
    ReadBatchReports(zip, "ZELKDATA.BRP");
    EXPECT_TRUE(ui->texts().empty());
    EXPECT_TRUE(reportState().BatchReports.isZero()); // the record's bytes, head included, were zeros
}

} // namespace
} // namespace quil::test
