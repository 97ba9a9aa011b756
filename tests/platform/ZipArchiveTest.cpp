// SPDX-License-Identifier: MIT
#include "platform/ZipArchive.h"

#include "core/AsciiCase.h"
#include "core/ByteReader.h"
#include "core/Clock.h"
#include "core/Error.h"
#include "platform/FileSystem.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/MemberBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

namespace quil {
namespace {

using test::LeagueArchiveBuilder;

Bytes sample(std::size_t n)
{
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<std::byte>((i * 7) % 251);
    }
    return out;
}

TEST(ZipArchive, roundTripsStoredAndDeflatedEntries)
{
    ZipWriter w;
    w.add("ZELKDATA.LEG", sample(1000));
    w.add("REP1.ini", toBytes("[Report]\r\nName=x\r\n"), false);
    w.add("EMPTY", {});
    ZipReader r;
    r.open(w.finish());
    ASSERT_TRUE(r.isOpen());
    EXPECT_EQ(r.names(), (std::vector<std::string>{"ZELKDATA.LEG", "REP1.ini", "EMPTY"}));
    EXPECT_EQ(r.extract("ZELKDATA.LEG", 1 << 20), sample(1000));
    EXPECT_EQ(toString(*r.extract("REP1.ini", 100)), "[Report]\r\nName=x\r\n");
    EXPECT_EQ(r.extract("EMPTY", 10), Bytes{});
    EXPECT_EQ(r.extract("MISSING", 10), std::nullopt);
    r.close();
    EXPECT_FALSE(r.isOpen());
    EXPECT_TRUE(r.names().empty());
}

TEST(ZipArchive, anEntryAddedAgainUnderItsNameReplacesTheEarlierInItsPlace)
{
    ZipWriter w;
    w.add("ZELKDATA.MST", toBytes("first"));
    w.add("ZELKDATA.RES", toBytes("kept"), false);
    w.add("zelkdata.mst", toBytes("other case"));
    w.add("ZELKDATA.MST", toBytes("second, longer than the first"), false);
    ZipReader r;
    r.open(w.finish());
    EXPECT_EQ(r.names(), (std::vector<std::string>{"ZELKDATA.MST", "ZELKDATA.RES", "zelkdata.mst"}));
    EXPECT_EQ(toString(r.extractAt(0, 100)), "second, longer than the first");
    EXPECT_EQ(toString(r.extractAt(1, 100)), "kept");
    EXPECT_EQ(toString(r.extractAt(2, 100)), "other case");
}

TEST(ZipArchive, looksUpNamesExactlyButWithoutRegardToCase)
{
    ZipReader r;
    r.open(LeagueArchiveBuilder().member("ZelkData.Fas", sample(3)).bytes());
    EXPECT_EQ(r.find("ZELKDATA.FAS"), 0u);
    EXPECT_EQ(r.find("zelkdata.fas"), 0u);
    EXPECT_EQ(r.find("ZELKDATA.FA"), std::nullopt);
    EXPECT_EQ(r.find("ZELKDATA.FASX"), std::nullopt);
    EXPECT_EQ(r.extract("zelkdata.FAS", 10), sample(3));
}

TEST(ZipArchive, capsTheSizeOfAnExtraction)
{
    ZipReader r;
    r.open(LeagueArchiveBuilder().member("BIG", Bytes(100000)).bytes());
    EXPECT_EQ(r.extract("BIG", 100000)->size(), 100000u);
    try {
        r.extract("BIG", 99999);
        ADD_FAILURE() << "no error";
    } catch (const QuilError& e) {
        EXPECT_EQ(e.code(), ErrorCode::TooLarge);
    }
}

TEST(ZipArchive, prefixReadStopsAtTheLimit)
{
    ZipReader r;
    r.open(LeagueArchiveBuilder().member("M", sample(5000)).bytes());
    bool more = false;
    Bytes head = r.extractPrefixAt(0, 40, more);
    EXPECT_TRUE(more);
    const Bytes all = sample(5000);
    EXPECT_EQ(head, Bytes(all.begin(), all.begin() + 40));
    head = r.extractPrefixAt(0, 5000, more);
    EXPECT_FALSE(more);
    EXPECT_EQ(head, sample(5000));
    head = r.extractPrefixAt(0, 1 << 20, more);
    EXPECT_FALSE(more);
    EXPECT_EQ(head.size(), 5000u);
}

// The limit taken from the entry's head: the head is read once and the read goes on from it; a reused buffer
// larger than the limit is filled no further than the limit (and is never shrunk); an entry shorter than
// the head never reaches the callback.
TEST(ZipArchive, prefixReadWithALimitFromItsHead)
{
    for (const bool deflate : {true, false}) {
        SCOPED_TRACE(deflate ? "deflated" : "stored");
        ZipWriter w;
        w.add("M", sample(5000), deflate);
        w.add("S", sample(30), deflate);
        ZipReader r;
        r.open(w.finish());
        const Bytes all = sample(5000);
        struct Case
        {
            std::uint64_t limit;
            std::size_t size;
            bool more;
        };
        for (const Case c :
             {Case{3000, 3000, true}, Case{5000, 5000, false}, Case{1 << 20, 5000, false}, Case{10, 40, true}}) {
            SCOPED_TRACE(c.limit);
            Bytes buffer(8000, std::byte{0x55});
            bool more = false;
            std::size_t calls = 0;
            const std::size_t n = r.extractPrefixInto(
                0, 40,
                [&](ByteView head) {
                    ++calls;
                    EXPECT_TRUE(std::equal(head.begin(), head.end(), all.begin()));
                    EXPECT_EQ(head.size(), 40u);
                    return c.limit;
                },
                buffer, more);
            EXPECT_EQ(calls, 1u);
            EXPECT_EQ(n, c.size);
            EXPECT_EQ(more, c.more);
            EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n), all.begin()));
            EXPECT_EQ(buffer.size(), 8000u);
            EXPECT_EQ(buffer[n], std::byte{0x55}) << "nothing written past what was read";
            EXPECT_EQ(r.extractPrefixAt(
                          0, 40, [&](ByteView) { return c.limit; }, more),
                      Bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)));
        }
        bool more = true;
        const Bytes shortEntry = r.extractPrefixAt(
            1, 40,
            [](ByteView) -> std::uint64_t {
                ADD_FAILURE() << "the callback sees a whole head only";
                return 0;
            },
            more);
        EXPECT_EQ(shortEntry, sample(30));
        EXPECT_FALSE(more);
    }
}

