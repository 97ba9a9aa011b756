// SPDX-License-Identifier: MIT
#include "reports/ui/ReportWindows.h"
#include "platform/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tests/workspace/FixedPitch.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace quil {
namespace {

TEST(ReportWindows, theViewerShowsTheTextAsItStands)
{
    test::TempDir dir;
    writeFileAtomic(dir / "TEMPTEXT.$$$", toBytes("{\\rtf1 Standings\nJos\xC3\xA9  7\n"));
    TwReportViewer viewer(dir / "TEMPTEXT.$$$", 11);
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("ZELK Report"));
    EXPECT_TRUE(viewer.text()->isReadOnly());
    EXPECT_EQ(viewer.text()->toPlainText(), QString::fromUtf8("{\\rtf1 Standings\nJos\xC3\xA9  7\n"));
    EXPECT_EQ(viewer.text()->font().pointSize(), 11);
    EXPECT_EQ(test::advanceWidths(viewer.text()->font(), viewer.text()->toPlainText()).size(), 1u);
}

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
