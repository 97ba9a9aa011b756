// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quil {

class ZipReader;

inline constexpr std::size_t kMemberHeaderSize = 40;

// The 40-byte header of every league member. Most members: version at 0, record size at 4.
// ZELKDATA.LEG: format flag at 0, record size at 4, version at 8. ZELKDATA.PSL: record count at 8.
struct MemberHeader
{
    Bytes raw; // the 40 bytes as read (fewer when the member is shorter)

    std::int32_t i32At(std::size_t offset) const;
};

// What one member reader declares for the reading rule.
struct MemberRule
{
    std::string_view member;          // "ZELKDATA.TRA"
    std::size_t tableRecordSize = 0;  // bytes of the table's record
    std::size_t capacity = 0;         // records the table holds
    std::int32_t highestVersion = 0;  // the newest version this program knows
    std::size_t versionOffset = 0;    // where the header keeps the version
    std::size_t recordSizeOffset = 4; // where the header keeps the record size
    std::size_t shortestRecord = 1;   // a file record size below this is corrupt: the size error, no records

    std::string sizeError;   // "Corrupt File: Incorrect <Kind> File Size"
    std::string versionKind; // <Kind> of "This League File (<Kind>) was created with a Newer version of ZELK."
    std::string versionText; // the whole version warning, for the members whose text differs from that form
    std::string outOfSynch;  // the whole out-of-synch warning; empty when the header keeps no count

    // Non-empty: more records than the capacity is a RangeError with this text that ends loading.
    // Empty: the records beyond the capacity are skipped and the size error is shown once.
    std::string overflowError;
    // Records beyond the capacity are skipped without a message (the out-of-synch check still sees the
    // number stored). Leftover bytes after the last whole record still give the size error.
    bool quietOverflow = false;
};

// The header's count for the table, when the league header keeps one.
struct HeaderCount
{
    std::function<long()> get;
    std::function<void(long)> set;
};

struct MemberReadResult
{
    bool present = false; // the member exists and is not empty
    MemberHeader header;
    std::int32_t version = 0;
    std::int32_t fileRecordSize = 0;
    std::size_t recordsStored = 0;
    bool sizeError = false;
};

// The reading rule shared by every member reader with records (the caller resets its table first):
// header, whole records into the table, the size error for leftover bytes, the version warning, and the
// out-of-synch warning that sets the header's count to the number read. Messages go through the UI port.
// - The member is found without regard to case; an absent or empty member skips to the count check.
// - A member shorter than its header, or with a record size of 0 or less, is corrupt: the size error and
//   no records.
// - Sizes are capped before inflating: the header first, then at most one record more than the capacity
//   at the file's record size (never past 128 MiB). Records past the capacity are skipped with one size
//   error, or, when the rule names an overflow error, throw QuilError(TooLarge) with that text.
// - A damaged entry (bad deflate data, CRC) throws QuilError(Corrupt): the opening stops loading there.
//
// `store(index, record)` stores one record: `index` counts from 0 in file order, `record` holds at most the
// table's record size (fewer bytes when the file's records are shorter; the slot's rest stays as the reset
// left it). It is called directly, once a record, so that it inlines into the loop.
template <typename Store>
MemberReadResult readMemberRecords(const ZipReader& zip, const MemberRule& rule, Store&& store,
                                   const std::optional<HeaderCount>& count = std::nullopt);

// The two halves of readMemberRecords around its loop over the records.
class MemberRecords
{
public:
    // Inflates the member into the thread's read buffer and reads its header into `result`.
    MemberRecords(const ZipReader& zip, const MemberRule& rule, MemberReadResult& result);
    // Gives back the read buffer's memory when the member was larger than any league needs.
    ~MemberRecords();
    MemberRecords(const MemberRecords&) = delete;
    MemberRecords& operator=(const MemberRecords&) = delete;

    // The records to store: at most the capacity.
    std::size_t count() const
    {
        return m_count;
    }
    ByteView record(std::size_t index) const
    {
        return m_data.subspan(kMemberHeaderSize + index * m_recordSize, m_keep);
    }

    // After the records are stored: the overflow rule, the size and version messages, the count check.
    void finish(const std::optional<HeaderCount>& count);

private:
    const MemberRule& m_rule;
    MemberReadResult& m_result;
    ByteView m_data;
    std::size_t m_recordSize = 0;
    std::size_t m_keep = 0;
    std::size_t m_count = 0;
    bool m_overflow = false; // more whole records than the capacity
};

template <typename Store>
MemberReadResult readMemberRecords(const ZipReader& zip, const MemberRule& rule, Store&& store,
                                   const std::optional<HeaderCount>& count)
{
    MemberReadResult result;
    MemberRecords records(zip, rule, result);
    const std::size_t n = records.count();
    for (std::size_t i = 0; i < n; ++i) {
        store(i, records.record(i));
        ++result.recordsStored;
    }
    records.finish(count);
    return result;
}

// The member's bytes, capped at `cap`; null when the member is absent or empty.
std::optional<Bytes> extractMember(const ZipReader& zip, std::string_view member, std::uint64_t cap);

// The version warning's text for a kind: "Version Mismatch: This League File (<Kind>) was created with a
// Newer version of ZELK."
std::string versionMismatchText(std::string_view kind);

// Runs a reader that reports any failure as one corrupt-file error (LEG, SCH, WEB, CNT, BRP), keeping what
// it read: "<What> file is Corrupt.  Some data may be missing.". A RangeError passes through: it ends loading.
void readGuarded(std::string_view corruptText, const std::function<void()>& read);

} // namespace quil
