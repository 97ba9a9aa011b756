// SPDX-License-Identifier: MIT
#include "league/MemberReader.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "platform/ZipArchive.h"

#include <algorithm>

namespace quil {
namespace {

// No member is inflated past this, whatever its header claims (the whole archive is at most 64 MiB).
constexpr std::uint64_t kMemberHardCap = 128ull << 20;
// The read buffer kept from one member to the next holds at most this much (the largest league's largest
// member is well under 1 MiB).
constexpr std::size_t kKeptScratch = 8u << 20;

// A member is read no further than the header, one record more than the table holds (so that an
// overflow is seen) at the file's record size; never past the hard cap.
std::uint64_t memberLimit(const MemberRule& rule, std::uint64_t fileRecordSize)
{
    const std::uint64_t records = static_cast<std::uint64_t>(rule.capacity) + 1;
    if (fileRecordSize != 0 && records > (kMemberHardCap - kMemberHeaderSize) / fileRecordSize) {
        return kMemberHardCap;
    }
    return kMemberHeaderSize + records * fileRecordSize;
}

// The members are inflated one after another into one buffer, which keeps the size of the largest.
Bytes& readBuffer()
{
    thread_local Bytes buffer;
    return buffer;
}

} // namespace

std::int32_t MemberHeader::i32At(std::size_t offset) const
{
    return le::i32(raw, offset);
}

std::string versionMismatchText(std::string_view kind)
{
    return "Version Mismatch: This League File (" + std::string(kind) + ") was created with a Newer version of ZELK.";
}

std::optional<Bytes> extractMember(const ZipReader& zip, std::string_view member, std::uint64_t cap)
{
    auto bytes = zip.extract(member, cap);
    if (!bytes || bytes->empty()) {
        return std::nullopt;
    }
    return bytes;
}

MemberRecords::MemberRecords(const ZipReader& zip, const MemberRule& rule, MemberReadResult& result)
    : m_rule(rule), m_result(result)
{
    // Step 2: absent or empty members skip to the count check. Corrupt entries throw (loading stops).
    const std::optional<std::size_t> index = zip.find(rule.member);
    bool truncated = false;
    Bytes& buffer = readBuffer();
    ByteView data;
    if (index) {
        // The header tells how far to read: one inflating pass reads the header and the records.
        const std::size_t size = zip.extractPrefixInto(
            *index, kMemberHeaderSize,
            [&rule](ByteView head) {
                const std::int32_t recordSize = le::i32(head, rule.recordSizeOffset);
                return recordSize > 0 && static_cast<std::size_t>(recordSize) >= rule.shortestRecord
                           ? memberLimit(rule, static_cast<std::uint64_t>(recordSize))
                           : kMemberHeaderSize;
            },
            buffer, truncated);
        data = ByteView(buffer).first(size);
    }
    if (data.empty()) {
        return;
    }
    result.present = true;
    result.header.raw.assign(data.begin(), data.begin() + std::min(data.size(), kMemberHeaderSize));
    if (data.size() < kMemberHeaderSize) {
        result.sizeError = true; // shorter than its header: nothing can be read
        return;
    }
    // Step 3: the header.
    result.version = result.header.i32At(rule.versionOffset);
    result.fileRecordSize = result.header.i32At(rule.recordSizeOffset);
    if (result.fileRecordSize <= 0 || static_cast<std::size_t>(result.fileRecordSize) < rule.shortestRecord) {
        result.sizeError = true; // corrupt member: no records
        return;
    }
    const auto recordSize = static_cast<std::uint64_t>(result.fileRecordSize);
    // Step 4: whole records; the table's record size bounds what is stored of each.
    const std::uint64_t body = data.size() - kMemberHeaderSize;
    const std::uint64_t records = body / recordSize;
    result.sizeError = body % recordSize != 0 || truncated;
    if (rule.quietOverflow && truncated) {
        // Cut at one record past the capacity: the directory's size tells about leftover bytes.
        const std::uint64_t whole = zip.entryInfo(*index).size;
        result.sizeError = whole < kMemberHeaderSize || (whole - kMemberHeaderSize) % recordSize != 0;
    }
    m_data = data;
    m_recordSize = static_cast<std::size_t>(recordSize);
    m_keep = static_cast<std::size_t>(std::min<std::uint64_t>(recordSize, rule.tableRecordSize));
    m_overflow = records > rule.capacity;
    m_count = static_cast<std::size_t>(std::min<std::uint64_t>(records, rule.capacity));
}

MemberRecords::~MemberRecords()
{
    // A member larger than any league needs does not keep its memory after the read (also when it throws).
    Bytes& buffer = readBuffer();
    if (buffer.capacity() > kKeptScratch) {
        Bytes().swap(buffer);
    }
}

void MemberRecords::finish(const std::optional<HeaderCount>& count)
{
    if (m_overflow) {
        if (!m_rule.overflowError.empty()) {
            // Load-ending: a range error, which no corrupt-file catch-all swallows.
            raise(ErrorCode::Range, m_rule.overflowError);
        }
        if (!m_rule.quietOverflow) {
            m_result.sizeError = true; // records past the capacity: skipped, one size error
        }
    }
    if (m_result.present) {
        // Step 5.
        if (m_result.sizeError) {
            showError(m_rule.sizeError);
        }
        if (m_result.header.raw.size() >= kMemberHeaderSize && m_result.version > m_rule.highestVersion) {
            showWarning(m_rule.versionText.empty() ? versionMismatchText(m_rule.versionKind) : m_rule.versionText);
        }
    }

    // Step 6.
    if (count && !m_rule.outOfSynch.empty() && count->get() != static_cast<long>(m_result.recordsStored)) {
        showWarning(m_rule.outOfSynch);
        count->set(static_cast<long>(m_result.recordsStored));
    }
}

void readGuarded(std::string_view corruptText, const std::function<void()>& read)
{
    try {
        read();
    } catch (const RangeError&) {
        // An index outside its table ends the loading of the league; it is not a damaged member.
        throw;
    } catch (const std::exception&) {
        showError(corruptText);
    }
}

} // namespace quil
