// SPDX-License-Identifier: MIT
#pragma once

#include "reports/RtfWriter.h"

class QPrinter;
class QTextDocument;

namespace quil {

// The printer's page from a report page: its margins and, when both sides are above 0, a custom paper
// of that size; otherwise the printer's paper.
void applyReportPage(QPrinter& printer, const RtfPageSetup& page);

// Prints the document `copies` times (0 counts as 1), a new page between copies. The text is laid out
// on the printer's page rectangle with no margin of its own, so the first character of a line lies on
// the page's left margin, and lines longer than the page wrap.
void printReportDocument(const QTextDocument& document, QPrinter& printer, int copies);

} // namespace quil
