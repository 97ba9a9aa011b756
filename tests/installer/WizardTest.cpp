// SPDX-License-Identifier: MIT
#include "installer/DialogManager.h"
#include "installer/DialogRegistry.h"
#include "installer/DizaCompress.h"
#include "installer/Exceptions.h"
#include "installer/HeadlessApplication.h"
#include "installer/HeadlessInstallerView.h"
#include "installer/InstallDialogs.h"
#include "installer/OpenFolderDialog.h"
#include "installer/ParameterObjects.h"
#include "installer/ScreenPosition.h"
#include "installer/StandardPathSpecifiers.h"
#include "installer/Translation.h"
#include "installer/WizardPages.h"
#include "tests/installer/InstallTreeFixture.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>

#include <array>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the install wizard without a screen. Dialogs and managers hang on one TInstall; ShowWizard
// or a broadcast makes a manager collect its registered pages in a frame, and a headless view
// presses scripted buttons and notes what each page showed. The tests then read that record, the
// texts of message boxes and the state of the install. The object behind installer() is shared by
// all of this, so a test that builds a frame by hand sets CurrentDialogManager first, which
// BuildPages needs, and clears it afterwards.
constexpr std::string_view kWelcome = "Welcome";
constexpr std::string_view kDestination = "Choose Destination Location";
constexpr std::string_view kComplete = "Setup complete";
constexpr std::string_view kCopying = "Copying installation files";

// The product's wizard on a small tree: the six managers and five dialogs of the configuration, a group
// with one file, and the installer program started with "-sC:\dist".
class Wizard : public InstallTreeTest
{
protected:
    // Members are made in the order of their declaration: the install comes first because managers
    // and dialogs are attached to it, and the managers come before the dialogs. No dialog is given
    // its manager here; each gets one through its container.
    Wizard()
        : program(dir.path() / "setup" / "QuilInst"), install(makeInstall()),
          before(manager("DialogManager", TManagerType::dmBeforeInstall)),
          good(manager("DialogManager1", TManagerType::dmAfterGoodInstall)),
          bad(manager("DialogManager2", TManagerType::dmAfterBadInstall)),
          copy(manager("DialogManager3", TManagerType::dmDuringCopyFiles)),
          disk(manager("DialogManager4", TManagerType::dmChangeDisk)),
          reboot(manager("DialogManager5", TManagerType::dmReboot)), welcome(dialog<TWelcomeDlg>("WelcomeDlg")),
          destination(dialog<TSelectDestinationDlg>("SelectDestinationDlg")),
          copyDialog(dialog<TCopyFileDlg>("CopyFileDlg")),
          complete(dialog<TGoodInstallationDlg>("GoodInstallationDlg")),
          status(dialog<TInstallStatusDlg>("InstallStatusDlg"))
    {
        writeText(program, "installer");
        installer().installerProgram = program;
        installer().commandLine = {"-sC:\\dist"};
        // Reads from the inside out: group G in the install, directory D in the group, file A in
        // the directory. Installing that file is what the log shows as "install A".
        makeFile("A", &makeDirectory("D", &makeGroup("G", &install)), 10);
    }

    // The form owns the new manager; the reference stays good until the form destroys it. The type
    // is set before the container, so the install meets a manager that already has its kind.
    TDialogManager& manager(const std::string& name, TManagerType type)
    {
        auto& made = form().create<TDialogManager>();
        made.setName(name);
        made.ManagerType = type;
        made.SetContainer(&install);
        return made;
    }
    // Attaching the container comes last, and it is the step after which the dialog is found in
    // its registry and with its manager.
    template <typename T> T& dialog(const std::string& name)
    {
        auto& made = form().create<T>();
        made.setName(name);
        made.SetContainer(&install);
        return made;
    }
    // Looks the view up on each call, because some tests replace it half way. A reference kept
    // across such a change would point to the old view. The cast throws if the installed view is
    // not a headless one.
    HeadlessInstallerView& view()
    {
        return dynamic_cast<HeadlessInstallerView&>(installerView());
    }
    // Gives one caption for each time a page was shown, so a page that is returned to appears
    // again.
    std::vector<std::string> captions()
    {
        std::vector<std::string> out;
        for (const auto& look : view().seen) {
            out.push_back(look.caption);
        }
        return out;
    }
    // Loading ends, the main form is activated: the install runs.
    void run()
    {
        form().endLoading();
        dynamic_cast<HeadlessApplication&>(*installer().application).activate();
    }
    // Worked out anew on each call, so it follows a destination the wizard has changed. Tests that
    // need the first folder must keep a copy.
    std::string nativeDestination()
    {
        return installer().drives.toNative(install.GetDestinationDir())->string();
    }

    fs::path program;
    // These refer to components owned by the form. A test that destroys one must not use its
    // member afterwards.
    TInstall& install;
    TDialogManager& before;
    TDialogManager& good;
    TDialogManager& bad;
    TDialogManager& copy;
    TDialogManager& disk;
    TDialogManager& reboot;
    TWelcomeDlg& welcome;
    TSelectDestinationDlg& destination;
    TCopyFileDlg& copyDialog;
    TGoodInstallationDlg& complete;
    TInstallStatusDlg& status;
};

