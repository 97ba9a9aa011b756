// SPDX-License-Identifier: MIT
#include "league/MemberReader.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "platform/ZipArchive.h"

#include <algorithm>

namespace quil {
namespace {

// A member never needs more than its table's capacity of records at a generous record size.
std::uint64_t memberCap(const MemberRule& rule)
{
    const std::uint64_t record = std::max<std::uint64_t>(rule.tableRecordSize, 1) * 4;
    return kMemberHeaderSize + (rule.capacity + 1) * record + (1u << 20);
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

MemberReadResult readMemberRecords(const ZipReader& zip, const MemberRule& rule, const StoreRecord& store,
                                   const std::optional<HeaderCount>& count)
{
    MemberReadResult result;
    std::optional<Bytes> bytes;
    try {
        bytes = extractMember(zip, rule.member, memberCap(rule));
    } catch (const QuilError& e) {
        if (e.code() != ErrorCode::TooLarge) {
            throw;
        }
        // Far larger than the table can hold: corrupt, nothing read.
        result.present = true;
        result.sizeError = true;
        showError(rule.sizeError);
    }

    if (bytes) {
        result.present = true;
        const ByteView data(*bytes);
        result.header.raw.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(
                                                              std::min(data.size(), kMemberHeaderSize)));
        if (data.size() < kMemberHeaderSize) {
            result.sizeError = true;
        } else {
            result.version = result.header.i32At(rule.versionOffset);
            result.fileRecordSize = result.header.i32At(rule.recordSizeOffset);
            if (result.fileRecordSize <= 0) {
                result.sizeError = true;
            } else {
                const auto recordSize = static_cast<std::size_t>(result.fileRecordSize);
                const std::size_t keep = std::min(recordSize, rule.tableRecordSize);
                const std::size_t body = data.size() - kMemberHeaderSize;
                const std::size_t records = body / recordSize;
                result.sizeError = body % recordSize != 0;
                for (std::size_t i = 0; i < records; ++i) {
                    if (i >= rule.capacity) {
                        if (!rule.overflowError.empty()) {
                            // Load-ending: a range error, which no corrupt-file catch-all swallows.
                            raise(ErrorCode::Range, rule.overflowError);
                        }
                        result.sizeError = true;
                        break;
                    }
                    store(i, data.subspan(kMemberHeaderSize + i * recordSize, keep));
                    ++result.recordsStored;
                }
            }
        }
        if (result.sizeError) {
            showError(rule.sizeError);
        }
        if (result.header.raw.size() >= kMemberHeaderSize && result.version > rule.highestVersion) {
            showWarning(rule.versionText.empty() ? versionMismatchText(rule.versionKind) : rule.versionText);
        }
    }

    if (count && !rule.outOfSynch.empty() && count->get() != static_cast<long>(result.recordsStored)) {
        showWarning(rule.outOfSynch);
        count->set(static_cast<long>(result.recordsStored));
    }
    return result;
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
