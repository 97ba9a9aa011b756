// SPDX-License-Identifier: MIT
#include "installer/Exceptions.h"
#include "installer/HeadlessApplication.h"
#include "installer/NetInstallLocation.h"
#include "installer/ParameterObjects.h"
#include "installer/Registry.h"
#include "installer/SelfExtractTrailer.h"
#include "installer/TTranslator.h"
#include "platform/ProcessLaunch.h"
#include "tests/installer/InstallTreeFixture.h"

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Runs whole installs in a sandbox and checks their order, failures, restarts and cleanup, then
// the command line, property setters and the trailer of self-extracting files. InstallDriver
// builds a small component tree; run() ends loading and activates the headless application, which
// sets the install going. The outcome is read from a shared log of work, the codes broadcast to
// the receiver, the recorded message boxes, the registry and the exit code. Command line, handlers
// and actions must be set before run(), because the whole install takes place inside it. Other
// tests call startUp or endLoading alone to stop at an earlier stage.
constexpr std::string_view kRebootText = "Could not reboot windows. Please manually reboot windows.";

// An object of one of the driver's later phases (shortcuts and the like), which logs its install.
class PhaseObject : public TInstallObject
{
public:
    // The type is what the install sorts later phases by, so a test picks the phase with this
    // number. The log is borrowed and must outlive the object.
    PhaseObject(ConfigurationForm* owner, int type, TreeLog* log) : TInstallObject(owner), m_type(type), m_log(log)
    {
    }
    int RegisteredType() const override
    {
        return m_type;
    }
    // The line is logged before the action runs, so an action that throws still leaves a trace
    // that its phase was reached.
    void InstallContents() override
    {
        m_log->push_back("phase " + std::to_string(m_type) + " " + Name());
        if (action) {
            action();
        }
    }
    // Optional: while it is empty, the object just logs.
    std::function<void()> action;

private:
    int m_type;
    TreeLog* m_log;
};

// A form holding the install, a group, a directory with two files and a listening receiver; the
// installer program is a file of the sandbox, started with "-sC:\dist".
class InstallDriver : public InstallTreeTest
{
protected:
    // Members are initialised in the order of their declaration, and each component takes a
    // pointer to its parent. So install must stay declared before group, group before directory,
    // and directory before the two files.
    InstallDriver()
        : program(dir.path() / "setup" / "QuilInst"), install(makeInstall()), group(makeGroup("G", &install)),
          directory(makeDirectory("D", &group)), first(makeFile("A", &directory, 10)),
          second(makeFile("B", &directory, 10)), receiver(makeReceiver("R", &install))
    {
        // The program has to exist on disk, since the cleanup tests check that it gets deleted.
        writeText(program, "installer");
        installer().installerProgram = program;
        installer().commandLine = {"-sC:\\dist"};
        // Each call adds an entry, so a test can check both how often the event fired and which
        // flag it passed.
        install.OnAfterInstallObjects = [this](TInstallContainer&, bool aborted) {
            afterInstallObjects.push_back(aborted);
        };
    }

    HeadlessApplication& application()
    {
        // The cast to a reference throws if another kind of application is installed, so a wrong
        // setup shows at once.
        return dynamic_cast<HeadlessApplication&>(*installer().application);
    }
    PhaseObject& makePhase(const std::string& name, int type)
    {
        auto& object = form().create<PhaseObject>(type, &log);
        object.setName(name);
        object.SetContainer(&install);
        return object;
    }
    // Loading ends, the main form is activated: the install runs.
    void run()
    {
        form().endLoading();
        application().activate();
    }
    std::vector<std::string> boxes()
    {
        return recording->texts();
    }
    bool hasRunRecord() const
    {
        // Tells whether the install's own registry key exists. The key is gone after a finished or
        // cancelled run, and stays after a failure or when a restart is pending.
        return machine().count("SOFTWARE\\Zuzivudu\\Install>") > 0;
    }

    fs::path program;
    TInstall& install;
    TInstallGroup& group;
    TInstallDirectory& directory;
    FakeFile& first;
    FakeFile& second;
    RecordingReceiver& receiver;
    // The aborted flag of each call, in order; empty means that the event never fired.
    std::vector<bool> afterInstallObjects;
};