TEST_F(Wizard, registersEachDialogWithItsManager)
{
    EXPECT_EQ(welcome.DialogManager(), &before);
    EXPECT_EQ(destination.DialogManager(), &before);
    EXPECT_EQ(complete.DialogManager(), &good);
    EXPECT_EQ(copyDialog.DialogManager(), &copy);
    // The status dialog works without a manager and answers the broadcasts itself, so an empty
    // reference is right here.
    EXPECT_EQ(status.DialogManager(), nullptr);
    EXPECT_THAT(before.dialogs(), ElementsAre(&welcome, &destination));
    // The registry is shared by all managers: welcome and destination belong to the one before the
    // install, the third entry is the setup-complete page of another. The progress form is kept in
    // a list of its own.
    ASSERT_EQ(installer().WizardPageForms->Count(), 3);
    EXPECT_EQ(installer().WizardPageForms->Items[1]->Dialog, &destination);
    ASSERT_EQ(installer().ProgressForms->Count(), 1);
    EXPECT_EQ(installer().ProgressForms->Items[0]->FormClass, &kCopyFileFormKind);
    EXPECT_EQ(welcome.Order(), 10);
    EXPECT_EQ(destination.Order(), 45);
    EXPECT_EQ(copyDialog.Position, TZuzivuduDialogPosition::ydpBottomCenter);

    // A dialog that goes leaves its registry and its manager; a manager that goes empties the reference.
    form().destroyComponent(&destination);
    EXPECT_EQ(installer().WizardPageForms->Count(), 2);
    EXPECT_THAT(before.dialogs(), ElementsAre(&welcome));
    form().destroyComponent(&before);
    EXPECT_EQ(welcome.DialogManager(), nullptr);
}

TEST_F(Wizard, beforeInstallFlowEndsOnSetupComplete)
{
    // No presses are scripted. With its list empty the view presses a button of its own accord,
    // which carries the wizard through to Finish.
    run();
    ASSERT_EQ(view().seen.size(), 3U);
    const auto& seen = view().seen;
    EXPECT_EQ(seen[0].caption, kWelcome);
    EXPECT_THAT(seen[0].visible, ElementsAre("ProceedBtn", "CancelBtn"));
    EXPECT_EQ(seen[0].focus, "ProceedBtn");
    EXPECT_EQ(seen[1].caption, kDestination);
    EXPECT_THAT(seen[1].visible, ElementsAre("BrowseBtn", "BackBtn", "ProceedBtn", "CancelBtn"));
    EXPECT_EQ(seen[1].destDir, nativeDestination());
    EXPECT_EQ(seen[1].focus, "ProceedBtn");
    // The setup-complete page alone in its frame: only Finish, focused.
    EXPECT_EQ(seen[2].caption, kComplete);
    EXPECT_THAT(seen[2].visible, ElementsAre("FinishBtn"));
    EXPECT_EQ(seen[2].focus, "FinishBtn");
    EXPECT_THAT(view().calls, ::testing::Contains("press FinishBtn"));
    EXPECT_EQ(install.exitCode, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "install A"), 1);
    // The pointer is set only while a wizard runs, and the pages go with their frame, so neither
    // may be left behind after the install.
    EXPECT_EQ(installer().CurrentDialogManager, nullptr);
    EXPECT_EQ(welcome.form(), nullptr);
    EXPECT_TRUE(recording->texts().empty());
}

TEST_F(Wizard, backReturnsToWelcome)
{
    // Only the first two presses are scripted; after Back the view goes forward on its own, which
    // gives four pages in all.
    view().presses = {"ProceedBtn", "BackBtn"};
    before.ShowWizard();
    EXPECT_THAT(captions(), ElementsAre(kWelcome, kDestination, kWelcome, kDestination));
    EXPECT_THAT(view().seen[2].visible, ElementsAre("ProceedBtn", "CancelBtn"));
    // A hidden button cannot be pressed.
    view().presses = {"BackBtn"};
    // The welcome page is first and has no Back button, so the view notes the press as refused and
    // carries on.
    before.ShowWizard();
    EXPECT_THAT(view().calls, ::testing::Contains("refused BackBtn"));
}

TEST_F(Wizard, cancelTable)
{
    struct Row
    {
        std::vector<std::string> presses;
        bool agree;
    };
    for (const Row& row : {Row{{"CancelBtn"}, true}, Row{{"ProceedBtn", "CancelBtn"}, true}, Row{{"CancelBtn"}, false},
                           Row{{"ProceedBtn", "CancelBtn"}, false}}) {
        SCOPED_TRACE(row.presses.size());
        // One view serves all four rows, so its record is emptied to keep the indexes below valid
        // for the current row.
        view().seen.clear();
        view().calls.clear();
        view().presses.assign(row.presses.begin(), row.presses.end());
        int asked = 0;
        // The handler's answer decides whether the wizard ends. The count shows that one Cancel
        // asks exactly one question.
        install.OnUserAbort = [&](TCustomInstall&, bool& quitOut) {
            ++asked;
            quitOut = row.agree;
        };
        if (row.agree) {
            EXPECT_THROW(before.ShowWizard(), EAIUserAbort);
            // The exception comes after the view returned.
            EXPECT_EQ(view().calls.back(), "press CancelBtn");
            // One page was shown for each press, so nothing was shown again after the agreed
            // Cancel.
            EXPECT_EQ(view().seen.size(), row.presses.size());
        } else {
            before.ShowWizard();
            // The same page stays, then the wizard goes on.
            const std::size_t cancelled = row.presses.size() - 1;
            // The last press is the Cancel. For Proceed, Cancel that is index 1, the destination
            // page, which must appear again at index 2.
            EXPECT_EQ(view().seen[cancelled + 1].caption, view().seen[cancelled].caption);
        }
        EXPECT_EQ(asked, 1);
        // Must be cleared on both ways out, also when the wizard ended by an exception.
        EXPECT_EQ(installer().CurrentDialogManager, nullptr);
    }
    EXPECT_TRUE(recording->texts().empty());

    // Without a handler the Cancel goes through at once.
    install.OnUserAbort = nullptr;
    view().presses = {"CancelBtn"};
    EXPECT_THROW(before.ShowWizard(), EAIUserAbort);
}

