// SPDX-License-Identifier: MIT
#include "core/MainWindowPort.h"

namespace quil {

MainWindowPort& mainWindowPort()
{
    static MainWindowPort port;
    return port;
}

} // namespace quil