TEST(ZipArchive, damagedEntryFailsItsCheck)
{
    ZipReader r;
    r.open(LeagueArchiveBuilder::corruptCrc(LeagueArchiveBuilder().member("M", sample(2000)).bytes()));
    try {
        r.extract("M", 1 << 20);
        ADD_FAILURE() << "no error";
    } catch (const QuilError& e) {
        EXPECT_EQ(e.code(), ErrorCode::Corrupt);
    }
}

TEST(ZipArchive, storedEntryWithAFlippedByteFailsItsCrc)
{
    ZipWriter w;
    w.add("M", sample(100), false);
    Bytes archive = w.finish();
    archive[30 + 1 + 10] ^= std::byte{1}; // local header (30) + name (1) + 10 bytes into the data
    ZipReader r;
    r.open(archive);
    EXPECT_THROW(r.extract("M", 1000), QuilError);
}

TEST(ZipArchive, notAZipIsCorrupt)
{
    for (const Bytes& bytes : {toBytes("plain text, no archive"), Bytes{}, Bytes(22)}) {
        SCOPED_TRACE(bytes.size());
        ZipReader r;
        try {
            r.open(bytes);
            ADD_FAILURE() << "no error";
        } catch (const QuilError& e) {
            EXPECT_EQ(e.code(), ErrorCode::Corrupt);
        }
        EXPECT_FALSE(r.isOpen());
    }
}

