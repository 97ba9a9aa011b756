// SPDX-License-Identifier: MIT
// The wizard's windows offscreen, driven by clicks and keys on the widgets the models name: the pages and
// their texts, the frame's place and close rules, the progress and status windows, the folder browser,
// unattended answers, and a handler's failure coming out after the modal run.
#include "core/Rounding.h"
#include "core/UiPort.h"
#include "installer/Component.h"
#include "installer/DialogManager.h"
#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallDialogs.h"
#include "installer/InstallerState.h"
#include "installer/ParameterObjects.h"
#include "installer/ScreenPosition.h"
#include "installer/WizardPages.h"
#include "installer/ui/Form1.h"
#include "installer/ui/KitFonts.h"
#include "installer/ui/KitWindow.h"
#include "installer/ui/QtInstallerView.h"
#include "installer/ui/ThemePictures.h"
#include "tests/installer/ui/InstallerUiFixture.h"
#include "tests/support/ScopedEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// Modal pages and plain windows are driven in two ways here. A wizard call does not return until
// its window ends, so a test queues its clicks and keys first and lets the modal event loop run
// them; the progress and status windows are opened and changed by direct calls. Widgets are looked
// up by object name at the moment of use, because the frame swaps its page as the wizard moves.
// Outcomes are read from the widgets, from the destination held by the install component, and from
// the messages the recording UI port collected.
QWidget* topLevel(const char* objectName)
{
    // Hidden windows are passed over, so a window that was closed but still exists counts as gone.
    // The checks for nullptr after a modal run rest on this.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QLatin1String(objectName)) {
            return widget;
        }
    }
    return nullptr;
}

// The page the frame shows now.
QWidget* shownPage()
{
    // The lookup is done anew on each call. A page pointer kept from before a Next or Back click
    // still points at the page that was left.
    QWidget* frame = topLevel("TBaseFormContainer");
    auto* panel = frame != nullptr ? frame->findChild<QStackedWidget*>(QStringLiteral("DisplayPanel")) : nullptr;
    return panel != nullptr ? panel->currentWidget() : nullptr;
}

// Searches the whole subtree, and gives nullptr both for a missing name and for a widget of
// another type. A null parent is passed through, so the result of topLevel or shownPage can be
// handed in unchecked.
template <typename T = QWidget> T* child(QWidget* parent, const char* name)
{
    return parent != nullptr ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

void click(QWidget* parent, const char* name)
{
    auto* button = child<QPushButton>(parent, name);
    // ASSERT returns from this helper alone. The calling test is marked as failed but goes on with
    // its next step.
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The visible texts of a page, labels first in their order, then the visible buttons.
std::vector<std::string> texts(QWidget* page)
{
    std::vector<std::string> out;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            out.push_back(label->text().toStdString());
        }
    }
    // Group box titles come between the labels and the buttons, whatever their place on the page.
    // That is why "Destination Directory" stands right before "&Browse" in the expected list of
    // the destination page.
    for (QGroupBox* box : page->findChildren<QGroupBox*>()) {
        if (box->isVisible()) {
            out.push_back(box->title().toStdString());
        }
    }
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (button->isVisible()) {
            out.push_back(button->text().toStdString());
        }
    }
    return out;
}

// Whether a wizard window still runs: its model has no modal result yet (a window that has one stays on
// the screen until its modal run is back).
bool stillRunning(QWidget* window)
{
    // The cast gives null for a null window as well as for one that is not a KitWindow, so the
    // result of topLevel can be passed in directly; both cases count as not running.
    const auto* kit = qobject_cast<KitWindow*>(window);
    return kit != nullptr && kit->model() != nullptr && kit->model()->modalResult == ModalResult::None;
}

// Counts the paints of one window itself (not those of its controls alone).
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget* window) : m_window(window)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint) {
            ++count;
        }
        // False lets the event go on to the window, so counting does not change what is painted.
        return false;
    }
    int count = 0;

private:
    QWidget* m_window;
};

// Runs `steps` once the modal window that `run` opens is up.
void whileUp(const std::function<void()>& steps, const std::function<void()>& run)
{
    // The steps must be queued before run(), which blocks in the modal loop; the zero timer fires
    // once that loop turns. The steps have to end the window themselves, or run() does not come
    // back.
    QTimer::singleShot(0, steps);
    run();
}

