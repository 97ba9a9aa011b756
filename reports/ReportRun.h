// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportCatalog.h"
#include "reports/ReportKinds.h"

#include <array>

#include <cstdint>
#include <string>

namespace quil {

class ReportStreamWriter;

enum class RunOutcome { Produced, Cancelled, Refused, Failed };

// A report type's builder: writes the report stream for one output kind.
using ReportBuilder = void (*)(ReportStreamWriter& writer, OutputKind kind);

// The builder of each type by its number (1..20; entry 0 unused); null where none is built.
using ReportBuilderTable = std::array<ReportBuilder, kReportTypeCount + 1>;

// The program's builders (reports/builders/ReportBuilders.cpp).
const ReportBuilderTable& reportBuilders();

// The builder of the type in the table; null for a type outside 1..20.
ReportBuilder reportBuilder(int type, const ReportBuilderTable& builders = reportBuilders());

// Runs the definition with that id of the active list: copies it into CurrentReport, lets the setup
// dialog adjust it (mode Run, ShowOptions), resolves its time frame and produces every output it asks
// for (mode View: the plain text alone into the work folder's "TEMPTEXT.$$$"). A failure is shown once
// as an error and gives Failed; an id that matches no definition gives Refused and shows nothing. The
// batch entry has no effect. The builders come from the table.
RunOutcome RunReport(int reportId, RunMode mode, int batchEntry, const ReportBuilderTable& builders = reportBuilders());

// The builder (of CurrentReport's type) into a fresh "TEMPxREP.$$$", then the kind's formatter into
// "TEMPTEXT.$$$"; returns the formatted text. Throws on failure (a null builder included); "TEMPTEXT.$$$"
// is then as it was.
std::string BuildReportOutput(ReportBuilder builder, OutputKind kind, RunMode mode);

// One output of CurrentReport: the builder into a fresh stream, the formatter into "TEMPTEXT.$$$",
// then the delivery. Throws on failure.
void ProduceReportOutput(ReportBuilder builder, OutputKind kind, RunMode mode);

// The time frame of CurrentReport for this run (FromSeason, FromWeek, ToSeason, ToWeek).
void ResolveReportTimeFrame();

} // namespace quil
