// SPDX-License-Identifier: MIT
#include "reports/builders/ReportScopes.h"

#include "league/LeagueData.h"
#include "league/Positions.h"
#include "reports/ReportState.h"

#include <utility>

namespace quil {

// Finds the definition of a report type, reads player switches and scope out of a definition, and
// guards three pieces of global state that a running report changes: the current report, the
// player index and the position order. Each guard makes its change in the constructor and undoes
// it in the destructor. CurrentReportScope brings back what it found, while the other two go to a
// fixed default, so nesting one of those in its own kind ends the outer change early.
ReportOptions DefinitionOfType(int type)
{
    const AllReportOptions& list = reportState().ReportList;
    for (int n = 1; n <= reportCount(); ++n) {
        if (!list[n].isEmpty() && list[n].Type == type) {
            return list[n];
        }
    }
    return DefaultReportOptions(type);
}

ExcludedPlayerSwitches excludedPlayerSwitches(const ReportOptions& definition)
{
    const auto& p = definition.PositionOptions;
    return ExcludedPlayerSwitches{
        .qbPlayers = p[2].Use,
        .qbUnits = p[2].TeamPos,
        .tePlayers = p[5].Use,
        .teUnits = p[5].TeamPos,
        .kPlayers = p[6].Use,
        .kUnits = p[6].TeamPos,
        .pPlayers = p[7].Use,
        .pUnits = p[7].TeamPos,
    };
}

ReportScope EffectiveScope(const ReportOptions& definition)
{
    const TFanSeason& fan = league().CurrentFanSeason;
    // With 2 conferences, ConfID 2 stays 2, while 0 and 3 both become 1.
    const auto within = [](int value, int count) { return value >= 1 && value <= count ? value : 1; };
    return ReportScope{within(definition.ConfID, fan.conferenceCount()), within(definition.DivID, fan.divisionCount())};
}

// The member initializer copies the old report before the body overwrites it. The assignment is in
// place, so references to CurrentReport held elsewhere see the new definition.
CurrentReportScope::CurrentReportScope(const ReportOptions& definition) : m_saved(reportState().CurrentReport)
{
    reportState().CurrentReport = definition;
}

CurrentReportScope::~CurrentReportScope()
{
    // A move of strings and plain fields: nothing here throws.
    reportState().CurrentReport = std::move(m_saved);
}

PlayerIndexScope::PlayerIndexScope(const ExcludedPlayerSwitches& switches)
{
    BuildPlayerIndex(true);
    // When a constructor throws, its destructor does not run, so the full index has to be put back
    // here before the error goes on.
    try {
        UnassignExcludedPlayers(switches);
    } catch (...) {
        BuildPlayerIndex(false);
        throw;
    }
}

PlayerIndexScope::~PlayerIndexScope()
{
    try {
        BuildPlayerIndex(false);
    } catch (...) {
        // Only a failed allocation lands here; the index is rebuilt by its next user.
    }
}

PositionOrderScope::PositionOrderScope()
{
    SortPositions(false);
}

PositionOrderScope::~PositionOrderScope()
{
    try {
        SortPositions(true);
    } catch (...) {
        // Sorting 23 entries in place does not fail; nothing may leave a destructor.
    }
}

} // namespace quil
