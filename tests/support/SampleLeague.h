// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace quil::test {

// Writes the sample league into `folder` (created when missing): SAMPLE.ZZ9 and the pro data files.
void writeSampleLeague(const std::filesystem::path& folder);

} // namespace quil::test
