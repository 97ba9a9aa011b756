// SPDX-License-Identifier: MIT
#include "installer/NetChecksums.h"

#include "core/Error.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <stdexcept>

namespace quil {
namespace {

// Reads and writes a checksum list and builds the keys that find files in it. Parsing and
// formatting share the same digest and key checks, so formatted text parses back to the same map
// while it stays within the size limit. A list is taken whole or refused whole, so a caller never
// works with part of one.
constexpr std::size_t kDigestChars = 64;
constexpr std::string_view kSeparator = "  ";

bool isValidKey(std::string_view key)
{
    if (key.empty()) {
        return false;
    }
    return std::none_of(key.begin(), key.end(), [](char c) {
        // The cast keeps bytes from 0x80 up, as in UTF-8 names, from comparing as negative and
        // being refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

} // namespace

std::string netFileKey(const TLoginInformation& login, std::string_view remoteFile)
{
    std::string key = RemoteDirFor(login);
    std::replace(key.begin(), key.end(), '\\', '/');
    key += '/';
    key += remoteFile;
    return key;
}

bool isSha256Hex(std::string_view text)
{
    return text.size() == kDigestChars && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::optional<NetChecksumMap> parseNetChecksums(std::string_view text)
{
    if (text.size() > kNetChecksumsMaxBytes) {
        return std::nullopt;
    }
    NetChecksumMap checksums;
    // Empty text skips the loop and gives an empty map, not a refusal.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A last line without its LF is refused, which catches a list cut off within a line.
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // Digest and separator take 66 characters, so a line needs at least 67; this also keeps
        // the substr calls below in range.
        if (line.size() <= kDigestChars + kSeparator.size()) {
            return std::nullopt;
        }
        const std::string_view digest = line.substr(0, kDigestChars);
        const std::string_view key = line.substr(kDigestChars + kSeparator.size());
        if (!isSha256Hex(digest) || line.substr(kDigestChars, kSeparator.size()) != kSeparator || !isValidKey(key)) {
            return std::nullopt;
        }
        // emplace leaves the first entry in place and reports the repeat, so a later line cannot
        // replace a digest.
        if (!checksums.emplace(key, digest).second) {
            return std::nullopt;
        }
    }
    return checksums;
}

std::string formatNetChecksums(const NetChecksumMap& checksums)
{
    std::string text;
    for (const auto& [key, digest] : checksums) {
        if (!isSha256Hex(digest) || !isValidKey(key)) {
            throw std::invalid_argument("Invalid net checksum entry: " + key);
        }
        text.append(digest).append(kSeparator).append(key).push_back('\n');
    }
    return text;
}

std::optional<NetChecksumMap> readNetChecksumsFile(const std::filesystem::path& path)
{
    Bytes bytes;
    try {
        bytes = readFile(path, kNetChecksumsMaxBytes);
    } catch (const QuilError&) {
        return std::nullopt;
    }
    return parseNetChecksums(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace quil
