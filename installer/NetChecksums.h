// SPDX-License-Identifier: MIT
#pragma once

#include "installer/NetInstallLocation.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quil {

// The checksum list a net distribution ships beside its installer: one line per remote file, in the
// form sha256sum writes and checks ("<64 lowercase hex digits>  <key>\n"), sorted by key.
inline constexpr std::string_view kNetChecksumsFileName = "netfiles.sha256";
// A longer list is refused as a whole.
inline constexpr std::size_t kNetChecksumsMaxBytes = std::size_t{1} << 20;

// Remote key -> lowercase hex SHA-256 digest.
using NetChecksumMap = std::map<std::string, std::string>;

// The key of a remote file: the folder that mirrors its location below a build folder, with '/' for
// '\', then "/" and the remote file name ("ftp.x.org/pub-files/Group1.1").
std::string netFileKey(const TLoginInformation& login, std::string_view remoteFile);

// Whether the text is 64 lowercase hex digits.
bool isSha256Hex(std::string_view text);

// Reads the list. Any line that is not "<digest>  <key>" ended by LF, a blank key or one holding a
// control character, a key given twice, or a text above kNetChecksumsMaxBytes refuses the whole list.
std::optional<NetChecksumMap> parseNetChecksums(std::string_view text);
// The list's text, sorted by key. Throws std::invalid_argument for an entry that parse would refuse.
std::string formatNetChecksums(const NetChecksumMap& checksums);

// The list in the file at `path`; nothing when it is missing, unreadable or refused.
std::optional<NetChecksumMap> readNetChecksumsFile(const std::filesystem::path& path);

} // namespace quil