TEST_F(InstallDriver, runsTheStepsInOrder)
{
    // Made in the reverse of the expected order: 7000 has to run before 8000, whichever was
    // created first.
    makePhase("Link", 8000);
    makePhase("LinkGroup", 7000);
    run();

    // The whole sequence is compared, so an extra, missing or swapped broadcast fails. The -995
    // near its end belongs to a completed run; the failure and restart tests below check that it
    // is absent.
    EXPECT_THAT(receiver.codes(), ElementsAreArray({-984, -974, -973, -983, -980, -990, -999, -992, -996, -989, -974,
                                                    -973, -974, -973, -995, -979}));
    std::vector<std::string> work;
    // The log also holds the broadcast codes, which start with a minus sign. Dropping them leaves
    // the work lines.
    std::copy_if(log.begin(), log.end(), std::back_inserter(work),
                 [](const std::string& line) { return line[0] != '-'; });
    // Both files are read before either is installed, and B comes before A although A was created
    // first. Each file's uninstall entry directly follows its own install, and the later phases
    // start after the last file.
    EXPECT_THAT(work, ElementsAre("read B", "read A", "install B",
                                  "uninstall B \\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\My product",
                                  "install A",
                                  "uninstall A \\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\My product",
                                  "phase 7000 LinkGroup", "phase 8000 Link"));
    EXPECT_THAT(afterInstallObjects, ElementsAre(false));
    EXPECT_EQ(application().exitCode, 0);
    EXPECT_FALSE(install.Installing);
    EXPECT_FALSE(hasRunRecord());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(install.CurrentInstallType, TInstallType::itFull);
}

TEST_F(InstallDriver, statusTextsShowOnlyForPresentTypes)
{
    std::vector<std::string> texts;
    // The object is cast just for kShowStatus, where it is a TMessageParameter. The cast gives
    // null for another type, so the code has to be tested first.
    receiver.reaction = [&](RecordingReceiver&, int code, KitObject* po) {
        if (code == broadcast::kShowStatus) {
            texts.push_back(dynamic_cast<TMessageParameter*>(po)->Text);
        }
    };
    // Type 4000 is the one later phase present, so the INI text appears and no text for shortcuts
    // or other phases does.
    makePhase("Ini", 4000);
    run();
    EXPECT_THAT(texts, ElementsAre("Reading file information...", "Installing INI files..."));
}

TEST_F(InstallDriver, failureMidWalkEndsWithOneBoxAndKeepsTheRunRecord)
{
    makePhase("Link", 8000);
    // B is installed first, so a failure there proves that neither A nor the later phase is
    // reached.
    second.action = [](FakeFile&) { throw std::runtime_error("The disk is full"); };
    run();
    EXPECT_THAT(boxes(), ElementsAre("The disk is full"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "install A"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "phase 8000 Link"), 0);
    // The event still fires after a failure, and with aborted false; InstallFailed and the exit
    // code 1 are what tell the failure.
    EXPECT_THAT(afterInstallObjects, ElementsAre(false));
    EXPECT_EQ(application().exitCode, 1);
    EXPECT_TRUE(install.InstallFailed);
    EXPECT_TRUE(hasRunRecord());
    EXPECT_THAT(receiver.codes(), ::testing::Contains(-994));
    EXPECT_THAT(receiver.codes(), ::testing::Not(::testing::Contains(-995)));
}

TEST_F(InstallDriver, failureInALaterPhaseStillFiresTheAfterEventOnce)
{
    makePhase("Link", 8000).action = [] { throw IEInstall("shortcut failed"); };
    run();
    // A single entry shows that a failure after the file walk neither suppresses the event nor
    // fires it twice.
    EXPECT_THAT(afterInstallObjects, ElementsAre(false));
    EXPECT_THAT(boxes(), ElementsAre("shortcut failed"));
}

