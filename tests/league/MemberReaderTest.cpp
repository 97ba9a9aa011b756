// SPDX-License-Identifier: MIT
// The reading rule of on one fake member kind, as one table of cases.
#include "tests/support/FakeMember.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "platform/ZipArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace quil {
namespace {

using namespace quil::test;

// Runs the member reader on an invented member kind, ZELKDATA.FAK, so the reading rule is tested
// apart from the real league tables. Each row of cases() gives an archive, the header count before
// reading and the slots, messages and count expected afterwards. The loop resets the shared fake
// unit, opens the archive, adjusts a copy of the rule if asked and calls readFake. Two further
// tests cover reading without a header count and the guard that turns an exception into a message.
const std::string kSize = "Corrupt File: Incorrect Fake File Size";
const std::string kVersion = "Version Mismatch: This League File (FAK) was created with a Newer version of ZELK.";
const std::string kSynch = "Fake Records are Out of Synch!\nZELK will attempt to fix it...";

struct Msg
{
    MessageType type;
    std::string text;
};

// The last two fields have defaults, so an ordinary row ends at expectedCount. A row that adjusts
// the rule without expecting an error has to write std::nullopt for throws.
struct Case
{
    const char* name;
    std::function<Bytes()> archive;   // the whole archive
    long headerCount;                 // the header's count before reading
    std::vector<Bytes> expectedSlots; // the slots holding data afterwards
    std::vector<Msg> expectedMessages;
    long expectedCount;
    // When set, the error code is all that is compared. The slots, messages and counts in such a
    // row are fillers.
    std::optional<ErrorCode> throws = std::nullopt;
    std::function<void(MemberRule&)> adjustRule = nullptr;
};

// Passing another name, such as ZELKDATA.XXX, makes the fake member absent. Passing empty bytes
// under the default name makes it present but empty, which is a separate case.
Bytes archiveWith(const Bytes& member, const char* name = "ZELKDATA.FAK")
{
    return LeagueArchiveBuilder()
        .member("ZELKDATA.LEG", MemberBuilder::leagueHeader(1, 8, 1).bytes())
        .member(name, member)
        .bytes();
}

// Adds bytes that do not form a whole record. With 8-byte records, two records and a tail of 4
// make "two and a half records". The value 0x55 differs from the record values 1 to 5, so a tail
// stored by mistake shows up in the slots.
Bytes withTail(Bytes b, std::size_t n)
{
    b.resize(b.size() + n, std::byte{0x55});
    return b;
}

// Joins one block of size bytes per value, so records(12, {1, 2}) is 24 bytes: twelve 1s, then
// twelve 2s.
Bytes records(std::size_t size, std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values) {
        const Bytes r = filled(size, static_cast<std::uint8_t>(v));
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// The expected slot after a short file record: the first dataBytes bytes hold the value and the
// rest stay zero. dataBytes must not exceed kFakeRecordSize, or the fill runs past the vector.
Bytes slot(std::size_t dataBytes, std::uint8_t value)
{
    Bytes s(kFakeRecordSize);
    std::fill(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(dataBytes), std::byte{value});
    return s;
}

std::vector<Case> cases()
{
    const Msg sizeError{MessageType::Error, kSize};
    const Msg version{MessageType::Warning, kVersion};
    const Msg synch{MessageType::Warning, kSynch};
    // The full slots for fill values 1 to 5. Five is also the table's capacity, as the overflow
    // rows show: seven records in the file leave r1 to r5 stored.
    const Bytes r1 = filled(8, 1), r2 = filled(8, 2), r3 = filled(8, 3), r4 = filled(8, 4), r5 = filled(8, 5);
    return {
        {"whole records", [] { return archiveWith(fakeMember(1, 8, 2)); }, 2, {r1, r2}, {}, 2},
        {"two and a half records",
         [] { return archiveWith(withTail(fakeMember(1, 8, 2), 4)); },
         2,
         {r1, r2},
         {sizeError},
         2},
        {"newer version", [] { return archiveWith(fakeMember(3, 8, 2)); }, 2, {r1, r2}, {version}, 2},
        {"newer version and bad size",
         [] { return archiveWith(withTail(fakeMember(3, 8, 1), 1)); },
         1,
         {r1},
         {sizeError, version},
         1},
        {"absent member with a header count", [] { return archiveWith({}, "ZELKDATA.XXX"); }, 4, {}, {synch}, 0},
        {"absent member, count 0", [] { return archiveWith({}, "ZELKDATA.XXX"); }, 0, {}, {}, 0},
        {"empty member with a header count", [] { return archiveWith({}); }, 2, {}, {synch}, 0},
        {"count differs from the records read",
         [] { return archiveWith(fakeMember(1, 8, 3)); },
         2,
         {r1, r2, r3},
         {synch},
         3},
        {"larger file records: the table size bounds the read",
         [] {
             // The file's records are 12 bytes and the table's are 8. The reader must keep the
             // first 8 bytes of each but advance by 12; advancing by 8 would mix the 1s and 2s in
             // the second slot.
             return archiveWith(MemberBuilder::withHeader(1, 12).record(records(12, {1, 2})).bytes());
         },
         2,
         {r1, r2},
         {},
         2},
        {"smaller file records: the slot's rest stays reset",
         [] {
             // The opposite case: 4-byte file records still take one slot each, so 12 bytes of
             // data fill three slots and not one and a half.
             return archiveWith(MemberBuilder::withHeader(1, 4).record(records(4, {1, 2, 3})).bytes());
         },
         3,
         {slot(4, 1), slot(4, 2), slot(4, 3)},
         {},
         3},
        {"record size 0 is a corrupt member",
         [] { return archiveWith(withTail(fakeMember(1, 0, 0), 16)); },
         0,
         {},
         {sizeError},
         0},
        {"negative record size is a corrupt member",
         [] { return archiveWith(withTail(fakeMember(1, -8, 0), 16)); },
         2,
         {},
         {sizeError, synch},
         0},
        {"huge record size",
         [] { return archiveWith(withTail(fakeMember(1, 0x7fffffff, 0), 100)); },
         0,
         {},
         {sizeError},
         0},
        {"member shorter than its header", [] { return archiveWith(Bytes(20)); }, 0, {}, {sizeError}, 0},
        {"exactly the capacity", [] { return archiveWith(fakeMember(1, 8, 5)); }, 5, {r1, r2, r3, r4, r5}, {}, 5},
        {"overflow skips the rest with one size error",
         [] { return archiveWith(fakeMember(1, 8, 7)); },
         5,
         {r1, r2, r3, r4, r5},
         {sizeError},
         5},
        {"overflow and leftover bytes: still one size error",
         [] { return archiveWith(withTail(fakeMember(1, 8, 700), 3)); },
         5,
         {r1, r2, r3, r4, r5},
         {sizeError},
         5},
        {"overflow that ends loading",
         [] { return archiveWith(fakeMember(1, 8, 6)); },
         0,
         {},
         {},
         0,
         ErrorCode::Range,
         [](MemberRule& r) { r.overflowError = "Too many Fake records"; }},
        {"member name in another case",
         [] { return archiveWith(fakeMember(1, 8, 1), "zelkdata.fak"); },
         1,
         {r1},
         {},
         1},
        {"version at offset 8 (the LEG layout)",
         [] { return archiveWith(MemberBuilder::rawHeader(1, 8, 9).record(records(8, {1})).bytes()); },
         1,
         {r1},
         {version},
         1,
         std::nullopt,
         [](MemberRule& r) { r.versionOffset = 8; }},
        {"corrupt member (CRC)",
         [] {
             // The damage is done to the finished archive, after the builder has written its
             // checksums, so the member's data and its stored CRC no longer agree.
             return LeagueArchiveBuilder::corruptCrc(
                 LeagueArchiveBuilder().member("ZELKDATA.FAK", fakeMember(1, 8, 3)).bytes());
         },
         0,
         {},
         {},
         0,
         ErrorCode::Corrupt},
    };
}

TEST(MemberReader, followsTheReadingRule)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ScopedRecordingUi ui;
        // The fake unit is shared by all cases. It is reset before headerCount is set, so that
        // nothing from the previous row remains and the reset cannot undo the new count.
        fakeUnit().reset();
        fakeUnit().headerCount = c.headerCount;
        ZipReader zip;
        zip.open(c.archive());
        // Taken anew for each row, so a change made by adjustRule does not reach the next one.
        MemberRule rule = fakeRule();
        // Most rows leave this empty, and calling an empty std::function throws.
        if (c.adjustRule) {
            c.adjustRule(rule);
        }
        if (c.throws) {
            // The archive is opened before the try block, so the expected error has to come from
            // reading the member.
            try {
                readFake(zip, rule, true);
                ADD_FAILURE() << "no error";
            } catch (const QuilError& e) {
                EXPECT_EQ(e.code(), *c.throws) << e.what();
            }
            continue;
        }
        const MemberReadResult result = readFake(zip, rule, true);
        EXPECT_EQ(storedSlots(), c.expectedSlots);
        EXPECT_EQ(result.recordsStored, c.expectedSlots.size());
        // The loop below indexes both lists, so their sizes must match first. A mismatch ends the
        // whole test and the later rows do not run.
        ASSERT_EQ(ui->messages.size(), c.expectedMessages.size());
        for (std::size_t i = 0; i < c.expectedMessages.size(); ++i) {
            EXPECT_EQ(ui->messages[i].type, c.expectedMessages[i].type);
            EXPECT_EQ(ui->messages[i].text, c.expectedMessages[i].text);
        }
        // For the row with three records and a header count of 2, this must now be 3.
        EXPECT_EQ(fakeUnit().headerCount, c.expectedCount);
    }
}

TEST(MemberReader, noHeaderCountMeansNoSynchWarning)
{
    ScopedRecordingUi ui;
    fakeUnit().reset();
    ZipReader zip;
    zip.open(archiveWith({}, "ZELKDATA.XXX"));
    // The last argument is false here and true in the table above. With it false, an absent member
    // must pass without a message.
    readFake(zip, fakeRule(), false);
    EXPECT_TRUE(ui->messages.empty());
}

TEST(MemberReader, guardedReaderReportsAnyFailureKeepingWhatWasRead)
{
    ScopedRecordingUi ui;
    int done = 0;
    // The callback counts up before it throws, standing for data stored before the failure. The
    // exception must not leave readGuarded, and the user sees the given text, not the exception's
    // "short".
    readGuarded("Schedule file is Corrupt.  Some data may be missing.", [&] {
        ++done;
        throw QuilError(ErrorCode::Truncated, "short");
    });
    EXPECT_EQ(done, 1);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, "Schedule file is Corrupt.  Some data may be missing.");
    EXPECT_EQ(ui->messages[0].type, MessageType::Error);
}

} // namespace
} // namespace quil
