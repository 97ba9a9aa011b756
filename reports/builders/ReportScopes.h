// SPDX-License-Identifier: MIT
#pragma once

#include "league/PlayerIndex.h"
#include "reports/ReportOptions.h"

namespace quil {

// The first definition of the type among entries 1..ReportCount of the active list, else the type's
// defaults.
ReportOptions DefinitionOfType(int type);

// The players a report leaves out of the index: its Use (players) and TeamPos (units) switches of the
// quarterbacks, tight ends, kickers and punters.
ExcludedPlayerSwitches excludedPlayerSwitches(const ReportOptions& definition);

// The conference and division a report is scoped to.
struct ReportScope
{
    int conference = 1;
    int division = 1;
    bool operator==(const ReportScope&) const = default;
};

// ConfID and DivID, each read as 1 when outside 1..the current season's conference (division) count: a
// definition file may name one the league does not have.
ReportScope EffectiveScope(const ReportOptions& definition);

// Installs `definition` as CurrentReport for the scope's life and puts the saved one back on every path.
class CurrentReportScope
{
public:
    explicit CurrentReportScope(const ReportOptions& definition);
    ~CurrentReportScope();
    CurrentReportScope(const CurrentReportScope&) = delete;
    CurrentReportScope& operator=(const CurrentReportScope&) = delete;

private:
    ReportOptions m_saved;
};

// The player index over every position, narrowed by the report's switches; the full index of the
// league's positions again afterwards.
class PlayerIndexScope
{
public:
    explicit PlayerIndexScope(const ExcludedPlayerSwitches& switches);
    ~PlayerIndexScope();
    PlayerIndexScope(const PlayerIndexScope&) = delete;
    PlayerIndexScope& operator=(const PlayerIndexScope&) = delete;
};

// The positions in display order; in id order again afterwards.
class PositionOrderScope
{
public:
    PositionOrderScope();
    ~PositionOrderScope();
    PositionOrderScope(const PositionOrderScope&) = delete;
    PositionOrderScope& operator=(const PositionOrderScope&) = delete;
};

} // namespace quil
