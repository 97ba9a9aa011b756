// SPDX-License-Identifier: MIT
// The install file's property rules, UniqueID slots, registrations (ActiveX, shared libraries, help) and
// the uninstall program.
#include "tests/installer/FileInstallFixture.h"

#include "installer/Exceptions.h"
#include "installer/Registry.h"
#include "installer/StandardPathSpecifiers.h"
#include "installer/UninstallEXE.h"
#include "installer/UninstallRecord.h"
#include "platform/SettingsStore.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks how an install file component derives its properties from its name and target folder,
// claims a UniqueID slot and writes its registrations to the registry. Tests build components on a
// form, mostly through fileIn, then compare getters, exception texts and the values read back by
// machine(). The derivation runs at once outside loading, while between beginLoading and
// endLoading the setters just store, so the same calls give different results in the two states.
// The ActiveX fixture adds real binaries copied into the sandbox's system folder, so that
// registration starts or loads something.
class FileRules : public FileInstallTest
{
protected:
    // Looks the specifier up by type. The tests compare pointers, so DestDirType has to return
    // this very object and not an equal copy.
    template <typename T> T* standard()
    {
        return installer().StandardPathSpecifiers.find<T>();
    }
    // The form owns the new file, so callers keep just a reference. Refusals are thrown from this
    // call, which is why the failing cases wrap it in messageOf.
    TInstallFile& fileIn(TInstallContainer* container, const std::string& source)
    {
        return TInstallFile::CreateInContainer(&form(), container, source);
    }
};

TEST_F(FileRules, propertiesFollowTheRulesOutsideLoading)
{
    // The .OCX extension alone sets all of the values below. DestDir stays empty because the
    // folder comes from the TpsSystem specifier, so the full path is C:\WINDOWS\SYSTEM32 plus the
    // file name.
    TInstallFile& ocx = fileIn(&directory, "D:\\A\\X.OCX");
    EXPECT_TRUE(ocx.ActiveX());
    EXPECT_EQ(ocx.FileType(), TInstallFileType::iftSystemWideDLL);
    EXPECT_TRUE(ocx.UpdateDLLCounter);
    EXPECT_EQ(ocx.OverwriteMode, TOverwriteType::owVersionDate);
    EXPECT_EQ(ocx.DestDir(), "");
    EXPECT_EQ(ocx.DestDirType(), standard<TpsSystem>());
    EXPECT_EQ(ocx.DestName(), "X.OCX");
    EXPECT_EQ(ocx.destinationPath(), "C:\\WINDOWS\\SYSTEM32\\X.OCX");

    TInstallFile& help = fileIn(&directory, "D:\\A\\X.HLP");
    EXPECT_TRUE(help.RegisterAsHelp);
    EXPECT_FALSE(help.ActiveX());

    TInstallFile& dll = fileIn(&directory, "D:\\A\\X.DLL");
    // A .DLL keeps owAlways until it is sent to the Windows folder, which switches it to
    // owVersionDate.
    EXPECT_EQ(dll.OverwriteMode, TOverwriteType::owAlways);
    dll.SetDestDirType(standard<TpsWindow>());
    EXPECT_EQ(dll.OverwriteMode, TOverwriteType::owVersionDate);
    // Changing the file type moves the target again: the TpsWindow set above is replaced by
    // \System below the main install folder.
    dll.SetFileType(TInstallFileType::iftApplicationSpecificDLL);
    EXPECT_EQ(dll.DestDir(), "\\System");
    EXPECT_EQ(dll.DestDirType(), standard<TpsMainInstall>());

    // Names are compared without regard to case: this one clashes with D:\A\X.DLL above, and the
    // text quotes the new spelling.
    EXPECT_EQ(messageOf([&] { fileIn(&directory, "D:\\a\\x.dll"); }),
              "There is already a file with the name :D:\\a\\x.dll");
    RecordingReceiver& shortcut = makeReceiver("Shortcut", &install);
    EXPECT_EQ(messageOf([&] { fileIn(&shortcut, "D:\\A\\Y.DAT"); }),
              "The following TInstallFile component  requires the Container property to be a component descended "
              "from the TFileContainer component");

    // A library whose version resource says it registers itself.
    const std::string peFolder = *installer().drives.toWindows(QUIL_PE_DIR);
    // For a .DLL the extension does not decide: both files share it, yet just the first counts as
    // ActiveX.
    EXPECT_TRUE(fileIn(&directory, peFolder + "\\ole64.dll").ActiveX());
    EXPECT_FALSE(fileIn(&directory, peFolder + "\\full64.dll").ActiveX());
}

