// SPDX-License-Identifier: MIT
#pragma once

#include "core/RawRecord.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quil {

class ZipReader;

inline constexpr std::string_view kBatchReportsCorruptText =
    "Batch Reports file is Corrupt.  Some data may be missing.";
inline constexpr std::string_view kBatchReportsKind = "Batch Reports";
inline constexpr int kBatchReportsVersion = 4;
inline constexpr int kBatchEntryCount = 50;

// The league's batch report record (ZELKDATA.BRP), kept as read: nothing in the program runs its entries.
struct TBatchReports : RawRecord<3854>
{
    // clang-format off
    static constexpr std::size_t kHead = 0;           // i32, 1 in a cleared record
    static constexpr std::size_t kFirstEntry = 4;
    static constexpr std::size_t kEntrySize = 77;
    static constexpr std::size_t kEntryKept = 0;      // 4 bytes not interpreted
    static constexpr std::size_t kOutputChoice = 4;   // i32: 0 print, 1 text, 2 HTML, 3 CSV, 4 preformatted HTML, 5 RTF
    static constexpr std::size_t kCopies = 8;         // u8, 0 means 1
    static constexpr std::size_t kSeasonPrefix = 9;   // u8
    static constexpr std::size_t kWeekPrefix = 10;    // u8
    static constexpr std::size_t kTargetPath = 11;    // text 65
    static constexpr std::size_t kTargetPathLength = 65;
    // clang-format on

    static std::size_t entryOffset(int entry)
    {
        return kFirstEntry + element(entry, 1, kBatchEntryCount, "batch entry") * kEntrySize;
    }

    std::int32_t head() const
    {
        return i32(kHead);
    }
    ByteView keptBytes(int entry) const
    {
        return bytes().subspan(entryOffset(entry) + kEntryKept, 4);
    }
    std::int32_t outputChoice(int entry) const
    {
        return i32(entryOffset(entry) + kOutputChoice);
    }
    std::uint8_t copies(int entry) const
    {
        return u8(entryOffset(entry) + kCopies);
    }
    std::uint8_t seasonPrefix(int entry) const
    {
        return u8(entryOffset(entry) + kSeasonPrefix);
    }
    std::uint8_t weekPrefix(int entry) const
    {
        return u8(entryOffset(entry) + kWeekPrefix);
    }
    std::string targetPath(int entry) const
    {
        return text(entryOffset(entry) + kTargetPath, kTargetPathLength);
    }
};

// Zeroes the record and sets its head to 1.
void ClearBatchReports();

// Reads the batch member of the league archive over the cleared record: at most the header and one
// record are inflated; a damaged or short member is reported and what was read is kept.
void ReadBatchReports(const ZipReader& zip, std::string_view member);

} // namespace quil
