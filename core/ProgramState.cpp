// SPDX-License-Identifier: MIT
#include "core/ProgramState.h"

namespace quil {

ProgramState& program()
{
    static ProgramState state;
    return state;
}

} // namespace quil
