// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quil {

// The fixed part of a version resource (52 bytes, signature 0xFEEF04BD).
struct FixedFileInfo
{
    static constexpr std::uint32_t kSignature = 0xFEEF04BD;

    std::uint32_t signature = 0;
    std::uint32_t structVersion = 0;
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
    std::uint32_t productVersionMS = 0;
    std::uint32_t productVersionLS = 0;
    std::uint32_t fileFlagsMask = 0;
    std::uint32_t fileFlags = 0;
    std::uint32_t fileOS = 0;
    std::uint32_t fileType = 0;
    std::uint32_t fileSubtype = 0;
    std::uint32_t fileDateMS = 0;
    std::uint32_t fileDateLS = 0;
};

// The version resource of a Windows program file (PE32 or PE32+).
struct VersionResourceData
{
    struct StringTable
    {
        std::string key; // language and code page as 8 hex digits, as stored ("040904E4")
        std::vector<std::pair<std::string, std::string>> strings; // UTF-8
    };

    FixedFileInfo fixed;
    // "\VarFileInfo\Translation": language in the low 16 bits, code page in the high 16 bits.
    std::vector<std::uint32_t> translations;
    // The size in bytes of the Translation value (entries are 4 bytes each).
    std::size_t translationBytes = 0;
    std::vector<StringTable> stringTables;

    // "\StringFileInfo\<8 hex>\<name>", compared without regard to case; none when absent.
    std::optional<std::string> lookup(std::string_view path) const;
};

// None when the file cannot be read, is no PE file, has no version resource or any part of it is
// inconsistent. Reads only the headers, the resource directories and the version block (at most 64 KB),
// never the whole file; every offset and size is checked against the file and its parent block.
std::optional<VersionResourceData> readVersionResource(const std::filesystem::path& file);

} // namespace quil
