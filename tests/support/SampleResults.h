// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/LeagueFixtures.h"

#include <filesystem>

namespace quil::test {

// Opens the sample league written in `folder` (SAMPLE.ZZ9 beside its pro data and statistics files) as
// the program does and scores weeks 1..lastWeek as the commissioner's program did during each week: the
// week's first day as the league date, so the line-ups of that week, then the week's results and game
// scores. The program's state (tables, UI port, report definitions) is set aside for the computation and
// given back as it was. Throws when the league does not open cleanly.
SampleResults computeSampleResults(const std::filesystem::path& folder, int lastWeek);

} // namespace quil::test
