// SPDX-License-Identifier: MIT
// A fake member kind "ZELKDATA.FAK" for the reading rule and the opening: 8-byte records, capacity 5,
// highest version 2, and a header count kept here.
#pragma once

#include "core/Bytes.h"
#include "league/MemberReader.h"
#include "tests/support/MemberBuilder.h"

#include <optional>
#include <vector>

namespace quil::test {

inline constexpr std::size_t kFakeRecordSize = 8;
inline constexpr std::size_t kFakeCapacity = 5;

struct FakeUnit
{
    std::vector<Bytes> table; // capacity slots of kFakeRecordSize bytes
    long headerCount = 0;
    std::vector<std::string> log;

    void reset()
    {
        table.assign(kFakeCapacity, Bytes(kFakeRecordSize));
        headerCount = 0;
        log.push_back("reset");
    }
};

FakeUnit& fakeUnit();

MemberRule fakeRule(std::string_view member = "ZELKDATA.FAK");
MemberReadResult readFake(const ZipReader& zip, const MemberRule& rule, bool withCount);

// Records whose bytes are all `first`, `first` + 1, ...
Bytes fakeMember(std::int32_t version, std::int32_t recordSize, int records, std::uint8_t first = 1);
// The stored slots, as a vector of byte patterns (only the slots holding data).
std::vector<Bytes> storedSlots();
Bytes filled(std::size_t size, std::uint8_t value);

} // namespace quil::test