TEST_F(InstallDriver, cancelEndsQuietlyAndCleansUp)
{
    installer().commandLine = {"-sC:\\dist", "-c"};
    receiver.reaction = [](RecordingReceiver&, int code, KitObject*) {
        // The abort is thrown before any object is installed, which is why the after event never
        // fires. It also differs from an error by exit code 2, no message box and no run record
        // left behind.
        if (code == broadcast::kBeforeInstall) {
            throw EAIUserAbort();
        }
    };
    run();
    EXPECT_TRUE(boxes().empty());
    EXPECT_THAT(receiver.codes(), ::testing::IsSupersetOf({-994, -978}));
    EXPECT_EQ(application().exitCode, 2);
    EXPECT_FALSE(hasRunRecord());
    // The run just marks the cleanup as pending. The program file is deleted when the
    // configuration is destroyed, so the marker has to be checked before the reset.
    ASSERT_TRUE(install.pendingCleanup);
    EXPECT_TRUE(afterInstallObjects.empty());

    // The install's end removes the installer's copy and its folder, now empty.
    installer().configuration.reset();
    // The reset has destroyed the form with its components, so install and the other references
    // must not be used from here on; the paths are plain values and stay valid.
    EXPECT_FALSE(fs::exists(program));
    EXPECT_FALSE(fs::exists(program.parent_path()));
}

TEST_F(InstallDriver, cleanupKeepsAFolderThatHoldsAnotherFile)
{
    installer().commandLine = {"-sC:\\dist", "-c"};
    // Blank entries are dropped: of three, just the readme remains.
    install.SetPresetupFiles({"", "D:\\build\\readme.txt", "  "});
    EXPECT_EQ(install.PresetupFiles().size(), 1U);
    writeText(program.parent_path() / "README.TXT", "pre-setup");
    writeText(program.parent_path() / "netfiles.sha256", "the net build's checksum list");
    writeText(program.parent_path() / "stranger", "mine");
    run();
    // The stored D:\build\readme.txt matches README.TXT beside the program, so the build folder
    // and letter case do not count. These two files go during the run, the program itself not
    // until the reset.
    EXPECT_FALSE(fs::exists(program.parent_path() / "README.TXT"));
    EXPECT_FALSE(fs::exists(program.parent_path() / "netfiles.sha256"));
    installer().configuration.reset();
    EXPECT_FALSE(fs::exists(program));
    // This file is on no list, so it stays, and its folder with it.
    EXPECT_TRUE(fs::exists(program.parent_path() / "stranger"));
}

TEST_F(InstallDriver, cleanupNeedsTheLoaderAndNoDebug)
{
    bool vetoed = false;
    install.OnBeforeCleanup = [&](TCustomInstall&, bool& go) {
        vetoed = true;
        // The handler answers through the reference: false here keeps pendingCleanup unset, even
        // with -c given.
        go = false;
    };
    installer().commandLine = {"-sC:\\dist", "-c"};
    run();
    EXPECT_TRUE(vetoed);
    EXPECT_FALSE(install.pendingCleanup);
}

TEST_F(InstallDriver, aRebootThatCannotHappenSaysSoAndTerminates)
{
    // The request is made in the middle of the walk and acted on later, as when an installed file
    // needs a restart.
    first.action = [this](FakeFile&) { install.Reboot = true; };
    run();
    EXPECT_THAT(boxes(), ElementsAre(std::string(kRebootText)));
    EXPECT_THAT(receiver.codes(), ::testing::Contains(-987));
    EXPECT_THAT(receiver.codes(), ::testing::Not(::testing::Contains(-995)));
    // A reboot that fails is not an install failure: the exit code stays 0, and the run record is
    // kept for the continuation.
    EXPECT_EQ(application().exitCode, 0);
    EXPECT_TRUE(hasRunRecord());
    // The RunOnce command starts the program again with -r and the original source. Each is
    // quoted, so that a path with spaces stays one argument.
    EXPECT_EQ(machine()["Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce>ZuzivuduUnfinished"],
              "string:\"" + *installer().drives.toWindows(program) + "\" -r \"-sC:\\dist\"");
    EXPECT_TRUE(fs::exists(autostartFile()));
}

TEST_F(InstallDriver, theRunRecordKeepsTheInstallLanguageForTheRestart)
{
    auto& translator = form().create<TTranslator>();
    translator.SetTargetLanguage(TDizaLanguage::ylEnglish);
    // The restart request is needed here because a finished run removes its record, and the
    // language value with it.
    first.action = [this](FakeFile&) { install.Reboot = true; };
    run();
    EXPECT_EQ(machine()["SOFTWARE\\Zuzivudu\\Install\\Install0>Language"], "dword:1");
}

