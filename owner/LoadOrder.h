// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

namespace quil {

class ZipReader;

// Opening a league resets every table of every unit, then reads the members in a fixed order. Both
// orders are tables here, complete: every entry names the unit's own function. A member whose reader
// is not built yet is not listed.
using ResetFn = void (*)();
using ReadFn = void (*)(const ZipReader& zip, std::string_view member);

struct ResetStep
{
    std::string_view what;
    ResetFn reset;
};

struct ReadStep
{
    std::string_view member; // "ZELKDATA.LEG"
    ReadFn read;
};

// A reset list and a load order: the program's, or a test's own for the opening's rules.
struct LoadOrder
{
    std::span<const ResetStep> resets;
    std::span<const ReadStep> reads;
};

// `NewLeague`'s order.
std::span<const ResetStep> newLeagueResetSteps();
// The members' load order.
std::span<const ReadStep> leagueReadSteps();
// Both.
LoadOrder programLoadOrder();

} // namespace quil