TEST_F(FileRules, whileLoadingSettersOnlyStore)
{
    form().beginLoading();
    auto& file = form().create<TInstallFile>();
    file.setName("Loaded");
    file.SetContainer(&directory);
    file.SetIncludeFromDir("D:\\A");
    file.SetFileName("X.OCX");
    file.SetDestDirType(standard<TpsWindow>());
    // Outside loading, this name would have made the file ActiveX and TpsWindow would have changed
    // the overwrite mode. Here both keep their initial values, so settings read from a stored form
    // are not overridden.
    EXPECT_FALSE(file.ActiveX());
    EXPECT_EQ(file.DestName(), "");
    EXPECT_EQ(file.OverwriteMode, TOverwriteType::owAlways);
    EXPECT_EQ(file.DestDirType(), standard<TpsWindow>());
    // Loaded as stored, with nothing to start.
    install.RunAutomatic = false;
    // Ending the load does not apply the rules afterwards either, so ActiveX stays false for
    // X.OCX.
    form().endLoading();
    EXPECT_FALSE(file.ActiveX());
}

TEST_F(FileRules, uniqueIdSlots)
{
    TInstallFile& a = fileIn(&directory, "D:\\A\\a");
    TInstallFile& b = fileIn(&directory, "D:\\A\\b");
    TInstallFile& c = fileIn(&directory, "D:\\A\\c");
    EXPECT_EQ(a.UniqueID(), 0);
    EXPECT_EQ(b.UniqueID(), 1);
    EXPECT_EQ(c.UniqueID(), 2);
    // Destroying b gives its slot back. The next file takes the lowest free slot, 1, and not 3,
    // the one after the highest in use.
    destroyComponent(&b);
    EXPECT_EQ(fileIn(&directory, "D:\\A\\d").UniqueID(), 1);

    a.setName("A");
    c.setName("C");
    // Slots run from 0 to 1999, so 2000 is the first value refused.
    EXPECT_EQ(messageOf([&] { c.SetUniqueID(2000); }), "The UniqueID 2000 of C is outside 0 to 1999");
    EXPECT_EQ(messageOf([&] { c.SetUniqueID(0); }), "The UniqueID 0 of C is already used by A");

    // Loading: the first stored ID clears the slots handed out; two stored alike are refused.
    form().beginLoading();
    auto& e = form().create<TInstallFile>();
    e.setName("E");
    e.SetUniqueID(5);
    auto& f = form().create<TInstallFile>();
    f.setName("F");
    EXPECT_EQ(messageOf([&] { f.SetUniqueID(5); }), "The UniqueID 5 of F is already used by E");
    // The refused 5 leaves f usable, and it can still take a free slot.
    f.SetUniqueID(6);
    install.RunAutomatic = false;
    form().endLoading();
    // Just 5 and 6 were stored during loading, so 0 is the lowest free slot, although a received 0
    // earlier and still exists.
    EXPECT_EQ(fileIn(&directory, "D:\\A\\g").UniqueID(), 0) << "the slots of the files made before were cleared";

    // With each slot marked as used, creation itself throws. The text ends after "for " because
    // the component has not been named yet.
    installer().uniqueIdSlots.fill(true);
    EXPECT_EQ(messageOf([&] { form().create<TInstallFile>(); }), "No free UniqueID is left for ");
}

class ActiveX : public FileRules
{
protected:
    // The environment variable tells the probe program where to write its report. The member
    // system already has its value when the body runs, since default member initializers come
    // before it.
    ActiveX() : probeOut("ARGV_PROBE_OUT", (dir.path() / "probe.json").c_str())
    {
        fs::create_directories(system);
    }
    // An ActiveX file whose installed copy is `bytes` of the given file.
    TInstallFile& server(const std::string& name, const fs::path& from)
    {
        TInstallFile& file = fileIn(&directory, "D:\\A\\" + name);
        // The name is the same for each server, so tests destroy the previous one before making
        // another, and failure texts end in "Server".
        file.setName("Server");
        file.SetActiveX(true);
        // copy_file fails if the target exists, so a test can use each file name just once.
        fs::copy_file(from, system / name);
        return file;
    }
    ScopedEnv probeOut;
    fs::path system = native("WINDOWS/SYSTEM32");
};

TEST_F(ActiveX, aServerIsStartedWithRegserverInItsFolderNeverThroughAShell)
{
    TInstallFile& file = server("Server.EXE", QUIL_ARGV_PROBE);
    file.RegisterActiveX();
    const fs::path out = dir.path() / "probe.json";
    // The server runs as a process of its own, so its report may come later than the return of
    // RegisterActiveX. The loop waits up to 500 times 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) {
        ::usleep(10'000);
    }
    std::ifstream in(out);
    const std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The probe reports two arguments, its full path and /REGSERVER, with the system folder as its
    // working directory.
    EXPECT_EQ(seen, "{\"argv\": [\"" + (system / "Server.EXE").string() + "\", \"/REGSERVER\"], \"cwd\": \"" +
                        system.string() + "\"}\n");

    file.WriteUninstallInfo(uninstallKey("My product"));
    const auto reg = machine();
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\My product";
    // An ActiveX file is recorded under its own ActiveX subkey, and the Files subkey is not
    // created for it.
    EXPECT_EQ(reg.at(key + "\\ActiveX>File1"), "string:C:\\WINDOWS\\SYSTEM32\\Server.EXE;1");
    EXPECT_EQ(reg.count(key + "\\Files>"), 0u);
}

