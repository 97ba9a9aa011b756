// SPDX-License-Identifier: MIT
#include "reports/ui/ReportWindows.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace quil {
namespace {

// The path is escaped in two ways. The visible text is only HTML-escaped, so < becomes &lt;. In
// the href it is percent-encoded first, giving %3C, and the & that remains is then written as
// &amp;.
TEST(ReportWindows, theNoteLinksThePathEscaped)
{
    TwReportOK note(std::filesystem::path("/tmp/a<b>&c/Standings.txt"));
    EXPECT_EQ(note.windowTitle(), QStringLiteral("Report File Created"));
    const QString link = note.link()->text();
    EXPECT_TRUE(link.contains(QStringLiteral(">/tmp/a&lt;b&gt;&amp;c/Standings.txt</a>"))) << link.toStdString();
    EXPECT_TRUE(link.contains(QStringLiteral("href=\"file:///tmp/a%3Cb%3E&amp;c/Standings.txt\"")))
        << link.toStdString();
    EXPECT_NE(note.findChild<QLabel*>(), nullptr);
}

} // namespace
} // namespace quil
