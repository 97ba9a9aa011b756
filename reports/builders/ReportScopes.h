// SPDX-License-Identifier: MIT
#pragma once

#include "league/PlayerIndex.h"
#include "reports/ReportOptions.h"

namespace quil {

// The first definition of the type among entries 1..ReportCount of the active list, else the type's
// defaults.
ReportOptions DefinitionOfType(int type);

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
