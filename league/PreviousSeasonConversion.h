// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace quil {

class ZipReader;

// conversion of a previous-season league, run by the opening on the archive's ".LEG" entry
// `index` (`baseName`: its name without the extension). True when the league was converted into memory.
// Until is built it reports that it cannot convert and gives false, touching nothing.
bool ConvertPreviousSeasonLeague(const ZipReader& zip, std::size_t index, std::string_view baseName);

inline constexpr const char* kCannotConvertText =
    "This is a League File of the previous season.\rConverting a previous-season League is not available "
    "in this version, so no League was opened.";

} // namespace quil
