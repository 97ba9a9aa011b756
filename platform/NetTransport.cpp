// SPDX-License-Identifier: MIT
#include "platform/NetTransport.h"

namespace quil {

// Maps a scheme to its URL name by a switch; a value outside the enumerators gives "http".
std::string_view schemeName(NetScheme scheme)
{
    switch (scheme) {
    case NetScheme::ftp:
        return "ftp";
    case NetScheme::http:
        return "http";
    case NetScheme::https:
        return "https";
    }
    return "http";
}

} // namespace quil
