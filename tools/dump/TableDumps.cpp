// SPDX-License-Identifier: MIT
#include "tools/dump/TableDumps.h"

#include "tools/dump/Dumps.h"
#include "tools/dump/HistoryDump.h"
#include "tools/dump/LeagueDump.h"
#include "tools/dump/PlayerDump.h"
#include "tools/dump/ReportDump.h"
#include "tools/dump/ResultsDump.h"
#include "tools/dump/RosterDump.h"
#include "tools/dump/ScoringDump.h"

namespace quil::tools {
namespace {

// Each later unit adds its dump with one line.
constexpr TableDump kDumps[] = {
    &dumpReferenceTables, &dumpPlayerTables, &dumpLeagueTables,   &dumpScoringDefinitions,
    &dumpHistoryTables,   &dumpRosterTables, &dumpResultsHistory, &dumpReportTables,
};

} // namespace

// Runs the table dumps one after another on the same writer, so the order of kDumps is the order
// of their keys. An entry must be callable with the writer alone, which dumpSeasonStats with its
// flag is not.
void dumpEveryTable(JsonWriter& json)
{
    for (const TableDump dump : kDumps) {
        dump(json);
    }
}

} // namespace quil::tools
