// SPDX-License-Identifier: MIT
#include "workspace/ReportPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <memory>

namespace quil {
namespace {

// Turns a report page's measures into the printer's layout, then paints a text document on it page
// by page. printReportDocument takes its page rectangle from the printer's layout as it starts, so
// applyReportPage has to run first for the report's paper and margins to count.
constexpr double kTwipsPerInch = 1440.0;

// Twips are 1/1440 inch: 12240 gives 8.5.
double inches(int twips)
{
    return twips / kTwipsPerInch;
}

} // namespace

void applyReportPage(QPrinter& printer, const RtfPageSetup& page)
{
    QPageSize size = printer.pageLayout().pageSize();
    if (page.paperWidth > 0 && page.paperHeight > 0) {
        size = QPageSize(QSizeF(inches(page.paperWidth), inches(page.paperHeight)), QPageSize::Inch, QString(),
                         QPageSize::ExactMatch);
    }
    const QMarginsF margins(inches(page.left), inches(page.top), inches(page.right), inches(page.bottom));
    QPageLayout layout(size, QPageLayout::Portrait, margins, QPageLayout::Inch);
    layout.setMode(QPageLayout::StandardMode);
    // Puts the painter's origin at the corner of the margins, so the printing below can draw from
    // 0,0.
    printer.setFullPage(false);
    printer.setPageLayout(layout);
}

void printReportDocument(const QTextDocument& document, QPrinter& printer, int copies)
{
    // Layout changes go to a clone, so the caller's document keeps its own page size and wrapping.
    const std::unique_ptr<QTextDocument> paper(document.clone());
    paper->documentLayout()->setPaintDevice(&printer);
    paper->setDocumentMargin(0);
    QTextOption option = paper->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    paper->setDefaultTextOption(option);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    paper->setPageSize(page.size());

    QPainter painter(&printer);
    const int pages = std::max(paper->pageCount(), 1);
    const int times = std::max(copies, 1);
    for (int copy = 0; copy < times; ++copy) {
        for (int p = 0; p < pages; ++p) {
            if (copy > 0 || p > 0) {
                printer.newPage();
            }
            painter.save();
            // The document is one tall strip: with a page height of 3000, page p = 2 starts at
            // 6000, and moving the painter up by 6000 brings it onto the sheet.
            const QRectF view(0, p * page.height(), page.width(), page.height());
            painter.translate(0, -view.top());
            painter.setClipRect(view);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = view;
            paper->documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
}

} // namespace quil
