// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"

#include <cstdint>
#include <string>

namespace quil {

class ReportStreamWriter;

enum class RunOutcome { Produced, Cancelled, Refused, Failed };

// A report type's builder: writes the report stream for one output kind.
using ReportBuilder = void (*)(ReportStreamWriter& writer, OutputKind kind);

// Registers the builder of a type (1..20); null removes it.
void RegisterReportBuilder(int type, ReportBuilder builder);
ReportBuilder reportBuilder(int type);

// Runs the definition with that id of the active list: copies it into CurrentReport, lets the setup
// dialog adjust it (mode Run, ShowOptions), resolves its time frame and produces every output it asks
// for (mode View: the plain text alone into the work folder's "TEMPTEXT.$$$"). A failure is shown once
// as an error and gives Failed; an id that matches no definition gives Refused and shows nothing. The
// batch entry has no effect.
RunOutcome RunReport(int reportId, RunMode mode, int batchEntry);

// The builder of CurrentReport's type into a fresh "TEMPxREP.$$$", then the kind's formatter into
// "TEMPTEXT.$$$"; returns the formatted text. Throws on failure; "TEMPTEXT.$$$" is then as it was.
std::string BuildReportOutput(OutputKind kind, RunMode mode);

// One output of CurrentReport: its builder into a fresh stream, the formatter into "TEMPTEXT.$$$",
// then the delivery. Throws on failure.
void ProduceReportOutput(OutputKind kind, RunMode mode);

// The time frame of CurrentReport for this run (FromSeason, FromWeek, ToSeason, ToWeek).
void ResolveReportTimeFrame();

} // namespace quil