TEST_F(InstallDriver, aDeclinedRestartKeepsTheContinuation)
{
    first.action = [this](FakeFile&) { install.Reboot = true; };
    receiver.reaction = [this](RecordingReceiver&, int code, KitObject*) {
        // Clearing Reboot during this broadcast declines the restart. No reboot is tried, so no
        // box appears, but the program still terminates and the continuation stays registered.
        if (code == broadcast::kRebootNeeded) {
            install.Reboot = false;
        }
    };
    run();
    EXPECT_TRUE(boxes().empty());
    EXPECT_THAT(receiver.codes(), ::testing::Not(::testing::Contains(-995)));
    EXPECT_THAT(application().calls, ::testing::Contains("terminate 0"));
    EXPECT_TRUE(hasRunRecord());
    EXPECT_TRUE(fs::exists(autostartFile()));
}

TEST_F(InstallDriver, aFailedRebootHandlerTakesThePlaceOfTheBox)
{
    first.action = [this](FakeFile&) { install.Reboot = true; };
    bool failed = false;
    // Once a handler is set, it replaces the message box shown in the tests above.
    install.OnFailedReboot = [&](TCustomInstall&) { failed = true; };
    run();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(InstallDriver, deferredActiveXIsRetriedOnceAfterTheWalk)
{
    // The action catches its own failure and puts the file on the deferred list, the state in
    // which the install finds it after the walk.
    first.action = [](FakeFile& file) {
        try {
            file.RegisterActiveX();
        } catch (const std::exception&) {
            installer().DeferredActiveXFiles.push_back(&file);
        }
    };
    // Just the first attempt fails, so the log shows two: one in the walk and one successful
    // retry, with no box.
    first.activeXFailures = 1;
    run();
    EXPECT_EQ(std::count(log.begin(), log.end(), "activex A"), 2);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(application().exitCode, 0);
}

TEST_F(InstallDriver, runAfterInstallStartsProgramsAndOpensDocuments)
{
    // Drive D: points into the sandbox, so D:\app is the native folder dest/app, and the files
    // started below really exist.
    installer().drives.mount('D', dir.path() / "dest");
    // The specifier is removed before the folder is set, so that D:\app stands as a full path and
    // is not taken as relative to a standard folder.
    install.SetDestDirType(nullptr);
    install.SetDestDir("D:\\app");
    fs::create_directories(dir.path() / "dest" / "app");
    first.FileName = "run.sh";
    first.RunAfterInstall = true;
    // The script touches a relative name, so the marker appears in dest/app just when the program
    // is started in its own folder.
    writeText(dir.path() / "dest" / "app" / "run.sh", "#!/bin/sh\ntouch started\n");
    ::chmod((dir.path() / "dest" / "app" / "run.sh").c_str(), 0755);
    second.FileName = "OwnerInf.RTF";
    second.RunAfterInstall = true;
    writeText(dir.path() / "dest" / "app" / "OwnerInf.RTF", "{\\rtf1}");
    run();
    // The script is started as a program with no further arguments, while the .RTF file is handed
    // over as a document to open.
    EXPECT_EQ(application().programs,
              (std::vector<std::vector<std::string>>{{(dir.path() / "dest" / "app" / "run.sh").string()}}));
    EXPECT_THAT(application().documents, ElementsAre(dir.path() / "dest" / "app" / "OwnerInf.RTF"));
    // The started program is not waited for, so its marker is polled for up to 200 times 10 ms,
    // about 2 seconds.
    for (int i = 0; i < 200 && !fs::exists(dir.path() / "dest" / "app" / "started"); ++i) {
        ::usleep(10'000);
    }
    EXPECT_TRUE(fs::exists(dir.path() / "dest" / "app" / "started"));
}

TEST_F(InstallDriver, beforeRunFileMayKeepAFileFromStarting)
{
    first.RunAfterInstall = true;
    // The handler's false is the sole reason that nothing starts, since A is marked to run after
    // the install.
    install.OnBeforeRunFile = [](TCustomInstall&, const std::string&, bool& go) { go = false; };
    run();
    EXPECT_TRUE(application().programs.empty());
    EXPECT_TRUE(application().documents.empty());
}

TEST_F(InstallDriver, installTypeIsTheBestOffered)
{
    // The rows fix the preference: default before compact before full. Custom alone is never
    // picked and falls back to full.
    const struct
    {
        TInstallTypeSet offered;
        TInstallType chosen;
    } rows[] = {
        {{TInstallType::itFull}, TInstallType::itFull},
        {{TInstallType::itFull, TInstallType::itDefault, TInstallType::itCompact}, TInstallType::itDefault},
        {{TInstallType::itCompact, TInstallType::itFull}, TInstallType::itCompact},
        {{TInstallType::itCustom}, TInstallType::itFull},
    };
    for (const auto& row : rows) {
        install.setInstallTypes(row.offered);
        // startUp runs again for each row, so the choice must not depend on the previous one. The
        // type also has to reach the containers, which is why the directory is checked too.
        install.startUp();
        EXPECT_EQ(directory.CurrentInstallType, row.chosen);
        EXPECT_EQ(install.CurrentInstallType, row.chosen);
    }
}

// One row of the command-line table: the parameters and the outcome.
struct CommandCase
{
    const char* name;
    std::vector<std::string> parameters;
    std::string source; // SourceFolder afterwards, or the failure text
    // Selects how source is read: true makes it the expected exception text, false the expected
    // folder.
    bool fails = false;
};

class CommandLine : public InstallDriver, public ::testing::WithParamInterface<CommandCase>
{
};

// Builds the expected refusal, with the parameter quoted just as it was typed.
std::string invalid(const std::string& parameter)
{
    return "Invalid parameter <" + parameter +
           ">. Valid command line parameters are: -b (Build), -d (Debug), -f (Transfer to floppies), -e (Called by "
           "self-extractor), -r (After reboot)";
}

TEST_P(CommandLine, parametersSetTheSwitches)
{
    const CommandCase& row = GetParam();
    // Replaces the -s parameter set by the fixture, so each row starts from nothing but its own
    // parameters.
    installer().commandLine = row.parameters;
    const std::string failure = messageOf([&] { install.startUp(); });
    if (row.fails) {
        EXPECT_EQ(failure, row.source);
    } else {
        EXPECT_EQ(failure, "(no exception)");
        EXPECT_EQ(install.SourceFolder, row.source);
    }
}

// The rows show that letter case does not matter (-s and -S), that the last source wins, that a
// word starting with * is skipped, and that a native path turns into one on drive Z:. A lone
// minus, a missing sign and an empty parameter are refused like an unknown letter.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLine,
    ::testing::Values(
        CommandCase{"Source", {"-sC:\\x"}, "C:\\x"}, CommandCase{"LastSourceWins", {"-sC:\\x", "-SC:\\y"}, "C:\\y"},
        CommandCase{"StarIgnoresUnknown", {"*TODISK", "-sC:\\x"}, "C:\\x"},
        CommandCase{"NativeSource", {"-s/srv/dist"}, "Z:\\srv\\dist"},
        CommandCase{"UnknownLetter", {"-x"}, invalid("-x"), true}, CommandCase{"LoneMinus", {"-"}, invalid("-"), true},
        CommandCase{"NoSign", {"x"}, invalid("x"), true}, CommandCase{"Empty", {""}, invalid(""), true},
        CommandCase{"DebugWithoutSource",
                    {"-d"},
                    "You forgot to pass in the build directory. In Run | Parameters, follow this format: -d \"-sC:\\My "
                    "Build\"",
                    true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InstallDriver, withoutSourceTheProgramsFolderIsTheSource)
{
    installer().commandLine = {};
    install.startUp();
    EXPECT_EQ(install.SourceFolder, *installer().drives.toWindows(program.parent_path()));
}

TEST_F(InstallDriver, buildBeatsFloppiesBeatsRestart)
{
    // The order on the command line does not matter: -b comes third and still wins. The other
    // switches are recorded as well, as the Floppies check shows.
    installer().commandLine = {"-r", "-f", "-b", "-sC:\\dist"};
    // A build starts when loading ends and does not wait for the main form's activation, so run()
    // is not used and the application stays unhooked.
    form().endLoading();
    // The build runs (and fails here, with no BUILD.INF beside the program).
    EXPECT_THAT(boxes(), ElementsAre("Need to have a BUILD.INF file in this directory with the first line specifying "
                                     "the build directory"));
    EXPECT_EQ(application().exitCode, 1);
    EXPECT_FALSE(application().hooked());
    EXPECT_TRUE(install.hasSwitch(InstallSwitch::Build));
    EXPECT_TRUE(install.hasSwitch(InstallSwitch::Floppies));
}

TEST_F(InstallDriver, loaderWithoutSourceFailsTheInstall)
{
    // startUp alone accepts an empty command line and falls back to the program's folder, as
    // tested above; the refusal comes later, in the run itself.
    installer().commandLine = {};
    run();
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_THAT(boxes()[0], ::testing::StartsWith("The path of the loading program was not passed correctly."));
    EXPECT_EQ(application().exitCode, 1);
}

TEST_F(InstallDriver, startUpFailuresEndTheProgram)
{
    HeadlessApplication withoutMainForm(false);
    // Declared after the application it installs, so it is destroyed first and the port is never
    // left pointing at a dead object.
    const ScopedPort<ApplicationPort> installedApplication(withoutMainForm);
    auto module = std::make_unique<ConfigurationForm>(ConfigurationForm::Kind::DataModule, "DataModule1");
    // The fixture's form goes before the new one is put in place, since a second TInstall is
    // refused. From here the fixture's reference members are dead, and form() gives the data
    // module.
    installer().configuration.reset();
    installer().configuration = std::move(module);
    TInstall& onModule = form().create<TInstall>();
    onModule.setName("Install1");
    form().endLoading();
    EXPECT_THAT(boxes(), ElementsAre("Application.MainForm is undefined and the TInstall is not on a form. Therefore, "
                                     "therefore the TInstall can't run the installation automatically"));
    EXPECT_EQ(withoutMainForm.exitCode, 1);
    EXPECT_EQ(messageOf([&] { form().create<TInstall>(); }),
              "The TInstall component does not currently support the use of 2 TInstall components in the same project");
}

TEST(InstallOwner, anInstallNeedsAFormOrDataModule)
{
    // There is no fixture here, so state left by an earlier test has to be cleared by hand.
    installer().reset();
    EXPECT_EQ(messageOf([] { TInstall install(nullptr); }),
              "The TInstall component must be owned by a form or a data module");
    // The constructor threw, so no destructor of TInstall will tidy up. Neither the global pointer
    // nor the container list may still refer to the object that was never finished.
    EXPECT_EQ(installer().install, nullptr);
    EXPECT_TRUE(installer().InstallContainers.empty());
}

TEST_F(InstallDriver, propertySettersKeepTheirPartners)
{
    // The two settings exclude each other: switching one on switches the other off.
    install.SetHideMainForm(true);
    EXPECT_FALSE(install.AutoMaximizeWindow());
    install.SetAutoMaximizeWindow(true);
    EXPECT_FALSE(install.HideMainForm());
    EXPECT_EQ(messageOf([&] { install.SetDistributeType(TDistributeType::dtWeb); }),
              "DistributeType can only be set at design-time");
    // Loading lifts the first refusal, so the same call now gets as far as the check for a net
    // location.
    form().beginLoading();
    EXPECT_EQ(messageOf([&] { install.SetDistributeType(TDistributeType::dtWeb); }),
              "Must assign a net location via the NetLocation property before you can set the distribute type");
    auto& location = form().create<TCustomNetInstallLocation>();
    install.SetNetLocation(&location);
    install.SetDistributeType(TDistributeType::dtWeb);
    // The web type depends on the location, so removing the location puts the type back to
    // traditional.
    install.SetNetLocation(nullptr);
    EXPECT_EQ(install.DistributeType(), TDistributeType::dtTraditional);
    install.SetUseLoadingProgram(false);
    install.SetArchiveFileType(nullptr);
    install.SetUseLoadingProgram(true);
    EXPECT_EQ(install.ArchiveFileType(), nullptr); // while loading the setter only stores
    EXPECT_EQ(install.Description, "TInstall component");
    EXPECT_EQ(install.DestDir(), "\\MyApplication");
}

// Trailer bytes: the signature, then the four positions (setup start and end, files start and end).
Bytes trailer(std::int32_t setupStart, std::int32_t setupEnd, std::int32_t filesStart, std::int32_t filesEnd,
              bool goodSignature = true)
{
    Bytes out(selfextract::kTrailerSize);
    for (std::size_t i = 0; i < selfextract::kSignatureSize; ++i) {
        out[i] = static_cast<std::byte>(selfextract::kSignature[i]);
    }
    if (!goodSignature) {
        // One changed character is enough to make the signature wrong.
        out[1] = std::byte{'s'};
    }
    const std::int32_t values[] = {setupStart, setupEnd, filesStart, filesEnd};
    for (std::size_t v = 0; v < 4; ++v) {
        for (std::size_t b = 0; b < 4; ++b) {
            // The positions start at byte 16, four bytes each, lowest byte first: a filesStart of
            // 200 fills bytes 24 to 27 with C8 00 00 00. The cast to unsigned keeps the shift well
            // defined for negative values, so -5 becomes FB FF FF FF.
            out[16 + v * 4 + b] = static_cast<std::byte>((static_cast<std::uint32_t>(values[v]) >> (8 * b)) & 0xFF);
        }
    }
    return out;
}

TEST(SelfExtractTrailer, onlySoundRangesAreAccepted)
{
    // There are 1000 bytes before the trailer, at positions 0 to 999. End positions are inclusive,
    // so 999 is the last one allowed, and files starting at 199 overlap a setup that ends at 199.
    const std::uint64_t size = 1000 + selfextract::kTrailerSize;
    const struct
    {
        const char* name;
        Bytes bytes;
        bool accepted;
    } rows[] = {
        {"sound", trailer(100, 199, 200, 999), true},
        {"no files", trailer(100, 199, 0, 0), true},
        {"wrong signature", trailer(100, 199, 200, 999, false), false},
        {"setup at 0", trailer(0, 199, 200, 999), false},
        {"end before start", trailer(100, 99, 200, 999), false},
        {"files overlap setup", trailer(100, 199, 199, 999), false},
        {"files at 0 with an end", trailer(100, 199, 0, 999), false},
        {"past the end", trailer(100, 199, 200, 1000), false},
        {"negative", trailer(100, 199, 200, -5), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(parseSelfExtractTrailer(row.bytes, size).has_value(), row.accepted) << row.name;
    }
    // The trailer is the sound one from the first row; it is refused because its positions lie far
    // beyond a file of 55 bytes.
    EXPECT_FALSE(parseSelfExtractTrailer(trailer(100, 199, 200, 999), 55).has_value());
}

TEST_F(InstallDriver, selfExtractFilesGiveTheArchiveOffsetOrTheirText)
{
    Bytes file = randomBytes(1000, 7);
    const Bytes sound = trailer(100, 199, 200, 999);
    // The trailer goes at the very end, after 1000 bytes of content, which matches the size that
    // the ranges in the table were made for.
    file.insert(file.end(), sound.begin(), sound.end());
    writeBytes(native("dist/Setup.exe"), file);
    EXPECT_EQ(ReadSelfExtractInfo("C:\\dist\\Setup.exe").filesStart, 200);

    Bytes noFiles = randomBytes(1000, 7);
    const Bytes setupOnly = trailer(100, 199, 0, 0);
    noFiles.insert(noFiles.end(), setupOnly.begin(), setupOnly.end());
    writeBytes(native("dist/Floppy.exe"), noFiles);
    writeBytes(native("dist/Short.exe"), randomBytes(55, 1));
    // Three different causes share one text: a trailer without a files part, a file too short for
    // these positions, and a file that does not exist.
    for (const char* name : {"Floppy.exe", "Short.exe", "Missing.exe"}) {
        const std::string path = std::string("C:\\dist\\") + name;
        EXPECT_EQ(messageOf([&] { ReadSelfExtractInfo(path); }),
                  "Could not read the extraction info from the archive file " + path +
                      " when trying to find the correct offset into the self extracting file");
    }
    // With false as second argument the files part is not required, so the file refused in the
    // loop is now read and gives its setup start.
    EXPECT_EQ(ReadSelfExtractInfo("C:\\dist\\Floppy.exe", false).setupStart, 100);
}

} // namespace
} // namespace quil::test