// A small installation for each test: one install component, three dialog managers for the phases
// before the install, after a good install and during the copy, and the dialogs they show. All of
// them live in the installer's configuration, so the raw pointers below are good until that is
// reset.
class WizardWindows : public InstallerUiTest
{
protected:
    WizardWindows()
    {
        installer().configuration = std::make_unique<ConfigurationForm>();
        install = &make<TInstall>("Install1");
        install->SetDestDirType(nullptr);
        install->SetDestDir("C:\\Apps\\Quil");
        before = &manager("DialogManager", TManagerType::dmBeforeInstall);
        good = &manager("DialogManager1", TManagerType::dmAfterGoodInstall);
        copy = &manager("DialogManager3", TManagerType::dmDuringCopyFiles);
        dialog<TWelcomeDlg>("WelcomeDlg");
        dialog<TSelectDestinationDlg>("SelectDestinationDlg");
        dialog<TGoodInstallationDlg>("GoodInstallationDlg");
        dialog<TCopyFileDlg>("CopyFileDlg");
        status = &dialog<TInstallStatusDlg>("InstallStatusDlg");
    }
    // The component is created inside the configuration and stays there; the caller gets a
    // reference, not ownership.
    template <typename T> T& make(const std::string& name)
    {
        auto& component = installer().configuration->create<T>();
        component.setName(name);
        return component;
    }
    // The progress window, opened by a file status: Players.z99 at 40 %, the whole at 70 %.
    QWidget* openProgress(TFileStatusParameter& file)
    {
        file.FileName = "Players.z99";
        file.FilePercent = 40;
        file.ContainerPercent = 70;
        // There is no separate call to open the window: the first status passed in brings it up.
        // The caller keeps `file`, so it can change a field and send the same object again.
        copy->UpdateProgressForms(&file);
        return topLevel("TCopyFileForm");
    }
    TDialogManager& manager(const std::string& name, TManagerType type)
    {
        auto& made = make<TDialogManager>(name);
        made.ManagerType = type;
        made.SetContainer(install);
        return made;
    }
    template <typename T> T& dialog(const std::string& name)
    {
        auto& made = make<T>(name);
        made.SetContainer(install);
        return made;
    }
    ScreenSize screen() const
    {
        // This is the whole screen, not the area left free by panels. The expected window places
        // are computed from it.
        const QSize size = QGuiApplication::primaryScreen()->size();
        return {size.width(), size.height()};
    }
    static int caption()
    {
        return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    }

    // Members and the base fixture are destroyed only after this body has run, so an explicit
    // reset here is what puts the models ahead of the view.
    ~WizardWindows() override
    {
        // The wizard's models go before the windows that show them.
        installer().configuration.reset();
    }

    // The view is declared before the port that refers to it. Destruction runs in reverse, so the
    // port is gone before the view is.
    QtInstallerView qtView;
    ScopedPort<InstallerView> installedView{qtView};
    QtInstallerView* view = &qtView;
    TInstall* install = nullptr;
    TDialogManager* before = nullptr;
    TDialogManager* good = nullptr;
    TDialogManager* copy = nullptr;
    TInstallStatusDlg* status = nullptr;
};

