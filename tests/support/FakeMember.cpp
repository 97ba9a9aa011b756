// SPDX-License-Identifier: MIT
#include "tests/support/FakeMember.h"

#include <algorithm>

namespace quil::test {

// Supplies a fake member kind whose records land in one process-wide unit, so tests can build a
// member, read it and inspect the result. fakeMember makes the bytes, readFake stores each record
// in the unit's table, and storedSlots reports what arrived. The unit is shared between tests, and
// its table has no slots until reset() has run.
FakeUnit& fakeUnit()
{
    static FakeUnit unit;
    return unit;
}

MemberRule fakeRule(std::string_view member)
{
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = kFakeRecordSize;
    rule.capacity = kFakeCapacity;
    rule.highestVersion = 2;
    rule.sizeError = "Corrupt File: Incorrect Fake File Size";
    rule.versionKind = "FAK";
    rule.outOfSynch = "Fake Records are Out of Synch!\nZELK will attempt to fix it...";
    return rule;
}

MemberReadResult readFake(const ZipReader& zip, const MemberRule& rule, bool withCount)
{
    FakeUnit& unit = fakeUnit();
    std::optional<HeaderCount> count;
    if (withCount) {
        count = HeaderCount{[&unit] { return unit.headerCount; }, [&unit](long n) { unit.headerCount = n; }};
    }
    return readMemberRecords(
        zip, rule,
        [&unit](std::size_t index, ByteView record) {
            // at() throws std::out_of_range for an index beyond the table, which includes index 0
            // before the first reset().
            Bytes& slot = unit.table.at(index);
            std::copy(record.begin(), record.end(), slot.begin());
        },
        count);
}

Bytes filled(std::size_t size, std::uint8_t value)
{
    return Bytes(size, std::byte{value});
}

Bytes fakeMember(std::int32_t version, std::int32_t recordSize, int records, std::uint8_t first)
{
    MemberBuilder b = MemberBuilder::withHeader(version, recordSize);
    for (int i = 0; i < records; ++i) {
        b.record(filled(static_cast<std::size_t>(recordSize), static_cast<std::uint8_t>(first + i)));
    }
    return b.bytes();
}

std::vector<Bytes> storedSlots()
{
    std::vector<Bytes> out;
    for (const Bytes& slot : fakeUnit().table) {
        // An all-zero slot counts as empty, so a record filled with 0 would not be reported.
        if (slot != Bytes(kFakeRecordSize)) {
            out.push_back(slot);
        }
    }
    return out;
}

} // namespace quil::test
