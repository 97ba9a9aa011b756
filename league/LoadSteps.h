// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

namespace quil {

class ZipReader;

// Opening a league resets every table of every unit, then reads the members in a fixed order. Each unit
// plugs its reset and its member reader in here (LoadSteps.cpp), in the program's order.
struct ResetStep
{
    std::string_view what;
    void (*reset)();
};

struct ReadStep
{
    std::string_view member; // "ZELKDATA.LEG"
    void (*read)(const ZipReader& zip, std::string_view member);
};

// `NewLeague`'s order.
std::span<const ResetStep> newLeagueResetSteps();
// The members' load order.
std::span<const ReadStep> leagueReadSteps();

} // namespace quil