TEST_F(ActiveX, librariesRegisterThemselvesOrSayWhyNot)
{
    // The current directory belongs to the whole process, so it has to be back in place after a
    // success and, as checked further down, after failures.
    const fs::path before = fs::current_path();
    server("Good.ocx", QUIL_REGISTER_OK).RegisterActiveX();
    EXPECT_TRUE(fs::exists(system / "registered.marker"));
    EXPECT_EQ(fs::current_path(), before);

    destroyComponent(form().FindComponent("Server"));
    TInstallFile& five = server("Five.ocx", QUIL_REGISTER_FIVE);
    EXPECT_EQ(messageOf([&] { five.RegisterActiveX(); }),
              "Could not register the ActiveX component, C:\\WINDOWS\\SYSTEM32\\Five.ocx, because the "
              "DllRegisterServer function returned a value of 5. The file component is Server");
    destroyComponent(&five);
    TInstallFile& none = server("None.ocx", QUIL_REGISTER_NONE);
    EXPECT_THAT(messageOf([&] { none.RegisterActiveX(); }),
                HasSubstr("because the DllRegisterServer function could not be found. The file component is Server"));
    destroyComponent(&none);
    // Plain text under an .ocx name fails at the load step, before DllRegisterServer is looked up,
    // and so gets a different text from the two cases above.
    writeText(dir.path() / "text.ocx", "no library");
    TInstallFile& text = server("Text.ocx", dir.path() / "text.ocx");
    EXPECT_THAT(messageOf([&] { text.RegisterActiveX(); }),
                HasSubstr("because the LoadLibrary(C:\\WINDOWS\\SYSTEM32\\Text.ocx) procedure returned a value of 0"));
    EXPECT_EQ(fs::current_path(), before);

    // During an install a failure waits for the retry after all files.
    installer().deferActiveXFailures = true;
    text.RegisterInstalledFile();
    EXPECT_THAT(installer().DeferredActiveXFiles, ElementsAre(&text));
    // With the flag off, the same call throws the failure to its caller instead of listing the
    // file.
    installer().deferActiveXFailures = false;
    EXPECT_THAT(messageOf([&] { text.RegisterInstalledFile(); }), HasSubstr("LoadLibrary"));
}

TEST_F(FileRules, sharedLibraryCountersAndHelpFiles)
{
    TInstallFile& dll = addFile("Shared.dll", 0);
    dll.UpdateDLLCounter = true;
    const std::string path = folder + "\\Shared.dll";
    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs>" + path;
    // With no counter stored, registering writes 1; with 5 already there, the second call adds one
    // and gives 6.
    dll.RegisterInstalledFile();
    EXPECT_EQ(machine().at(key), "dword:1");
    WriteRegInteger(4, "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", path, 5);
    dll.RegisterInstalledFile();
    EXPECT_EQ(machine().at(key), "dword:6");

    TInstallFile& help = addFile("help.hlp", 1);
    EXPECT_TRUE(help.RegisterAsHelp);
    help.RegisterInstalledFile();
    // The value is named after the file in capitals, though it was added as help.hlp, and its data
    // is the folder without the file name.
    EXPECT_EQ(machine().at("SOFTWARE\\Microsoft\\Windows\\Help>HELP.HLP"), "string:" + folder);
}

TEST_F(FileRules, theUninstallProgramNamesItselfUnderTheProductsKey)
{
    auto& uninstaller = form().create<TUninstallEXE>();
    uninstaller.setName("UninstallEXE1");
    uninstaller.SetContainer(&directory);
    uninstaller.SetFileName("uninstall.exe");
    EXPECT_TRUE(uninstaller.Net());
    // The spaces around the name test where it is trimmed: the registry key keeps them, while
    // DisplayName and the argument in UninstallString lose them.
    install.Information.ProductName = " ZELK Rosterkeep ";
    uninstaller.WriteUninstallInfo(uninstallKey(install.Information.ProductName));
    const auto reg = machine();
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ ZELK Rosterkeep ";
    EXPECT_EQ(reg.at(key + ">DisplayName"), "string:ZELK Rosterkeep");
    EXPECT_EQ(reg.at(key + ">UninstallString"), "string:\"" + folder + "\\uninstall.exe\" ZELK Rosterkeep");
    EXPECT_EQ(reg.count(key + "\\Files>"), 0u);

    destroyComponent(&uninstaller);
    EXPECT_FALSE(install.BuildInfo.AddUninstallOnCreate);
    // The install has to go first, so that the uninstaller on the second form finds no TInstall
    // and fails with the text below.
    destroyComponent(&install);
    ConfigurationForm alone;
    auto& orphan = alone.create<TUninstallEXE>();
    orphan.setName("UninstallEXE2");
    EXPECT_EQ(messageOf([&] { orphan.WriteUninstallInfo("\\x"); }),
              "UninstallEXE2 could not write information about the uninstall to the registry because there was no "
              "TInstall component");
}

} // namespace
} // namespace quil::test
