// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quil {

class TVersionResource;

enum class TOverwriteType : std::uint8_t { owAlways, owNever, owVersion, owDate, owVersionDate };

// The answers of the decisions.
enum class Decision : int { Error = 0, Equal = 1, Replace = 2, Keep = 3 };

// 0 equal, 1 the first is newer, 2 the second is newer; fields separated by ".".
int CompareVersions(std::string_view first, std::string_view second);

// A source described by its version string and date (a serial date) against the target file (a
// Windows-style path). `versions` reads the target's version resource.
Decision IsFileNewerByInfo(TVersionResource& versions, std::string_view sourceVersion, std::string_view target,
                           TOverwriteType mode, double sourceDate);
// A source file against the target file.
Decision IsFileNewerByName(TVersionResource& versions, std::string_view source, std::string_view target,
                           TOverwriteType mode);

} // namespace quil
