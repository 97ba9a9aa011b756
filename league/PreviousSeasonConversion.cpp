// SPDX-License-Identifier: MIT
#include "league/PreviousSeasonConversion.h"

#include "core/UiPort.h"

namespace quil {

bool ConvertPreviousSeasonLeague(const ZipReader&, std::size_t, std::string_view)
{
    // The conversion itself is not built yet: say so and change nothing.
    showError(kCannotConvertText);
    return false;
}

} // namespace quil
