// SPDX-License-Identifier: MIT
#pragma once

#include "core/RawRecord.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quil {

// The install archive's layout: a member count, a layout flag, then 172-byte member headers.
namespace archive {
// clang-format off
inline constexpr std::size_t kCountOffset = 0;   // i32
inline constexpr std::size_t kFlagOffset  = 4;   // u8: 0 single file, 1 spread over disks
inline constexpr std::size_t kFirstHeader = 5;
inline constexpr std::size_t kHeaderSize  = 172;
inline constexpr std::uint8_t kSingleFile = 0;
inline constexpr std::uint8_t kDisks      = 1;
inline constexpr std::size_t kMaxSourcePath = 100;
inline constexpr std::size_t kMaxVersion    = 20;
inline constexpr int kMaxUniqueID = 1999;
// clang-format on
} // namespace archive

// One member header, kept as its bytes: a new header starts zeroed, one read from an archive keeps
// the bytes it had (padding and unused string bytes included) when written again.
struct TFileHeader : RawRecord<archive::kHeaderSize>
{
    // clang-format off
    static constexpr std::size_t kSequence         = 0;   // i32
    static constexpr std::size_t kFileDate         = 4;   // f64, serial date
    static constexpr std::size_t kLastDisk         = 12;  // u8
    static constexpr std::size_t kDataEnd          = 16;  // i32, inclusive, in the last disk's file
    static constexpr std::size_t kSourcePath       = 20;  // short string of 100
    static constexpr std::size_t kNextHeader       = 124; // i32
    static constexpr std::size_t kUncompressedSize = 128; // i32
    static constexpr std::size_t kDataStart        = 132; // i32, in the first disk's file
    static constexpr std::size_t kArchiveSize      = 136; // i32
    static constexpr std::size_t kFirstDisk        = 140; // u8
    static constexpr std::size_t kUniqueID         = 144; // i32
    static constexpr std::size_t kFileVersion      = 148; // short string of 20

    std::int32_t Sequence() const { return i32(kSequence); }
    void setSequence(std::int32_t v) { setI32(kSequence, v); }
    double FileDate() const { return f64(kFileDate); }
    void setFileDate(double v) { setF64(kFileDate, v); }
    std::uint8_t LastDisk() const { return u8(kLastDisk); }
    void setLastDisk(std::uint8_t v) { setU8(kLastDisk, v); }
    std::int32_t DataEnd() const { return i32(kDataEnd); }
    void setDataEnd(std::int32_t v) { setI32(kDataEnd, v); }
    std::string SourcePath() const { return text(kSourcePath, archive::kMaxSourcePath); }
    void setSourcePath(std::string_view utf8) { setText(kSourcePath, archive::kMaxSourcePath, utf8); }
    std::int32_t NextHeader() const { return i32(kNextHeader); }
    void setNextHeader(std::int32_t v) { setI32(kNextHeader, v); }
    std::int32_t UncompressedSize() const { return i32(kUncompressedSize); }
    void setUncompressedSize(std::int32_t v) { setI32(kUncompressedSize, v); }
    std::int32_t DataStart() const { return i32(kDataStart); }
    void setDataStart(std::int32_t v) { setI32(kDataStart, v); }
    std::int32_t ArchiveSize() const { return i32(kArchiveSize); }
    void setArchiveSize(std::int32_t v) { setI32(kArchiveSize, v); }
    std::uint8_t FirstDisk() const { return u8(kFirstDisk); }
    void setFirstDisk(std::uint8_t v) { setU8(kFirstDisk, v); }
    std::int32_t UniqueID() const { return i32(kUniqueID); }
    void setUniqueID(std::int32_t v) { setI32(kUniqueID, v); }
    std::string FileVersion() const { return text(kFileVersion, archive::kMaxVersion); }
    void setFileVersion(std::string_view utf8) { setText(kFileVersion, archive::kMaxVersion, utf8); }
    // clang-format on
};

// The headers of an archive in archive order, with the layout flag and an index by source path.
class TFileHeaders
{
public:
    std::uint8_t layout = archive::kSingleFile;

    int count() const noexcept
    {
        return static_cast<int>(m_headers.size());
    }
    // Raises EDizaCompress "%d is an invalid TFileHeader index in TFileHeaders.GetFileHeaders".
    TFileHeader& GetFileHeaders(int index);
    const TFileHeader& GetFileHeaders(int index) const;
    // Raises EDizaCompress "Tried to add an invalid file header" for a source path blank after trimming.
    int add(const TFileHeader& header);
    // The first header (in archive order) whose source path equals `path` without regard to case.
    std::optional<int> find(std::string_view path) const;
    void clear();

private:
    std::vector<TFileHeader> m_headers;
    std::unordered_map<std::string, int> m_byPath; // upper-case path -> first index
};

} // namespace quil
