// SPDX-License-Identifier: MIT
#include "platform/ZipArchive.h"

#include "core/ByteReader.h"
#include "core/Error.h"
#include "tests/support/MemberBuilder.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace quil