TEST_F(WizardWindows, beforeInstallPagesAnswerTheirButtons)
{
    // Titles are collected during the modal run and compared after it. If the steps stop early at
    // a failed assertion, the list is too short and the comparison shows how far they got.
    std::vector<std::string> seen;
    whileUp(
        [&] {
            QWidget* frame = topLevel("TBaseFormContainer");
            ASSERT_NE(frame, nullptr);
            // The expected place comes from the same positioning function, fed with the frame's
            // 478 by 395 size, so the check holds on a screen of any size.
            const ScreenPlace place =
                PositionOnScreen(TZuzivuduDialogPosition::ydpCenter, 478, 395, 0, 0, screen(), caption());
            // frameGeometry counts the title bar and borders, while size() on the next line is the
            // inner area alone. The two must not be mixed when the numbers change.
            EXPECT_EQ(frame->frameGeometry().topLeft(), QPoint(place.left, place.top));
            EXPECT_EQ(frame->size(), QSize(478, 395));
            EXPECT_TRUE(frame->isModal());

            QWidget* page = shownPage();
            seen.push_back(frame->windowTitle().toStdString());
            EXPECT_THAT(texts(page),
                        ElementsAre("This program will install the software on your computer.",
                                    "It is strongly recommended that you exit all Windows programs before running "
                                    "this setup. If you need to close any programs, click Cancel to quit the setup "
                                    "and then close the programs.",
                                    "Click Next to continue with the installation.", "Next >", "Cancel"));
            // The button exists but is hidden on the first page, which is why the text list above
            // has no "< Previous".
            EXPECT_FALSE(child(page, "BackBtn")->isVisible());
            EXPECT_EQ(page->focusWidget(), child(page, "ProceedBtn"));
            EXPECT_EQ(child(page, "ThemeBitmap")->size(), QSize(117, 290));
            EXPECT_EQ(child(page, "ThemePanel")->width(), 136);
            click(page, "ProceedBtn");

            // The panel shows another page after the click, so the pointer has to be fetched
            // again.
            page = shownPage();
            seen.push_back(frame->windowTitle().toStdString());
            EXPECT_THAT(texts(page), ElementsAre("Which directory do you want to install this program into?",
                                                 "To install to the directory displayed below, click Next.",
                                                 "To install to a different directory, click Browse and select "
                                                 "another directory.",
                                                 "Destination Directory", "&Browse", "< Previous", "Next >", "Cancel"));
            EXPECT_EQ(child<QLineEdit>(page, "edDestDir")->text().toStdString(),
                      (dir.path() / "C" / "Apps" / "Quil").string());
            // Going back and forward again must land on the same two pages; the titles pushed here
            // are the third and fourth in the final list.
            click(page, "BackBtn");
            seen.push_back(frame->windowTitle().toStdString());
            click(shownPage(), "ProceedBtn");
            seen.push_back(frame->windowTitle().toStdString());
            // Typing a native folder makes it the destination, in its Windows form.
            QLineEdit* edit = child<QLineEdit>(shownPage(), "edDestDir");
            edit->clear();
            QTest::keyClicks(edit, QString::fromStdString((dir.path() / "C" / "q").string()));
            // Enter in the edit presses the default button: the wizard ends.
            QTest::keyClick(edit, Qt::Key_Return);
        },
        [&] { before->ShowWizard(); });
    EXPECT_THAT(seen, ElementsAre("Welcome", "Choose Destination Location", "Welcome", "Choose Destination Location"));
    // The typed native folder was C/q below the test's directory, which maps back to C:\q.
    EXPECT_EQ(install->DestDir(), "C:\\q");
    EXPECT_EQ(topLevel("TBaseFormContainer"), nullptr);
}

// The two pages treat Escape differently. Welcome has a Cancel button and Escape leaves ShowWizard
// by EAIUserAbort; the final page has just Finish, so Escape must leave it standing.
TEST_F(WizardWindows, escCancelsOnWelcomeAndDoesNothingOnSetupComplete)
{
    whileUp([] { QTest::keyClick(child(shownPage(), "ProceedBtn"), Qt::Key_Escape); },
            [&] { EXPECT_THROW(before->ShowWizard(), EAIUserAbort); });

    // True means that the same page was still visible after Escape. It starts as false, so the
    // test also fails if the steps never get that far.
    bool escaped = false;
    whileUp(
        [&] {
            QWidget* page = shownPage();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(topLevel("TBaseFormContainer")->windowTitle(), QStringLiteral("Setup complete"));
            EXPECT_THAT(texts(page), ElementsAre("The software has been properly installed. You may start the "
                                                 "software by clicking on the icon.",
                                                 "Finish"));
            EXPECT_EQ(page->focusWidget(), child(page, "FinishBtn"));
            QTest::keyClick(child(page, "FinishBtn"), Qt::Key_Escape);
            escaped = shownPage() == page && page->isVisible();
            // Finish is what ends the modal run here, after Escape has had no effect.
            click(page, "FinishBtn");
        },
        [&] { good->ShowWizard(); });
    EXPECT_TRUE(escaped);
}