TEST_F(Wizard, cancelOnWelcomeEndsTheInstallQuietly)
{
    view().presses = {"CancelBtn"};
    run();
    EXPECT_EQ(install.exitCode, 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "install A"), 0);
    EXPECT_TRUE(recording->texts().empty());
    EXPECT_THAT(captions(), ElementsAre(kWelcome));
}

TEST_F(Wizard, progressCancelSetsBothAbortFlags)
{
    // The refusal comes first: both flags have to stay down then, and go up only when the person
    // agrees.
    for (const bool agree : {false, true}) {
        installer().archive->Abort = false;
        installer().UserAbortRequested = false;
        install.OnUserAbort = [agree](TCustomInstall&, bool& quitOut) { quitOut = agree; };
        // The progress window is not modal, so its presses are tied to a refresh count. One more
        // than the present count means the refresh that the status broadcast below causes.
        view().modelessPresses = {{view().refreshes + 1, "CancelBtn"}};
        TFileStatusParameter parameter;
        install.NotifyHelpers(&install, broadcast::kStatus, &parameter);
        EXPECT_EQ(installer().archive->Abort, agree);
        EXPECT_EQ(installer().UserAbortRequested, agree);
        // Closes the progress window, so the next round starts with a new one.
        install.NotifyHelpers(&install, broadcast::kFinished, nullptr);
    }
}

// A close request is the shown page's Cancel, with Cancel's question; a page without a cancel button and
// the progress and status windows refuse it.
TEST_F(Wizard, closeRequestsActAsCancel)
{
    // The first close is refused by the handler and the second accepted. A third question would
    // run past the list and throw, failing the test.
    std::vector<bool> answers{false, true};
    int asked = 0;
    install.OnUserAbort = [&](TCustomInstall&, bool& quitOut) { quitOut = answers.at(asked++); };
    view().presses = {"ProceedBtn", "Close", "Close"};
    EXPECT_THROW(before.ShowWizard(), EAIUserAbort);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(std::count(view().calls.begin(), view().calls.end(), "close refused"), 1);
    EXPECT_EQ(view().calls.back(), "closed");
    // Refused, the destination page stayed for the second close.
    EXPECT_EQ(view().seen.at(2).caption, kDestination);

    view().calls.clear();
    view().presses = {"Close"};
    // The setup-complete page has no Cancel button, so the close is refused without a question,
    // the count stays at 2 and the page waits for Finish.
    good.ShowWizard();
    EXPECT_EQ(asked, 2);
    EXPECT_THAT(view().calls, ElementsAre("modal Setup complete", "close refused", "press FinishBtn"));

    TBaseFormContainer frame;
    // A frame without a result must not close. Once Cancel has been set as the result, the
    // question has been dealt with and the same call lets it go.
    EXPECT_FALSE(frame.CloseQuery());
    frame.modalResult = ModalResult::Cancel;
    EXPECT_TRUE(frame.CloseQuery());
    EXPECT_FALSE(TCopyFileForm().CloseQuery());
    EXPECT_FALSE(TInstallStatusForm().CloseQuery());
}

TEST_F(Wizard, managersWithoutPagesShowNothing)
{
    // These managers have no dialogs. They must not even open an empty frame, and the broadcasts
    // that reach them must pass quietly.
    bad.ShowWizard();
    reboot.ShowWizard();
    TDiskParameter diskParameter(2, "A:\\");
    TParameterList list{&install, &diskParameter};
    install.NotifyHelpers(&install, broadcast::kNewDisk, &list);
    install.NotifyHelpers(&install, broadcast::kAfterBadInstall, nullptr);
    EXPECT_THAT(view().calls, IsEmpty());
}

