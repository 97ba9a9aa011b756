// SPDX-License-Identifier: MIT
#include "league/PreviousSeasonConversion.h"

#include "core/UiPort.h"

namespace quil {

bool ConvertPreviousSeasonLeague(const ZipReader&, std::size_t, std::string_view)
{
    // --- plug-in point: the previous-season conversion ---
    showError(kCannotConvertText);
    return false;
}

} // namespace quil
