// SPDX-License-Identifier: MIT
#pragma once

#include "core/ByteReader.h"
#include "core/Bytes.h"
#include "core/DayNumber.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quil::test {

// The day number of a date a fixture names; a date that is no date is a mistake in the test.
DayNumber fixtureDay(const CivilDate& d);

// Builds the bytes of one league member: the 40-byte header, then records (or any bytes).
class MemberBuilder
{
public:
    // Most members: version at 0, record size at 4.
    static MemberBuilder withHeader(std::int32_t version, std::int32_t recordSize);
    // ZELKDATA.LEG: format flag at 0, record size at 4, version at 8.
    static MemberBuilder leagueHeader(std::int32_t formatFlag, std::int32_t recordSize, std::int32_t version);
    // A header from raw 32-bit fields at 0, 4, 8 (the rest zero).
    static MemberBuilder rawHeader(std::int32_t at0, std::int32_t at4, std::int32_t at8);

    // A record of `size` bytes, zero-filled then patched by `fill`.
    template <typename Fill> MemberBuilder& record(std::size_t size, Fill fill)
    {
        Bytes rec(size);
        fill(std::span<std::byte>(rec));
        m_writer.bytes(rec);
        return *this;
    }
    MemberBuilder& record(ByteView bytes);
    MemberBuilder& zeros(std::size_t n);
    ByteWriter& writer()
    {
        return m_writer;
    }
    Bytes bytes() const
    {
        return m_writer.bytes();
    }

private:
    ByteWriter m_writer;
};

// Builds a league archive (or any ZIP): named members, in order.
class LeagueArchiveBuilder
{
public:
    LeagueArchiveBuilder& member(std::string name, Bytes bytes);
    LeagueArchiveBuilder& text(std::string name, std::string text);
    LeagueArchiveBuilder& empty(std::string name);
    Bytes bytes() const;
    void writeTo(const std::string& path) const;

    // A valid archive with one byte of its first member's compressed data flipped (fails its CRC).
    static Bytes corruptCrc(Bytes archive);

private:
    std::vector<std::pair<std::string, Bytes>> m_members;
};

} // namespace quil::test
