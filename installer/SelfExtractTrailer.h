// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quil {

// The last 56 bytes of a self-extracting setup, little-endian:
//   @0  16  signature: length byte 14, "SELFEXTRACTING", a 0 byte
//   @16  4  start of setup.1 (i32)
//   @20  4  end of setup.1, its last byte (i32)
//   @24  4  start of files.1 (i32; 0 when none)
//   @28  4  end of files.1 (i32; 0 when none)
//   @32 24  reserved, 0
namespace selfextract {
inline constexpr std::size_t kTrailerSize = 56;
inline constexpr std::size_t kSignatureSize = 16;
inline constexpr std::array<std::uint8_t, kSignatureSize> kSignature = {14,  'S', 'E', 'L', 'F', 'E', 'X', 'T',
                                                                        'R', 'A', 'C', 'T', 'I', 'N', 'G', 0};
inline constexpr std::size_t kSetupStart = 16;
inline constexpr std::size_t kSetupEnd = 20;
inline constexpr std::size_t kFilesStart = 24;
inline constexpr std::size_t kFilesEnd = 28;
} // namespace selfextract

struct SelfExtractInfo
{
    std::int32_t setupStart = 0;
    std::int32_t setupEnd = 0;
    std::int32_t filesStart = 0; // 0 when there is no files.1
    std::int32_t filesEnd = 0;
    bool hasFiles() const noexcept
    {
        return filesStart != 0 || filesEnd != 0;
    }
};

// The trailer of a file of `fileSize` bytes, when its signature matches and its ranges are sound:
// 0 < setup start <= setup end; files.1 absent (both 0) or after setup.1 (setup end < files start <=
// files end); every position below the file's size minus the trailer.
std::optional<SelfExtractInfo> parseSelfExtractTrailer(ByteView trailer, std::uint64_t fileSize);

// The trailer of the self-extracting file at a Windows-style path; IEInstall "Could not read the
// extraction info from the archive file %s when trying to find the correct offset into the self
// extracting file" when it cannot be read or is not sound, or (`needFiles`) holds no files.1.
SelfExtractInfo ReadSelfExtractInfo(const std::string& path, bool needFiles = true);

} // namespace quil