TEST_F(Wizard, typedDestinations)
{
    // The rows with ~ are built from this folder, so HOME has to be set when the test runs.
    const std::string homeFolder = std::getenv("HOME");
    struct Row
    {
        std::string typed;
        std::string destDir;
    };
    const Row rows[] = {
        {native("apps/q").string(), "C:\\apps\\q"},
        {"~/apps/q", *installer().drives.toWindows(fs::path(homeFolder) / "apps" / "q")},
        {"~/q", *installer().drives.toWindows(fs::path(homeFolder) / "q")},
        {"D:\\Apps\\Q", "D:\\Apps\\Q"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        // Proceeding with a typed folder clears the standard folder and overwrites the path, so
        // both are put back before each row.
        install.SetDestDir("\\MyApplication");
        install.SetDestDirType(installer().StandardPathSpecifiers.find<TpsProgramFiles>());
        // The text goes into the destination edit as if typed, in native, home-relative or Windows
        // form. All of them must end up as a Windows path in the install.
        view().typeDestDir = row.typed;
        view().presses = {"ProceedBtn", "ProceedBtn"};
        before.ShowWizard();
        // With a standard folder set, DestDir is only the part below it. A typed path is complete,
        // so the standard folder has to go or it would be put in front.
        EXPECT_EQ(install.DestDirType(), nullptr);
        EXPECT_EQ(install.DestDir(), row.destDir);
        EXPECT_EQ(install.GetDestinationDir(), row.destDir);
        // A new view drops the typed text and the page record of this row together.
        installer().view = std::make_unique<HeadlessInstallerView>();
    }

    // The page filling its own edit changes nothing.
    install.SetDestDir("\\MyApplication");
    install.SetDestDirType(installer().StandardPathSpecifiers.find<TpsProgramFiles>());
    TSelectDestinationForm page;
    // Writing the edit from code must not count as typing. If it did, merely showing the page
    // would replace the program folder and its relative path by a fixed one.
    page.UpdatePage();
    EXPECT_EQ(page.edDestDir.text, nativeDestination());
    EXPECT_NE(install.DestDirType(), nullptr);
    EXPECT_EQ(install.DestDir(), "\\MyApplication");
}

// No product belongs in the root, the home folder itself or a folder of the system, however it is spelt.
TEST(UnfitDestination, refusesTheRootHomeAndSystemFolders)
{
    const TempDir dir;
    // Declared after the temporary folder, so HOME is restored before that folder is removed.
    const ScopedEnv home("HOME", (dir.path() / "home").c_str());
    fs::create_directories(dir.path() / "home");
    // The spellings matter as much as the folders: a trailing slash changes nothing, and
    // /usr/../etc is judged as /etc. A folder of its own below the home folder, /opt, /usr/local
    // or /dev/shm is accepted although the folders above it are partly refused.
    const std::pair<std::string, bool> rows[] = {
        {"/", true},
        {"/usr", true},
        {"/usr/", true},
        {"/usr/../etc", true},
        {"/bin", true},
        {"/proc/1", true},
        {"/sys/kernel", true},
        {"/dev", true},
        {"/dev/shm/q", false},
        {(dir.path() / "home").string(), true},
        {(dir.path() / "home/").string(), true},
        {(dir.path() / "home" / "Quil1999").string(), false},
        {"/opt/Quil1999", false},
        {"/usr/local/Quil1999", false},
    };
    for (const auto& [folder, unfit] : rows) {
        EXPECT_EQ(isUnfitDestination(folder), unfit) << folder;
    }
}

TEST_F(Wizard, blankDestinationHidesTheGroupBox)
{
    // With neither a standard folder nor a path there is no destination to choose, so the page
    // comes up without its Browse button.
    install.SetDestDirType(nullptr);
    install.SetDestDir("");
    before.ShowWizard();
    EXPECT_THAT(view().seen[1].visible, ElementsAre("BackBtn", "ProceedBtn", "CancelBtn"));
}

// A view that notes whether the destination exists while the browser is open.
class WatchingView : public HeadlessInstallerView
{
public:
    explicit WatchingView(fs::path watched) : m_watched(std::move(watched))
    {
    }
    bool browseFolder(TOpenFolderDialog& dialog) override
    {
        // Noted before the base class gives its answer, so it shows the disk as the browser found
        // it and not what the choice led to.
        existed.push_back(fs::exists(m_watched));
        return HeadlessInstallerView::browseFolder(dialog);
    }
    std::vector<bool> existed;

private:
    fs::path m_watched;
};

TEST_F(Wizard, browseCreatesOnlyTheChosenFolder)
{
    const std::string original = nativeDestination();
    WatchingView watching(original);
    HeadlessInstallerView headless;
    // Held in an optional so the view can be changed in mid-test: emplace first destroys the old
    // port and then installs the new view. Both views are declared earlier and so outlive it.
    std::optional<ScopedPort<InstallerView>> installedView(std::in_place, watching);
    // Cancel: nothing changes, nothing is made.
    view().presses = {"ProceedBtn", "BrowseBtn"};
    // An empty answer means the browser was cancelled. The wizard must then go on with the old
    // destination, path and standard folder unchanged.
    view().folderAnswers = {std::nullopt};
    before.ShowWizard();
    EXPECT_THAT(dynamic_cast<WatchingView&>(view()).existed, ElementsAre(false));
    EXPECT_FALSE(fs::exists(original));
    EXPECT_EQ(install.DestDir(), "\\MyApplication");
    EXPECT_THAT(view().calls, ::testing::Contains("browse " + install.GetDestinationDir()));

    // An uncreatable answer: the box, and the browser asks again.
    writeText(native("file"), "x");
    // "file" is a plain file, so no folder can be made below it, whoever runs the test.
    const std::string refused = native("file/sub").string();
    const std::string chosen = native("X/Y/Z").string();
    installedView.emplace(headless);
    view().presses = {"ProceedBtn", "BrowseBtn"};
    // Two answers for one press of Browse: the first fails and brings up the box, and the browser
    // then asks again and takes the second.
    view().folderAnswers = {refused, chosen};
    before.ShowWizard();
    EXPECT_THAT(recording->texts(), ElementsAre("Cannot create the folder " + refused));
    // The proposed folder is still not there. Only the folder that was chosen may be made, with
    // its missing parents X and Y.
    EXPECT_FALSE(fs::exists(original));
    EXPECT_TRUE(fs::is_directory(chosen));
    EXPECT_EQ(install.DestDirType(), nullptr);
    EXPECT_EQ(install.DestDir(), "C:\\X\\Y\\Z");
    // The edit shows the folder, and the view's later presses saw it.
    EXPECT_EQ(view().seen.back().destDir, chosen);
}

TEST(FolderBrowser, startsOnTheNearestExistingParent)
{
    TempDir dir;
    InstallerState& state = installer();
    // There is no fixture here, so the shared state is reset before use and again at the end, when
    // the mounted folder is about to go.
    state.reset();
    state.drives.mount('C', dir.path());
    fs::create_directories(dir.path() / "a");
    TOpenFolderDialog browser;
    // Only a exists. The selection in the tree climbs from c over b to a, while the edit keeps the
    // full path, so the missing folders are not lost.
    browser.Directory = "C:\\a\\b\\c\\";
    EXPECT_EQ(browser.initialSelection(), dir.path() / "a");
    browser.start();
    EXPECT_EQ(browser.pathEditText(), (dir.path() / "a" / "b" / "c").string());
    EXPECT_TRUE(browser.newFolderVisible());

    // A selection fills the edit unless the person is typing there.
    browser.select(dir.path());
    EXPECT_EQ(browser.pathEditText(), dir.path().string());
    // From here the browser counts the person as typing: the next select moves the selection but
    // leaves the typed text alone, until stopTyping ends it.
    EXPECT_EQ(browser.typePath((dir.path() / "a").string()), dir.path() / "a");
    browser.select(dir.path());
    EXPECT_EQ(browser.pathEditText(), (dir.path() / "a").string());
    browser.stopTyping();

    // New Folder makes one folder below the current path and selects it; a name with a separator is refused.
    ScopedRecordingUi recording;
    browser.select(dir.path() / "a");
    // One answer for each call of newFolder below. The first makes n; the second holds separators
    // and would lead out of the selected folder.
    recording->inputAnswers = {std::string("n"), std::string("../x")};
    EXPECT_TRUE(browser.newFolder());
    EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "n"));
    EXPECT_EQ(browser.currentPath(), dir.path() / "a" / "n");
    EXPECT_FALSE(browser.newFolder());
    EXPECT_FALSE(fs::exists(dir.path() / "a" / "x"));
    // Only confirming writes the selection back to Directory, turned into a Windows path.
    EXPECT_TRUE(browser.confirm());
    EXPECT_EQ(browser.Directory, "C:\\a\\n");
    state.reset();
}

