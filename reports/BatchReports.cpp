// SPDX-License-Identifier: MIT
#include "reports/BatchReports.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "league/MemberReader.h"
#include "platform/ZipArchive.h"
#include "reports/ReportState.h"

#include <algorithm>

namespace quil {

// Resets the batch report record and reads an archive member over it. Reading does not clear, so
// the reset has to run first, or bytes that a short or missing member leaves out keep their old
// values.
void ClearBatchReports()
{
    TBatchReports& record = reportState().BatchReports;
    record.clear();
    record.setI32(TBatchReports::kHead, 1);
}

void ReadBatchReports(const ZipReader& zip, std::string_view member)
{
    readGuarded(kBatchReportsCorruptText, [&] {
        const auto index = zip.find(member);
        if (!index) {
            return;
        }
        bool more = false;
        const Bytes data = zip.extractPrefixAt(*index, kMemberHeaderSize + TBatchReports::kSize, more);
        if (data.empty()) {
            return;
        }
        const ByteView bytes(data);
        require(bytes.size() >= kMemberHeaderSize, ErrorCode::Truncated, "batch reports member without its header");
        const std::int32_t version = le::i32(bytes, 0);
        const std::int32_t recordSize = le::i32(bytes, 4);
        require(recordSize > 0, ErrorCode::Corrupt, "batch reports member with a record size of 0 or less");
        // A stated size of 100 copies 100 bytes and leaves the rest of the record alone; 5000 is
        // cut to 3854.
        const std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(recordSize), TBatchReports::kSize);
        const std::size_t have = std::min(want, bytes.size() - kMemberHeaderSize);
        // Stored before the length check, so a member cut short still leaves the bytes it had.
        reportState().BatchReports.overlay(bytes.subspan(kMemberHeaderSize, have));
        require(have == want, ErrorCode::Truncated, "batch reports record cut short");
        if (version > kBatchReportsVersion) {
            showWarning(versionMismatchText(kBatchReportsKind));
        }
    });
}

} // namespace quil
