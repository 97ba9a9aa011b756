// SPDX-License-Identifier: MIT
#include "league/ProgramState.h"

namespace quil {

ProgramState& program()
{
    static ProgramState state;
    return state;
}

} // namespace quil