// The title bar's close button (a close from the window system) and Escape in the destination field both
// act as Cancel: they ask what Cancel asks (here a handler asking through the UI), and "no" keeps the page.
TEST_F(WizardWindows, theCloseButtonAndEscapeAskAsCancelDoes)
{
    // The handler's quitOut decides: true lets the abort go on, false keeps the wizard open. The
    // answer comes from the list prepared on the recording port.
    install->OnUserAbort = [](TCustomInstall&, bool& quitOut) {
        quitOut = ui().messageBox(MessageType::Confirmation, "Quit the setup?", Buttons::YesNo) == Button::Yes;
    };
    for (const bool fromTheField : {false, true}) {
        SCOPED_TRACE(fromTheField ? "Escape in the field" : "close button");
        recording->clear();
        // The answers are used in order. The first request gets No and the page stays; the second
        // gets Yes and ShowWizard throws.
        recording->buttonAnswers = {Button::No, Button::Yes};
        QString stayedOn;
        whileUp(
            [&] {
                QWidget* frame = topLevel("TBaseFormContainer");
                ASSERT_NE(frame, nullptr);
                if (fromTheField) {
                    // The destination field is on the second page, so the Escape case has to go
                    // one page further before it can ask.
                    click(shownPage(), "ProceedBtn");
                }
                const auto ask = [&] {
                    if (fromTheField) {
                        QTest::keyClick(child<QLineEdit>(shownPage(), "edDestDir"), Qt::Key_Escape);
                    } else {
                        // Closing the QWindow sends the close through the platform window, the way
                        // a click on the title bar's button arrives, and not through a direct call
                        // on the widget.
                        frame->windowHandle()->close();
                    }
                };
                ask();
                // The title is noted only while the frame is still up after No. If it closed too
                // early, stayedOn remains empty and the comparison after the run fails.
                if (frame->isVisible()) {
                    stayedOn = frame->windowTitle();
                }
                ask();
                // A way out when the second request did not end the wizard. Without the handler,
                // Cancel aborts with no question, so the modal run returns and the test fails
                // instead of hanging.
                if (stillRunning(frame)) {
                    ADD_FAILURE() << "the wizard is still up";
                    install->OnUserAbort = nullptr;
                    click(shownPage(), "CancelBtn");
                }
            },
            [&] { EXPECT_THROW(before->ShowWizard(), EAIUserAbort); });
        EXPECT_EQ(stayedOn, fromTheField ? QStringLiteral("Choose Destination Location") : QStringLiteral("Welcome"));
        // Exactly two questions, one for each request: a close that asked twice, or not at all,
        // would show here.
        EXPECT_EQ(recording->texts(), std::vector<std::string>(2, "Quit the setup?"));
        EXPECT_EQ(topLevel("TBaseFormContainer"), nullptr);
    }
}

// Keys go where the focus is, as a person's do: the destination page gives Next the focus as it enters, a
// click puts it in the folder box, where it stays from the first key on; Return there ends the wizard.
TEST_F(WizardWindows, typingIntoTheDestinationKeepsTheFocus)
{
    const std::string typed = (dir.path() / "C" / "typed").string();
    whileUp(
        [&] {
            // The steps sit in an inner lambda that is called at once. A failed ASSERT returns
            // from that lambda alone, so the check after it still runs and can close a wizard left
            // open.
            [&] {
                click(shownPage(), "ProceedBtn");
                QWidget* page = shownPage();
                QWidget* frame = page->window();
                EXPECT_EQ(frame->focusWidget(), child(page, "ProceedBtn"));
                auto* edit = child<QLineEdit>(page, "edDestDir");
                QTest::mouseClick(edit, Qt::LeftButton);
                ASSERT_EQ(frame->focusWidget(), edit);
                edit->selectAll();
                // Each key goes to whichever widget has the focus, not straight to the edit. Focus
                // lost after the first letter would otherwise go unnoticed, as keys sent to the
                // edit reach it either way.
                for (const char c : typed) {
                    ASSERT_EQ(frame->focusWidget(), edit) << "before '" << c << "'";
                    QTest::keyClick(frame->focusWidget(), c);
                }
                EXPECT_EQ(edit->text().toStdString(), typed);
                QTest::keyClick(frame->focusWidget(), Qt::Key_Return);
            }();
            // A frame that already has its result may still be visible at this point, so finding
            // it is not enough; stillRunning looks at the model's modal result.
            if (QWidget* frame = topLevel("TBaseFormContainer"); stillRunning(frame)) {
                ADD_FAILURE() << "the wizard is still up on " << frame->windowTitle().toStdString();
                click(shownPage(), "CancelBtn");
            }
        },
        [&] {
            // The abort comes from the fallback Cancel above, which has already recorded a
            // failure. It is swallowed so that the checks below still run.
            try {
                before->ShowWizard();
            } catch (const EAIUserAbort&) {
            }
        });
    EXPECT_EQ(install->DestDir(), "C:\\typed");
    EXPECT_EQ(topLevel("TBaseFormContainer"), nullptr);
}