TEST_F(Wizard, sortTable)
{
    struct Row
    {
        std::vector<int> orders;    // in registration order
        std::vector<int> pageOrder; // the registration indexes of the pages, in page order
    };
    // Pages with equal orders do not simply keep their registration order. With 10, 10, 5 the last
    // page changes places with the first, which leaves 2, 1, 0; with 10, 5, 10 the two tens stay
    // in order, as 1, 0, 2. A stable sort would fail the second row.
    const Row rows[] = {
        {{10, 45}, {0, 1}},
        {{10, 10, 5}, {2, 1, 0}},
        {{10, 5, 10}, {1, 0, 2}},
        {{45, 10, 10}, {1, 2, 0}},
    };
    // The fixture's own dialogs would turn up among the pages of this manager, so they go first.
    form().destroyComponent(&welcome);
    form().destroyComponent(&destination);
    for (const Row& row : rows) {
        std::vector<TWelcomeDlg*> dialogs;
        for (const int order : row.orders) {
            auto& made = form().create<TWelcomeDlg>();
            made.SetContainer(&install);
            made.setOrder(order);
            dialogs.push_back(&made);
        }
        installer().CurrentDialogManager = &before;
        TBaseFormContainer frame;
        frame.BuildPages();
        installer().CurrentDialogManager = nullptr;
        std::vector<int> got;
        for (int i = 0; i < frame.PageCount(); ++i) {
            // A page is identified by the place of its dialog in the list. A page of any other
            // dialog would give the length of the list, an index no row expects.
            got.push_back(
                static_cast<int>(std::find(dialogs.begin(), dialogs.end(), frame.Pages(i).Dialog) - dialogs.begin()));
        }
        EXPECT_EQ(got, row.pageOrder);
        for (TWelcomeDlg* made : dialogs) {
            // Takes the dialogs out of the registry and the manager, so the next row starts with
            // none.
            form().destroyComponent(made);
        }
    }
}

TEST_F(Wizard, pagesWithoutDialogUseTheirOwnOrderAndManager)
{
    // With no dialog behind it, an entry takes its order and its kind of manager from the form
    // itself.
    installer().WizardPageForms->Add(kGoodInstallFormKind, nullptr);
    installer().WizardPageForms->Add(kSelectDestinationFormKind, nullptr);
    installer().WizardPageForms->Add(kWelcomeFormKind, nullptr);
    installer().CurrentDialogManager = &before;
    TBaseFormContainer frame;
    frame.BuildPages();
    installer().CurrentDialogManager = nullptr;
    // Registered: welcome 10, destination 45 (dialogs), then a bare destination (45) and welcome (5); the
    // setup-complete page belongs to another manager.
    std::vector<std::string> pages;
    for (int i = 0; i < frame.PageCount(); ++i) {
        pages.push_back(frame.Pages(i).Caption + (frame.Pages(i).Dialog != nullptr ? "*" : ""));
    }
    // The two destination pages tie at 45, and the bare one comes first although it was registered
    // later, another case where a tie does not follow registration.
    EXPECT_THAT(pages,
                ElementsAre("Welcome", "Welcome*", "Choose Destination Location", "Choose Destination Location*"));
}

// Marks each text with the language it was translated into.
class MarkingTranslator : public Translator
{
public:
    std::string translate(std::string_view text) const override
    {
        return "[" + std::to_string(m_language) + "]" + std::string(text);
    }
    int targetLanguage() const override
    {
        return m_language;
    }
    void setTargetLanguage(int language) override
    {
        m_language = language;
    }
    std::optional<LanguageFont> languageFont() const override
    {
        // The negative height turns up as 13 in the page's font, so the sign is not passed on.
        return LanguageFont{"Arial", -13};
    }

private:
    // Stands for the main language. Texts marked [7] were translated into it, and it has to be
    // back after a dialog has used a language of its own.
    int m_language = 7;
};

