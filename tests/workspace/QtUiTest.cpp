// SPDX-License-Identifier: MIT
#include "core/ui/QtUi.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include "core/ui/FileFilter.h"
#include "workspace/AppData.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace quil {
namespace {

// Acts on the modal window once it is up; a dialog the action left open (a failed check) is closed.
void whenModal(std::function<void(QWidget*)> act)
{
    // The zero timer only queues the action, so whenModal has to be called before the call that
    // opens the dialog. The action then runs inside that dialog's own event loop, while the
    // opening call is still waiting. It is captured by value because whenModal has returned by
    // then.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
        // A failed ASSERT inside the action returns from the action alone, so control still
        // arrives here. Without this the dialog would stay open and the test would wait for ever.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog != nullptr && dialog->isVisible()) {
            dialog->done(QDialog::Rejected);
        }
    });
}

// Tells whether a file name fits one of the patterns in the closing parentheses of filter entry
// `which`. The comparison itself respects case, so a match in another case has to come from the
// pattern.
bool matches(const QStringList& filters, int which, const QString& file)
{
    const QString filter = filters.at(which);
    // The last parenthesis is taken because a description may hold one of its own, as in "ZELK
    // League Files (*.ZZ9)".
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    // The length leaves out everything up to the opening parenthesis and the closing one: "A (b)
    // (*.x *.y)" has 15 characters with the parenthesis at 6, so 15 - 6 - 2 = 7 characters, "*.x
    // *.y", remain.
    const QStringList patterns =
        filter.mid(open + 1, filter.size() - open - 2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& p : patterns) {
        // The converted wildcard is anchored at both ends, so "SAMPLE.ZZ9.bak" does not pass for
        // "*.ZZ9".
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(file).hasMatch()) {
            return true;
        }
    }
    return false;
}

TEST(FileFilter, splitsTheProgramsFilterIntoEntries)
{
    // Descriptions and patterns alternate between the bars, so these five fields make three
    // entries. The blank after the semicolon is dropped, and the last description, which has no
    // patterns, gets "*".
    const auto entries = parseFileFilter("ZELK League Files (*.ZZ9)|*.ZZ9|Text|*.TXT; *.ASC|All");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].description, "ZELK League Files (*.ZZ9)");
    EXPECT_EQ(entries[0].patterns, std::vector<std::string>{"*.ZZ9"});
    EXPECT_EQ(entries[1].patterns, (std::vector<std::string>{"*.TXT", "*.ASC"}));
    EXPECT_EQ(entries[2].patterns, std::vector<std::string>{"*"});
    EXPECT_TRUE(parseFileFilter("").empty());
    // Each letter becomes a class of both its cases, whichever was given, and the digit stays as
    // it is.
    EXPECT_EQ(caseInsensitivePattern("*.Zz9"), "*.[Zz][Zz]9");
}

TEST(QtUi, filterPatternsMatchWithoutRegardToCase)
{
    const QStringList filters = QtUi::nameFilters("ZELK League File|*.ZZ9|Owner ZIP|*.zip");
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("ZELK League File (")));
    for (const char* name : {"SAMPLE.ZZ9", "sample.zz9", "Mixed.Zz9"}) {
        EXPECT_TRUE(matches(filters, 0, QString::fromUtf8(name))) << name;
    }
    EXPECT_FALSE(matches(filters, 0, QStringLiteral("SAMPLE.ZZ8")));
    EXPECT_FALSE(matches(filters, 0, QStringLiteral("SAMPLE.ZZ9.bak")));
    EXPECT_TRUE(matches(filters, 1, QStringLiteral("WEEK01.ZIP")));
}

TEST(QtUi, messageBoxShowsLineBreaksAsPlainTextAndReturnsTheButton)
{
    QtUi ui;
    QString shown;
    // Starts at a value other than the expected one, so the check below fails if the action never
    // ran.
    Qt::TextFormat format = Qt::AutoText;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        format = box->textFormat();
        box->button(QMessageBox::No)->click();
    });
    // A lone \r and the pair \r\n must each end up as one \n; replacing every \r by itself would
    // turn the pair into two breaks. The tags have to come through as literal text.
    EXPECT_EQ(ui.messageBox(MessageType::Confirmation, "Replace <b>it</b>?\rSure?\r\nReally?", Buttons::YesNo),
              Button::No);
    EXPECT_EQ(shown, QStringLiteral("Replace <b>it</b>?\nSure?\nReally?"));
    EXPECT_EQ(format, Qt::PlainText);

    whenModal([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Retry)->click(); });
    EXPECT_EQ(ui.messageBox(MessageType::Error, "Disk?", Buttons::AbortRetryIgnore), Button::Retry);
}