// A destination that is the root, the home folder or a folder of the system is refused on Next with a plain
// message, and the page stays for another try.
TEST_F(WizardWindows, nextRefusesAFolderNoProductBelongsIn)
{
    // The home folder is moved into the test's directory, so the refusal of a home folder can be
    // tried without touching the real one.
    const ScopedEnv home("HOME", (dir.path() / "home").string());
    fs::create_directories(dir.path() / "home");
    // With Z standing for the root, native folders outside drive C's folder, such as /usr/, also
    // lie on a drive.
    installer().drives.mount('Z', "/");
    bool stayed = true;
    whileUp(
        [&] {
            click(shownPage(), "ProceedBtn");
            QLineEdit* edit = child<QLineEdit>(shownPage(), "edDestDir");
            // Three kinds of refused folder are tried in turn: the root, the home folder itself,
            // and a system folder written with a trailing slash.
            for (const std::string& refused :
                 {std::string("/"), (dir.path() / "home").string(), std::string("/usr/")}) {
                edit->clear();
                QTest::keyClicks(edit, QString::fromStdString(refused));
                click(shownPage(), "ProceedBtn");
                // The result is gathered over all three tries, so one refusal that closed or
                // changed the page turns it false for good.
                stayed = stayed && topLevel("TBaseFormContainer") != nullptr &&
                         topLevel("TBaseFormContainer")->windowTitle() == QStringLiteral("Choose Destination Location");
            }
            edit->clear();
            QTest::keyClicks(edit, QString::fromStdString((dir.path() / "C" / "fine").string()));
            // An accepted folder has to come last, since nothing else in these steps ends the
            // modal run.
            click(shownPage(), "ProceedBtn");
        },
        [&] { before->ShowWizard(); });
    EXPECT_TRUE(stayed);
    // One message for each refused folder and none for the accepted one.
    ASSERT_EQ(recording->messages.size(), 3U);
    EXPECT_EQ(recording->messages[0].type, MessageType::Warning);
    EXPECT_EQ(recording->messages[0].text, "No program belongs in /. Please choose a folder of its own for it, such "
                                           "as a new folder below your home folder.");
    EXPECT_EQ(install->DestDir(), "C:\\fine");
}