TEST_F(Wizard, pagesTakeTheDialogsLanguageAndPicture)
{
    MarkingTranslator translator;
    // The shared state holds only a pointer to this local object, so it must be cleared before the
    // test ends.
    installer().translator = &translator;
    install.DialogThemeBitmap = Picture::builtIn("ZELKTHEME");
    // The dialog's own picture goes before the install's. The destination dialog sets none and so
    // gets the install's picture.
    welcome.SetThemeBitmap(Picture::encoded("\x89PNG"));
    welcome.OverrideMainTranslator = true;
    welcome.TranslateIntoLanguage = TDizaLanguage::ylEnglish;
    // With both switches off the page must keep its written texts and default font even though a
    // translator is present.
    destination.AutoSetFont = false;
    destination.AutoTranslate = false;
    installer().CurrentDialogManager = &before;
    TBaseFormContainer frame;
    frame.BuildPages();
    installer().CurrentDialogManager = nullptr;
    installer().translator = nullptr;
    ASSERT_EQ(frame.PageCount(), 2);
    const auto& first = dynamic_cast<TWelcomeForm&>(frame.Pages(0));
    const auto& second = dynamic_cast<TSelectDestinationForm&>(frame.Pages(1));
    EXPECT_EQ(first.ThemeBitmap.picture, Picture::encoded("\x89PNG"));
    EXPECT_EQ(second.ThemeBitmap.picture, Picture::builtIn("ZELKTHEME"));
    // The welcome page in its own language, the main language restored; the destination page untouched.
    // Translated twice (by the dialog, then by the frame), from the written text each time.
    EXPECT_EQ(first.Caption, "[1]Welcome");
    EXPECT_EQ(first.Label3.caption, "[1]Click Next to continue with the installation.");
    EXPECT_EQ(first.Font, (FormFont{"Arial", 13, false}));
    // The welcome dialog switched the translator to its own language; left that way, later pages
    // would come out in the wrong one.
    EXPECT_EQ(translator.targetLanguage(), 7);
    EXPECT_EQ(second.Caption, kDestination);
    EXPECT_EQ(second.Font, FormFont{});

    // The plain failures are translated too.
    installer().translator = &translator;
    EXPECT_EQ(messageOf([] { TBaseFormContainer().BuildPages(); }), "[7]The current dialog manager is not defined");
    installer().translator = nullptr;
}

// A view that notes where each modal window was placed.
class PlacingView : public HeadlessInstallerView
{
public:
    ModalResult runModal(TKitForm& form) override
    {
        // Noted when the window is about to run, after its size and place have been settled.
        places.push_back({form.Left, form.Top, form.Width, form.Height});
        return HeadlessInstallerView::runModal(form);
    }
    std::vector<std::array<int, 4>> places;
};

TEST_F(Wizard, windowsArePlacedOnTheScreen)
{
    PlacingView placing;
    const ScopedPort<InstallerView> installedView(placing);
    before.ShowWizard();
    // Without a manager the dialog runs its page as a window of its own, not in the wizard's
    // frame: (1024 - 470) / 2 = 277 and (768 - 368) / 2 = 200.
    welcome.SetDialogManager(nullptr);
    welcome.Execute();
    // The frame 478 x 395 in the middle (186.5 -> 186); a page alone 470 x 368 likewise.
    EXPECT_THAT(placing.places, ElementsAre(std::array{273, 186, 478, 395}, std::array{277, 200, 470, 368}));
}

TEST(PositionOnScreen, table)
{
    using enum TZuzivuduDialogPosition;
    // Odd sizes make the centre fall on a half, so the table also fixes the rounding to the even
    // neighbour. The offsets are added after rounding: 462 + 7 = 469 and 358 + 3 = 361.
    const ScreenSize screen{1023, 767};
    struct Row
    {
        TZuzivuduDialogPosition position;
        ScreenPlace place;
    };
    // 511.5 - 50 = 461.5 -> 462; 383.5 - 25 = 358.5 -> 358.
    const Row rows[] = {
        {ydpCenterLeft, {7, 361}}, {ydpCenter, {469, 361}},       {ydpCenterRight, {916, 361}},
        {ydpBottomLeft, {7, 693}}, {ydpBottomCenter, {469, 693}}, {ydpBottomRight, {916, 693}},
        {ydpTopLeft, {7, 3}},      {ydpTopCenter, {469, 3}},      {ydpTopRight, {916, 3}},
    };
    for (const Row& row : rows) {
        // At the right and bottom the offsets count inwards, and the bottom also leaves room for
        // the caption of 21: 1023 - 100 - 7 = 916 and 767 - 50 - 3 - 21 = 693.
        EXPECT_EQ(PositionOnScreen(row.position, 100, 50, 7, 3, screen, 21), row.place)
            << static_cast<int>(row.position);
    }
    // The progress window: centred, its bottom 30 pixels plus a caption above the screen's bottom.
    EXPECT_EQ(PositionOnScreen(ydpBottomCenter, 474, 146, 0, 30, {1024, 768}, 20), (ScreenPlace{275, 572}));
}