// The Help buttons of the line-up window and the e-mail dialog ask for a topic; until a help text exists
// the answer is the message of a command not built yet, never nothing at all.
TEST(QtUi, helpSaysThatItIsNotAvailableYet)
{
    QtUi ui;
    QString shown;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), QStringLiteral("messageBox"));
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    ui.showHelp(4100);
    EXPECT_EQ(shown, QStringLiteral("This command is not available yet."));
}

TEST(QtUi, inputBoxMasksWhenAskedAndCancelGivesNothing)
{
    QtUi ui;
    QLineEdit::EchoMode mode = QLineEdit::Normal;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(box, nullptr);
        mode = box->textEchoMode();
        box->setTextValue(QStringLiteral("s3cret"));
        box->accept();
    });
    // "old" is only the starting text; the result is what the action typed over it.
    EXPECT_EQ(ui.inputBox("Enter Team Password", "Password:", "old", true), "s3cret");
    EXPECT_EQ(mode, QLineEdit::Password);

    // `mode` still holds Password from the first box, so Normal at the end proves that this action
    // ran.
    whenModal([&](QWidget* w) {
        mode = qobject_cast<QInputDialog*>(w)->textEchoMode();
        qobject_cast<QInputDialog*>(w)->reject();
    });
    EXPECT_EQ(ui.inputBox("Title", "Name:", "x", false), std::nullopt);
    EXPECT_EQ(mode, QLineEdit::Normal);
}

TEST(QtUi, fileDialogsTakeTheRequestAndGiveThePathChosen)
{
    test::TempDir dir;
    const std::string league = (dir.path() / "League.zz9").string();
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // dialog is asked to select it.
    std::ofstream(league) << "x";
    QtUi ui;
    TAppData appData(nullptr);
    ui.setSharedDialogs(&appData);

    QString title, folder;
    QStringList filters;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        // Compares pointers: after setSharedDialogs the request has to be served by the dialog
        // that appData holds, not by a new one.
        ASSERT_EQ(d, appData.OpenDialog());
        title = d->windowTitle();
        folder = d->directory().absolutePath();
        filters = d->nameFilters();
        EXPECT_TRUE(d->testOption(QFileDialog::HideNameFilterDetails));
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
        d->selectFile(QString::fromStdString(league));
        // accept is protected in QFileDialog, so it is called by name through the meta-object. The
        // direct connection finishes it before whenModal looks whether the dialog is still
        // visible.
        QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    });
    const auto chosen = ui.openFileDialog({"Open ZELK League File", "", dir.path().string(), "League|*.ZZ9", ""});
    EXPECT_EQ(chosen, league);
    EXPECT_EQ(title, QStringLiteral("Open ZELK League File"));
    EXPECT_EQ(folder, QString::fromStdString(dir.path().string()));
    EXPECT_EQ(filters, QtUi::nameFilters("League|*.ZZ9"));

    QString suffix;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        suffix = d->defaultSuffix();
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(d->testOption(QFileDialog::DontConfirmOverwrite));
        d->reject();
    });
    // The suffix is requested with its dot and read back without it. Rejecting gives no path even
    // though the request names a file.
    EXPECT_EQ(ui.saveFileDialog({"Save Report", "/tmp/report.txt", "", "Text|*.TXT", ".TXT"}), std::nullopt);
    EXPECT_EQ(suffix, QStringLiteral("TXT"));
}

TEST(QtUi, unattendedAnswersCautiouslyWithoutWaiting)
{
    QtUi ui;
    ui.setUnattended(true);
    // No action is queued in this test, so a dialog that did open would have nobody to close it.
    // The expected answers are the ones that change nothing: No, Cancel or no value, and Ok where
    // it is the only button.
    EXPECT_EQ(ui.messageBox(MessageType::Confirmation, "Delete?", Buttons::YesNo), Button::No);
    EXPECT_EQ(ui.messageBox(MessageType::Warning, "Note", Buttons::Ok), Button::Ok);
    EXPECT_EQ(ui.messageBox(MessageType::Warning, "Go on?", Buttons::OkCancel), Button::Cancel);
    EXPECT_EQ(ui.inputBox("T", "P", "x", true), std::nullopt);
    EXPECT_EQ(ui.openFileDialog({"Open", "", "/tmp", "League|*.ZZ9", ""}), std::nullopt);
}

TEST(QtUi, busyCursorNests)
{
    QtUi ui;
    ui.setBusy(true);
    ui.setBusy(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Two calls with true need two with false: after the first the wait cursor is still up, after
    // the second it is gone.
    ui.setBusy(false);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    ui.setBusy(false);
    ui.setBusy(false); // one too many is harmless
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace quil
