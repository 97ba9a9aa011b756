// SPDX-License-Identifier: MIT
#include "core/Revision.h"

#include <atomic>

namespace quil {

std::uint64_t newRevision()
{
    // The clock of revisions, not program state: a reset never turns it back.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace quil