TEST_F(Wizard, progressWindowFollowsTheBroadcasts)
{
    TFileStatusParameter file;
    file.FileName = "QUIL99.EXE";
    file.FilePercent = 40;
    file.ContainerPercent = 12;
    // No window is open yet; the first status broadcast creates it, places it and fills it in.
    install.NotifyHelpers(&install, broadcast::kStatus, &file);
    ASSERT_EQ(copy.progressForms().size(), 1U);
    auto& window = dynamic_cast<TCopyFileForm&>(*copy.progressForms()[0]);
    EXPECT_EQ(copyDialog.form(), &window);
    EXPECT_EQ(window.Left, 275);
    // The screen's 768 less the height of 146, the margin of 30 and a caption of 20.
    EXPECT_EQ(window.Top, 572);
    EXPECT_EQ(window.Width, 474);
    EXPECT_EQ(window.lblCopyingFile.caption, "QUIL99.EXE");
    EXPECT_EQ(window.ProgressBar1.position, 40);
    EXPECT_EQ(window.ProgressBar2.position, 12);
    EXPECT_FALSE(window.TransferPicture.visible);

    TDownloadStatusParameter download(2000, "files.1", 2000, 500);
    // The first received data brings up the transfer picture, and the upper bar now follows the
    // download: 500 of 2000 bytes is 25 percent.
    install.NotifyHelpers(&install, broadcast::kDataReceived, &download);
    EXPECT_TRUE(window.TransferPicture.visible);
    EXPECT_EQ(window.ProgressBar1.position, 25);
    EXPECT_EQ(window.lblCopyingFile.caption, "files.1");
    // The total is unknown and given as 0. The bar goes back to 0, with no division by the total.
    TDownloadStatusParameter unknown(0, "files.1", 0, 500);
    install.NotifyHelpers(&install, broadcast::kDataReceived, &unknown);
    EXPECT_EQ(window.ProgressBar1.position, 0);

    // Destroys the progress form, so the window reference above must not be used after this line.
    install.NotifyHelpers(&install, broadcast::kFinished, nullptr);
    EXPECT_TRUE(copy.progressForms().empty());
    EXPECT_EQ(copyDialog.form(), nullptr);
    // A status after the end opens a new window, which is why the list below has a second show.
    // The three refreshes before the hide belong to one status and two download broadcasts.
    install.NotifyHelpers(&install, broadcast::kStatus, &file);
    const std::string show = "show " + std::string(kCopying);
    const std::string refresh = "refresh " + std::string(kCopying);
    EXPECT_THAT(view().calls,
                ElementsAre(show, refresh, refresh, refresh, "hide " + std::string(kCopying), show, refresh));
}

TEST_F(Wizard, statusWindowShowsTheLastText)
{
    install.ShowStatusMessage("Reading file information...");
    TInstallStatusForm* window = status.statusForm();
    ASSERT_NE(window, nullptr);
    // Seven pixels a character plus fixed margins, centred on the 1024-pixel screen. The 27
    // characters of the first text give 189 + 89 = 278 wide and 512 - 139 = 373 from the left; the
    // 25 of the second give 264 and 380.
    const auto expectWidth = [&](const std::string& text) {
        const int width = static_cast<int>(text.size()) * 7 + 0 + 56 + 8 + 25;
        EXPECT_EQ(window->Width, width);
        EXPECT_EQ(window->Left, static_cast<int>(std::nearbyint(512 - width / 2.0)));
        EXPECT_EQ(window->Top, 355);
        // A 13-pixel line in a 58-pixel window: 29 - 6.5 = 22.5 -> 22.
        EXPECT_EQ(window->lblMessage.top, 22);
        EXPECT_EQ(window->lblMessage.caption, text);
    };
    expectWidth("Reading file information...");
    install.ShowStatusMessage("Installing shell links...");
    expectWidth("Installing shell links...");
    // Messages are stacked: hiding the newer one brings back the older, and the window is sized
    // and placed for it again.
    install.HideStatusMessage();
    expectWidth("Reading file information...");
    EXPECT_TRUE(window->Visible);
    // With the last message gone the window is hidden but not destroyed, so the pointer can still
    // be read.
    install.HideStatusMessage();
    EXPECT_FALSE(window->Visible);
    EXPECT_EQ(status.CurrentText(), "");
    EXPECT_EQ(view().calls.back(), "hide ");
    // Three shows for two messages, since going back to the first text shows the window once more.
    EXPECT_EQ(std::count(view().calls.begin(), view().calls.end(), "show "), 3);
}

// A change-disk window for the message table.
class TestDiskForm : public TBaseChangeDiskForm
{
public:
    // Only declared here, because constructor and form kind need each other: the kind's factory
    // makes the class, and the constructor passes the kind to its base.
    TestDiskForm();
    void setDisk(const TDiskParameter& disk) override
    {
        Caption = "Disk " + std::to_string(disk.DiskNumber);
    }
};
// Entries are told apart by the address of their kind, so there is one object for it that lives as
// long as the program.
const FormKind kTestDiskKind{"TTestDiskForm",
                             []() -> std::unique_ptr<TKitForm> { return std::make_unique<TestDiskForm>(); }};
TestDiskForm::TestDiskForm() : TBaseChangeDiskForm(kTestDiskKind, TManagerType::dmChangeDisk)
{
}

