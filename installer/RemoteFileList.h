// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quil {

class TCustomInstall;

// filelist.lst, little-endian: a signed 32-bit count, then one 72-byte record per file:
//   @0   4  uncompressed size (i32)
//   @4   8  file date (double, days since 30 December 1899)
//   @12 40  component name, zero-terminated, zeros after
//   @52 20  version, zero-terminated, zeros after
namespace remotelist {
inline constexpr std::size_t kCountSize = 4;
inline constexpr std::size_t kRecordSize = 72;
inline constexpr std::size_t kNameOffset = 12;
inline constexpr std::size_t kNameSize = 40;
inline constexpr std::size_t kVersionOffset = 52;
inline constexpr std::size_t kVersionSize = 20;
inline constexpr const char* kFileName = "filelist.lst";
} // namespace remotelist

// One record, its texts in UTF-8.
struct TRemoteFileInfo
{
    std::int32_t size = 0;
    double date = 0.0;
    std::string name;
    std::string version;
};

// The bytes of a list. IEInstall "The component name %s is too long for the remote list of files" for a
// name over 39 bytes; a version is cut to 19 bytes.
Bytes encodeRemoteFileList(const std::vector<TRemoteFileInfo>& records);
// The records of a list, or none when the count is negative or beyond the bytes, or a record has a
// negative size or a date that is no date. Bytes after the last record are ignored.
std::optional<std::vector<TRemoteFileInfo>> decodeRemoteFileList(ByteView bytes);

// Writes filelist.lst for the files compressed in this build (in InstallFiles order) into the folder of
// the install's archive + "\" + its remote folder; gives the list's Windows path.
std::string writeRemoteFileList(TCustomInstall& install);

// Fetches filelist.lst through the install's download location into a temporary file and gives each
// named file its size, date and version; the temporary file is deleted in every case.
void ReadRemoteFileList(TCustomInstall& install);

} // namespace quil
