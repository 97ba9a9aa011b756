// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace quil::test {

// A committed seed of a fuzz target (fuzz/corpus/<corpus>/<name>), read before anything is written; none
// when it is missing. With QUIL_WRITE_FUZZ_SEEDS set, `written` (the fixture writer's bytes) then replaces
// it: the run that rewrites still reports how the committed corpus differed, the next run compares with
// what was written.
std::optional<Bytes> committedSeed(std::string_view corpus, const std::string& name, const Bytes& written);

} // namespace quil::test
