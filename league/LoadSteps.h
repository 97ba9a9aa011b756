// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

namespace quil {

class ZipReader;

// Opening a league resets every table of every unit, then reads the members in a fixed order. Both
// orders are fixed here, one slot per unit or member. The league's own units fill their slots here;
// units built on top of the league (scoring, reports) fill theirs at program load with the setters
// below. An empty slot is passed over.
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

// `NewLeague`'s order.
std::span<const ResetStep> newLeagueResetSteps();
// The members' load order.
std::span<const ReadStep> leagueReadSteps();

// Fill a named slot; an unknown name throws RangeError.
void setResetStep(std::string_view what, ResetFn reset);
void setReadStep(std::string_view member, ReadFn read);

} // namespace quil
