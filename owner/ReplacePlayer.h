// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// Deletes manual player `deleted` and makes `replacement` (0: nobody) take his place in every
// transaction that is not a trade, trade row, starter change, salary entry, manual score and draft
// history record; his changed-player and manual records go, and every roster is replayed as of the
// league date.
void ReplacePlayer(int deleted, int replacement);

} // namespace quil
