// SPDX-License-Identifier: MIT
#include "scoring/ScoringUnit.h"

#include "scoring/ScoringDefinitions.h"

namespace quil {

void InitializeScoringUnit()
{
    ResetScoringDefinitions();
}

} // namespace quil