// Without a manager there is no frame to hold the page, so the dialog opens it as a window of its
// own, with its own size and title.
TEST_F(WizardWindows, aPageAloneStaysOnTopAndFinishesWithOk)
{
    auto* goodDialog =
        dynamic_cast<TGoodInstallationDlg*>(installer().configuration->FindComponent("GoodInstallationDlg"));
    ASSERT_NE(goodDialog, nullptr);
    // Detaching the dialog from its manager is what selects the stand-alone window when Execute is
    // called.
    goodDialog->SetDialogManager(nullptr);
    bool shown = false;
    whileUp(
        [&] {
            QWidget* page = topLevel("TGoodInstallForm");
            ASSERT_NE(page, nullptr);
            shown = true;
            EXPECT_EQ(page->windowTitle(), QStringLiteral("Setup complete"));
            EXPECT_EQ(page->size(), QSize(470, 368));
            EXPECT_TRUE(page->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            QTest::keyClick(page, Qt::Key_Escape);
            EXPECT_TRUE(page->isVisible());
            // Return presses Finish and gives Execute its true result, whereas the Escape before
            // it changed nothing.
            QTest::keyClick(page, Qt::Key_Return);
        },
        [&] { EXPECT_TRUE(goodDialog->Execute()); });
    EXPECT_TRUE(shown);
}

TEST_F(WizardWindows, aHandlerThatThrowsComesOutAfterTheModalRun)
{
    // The throw happens inside a button click, below Qt's event loop, and exceptions must not pass
    // through that loop. It has to be kept and raised again by ShowWizard, with its type and text
    // unchanged.
    install->OnUserAbort = [](TCustomInstall&, bool&) { throw std::runtime_error("the handler failed"); };
    whileUp([] { click(shownPage(), "CancelBtn"); },
            [&] {
                try {
                    before->ShowWizard();
                    ADD_FAILURE() << "no exception";
                } catch (const std::runtime_error& e) {
                    EXPECT_STREQ(e.what(), "the handler failed");
                }
            });
    // Answered "no", the page stays.
    int asked = 0;
    install->OnUserAbort = [&](TCustomInstall&, bool& quitOut) {
        ++asked;
        quitOut = false;
    };
    whileUp(
        [&] {
            click(shownPage(), "CancelBtn");
            EXPECT_EQ(topLevel("TBaseFormContainer")->windowTitle(), QStringLiteral("Welcome"));
            // The first click leaves Welcome, the second accepts the destination and ends the run.
            // Neither asks about quitting, so the count below stays at one.
            click(shownPage(), "ProceedBtn");
            click(shownPage(), "ProceedBtn");
        },
        [&] { before->ShowWizard(); });
    EXPECT_EQ(asked, 1);
}

// No steps are queued here: the unattended view answers each page by itself, so both calls must
// return without any click and leave the destination as it was set.
TEST_F(WizardWindows, unattendedPressesNextAndFinish)
{
    QtInstallerView unattended(true);
    // From here to the end of the test this view takes the place of the fixture's. It is declared
    // before the port, so the port goes first.
    const ScopedPort<InstallerView> installedUnattended(unattended);
    before->ShowWizard();
    good->ShowWizard();
    EXPECT_EQ(install->DestDir(), "C:\\Apps\\Quil");
}

// Unattended, a destination the page refuses is not answered again and again: the refusal is said once and
// the wizard fails.
TEST_F(WizardWindows, unattendedStopsAtARefusedDestination)
{
    installer().drives.mount('Z', "/");
    // Drive Z is the root, so this destination is one that the page refuses on Next.
    install->SetDestDir("Z:\\");
    QtInstallerView unattended(true);
    const ScopedPort<InstallerView> installedUnattended(unattended);
    // A guard: a view that answers the page forever is stopped, and fails the test.
    QTimer guard;
    guard.setSingleShot(true);
    // The parked exception is a plain std::runtime_error, which the catch for PlainException below
    // does not match, so it leaves the test body and fails the test.
    QObject::connect(&guard, &QTimer::timeout,
                     [&] { unattended.park(std::make_exception_ptr(std::runtime_error("never stopped"))); });
    guard.start(4000);
    try {
        before->ShowWizard();
        ADD_FAILURE() << "the wizard went on";
    } catch (const PlainException& e) {
        EXPECT_STREQ(e.what(), "The unattended installation stopped at the page \"Choose Destination Location\", "
                               "which refused its \"Next >\" button.");
    }
    EXPECT_EQ(recording->texts(), std::vector<std::string>{"No program belongs in /. Please choose a folder of its "
                                                           "own for it, such as a new folder below your home folder."});
}

// This window is not modal, so the test calls the manager and looks at the widgets in turn, with
// no queued steps.
TEST_F(WizardWindows, progressWindowFollowsTheCopyAndIgnoresClose)
{
    TFileStatusParameter file;
    QWidget* window = openProgress(file);
    ASSERT_NE(window, nullptr);
    const ScreenPlace place =
        PositionOnScreen(TZuzivuduDialogPosition::ydpBottomCenter, 474, 146, 0, 30, screen(), caption());
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(place.left, place.top));
    EXPECT_EQ(window->size(), QSize(474, 146));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Copying installation files"));
    EXPECT_THAT(texts(window), ElementsAre("Processing", "Players.z99", "File progress", "Total progress", "Cancel"));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(child<QLabel>(window, "lblCopyingFile")->text(), QStringLiteral("Players.z99"));
    EXPECT_EQ(child<QProgressBar>(window, "ProgressBar1")->value(), 40);
    EXPECT_EQ(child<QProgressBar>(window, "ProgressBar2")->value(), 70);
    EXPECT_FALSE(child(window, "TransferPicture")->isVisible());

    // A download of unknown size.
    TDownloadStatusParameter download(0, "Group1.1", 0, 4096);
    // The same window is used again for a download. The picture, hidden during file copying,
    // appears, and the file bar drops from 40 to 0 because no percentage can be worked out.
    copy->UpdateProgressForms(&download);
    EXPECT_EQ(topLevel("TCopyFileForm"), window);
    EXPECT_TRUE(child(window, "TransferPicture")->isVisible());
    EXPECT_EQ(child<QProgressBar>(window, "ProgressBar1")->value(), 0);

    // The window turns down a close and Escape alike, and neither may count as a request to abort;
    // the flag checked below is set by Cancel.
    EXPECT_FALSE(window->close());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(installer().UserAbortRequested);
    click(window, "CancelBtn");
    EXPECT_TRUE(installer().UserAbortRequested);

    // A handler that throws in the window's Cancel: the failure comes out at the install's next step.
    install->OnUserAbort = [](TCustomInstall&, bool&) { throw std::runtime_error("the handler failed"); };
    click(window, "CancelBtn");
    // The kept failure is raised once and then dropped, so the same call on the next line goes
    // through.
    EXPECT_THROW(copy->UpdateProgressForms(&file), std::runtime_error);
    copy->UpdateProgressForms(&file);

    copy->CloseProgressForms();
    EXPECT_EQ(topLevel("TCopyFileForm"), nullptr);
}

