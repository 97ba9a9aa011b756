// SPDX-License-Identifier: MIT
#include "league/LoadSteps.h"

#include <array>

namespace quil {
namespace {

// In `NewLeague`'s order: header, seasons, web settings and notes; fantasy teams and team history;
// schedule; draft, transactions, kitty, salaries; scoring; manual and changed players; reports;
// rosters and player status; computed points.
const std::array<ResetStep, 0> kResetSteps = {};

// In the load order of the members.
const std::array<ReadStep, 0> kReadSteps = {};

} // namespace

std::span<const ResetStep> newLeagueResetSteps()
{
    return kResetSteps;
}

std::span<const ReadStep> leagueReadSteps()
{
    return kReadSteps;
}

} // namespace quil
