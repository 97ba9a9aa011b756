// SPDX-License-Identifier: MIT
#include "installer/Translation.h"

#include "installer/InstallerState.h"

namespace quil {

// Looks up the registered translator at each call, so a change of translator takes effect at once.
std::string translateText(std::string_view text)
{
    const Translator* translator = installer().translator;
    return translator != nullptr ? translator->translate(text) : std::string(text);
}

} // namespace quil