TEST(ZipArchive, truncatedArchivesFailCleanly)
{
    const Bytes whole = LeagueArchiveBuilder().member("A", sample(300)).member("B", sample(300)).bytes();
    for (std::size_t n = 0; n < whole.size(); n += 7) {
        ZipReader r;
        try {
            r.open(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
            for (std::size_t i = 0; i < r.names().size(); ++i) {
                r.extractAt(i, 1 << 20);
            }
        } catch (const QuilError&) {
        }
    }
}

TEST(ZipArchive, comparesNamesWithoutRegardToCase)
{
    EXPECT_TRUE(equalsNoCase("ZELKDATA.LEG", "zelkdata.leg"));
    EXPECT_FALSE(equalsNoCase("ZELKDATA.LEG", "ZELKDATA.LE"));
    EXPECT_EQ(upperAscii("abc.Z~9"), "ABC.Z~9");
}

TEST(ZipArchive, entryCountIsReadFromTheEndRecordPastAnyComment)
{
    ZipWriter w;
    for (int i = 0; i < 300; ++i) {
        w.add("E" + std::to_string(i), {}, false);
    }
    Bytes archive = w.finish();
    EXPECT_EQ(zipEntryCount(archive), 300u);

    // A comment of 40 bytes after the end record, its length in the record's last field.
    const std::size_t end = archive.size() - 22;
    le::putU16(archive, end + 20, 40);
    archive.resize(archive.size() + 40, std::byte{'c'});
    EXPECT_EQ(zipEntryCount(archive), 300u);

    EXPECT_EQ(zipEntryCount(ZipWriter().finish()), 0u);
    EXPECT_EQ(zipEntryCount(Bytes(21)), std::nullopt);
    EXPECT_EQ(zipEntryCount(toBytes("no end record anywhere in these bytes")), std::nullopt);
}

TEST(ZipArchive, entryCountOfAZip64ArchiveComesFromItsZip64EndRecord)
{
    // clang-format off
    ByteWriter w;
    w.u32(0x06064b50);  //  0: ZIP64 end record signature
    w.u32(44); w.u32(0); //  4: size of the rest (u64)
    w.u16(45); w.u16(45); // 12: versions
    w.u32(0); w.u32(0);   // 16: disk numbers
    w.u32(70000); w.u32(0); // 24: entries on this disk (u64)
    w.u32(70000); w.u32(0); // 32: entries in all (u64)
    w.u32(0); w.u32(0);   // 40: directory size (u64)
    w.u32(0); w.u32(0);   // 48: directory offset (u64)
    w.u32(0x07064b50);  // 56: ZIP64 locator signature
    w.u32(0);           // 60: disk of the ZIP64 end record
    w.u32(0); w.u32(0); // 64: offset of the ZIP64 end record (u64): 0
    w.u32(1);           // 72: disks
    w.u32(0x06054b50);  // 76: end record signature
    w.u16(0); w.u16(0); // 80: disk numbers
    w.u16(0xFFFF); w.u16(0xFFFF); // 84: entries on this disk, in all: see the ZIP64 record
    w.u32(0xFFFFFFFF); w.u32(0xFFFFFFFF); // 88: directory size and offset
    w.u16(0);           // 96: comment length
    // clang-format on
    Bytes archive = w.take();
    EXPECT_EQ(zipEntryCount(archive), 70000u);

    // A locator pointing past the end: the plain record's count stands.
    le::putU32(archive, 64, 1000);
    EXPECT_EQ(zipEntryCount(archive), 0xFFFFu);
}

// Two stored entries, laid out as offsets the cases below patch:
//   0 local header "A" (30 + 1), data 10 bytes; 41 local header "B", data 10 bytes;
//   82 central entry "A" (46 + 1); 129 central entry "B"; 176 end record (22 bytes): 198 bytes in all.
Bytes twoStoredEntries()
{
    ZipWriter w;
    w.add("A", toBytes("0123456789"), false);
    w.add("B", toBytes("abcdefghij"), false);
    return w.finish();
}
constexpr std::size_t kLocalB = 41;
constexpr std::size_t kCentralA = 82;
constexpr std::size_t kCentralB = 129;
constexpr std::size_t kEnd = 176;

// A ZIP64 end record and its locator in front of the end record, whose fields then point to them.
Bytes withZip64End(Bytes archive, std::uint64_t zip64RecordOffset)
{
    const std::size_t end = archive.size() - 22;
    const std::uint64_t entries = le::u16(archive, end + 10);
    const std::uint64_t size = le::u32(archive, end + 12);
    const std::uint64_t offset = le::u32(archive, end + 16);
    ByteWriter w;
    w.bytes(ByteView(archive).first(end));
    // clang-format off
    w.u32(0x06064b50); w.u32(44); w.u32(0);      //  0: ZIP64 end record, size of the rest (u64)
    w.u16(45); w.u16(45); w.u32(0); w.u32(0);    // 12: versions, disk numbers
    w.u32(static_cast<std::uint32_t>(entries)); w.u32(0); // 24: entries on this disk (u64)
    w.u32(static_cast<std::uint32_t>(entries)); w.u32(0); // 32: entries (u64)
    w.u32(static_cast<std::uint32_t>(size)); w.u32(0);    // 40: directory size (u64)
    w.u32(static_cast<std::uint32_t>(offset)); w.u32(0);  // 48: directory offset (u64)
    w.u32(0x07064b50); w.u32(0);                 // locator: signature, disk of the ZIP64 end record
    w.u32(static_cast<std::uint32_t>(zip64RecordOffset)); w.u32(0); // its offset (u64)
    w.u32(1);                                    // disks
    w.u32(0x06054b50); w.u16(0); w.u16(0);       // end record, disk numbers
    w.u16(0xFFFF); w.u16(0xFFFF);                // entries: see the ZIP64 record
    w.u32(0xFFFFFFFF); w.u32(0xFFFFFFFF);        // directory size and offset: see the ZIP64 record
    w.u16(0);                                    // comment size
    // clang-format on
    return w.take();
}

TEST(ZipArchive, readsSizesAndOffsetsFromZip64Records)
{
    // Entry "A" as a ZIP64 writer stores it: saturated sizes and offset, the real ones in its extra field.
    const Bytes plain = twoStoredEntries();
    ByteWriter w;
    w.bytes(ByteView(plain).first(kCentralA + 20));
    // clang-format off
    w.u32(0xFFFFFFFF); w.u32(0xFFFFFFFF);        // 20: compressed size, size: in the extra field
    w.u16(1); w.u16(28); w.u16(0);               // 28: name, extra field and comment sizes
    w.bytes(ByteView(plain).subspan(kCentralA + 34, 8)); // 34: disk, attributes
    w.u32(0xFFFFFFFF);                           // 42: local header: in the extra field
    w.u8('A');
    w.u16(0x0001); w.u16(24);                    // ZIP64 extra field: size, compressed size, offset (u64)
    w.u32(10); w.u32(0); w.u32(10); w.u32(0); w.u32(0); w.u32(0);
    // clang-format on
    w.bytes(ByteView(plain).subspan(kCentralB)); // central entry "B" and the end record
    Bytes archive = w.take();
    le::putU32(archive, archive.size() - 22 + 12, static_cast<std::uint32_t>(kEnd - kCentralA + 28));
    const Bytes zip64 = withZip64End(archive, archive.size() - 22);

    ZipReader r;
    r.open(zip64);
    EXPECT_EQ(r.names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(r.entryInfo(0).size, 10u);
    EXPECT_EQ(toString(*r.extract("A", 100)), "0123456789");
    EXPECT_EQ(toString(*r.extract("B", 100)), "abcdefghij");
    EXPECT_EQ(zipEntryCount(zip64), 2u);
}

TEST(ZipArchive, takesSizesFromTheDirectoryWhenTheLocalHeaderDefersThem)
{
    // Flag bit 3: the local header's CRC and sizes are zero, a data descriptor follows the data.
    ZipWriter w;
    w.add("M", sample(3000));
    Bytes archive = w.finish();
    const std::size_t central = le::u32(archive, archive.size() - 22 + 16);
    le::putU16(archive, 6, le::u16(archive, 6) | 8);
    le::putU16(archive, central + 8, le::u16(archive, central + 8) | 8);
    for (std::size_t field = 14; field < 26; field += 4) {
        le::putU32(archive, field, 0);
    }
    ZipReader r;
    r.open(archive);
    EXPECT_EQ(r.extract("M", 1 << 20), sample(3000));
}

// Each case patches the two-entry archive; the archive is refused when opened, or the named entry when read.
struct MalformedCase
{
    const char* name;
    std::function<void(Bytes&)> patch;
    bool refusedAtOpen;
};

void putU32At(Bytes& b, std::size_t at, std::uint32_t v)
{
    le::putU32(b, at, v);
}

const MalformedCase kMalformed[] = {
    {"truncatedEndRecord", [](Bytes& b) { b.erase(b.end() - 5, b.end()); }, true},
    {"directoryOffsetPastTheEnd", [](Bytes& b) { putU32At(b, kEnd + 16, 1000); }, true},
    {"directorySizePastTheEnd", [](Bytes& b) { putU32At(b, kEnd + 12, 1000); }, true},
    {"moreEntriesThanTheDirectoryHolds",
     [](Bytes& b) {
         le::putU16(b, kEnd + 8, 3);
         le::putU16(b, kEnd + 10, 3);
     },
     true},
    {"countsDisagree", [](Bytes& b) { le::putU16(b, kEnd + 8, 1); }, true},
    {"secondDisk", [](Bytes& b) { le::putU16(b, kEnd + 4, 1); }, true},
    {"centralSignatureMissing", [](Bytes& b) { b[kCentralB] = std::byte{0}; }, true},
    {"nameRunsPastTheDirectory", [](Bytes& b) { le::putU16(b, kCentralB + 28, 100); }, true},
    {"localHeaderInTheDirectory", [](Bytes& b) { putU32At(b, kCentralB + 42, kCentralA - 10); }, true},
    {"localHeaderPastTheEnd", [](Bytes& b) { putU32At(b, kCentralB + 42, 5000); }, true},
    {"localSignatureMissing", [](Bytes& b) { b[kLocalB] = std::byte{0}; }, true},
    {"dataRunsIntoTheDirectory", [](Bytes& b) { putU32At(b, kCentralB + 20, 11); }, true},
    {"localExtraRunsIntoTheDirectory", [](Bytes& b) { le::putU16(b, kLocalB + 28, 5); }, true},
    {"entriesShareBytes", [](Bytes& b) { putU32At(b, kCentralA + 20, 11); }, true},
    {"twoEntriesOneHeader", [](Bytes& b) { putU32At(b, kCentralB + 42, 0); }, true},
    {"zip64SizeWithoutItsField", [](Bytes& b) { putU32At(b, kCentralB + 24, 0xFFFFFFFF); }, true},
    {"aesWithoutItsField", [](Bytes& b) { le::putU16(b, kCentralB + 10, 99); }, true},
    {"zip64RecordOutside", [](Bytes& b) { b = withZip64End(b, 90000); }, true},
    {"zip64RecordInTheDirectory", [](Bytes& b) { b = withZip64End(b, kCentralB); }, true},
    {"unsupportedMethod", [](Bytes& b) { le::putU16(b, kCentralB + 10, 12); }, false},
    {"encrypted", [](Bytes& b) { le::putU16(b, kCentralB + 8, 1); }, false},
    {"badCrc", [](Bytes& b) { putU32At(b, kCentralB + 16, le::u32(b, kCentralB + 16) ^ 1); }, false},
    {"sizeClaimedLarger", [](Bytes& b) { putU32At(b, kCentralB + 24, 11); }, false},
    {"sizeClaimedSmaller", [](Bytes& b) { putU32At(b, kCentralB + 24, 9); }, false},
};

class MalformedArchive : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(MalformedArchive, isRefusedAsCorrupt)
{
    Bytes archive = twoStoredEntries();
    ASSERT_EQ(archive.size(), kEnd + 22);
    GetParam().patch(archive);
    ZipReader r;
    try {
        r.open(archive);
        EXPECT_FALSE(GetParam().refusedAtOpen) << "opened";
        ASSERT_EQ(r.names().size(), 2u);
        EXPECT_EQ(toString(r.extractAt(0, 100)), "0123456789");
        r.extractAt(1, 100);
        ADD_FAILURE() << "entry B read";
    } catch (const QuilError& e) {
        EXPECT_EQ(e.code(), ErrorCode::Corrupt) << e.what();
        EXPECT_EQ(r.isOpen(), !GetParam().refusedAtOpen) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedArchive, ::testing::ValuesIn(kMalformed),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ZipArchive, describesUnsupportedAndEncryptedEntriesWithoutReadingThem)
{
    Bytes archive = twoStoredEntries();
    le::putU16(archive, kCentralA + 10, 14);
    le::putU16(archive, kCentralB + 8, 1);
    ZipReader r;
    r.open(archive);
    EXPECT_EQ(r.entryInfo(0).method, 14);
    EXPECT_FALSE(r.entryInfo(0).encrypted);
    EXPECT_EQ(r.entryInfo(1).method, 0);
    EXPECT_TRUE(r.entryInfo(1).encrypted);
    bool more = false;
    EXPECT_THROW(r.extractPrefixAt(0, 4, more), QuilError);
    EXPECT_THROW(r.streamPrefixAt(1, 4, [](ByteView) {}), QuilError);
}

TEST(ZipArchive, aLongerEntryThanItsDirectorySaysIsCutAtTheLimit)
{
    // A directory claiming 10 bytes of a 300000-byte entry: the cap holds, the rest is never inflated.
    ZipWriter w;
    w.add("M", Bytes(300000));
    Bytes archive = w.finish();
    const std::size_t central = le::u32(archive, archive.size() - 22 + 16);
    le::putU32(archive, 22, 10);
    le::putU32(archive, central + 24, 10);
    ZipReader r;
    r.open(archive);
    EXPECT_THROW(r.extractAt(0, 1000), QuilError);
    bool more = false;
    EXPECT_EQ(r.extractPrefixAt(0, 1000, more).size(), 1000u);
    EXPECT_TRUE(more);
    std::size_t streamed = 0;
    EXPECT_TRUE(r.streamPrefixAt(0, 70000, [&](ByteView piece) { streamed += piece.size(); }));
    EXPECT_EQ(streamed, 70000u);
    // Read whole, the entry fails its size check.
    EXPECT_THROW(r.extractAt(0, 1 << 20), QuilError);
}

TEST(ZipArchive, otherToolsAcceptWhatTheWriterWrites)
{
    FixedClock clock;
    clock.setToday(dayNumber(1999, 11, 3)).setMinutesOfDay(13 * 60 + 47);
    std::optional<ScopedPort<Clock>> clockPort(std::in_place, clock);
    ZipWriter w;
    w.add("ZELKDATA.LEG", sample(70000));
    w.add("REP1.ini", toBytes("[Report]\r\nName=x\r\n"), false);
    w.add("EMPTY", {});
    w.add("EMPTY.STORED", {}, false);
    w.add("NAME WITH \xE9", toBytes("high byte in the name"));
    const Bytes archive = w.finish();
    clockPort.reset();

    const test::TempDir dir;
    const auto path = dir / "WRITTEN.ZIP";
    writeFileAtomic(path, archive);
    int status = -1;
    test::commandOutput("unzip -tqq " + test::shellQuoted(path), &status);
    EXPECT_EQ(status, 0);
    const std::string python =
        "/usr/bin/python3 -c '"
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "print(z.testzip())\n"
        "for i in z.infolist(): print(ascii(i.filename), i.file_size, i.compress_type, i.date_time)' ";
    EXPECT_EQ(test::commandOutput(python + test::shellQuoted(path)),
              "None\n"
              "'ZELKDATA.LEG' 70000 8 (1999, 11, 3, 13, 47, 0)\n"
              "'REP1.ini' 18 0 (1999, 11, 3, 13, 47, 0)\n"
              "'EMPTY' 0 8 (1999, 11, 3, 13, 47, 0)\n"
              "'EMPTY.STORED' 0 0 (1999, 11, 3, 13, 47, 0)\n"
              "'NAME WITH \\u0398' 21 8 (1999, 11, 3, 13, 47, 0)\n"); // cp437 0xE9
}

TEST(ZipArchive, writerRefusesWhatNeedsZip64AndKeepsTheEntriesBefore)
{
    ZipWriter w;
    for (int i = 0; i < 0xFFFF; ++i) {
        w.add("E" + std::to_string(i), {}, false);
    }
    EXPECT_THROW(w.add("ONE.MORE", toBytes("x")), QuilError);
    EXPECT_THROW(w.add(std::string(0x10000, 'n'), {}), QuilError);
    ZipReader r;
    r.open(w.finish());
    EXPECT_EQ(r.names().size(), 0xFFFFu);
}

} // namespace
} // namespace quil
