// SPDX-License-Identifier: MIT
#include "tests/support/MemberBuilder.h"

#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"

#include <stdexcept>

namespace quil::test {

// Assembles test input as bytes: single league members made of a header and records, and whole ZIP
// archives made of named members. The builder methods return the builder itself, so calls chain,
// and the order of calls is the order of the bytes or entries. A member's bytes are finished first
// and then handed to the archive builder, which writes the ZIP only when bytes() or writeTo() is
// called. An impossible date throws here instead of reaching a record as kNoDate.
DayNumber fixtureDay(const CivilDate& d)
{
    const DayNumber n = dayNumber(d.year, d.month, d.day);
    if (n == kNoDate) {
        throw std::invalid_argument("fixture date is not a date");
    }
    return n;
}

MemberBuilder MemberBuilder::rawHeader(std::int32_t at0, std::int32_t at4, std::int32_t at8)
{
    MemberBuilder b;
    b.m_writer.i32(at0);
    b.m_writer.i32(at4);
    b.m_writer.i32(at8);
    // Three 4-byte fields and 28 zeros make the 40-byte header.
    b.m_writer.zeros(28);
    return b;
}

MemberBuilder MemberBuilder::withHeader(std::int32_t version, std::int32_t recordSize)
{
    return rawHeader(version, recordSize, 0);
}

MemberBuilder MemberBuilder::leagueHeader(std::int32_t formatFlag, std::int32_t recordSize, std::int32_t version)
{
    return rawHeader(formatFlag, recordSize, version);
}

MemberBuilder& MemberBuilder::record(ByteView bytes)
{
    m_writer.bytes(bytes);
    return *this;
}

MemberBuilder& MemberBuilder::zeros(std::size_t n)
{
    m_writer.zeros(n);
    return *this;
}

LeagueArchiveBuilder& LeagueArchiveBuilder::member(std::string name, Bytes bytes)
{
    m_members.emplace_back(std::move(name), std::move(bytes));
    return *this;
}

LeagueArchiveBuilder& LeagueArchiveBuilder::text(std::string name, std::string text)
{
    return member(std::move(name), toBytes(text));
}

LeagueArchiveBuilder& LeagueArchiveBuilder::empty(std::string name)
{
    return member(std::move(name), {});
}

Bytes LeagueArchiveBuilder::bytes() const
{
    ZipWriter zip;
    for (const auto& [name, data] : m_members) {
        zip.add(name, data);
    }
    return zip.finish();
}

void LeagueArchiveBuilder::writeTo(const std::string& path) const
{
    writeFileAtomic(path, bytes());
}

Bytes LeagueArchiveBuilder::corruptCrc(Bytes archive)
{
    // Local header: 30 bytes, then the name and extra field; the data follows.
    if (archive.size() > 30) {
        // With an 11-character name and no extra field, the data begins at 30 + 11 + 0 = 41.
        const std::size_t nameLen = le::u16(archive, 26);
        const std::size_t extraLen = le::u16(archive, 28);
        const std::size_t data = 30 + nameLen + extraLen;
        if (data < archive.size()) {
            // XOR with a nonzero value changes the byte whatever it held, while the stored CRC
            // stays as it was.
            archive[data] ^= std::byte{0x5A};
        }
    }
    return archive;
}

} // namespace quil::test