TEST_F(WizardWindows, progressWindowPaintsChangesAtOnceAndAtMostOnceAFrame)
{
    constexpr int kFrameMs = 33;
    TFileStatusParameter file;
    QWidget* window = openProgress(file);
    ASSERT_NE(window, nullptr);
    // Two frames, 66 ms, let the paints from opening the window finish before counting starts.
    QTest::qWait(2 * kFrameMs);
    PaintCount paints(window);
    auto* fileBar = child<QProgressBar>(window, "ProgressBar1");

    // The same state again and again: nothing to paint.
    for (int i = 0; i < 100; ++i) {
        copy->UpdateProgressForms(&file);
        // A paint that was merely scheduled would happen here, so running the events makes sure
        // that needless ones are counted too.
        QApplication::processEvents();
    }
    EXPECT_EQ(paints.count, 0);

    // A change is on the screen at once, in one paint of the window.
    file.FilePercent = 41;
    copy->UpdateProgressForms(&file);
    EXPECT_EQ(fileBar->value(), 41);
    // No events are processed between the update and this check, so the paint must have taken
    // place inside UpdateProgressForms itself.
    EXPECT_EQ(paints.count, 1);

    // Changes at every step: the controls follow each, the window paints at most once a frame and shows
    // the last state when the frame ends.
    QElapsedTimer clock;
    clock.start();
    // The loop makes 49 changes of both percentage and file name, far more than the frames that
    // pass in a quick run.
    for (int percent = 42; percent <= 90; ++percent) {
        file.FilePercent = percent;
        file.FileName = "STATS" + std::to_string(percent) + ".Z99";
        copy->UpdateProgressForms(&file);
        EXPECT_EQ(fileBar->value(), percent);
        QApplication::processEvents();
    }
    EXPECT_EQ(child<QLabel>(window, "lblCopyingFile")->text(), QStringLiteral("STATS90.Z99"));
    // The 2 allows for the single paint counted above and for one at the start of the loop; after
    // that, one for each full frame. With 100 ms elapsed, that is 2 + 3 = 5 paints at most.
    EXPECT_LE(paints.count, 2 + static_cast<int>(clock.elapsed() / kFrameMs));
    const int beforeFrameEnd = paints.count;
    // The last changes may still wait for their frame to end. After the wait at least one more
    // paint must have come, otherwise the screen would be left behind the controls.
    QTest::qWait(2 * kFrameMs);
    EXPECT_GT(paints.count, beforeFrameEnd);
    copy->CloseProgressForms();
}