TEST_F(Wizard, messageTable)
{
    TMessageParameter text("x");
    TFileStatusParameter file;
    // Broadcasts to the whole install and returns the text of the exception that comes back. The
    // name in the text tells which helper refused the parameter.
    const auto send = [&](int code, KitObject* po) {
        return messageOf([&] { install.NotifyHelpers(&install, code, po); });
    };
    EXPECT_EQ(send(broadcast::kStatus, nullptr), "DialogManager3 got a nil PO parameter");
    EXPECT_EQ(send(broadcast::kStatus, &text),
              "The PO object passed to DialogManager3 is not a TFileStatusParameter object");
    EXPECT_EQ(send(broadcast::kDataReceived, nullptr), "DialogManager3 got a nil PO parameter");
    EXPECT_EQ(send(broadcast::kDataReceived, &file),
              "The PO object passed to DialogManager3 is not a TDownloadStatusParameter object");
    EXPECT_EQ(send(broadcast::kShowStatus, nullptr), "InstallStatusDlg got a nil PO parameter");
    EXPECT_EQ(send(broadcast::kShowStatus, &file),
              "The PO object passed to InstallStatusDlg is not a TMessageParameter object");

    EXPECT_EQ(messageOf([&] { before.AddDialog(nullptr); }),
              "Cannot add a NIL Dialog to the Dialog Manager DialogManager");
    // The manager is taken away first, so that Execute runs the dialog on its own and comes to the
    // blank container.
    destination.SetDialogManager(nullptr);
    destination.SetContainer(nullptr);
    EXPECT_EQ(messageOf([&] { destination.Execute(); }),
              "Cannot run this dialog SelectDestinationDlg with a blank Container property");
    // The dialog has a form only while it is shown, so before that there is nothing to assign its
    // properties to.
    EXPECT_EQ(messageOf([&] { welcome.AssignDialogProperties(); }),
              "Cannot AssignDialogProperties for WelcomeDlg because the Dialog is Nil");
    EXPECT_EQ(messageOf([] { TBaseFormContainer().BuildPages(); }), "The current dialog manager is not defined");

    TBIFList list;
    list.Add(kWelcomeFormKind, nullptr);
    // The list now has a good entry at 0 and an empty one at 1. Index 2 is therefore out of range,
    // while index 1 is in range but has its own message.
    list.Items.push_back(nullptr);
    EXPECT_EQ(messageOf([&] { BIFListEntry(&list, 2); }), "2 is an invalid index in the BIFList");
    EXPECT_EQ(messageOf([&] { BIFListEntry(&list, -1); }), "-1 is an invalid index in the BIFList");
    EXPECT_EQ(messageOf([&] { BIFListEntry(&list, 1); }), "The 1 'th entry in the BIFList is NIL");
    EXPECT_EQ(messageOf([&] { BIFListEntry(nullptr, 0); }), "The BIFList is NIL");
    EXPECT_EQ(BIFListEntry(&list, 0).FormClass, &kWelcomeFormKind);
    // Three pages are registered already, so the empty entry gets index 3. The wizard fails while
    // collecting its pages, and the manager pointer must be cleared all the same.
    installer().WizardPageForms->Items.push_back(nullptr);
    EXPECT_EQ(messageOf([&] { before.ShowWizard(); }), "The 3 'th entry in the BIFList is NIL");
    EXPECT_EQ(installer().CurrentDialogManager, nullptr);

    // Gives the change-disk manager a page to show, so that the calls below get as far as checking
    // what they were passed.
    installer().ChangeDiskForms->Add(kTestDiskKind, nullptr);
    TDiskParameter diskParameter(2, "A:\\");
    FakeFile& first = *dynamic_cast<FakeFile*>(form().FindComponent("A"));
    // A complete list holds the file first and the disk parameter second. Each list here breaks
    // one part of that: too short, wrong first, wrong second.
    TParameterList shortList{&first};
    TParameterList badFirst{&text, &diskParameter};
    TParameterList badSecond{&first, &text};
    const auto change = [&](KitObject* po) { return messageOf([&] { disk.ShowChangeDisk(po); }); };
    EXPECT_EQ(change(nullptr), "The ParameterObject is Nil in the TDialogManager. Cannot show the change disk form");
    EXPECT_EQ(change(&text), "TChangeDiskDlg--PO is not a TList object");
    EXPECT_EQ(change(&shortList), "TChangeDiskDlg--Not engouh parameters for status event");
    EXPECT_EQ(change(&badFirst), "TChangeDiskDlg says bad first parameter");
    EXPECT_EQ(change(&badSecond), "TChangeDiskDlg says bad second parameter");
    // Every failure above came before any window was opened.
    EXPECT_THAT(view().calls, IsEmpty());
}

TEST_F(Wizard, welcomeWithoutManagerRunsAlone)
{
    welcome.SetDialogManager(nullptr);
    int beforeCount = 0;
    int afterCount = 0;
    welcome.OnBeforeExecute = [&](TCustomBaseInstallDlg&) { ++beforeCount; };
    welcome.OnAfterExecute = [&](TCustomBaseInstallDlg&) { ++afterCount; };
    // With no manager to run it, the dialog answers the welcome broadcast itself and calls each of
    // its two handlers once.
    install.NotifyHelpers(&install, broadcast::kWelcome, nullptr);
    EXPECT_EQ(beforeCount, 1);
    EXPECT_EQ(afterCount, 1);
    ASSERT_EQ(view().seen.size(), 1U);
    EXPECT_THAT(view().seen[0].visible, ElementsAre("ProceedBtn", "CancelBtn"));
    EXPECT_EQ(welcome.form(), nullptr);

    view().presses = {"CancelBtn"};
    EXPECT_THROW(welcome.Execute(), EAIUserAbort);
    // A silent abort from the handler stops the dialog before its page is shown. Execute reports
    // it as false, unlike Cancel, which comes out as an exception.
    welcome.OnBeforeExecute = [](TCustomBaseInstallDlg&) { throw SilentAbort(); };
    EXPECT_FALSE(welcome.Execute());
}

} // namespace
} // namespace quil::test
