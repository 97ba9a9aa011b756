// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace quil {

// Revision numbers of the tables that caches depend on: every writer of such a table gives it a new
// number, and a cache compares numbers rather than contents. A number is never handed out twice, so a
// table restored from a copy or reset still gets one that no cache has seen.
std::uint64_t newRevision();

} // namespace quil