TEST_F(WizardWindows, statusWindowIsAsWideAsItsText)
{
    const std::string first = "Installing shell links...";
    status->Push(first);
    QWidget* window = topLevel("TInstallStatusForm");
    ASSERT_NE(window, nullptr);
    const QFontMetrics metrics(kitFont(11));
    // The window is 89 pixels wider than its text in the 11-size kit font: a text of 150 pixels
    // gives a width of 239.
    const int width = metrics.horizontalAdvance(QString::fromStdString(first)) + 0 + 56 + 8 + 25;
    EXPECT_EQ(window->width(), width);
    // Halves round to the even number. On a screen 1024 wide, a window of 239 gives 512 - 119.5 =
    // 392.5, so x is 392 and not 393.
    EXPECT_EQ(window->x(), static_cast<int>(roundHalfEven(screen().width / 2.0 - width / 2.0)));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    auto* label = child<QLabel>(window, "lblMessage");
    EXPECT_EQ(label->text().toStdString(), first);
    EXPECT_EQ(label->width(), metrics.horizontalAdvance(QString::fromStdString(first)));
    // The label is centred on a height of 58 with the same rounding: a font height of 17 gives 29
    // - 8.5 = 20.5, so y is 20.
    EXPECT_EQ(label->y(), static_cast<int>(roundHalfEven(58 / 2.0 - metrics.height() / 2.0)));
    EXPECT_FALSE(window->close());

    // Messages form a stack. Push shows the new text, Drop brings back the one below together with
    // its width, and dropping the last one hides the window.
    status->Push("Installing registry keys...");
    EXPECT_EQ(label->text(), QStringLiteral("Installing registry keys..."));
    status->Drop();
    EXPECT_EQ(label->text().toStdString(), first);
    EXPECT_EQ(window->width(), width);
    status->Drop();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WizardWindows, browseCreatesTheChosenFolderAndFillsTheEdit)
{
    const fs::path chosen = dir.path() / "C" / "Games" / "Quil";
    whileUp(
        [&] {
            click(shownPage(), "ProceedBtn");
            // The browser is a second modal window, opened by the Browse click further down, which
            // does not return until the browser closes. Its steps must therefore be queued before
            // that click.
            QTimer::singleShot(0, [&] {
                QWidget* browser = topLevel("FolderBrowserDialog");
                ASSERT_NE(browser, nullptr);
                EXPECT_EQ(browser->windowTitle(), QStringLiteral("Select Destination Folder"));
                // Opening the browser must not create the proposed destination, and OK is enabled
                // even though that folder does not exist yet.
                EXPECT_FALSE(fs::exists(dir.path() / "C" / "Apps" / "Quil"));
                EXPECT_TRUE(child(browser, "OKBtn")->isEnabled());
                EXPECT_TRUE(child(browser, "NewFolderBtn")->isVisible());
                QLineEdit* path = child<QLineEdit>(browser, "PathEdit");
                path->selectAll();
                QTest::keyClicks(path, QString::fromStdString(chosen.string()));
                click(browser, "OKBtn");
            });
            click(shownPage(), "BrowseBtn");
            // The browser has closed by now, so the field must already hold the chosen native
            // path, before Next takes it over.
            EXPECT_EQ(child<QLineEdit>(shownPage(), "edDestDir")->text().toStdString(), chosen.string());
            click(shownPage(), "ProceedBtn");
        },
        [&] { before->ShowWizard(); });
    EXPECT_TRUE(fs::is_directory(chosen));
    EXPECT_EQ(install->DestDir(), "C:\\Games\\Quil");
}

// Pictures for a person, not a test: scripts/screenshots.sh runs it (CTest leaves every screenshot case
// out) and writes the wizard's windows as the person sees them to QUIL_SCREENSHOT_DIR.
TEST_F(WizardWindows, screenshotsForALook)
{
    const QString folder = qEnvironmentVariable("QUIL_SCREENSHOT_DIR");
    // Running this case without the variable is a failure, not a skip, so it has to be left out of
    // ordinary runs by name.
    ASSERT_FALSE(folder.isEmpty()) << "scripts/screenshots.sh sets QUIL_SCREENSHOT_DIR";
    // Set before the wizard opens, so that its pages are built with the picture.
    install->DialogThemeBitmap = Picture::builtIn("ZELKTHEME");
    auto shoot = [&](QWidget* window, const char* name) {
        // Pending layout and paint work is done first, so the grab shows the finished window. A
        // save that fails, for example because the folder is missing, fails the test.
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(folder + QLatin1Char('/') + QLatin1String(name)));
    };
    whileUp(
        [&] {
            shoot(topLevel("TBaseFormContainer"), "welcome.png");
            click(shownPage(), "ProceedBtn");
            shoot(topLevel("TBaseFormContainer"), "destination.png");
            click(shownPage(), "ProceedBtn");
        },
        [&] { before->ShowWizard(); });
    whileUp(
        [&] {
            shoot(topLevel("TBaseFormContainer"), "setup-complete.png");
            click(shownPage(), "FinishBtn");
        },
        [&] { good->ShowWizard(); });
    TFileStatusParameter file;
    file.FileName = "STATS1998Team.Z99";
    file.FilePercent = 60;
    file.ContainerPercent = 35;
    copy->UpdateProgressForms(&file);
    shoot(topLevel("TCopyFileForm"), "progress.png");
    copy->CloseProgressForms();
    status->Push("Installing shell links...");
    shoot(topLevel("TInstallStatusForm"), "status.png");
    status->Drop();
    TForm1 mainForm;
    mainForm.show();
    shoot(&mainForm, "main-form.png");
    EXPECT_TRUE(themePicture(kDefaultThemePicture).save(folder + QStringLiteral("/install-theme.png")));
}

} // namespace
} // namespace quil::test
