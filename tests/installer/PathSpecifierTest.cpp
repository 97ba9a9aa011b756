// SPDX-License-Identifier: MIT
#include "installer/Exceptions.h"
#include "installer/MetaVariables.h"
#include "installer/Registry.h"
#include "installer/ShellFolders.h"
#include "installer/StandardPathSpecifiers.h"
#include "installer/Translation.h"
#include "tests/installer/InstallTreeFixture.h"

#include <gmock/gmock.h>

#include <cctype>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

// Checks how the installer turns symbolic places into Windows paths: shell folders from the
// registry or their defaults, the path specifiers, and the % meta variables in texts. The tests
// share a fixture that supplies a sandbox folder, a form and the installer's global state, and
// they build small trees of installs, groups, directories and files on it. Many cases change that
// state step by step, so the order of statements within a test matters. Failures are compared by
// their message text, partly with a translator installed.
constexpr int kHKCU = 2;
constexpr int kHKLM = 4;

// Gives the listed instance itself, not a copy, so a property set through it is seen by later
// lookups. T must be on the standard list when this is called.
template <typename T> T& standard()
{
    return *installer().StandardPathSpecifiers.find<T>();
}

// Makes translation visible in a message and also spoils placeholders, since "%s" becomes "%S".
class UpperCaseTranslator : public Translator
{
public:
    std::string translate(std::string_view text) const override
    {
        std::string out(text);
        for (char& c : out) {
            // toupper is undefined for negative values other than EOF, which a plain char above
            // 127 can be, hence the cast through unsigned char.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return out;
    }
    int targetLanguage() const override
    {
        return 9;
    }
    void setTargetLanguage(int) override
    {
    }
    std::optional<LanguageFont> languageFont() const override
    {
        return std::nullopt;
    }
};

using PathSpecifiers = InstallTreeTest;

TEST_F(PathSpecifiers, shellFoldersFallBackToTheirDefaults)
{
    // Nothing is written to the registry before these calls, so each gives its built-in default.
    EXPECT_EQ(GetStartMenuDir(), "C:\\WINDOWS\\Startmen");
    EXPECT_EQ(GetProgramsMenuDir(), "C:\\WINDOWS\\Startmen\\Programs");
    EXPECT_EQ(GetDesktopDir(), "C:\\WINDOWS\\Desktop");
    EXPECT_EQ(GetStartupDir(), "C:\\WINDOWS\\Startup");
    EXPECT_EQ(GetProgramFilesDir(), "C:\\Program Files");
    EXPECT_EQ(GetCommonFilesDir(), "C:\\Program Files\\Common Files");

    // The four values cover a trailing backslash that is dropped, a blank string, a value of the
    // wrong type and a plain override. The blank and the integer count as absent, so Start Menu
    // and Programs keep their defaults.
    WriteRegString(kHKCU, kShellFoldersKey, "Desktop", "C:\\Foo\\");
    WriteRegString(kHKCU, kShellFoldersKey, "Start Menu", " \t");
    WriteRegInteger(kHKCU, kShellFoldersKey, "Programs", 7);
    // The program files folder is read from the machine's key, while the three values above belong
    // to the user's.
    WriteRegString(kHKLM, kCurrentVersionKey, "ProgramFilesDir", "D:\\Apps");
    EXPECT_EQ(GetDesktopDir(), "C:\\Foo");
    EXPECT_EQ(GetStartMenuDir(), "C:\\WINDOWS\\Startmen");
    EXPECT_EQ(GetProgramsMenuDir(), "C:\\WINDOWS\\Startmen\\Programs");
    EXPECT_EQ(GetProgramFilesDir(), "D:\\Apps");
}

TEST_F(PathSpecifiers, databaseEnginePathTakesTheFirstField)
{
    makeInstall();
    // Without a registry value the path is built below the program files folder.
    EXPECT_EQ(standard<TpsBDEDLL>().GetPath(nullptr), "C:\\Program Files\\Borland\\Common Files\\BDE");
    // The value is a list separated by semicolons, and "X;Y" gives "X".
    WriteRegString(kHKLM, "\\Software\\Borland\\Database Engine", "DLLPath", "X;Y");
    EXPECT_EQ(standard<TpsBDEDLL>().GetPath(nullptr), "X");
}

// One row of the publishing table: the user-dirs.dirs line (or none) and the desktop it gives.
struct PublishCase
{
    // Becomes the last part of the test's name, so it must be unique among the rows and made of
    // letters, digits or underscores.
    const char* name;
    const char* userDirs; // null: no file
    const char* desktop;  // relative to the sandbox's home
};

class PublishShellFolders : public InstallTreeTest, public ::testing::WithParamInterface<PublishCase>
{
};

// Writes the row's user-dirs.dirs, publishes the folders and reads them back through the same
// getters the installer uses.
TEST_P(PublishShellFolders, desktopAndMenusAreTheUsersFolders)
{
    const PublishCase& row = GetParam();
    // Must be set before the folders are published, as the menu folder is derived from it.
    ScopedEnv dataHome("XDG_DATA_HOME", (dir.path() / "data").c_str());
    if (row.userDirs != nullptr) {
        std::string text = row.userDirs;
        // The sandbox's path is known only at run time, so the static rows carry a token in its
        // place. "<abs>/Schreibtisch" becomes the sandbox's home followed by "/Schreibtisch".
        const std::string token = "<abs>";
        if (const auto at = text.find(token); at != std::string::npos) {
            text.replace(at, token.size(), (dir.path() / "home").string());
        }
        writeText(dir.path() / "config" / "user-dirs.dirs", text);
    }
    // The file and the environment have to be in place by now, because this call turns them into
    // the values the getters return.
    publishShellFolders();
    const std::string desktop = *installer().drives.toWindows(dir.path() / "home" / row.desktop);
    EXPECT_EQ(GetDesktopDir(), desktop);
    const std::string applications = *installer().drives.toWindows(dir.path() / "data" / "applications");
    EXPECT_EQ(GetProgramsMenuDir(), applications);
    // Both menus lead to the one applications folder. The startup folder is not published and
    // keeps its default.
    EXPECT_EQ(GetStartMenuDir(), applications);
    EXPECT_EQ(GetStartupDir(), "C:\\WINDOWS\\Startup");
    // The sandbox is reached through the Z: drive, so the published desktop is not one of the C:
    // defaults.
    EXPECT_EQ(desktop.substr(0, 2), "Z:");
}

// A quoted path that is absolute or starts with $HOME/ is taken. A relative path, an unquoted one
// and a missing file all give the "Desktop" folder of the home.
INSTANTIATE_TEST_SUITE_P(Rows, PublishShellFolders,
                         ::testing::Values(PublishCase{"HomeRelative", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", "Bureau"},
                                           PublishCase{"Absolute", "XDG_DESKTOP_DIR=\"<abs>/Schreibtisch\"\n",
                                                       "Schreibtisch"},
                                           PublishCase{"Relative", "XDG_DESKTOP_DIR=\"Bureau\"\n", "Desktop"},
                                           PublishCase{"Unquoted", "XDG_DESKTOP_DIR=$HOME/Bureau\n", "Desktop"},
                                           PublishCase{"NoFile", nullptr, "Desktop"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PathSpecifiers, metaVariablesExpandAsTheTableSays)
{
    TInstall& install = makeInstall();
    // The leading backslash joins this to the program files folder, giving C:\Program
    // Files\Quil1999. The directory's own part is then added to that.
    install.SetDestDir("\\Quil1999");
    TInstallDirectory& directory = makeDirectory("D", &install);
    directory.SetDestDir("\\Sub");
    // The trailing backslash is dropped when the folder is read, so "%d\x" expands to C:\Foo\x
    // with a single separator.
    WriteRegString(kHKCU, kShellFoldersKey, "Desktop", "C:\\Foo\\");
    // The letter's case does not matter, "%%" gives one percent sign, an unknown letter vanishes
    // together with its sign, and a lone sign at the end is dropped. %a is the directory's own
    // destination and %c its container's; the container here is the install, so %c equals %i.
    const struct
    {
        const char* text;
        const char* expanded;
    } rows[] = {
        {"%p\\Data", "C:\\Program Files\\Data"},
        {"%P\\Data", "C:\\Program Files\\Data"},
        {"100%%", "100%"},
        {"a%xb", "ab"},
        {"abc%", "abc"},
        {"%s", "C:\\WINDOWS\\SYSTEM32"},
        {"%w", "C:\\WINDOWS"},
        {"%d\\x", "C:\\Foo\\x"},
        {"%f", "C:\\Program Files\\Common Files"},
        {"%m|%b", "C:\\WINDOWS\\Startmen|C:\\WINDOWS\\Startmen\\Programs"},
        {"%i", "C:\\Program Files\\Quil1999"},
        {"%a", "C:\\Program Files\\Quil1999\\Sub"},
        {"%c", "C:\\Program Files\\Quil1999"},
    };
    for (const auto& row : rows) {
        // The directory is passed as the component from which %a and %c are worked out.
        EXPECT_EQ(ExpandMetaVariables(row.text, &directory), row.expanded) << row.text;
    }
}

TEST_F(PathSpecifiers, metaVariableFailuresAreTranslatedNeverFormatted)
{
    // These three run before an install exists. %a and %c complain about the missing component,
    // whereas %i needs none and complains about the missing install.
    EXPECT_EQ(messageOf([] { ExpandMetaVariables("%a", nullptr); }),
              "Cannot expand the %a meta variable because the component is Nil");
    EXPECT_EQ(messageOf([] { ExpandMetaVariables("%c", nullptr); }),
              "Cannot expand the %c meta variable because the component is Nil");
    EXPECT_EQ(messageOf([] { ExpandMetaVariables("%i", nullptr); }),
              "Cannot expand the %i meta variable because there is no TInstall component");
    TInstall& install = makeInstall();
    // An install is the root of its tree and has no container, so a component is present but %c
    // still fails.
    EXPECT_EQ(messageOf([&] { ExpandMetaVariables("%c", &install); }),
              "Cannot expand the %c meta variable because the Container property is Nil");
    // Checks the type as well, which the comparison of texts cannot show.
    EXPECT_THROW(ExpandMetaVariables("%c", &install), EAICannotExpandContainerDirMV);

    UpperCaseTranslator translator;
    // The installer keeps a plain pointer to this local object, so it has to be cleared before the
    // test returns.
    installer().translator = &translator;
    // The capital %C shows that the whole sentence went through the translator with its letter
    // already in it, and that nothing was formatted afterwards.
    EXPECT_EQ(messageOf([&] { ExpandMetaVariables("%c", &install); }),
              "CANNOT EXPAND THE %C META VARIABLE BECAUSE THE CONTAINER PROPERTY IS NIL");
    // Component messages are translated, then formatted; a translation that lost its "%s" (here "%S")
    // gives way to the English text.
    EXPECT_EQ(messageOf([] { throw IEPathSpecifier("Could not find the path specifier"); }),
              "COULD NOT FIND THE PATH SPECIFIER");
    // The upper-case form has no "%s" left to take the "X", so the expected text is the English
    // one with the name filled in.
    EXPECT_EQ(messageOf([] {
                  throw IEPathSpecifier("Cannot use ddContainerDestDir for %s unless you assign a Container", {"X"});
              }),
              "Cannot use ddContainerDestDir for X unless you assign a Container");
    installer().translator = nullptr;
}

TEST_F(PathSpecifiers, checksRefuseObjectsTheyCannotServe)
{
    // Created before any install, so the three specifiers that depend on one have nothing to refer
    // to.
    auto& loose = form().create<TInstallDirectory>();
    loose.setName("Loose");
    // A path specifier is a component but not a TInstallObject, which makes it a fitting wrong
    // argument for the container specifiers.
    auto& specifierAsObject = standard<TpsWindow>();
    const std::string noInstall =
        "There is no TInstall component so the path specifier could not be expanded for Loose";
    EXPECT_EQ(messageOf([&] { standard<TpsInstallSource>().CheckTarget(&loose); }), noInstall);
    EXPECT_EQ(messageOf([&] { standard<TpsMainArchiveFile>().CheckTarget(&loose); }), noInstall);
    EXPECT_EQ(messageOf([&] { standard<TpsMainInstall>().CheckTarget(&loose); }), noInstall);

    TInstall& install = makeInstall();
    // Made directly on the form and given no container, which is the state the two "assign a
    // Container" messages describe.
    auto& location = form().create<TInstallDirectory>();
    location.setName("Dir");
    // Each row pairs a specifier with an object it must refuse. The last one is the install
    // itself, whose folder cannot be defined by way of the main install's folder.
    const struct
    {
        TCustomPathSpecifier* specifier;
        Component* object;
        std::string text;
    } rows[] = {
        {&standard<TpsContainerArchiveFile>(), &specifierAsObject,
         "psWindow must be a TInstallObject to use the psContainerArchiveFile path specifier"},
        {&standard<TpsContainerArchiveFile>(), &location,
         "Cannot use ddContainerArchiveFile for Dir unless you assign a Container"},
        {&standard<TpsContainerDestDir>(), &specifierAsObject,
         "psWindow must be a TInstallObject to use the psContainerDestDir path specifier"},
        {&standard<TpsContainerDestDir>(), &location,
         "Cannot use ddContainerDestDir for Dir unless you assign a Container"},
        {&standard<TpsMainInstall>(), &install,
         "Cannot use the ddMainInstallDir path specifier for a TInstall component"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(messageOf([&] { row.specifier->CheckTarget(row.object); }), row.text);
    }
    // The counterpart to the refusals: a receiver placed directly in the install passes, and
    // messageOf then gives "(no exception)".
    RecordingReceiver& receiver = makeReceiver("R", &install);
    EXPECT_EQ(messageOf([&] { standard<TpsContainerArchiveFile>().CheckTarget(&receiver); }), "(no exception)");
    // This receiver serves as a container that is not a TFileRelated, so having a container is not
    // enough for the child placed in it.
    auto& bare = form().create<RecordingReceiver>(&log);
    bare.setName("Bare");
    auto& child = form().create<RecordingReceiver>(&log);
    child.setName("Child");
    child.SetContainer(&bare);
    EXPECT_EQ(messageOf([&] { standard<TpsContainerArchiveFile>().CheckTarget(&child); }),
              "Cannot use the ddContainerArchiveFile path specifier for Child because the Container is not a "
              "TFileRelated descendant");

    // A refused specifier leaves the old one.
    TCustomPathSpecifier* before = location.DestDirType();
    // The check has to throw before the new specifier is stored, otherwise the comparison below
    // would find it changed.
    EXPECT_THROW(location.SetDestDirType(&standard<TpsContainerDestDir>()), IEPathSpecifier);
    EXPECT_EQ(location.DestDirType(), before);
}

// The wording depends on the container of the object passed in, not on the object, so each level
// of the chain install, group, directory, file gives a different text.
TEST_F(PathSpecifiers, containerDestDirDescribesTheContainer)
{
    TInstall& install = makeInstall();
    TInstallGroup& group = makeGroup("G", &install);
    group.Description = "Data files";
    TInstallDirectory& directory = makeDirectory("D", &group);
    // Differs from the group's description by its suffix, so the texts show which container was
    // used.
    directory.Description = "Data files_1";
    FakeFile& file = makeFile("F", &directory);
    auto& specifier = standard<TpsContainerDestDir>();
    // The group lies directly in the install, which is named as the main installation directory
    // rather than by a description.
    EXPECT_EQ(specifier.GetDescriptionFor(&group), "Main installation directory");
    EXPECT_EQ(specifier.GetDescriptionFor(&directory), "Path of the <Data files> group");
    EXPECT_EQ(specifier.GetDescriptionFor(&file), "Path of the <Data files_1> directory");
    EXPECT_EQ(specifier.GetShortNameFor(&group), "Main installation directory");
    // The short name keeps the bracketed description and leaves out the words around it.
    EXPECT_EQ(specifier.GetShortNameFor(&file), "<Data files_1>");
    // The install has no container to describe, so the general wording is used.
    EXPECT_EQ(specifier.GetDescriptionFor(&install), "Path of the group (container)");
    EXPECT_EQ(standard<TpsProgramFiles>().GetDescription(), "Path of the program files directory");
    EXPECT_EQ(standard<TpsStartupMenu>().GetShortName(), "Startup menu");
}

TEST_F(PathSpecifiers, standardInstancesAreMadeOnceAcrossForms)
{
    makeInstall();
    // Taken after the install is made; the standard specifiers must be the only instances at this
    // point.
    const int count = installer().PathSpecifierInstances.Count();
    EXPECT_EQ(count, 14 + 0);
    // Looks up every registered class, so a class without an instance or with a wrongly named one
    // is found here.
    for (int i = 0; i < installer().PathSpecifierClasses.Count(); ++i) {
        const PathSpecifierClass& cls = installer().PathSpecifierClasses.Items(i);
        EXPECT_EQ(installer().StandardPathSpecifiers.FindByClass(cls)->Name(), cls.defaultName);
    }
    // Neither another directory on this form nor one on a second form may add a second set, so the
    // count below stays at 14.
    makeDirectory("D", nullptr);
    ConfigurationForm other;
    auto& elsewhere = other.create<TInstallDirectory>();
    (void)elsewhere;
    EXPECT_EQ(installer().StandardPathSpecifiers.Count(), 14);
    // The first and last entries pin the order of registration at both ends of the list.
    EXPECT_EQ(installer().PathSpecifierClasses.Items(0).className, "TpsBDEDLL");
    EXPECT_EQ(installer().PathSpecifierClasses.Items(13).className, "TpsWindow");

    // All three lists refuse a null entry with the same message.
    EXPECT_EQ(messageOf([] { installer().PathSpecifierInstances.Add(nullptr); }),
              "Tried to add a nil object to the path specifier list");
    EXPECT_EQ(messageOf([] { installer().StandardPathSpecifiers.Add(nullptr); }),
              "Tried to add a nil object to the path specifier list");
    EXPECT_EQ(messageOf([] { installer().PathSpecifierClasses.Add(nullptr); }),
              "Tried to add a nil object to the path specifier list");
    // Comes last because the lookups above need the filled list. An empty list makes FindByClass
    // throw rather than return null.
    installer().StandardPathSpecifiers.Clear();
    EXPECT_EQ(messageOf([] { installer().StandardPathSpecifiers.FindByClass<TpsWindow>(); }),
              "Could not find the path specifier");
}

TEST_F(PathSpecifiers, mainArchivePathFollowsTheSwitches)
{
    TInstall& install = makeInstall();
    auto& archive = standard<TpsMainArchiveFile>();
    install.SourceFolder = "Z:\\dist";
    EXPECT_EQ(archive.GetPath(&install), "Z:\\dist\\files.1");
    // A folder of blanks counts as not set, so the source folder is still used.
    archive.ArchiveFolder = "  ";
    EXPECT_EQ(archive.GetPath(&install), "Z:\\dist\\files.1");
    // A real archive folder takes precedence over the source folder.
    archive.ArchiveFolder = "C:\\disk2";
    EXPECT_EQ(archive.GetPath(&install), "C:\\disk2\\files.1");
    // Has to be cleared again, or it would hide the source folder in the remaining checks.
    archive.ArchiveFolder.clear();
    // With or without its trailing backslash the folder gives one separator before files.1.
    install.SourceFolder = "Z:\\dist\\";
    EXPECT_EQ(archive.GetPath(&install), "Z:\\dist\\files.1");

    const std::string forgot =
        "You forgot to pass in the name of the self-extracting executable. Usage example: \"-eSetup.exe\"";
    // A null path marks a row that must fail. With "-eSetup.exe" the named executable takes the
    // place of files.1 in the source folder; "-e" followed by nothing or by blanks names no file.
    const struct
    {
        const char* parameter;
        const char* path;
    } rows[] = {{"-eSetup.exe", "Z:\\dist\\Setup.exe"}, {"-e", nullptr}, {"-e   ", nullptr}};
    for (const auto& row : rows) {
        installer().commandLine = {row.parameter};
        // Each row is parsed on the same install, so an empty "-e" must replace the Setup.exe left
        // by the first row. Parsing accepts the empty switch, and the error appears when the path
        // is asked for.
        install.ParseCommandLine();
        if (row.path != nullptr) {
            EXPECT_EQ(archive.GetPath(&install), row.path);
        } else {
            EXPECT_EQ(messageOf([&] { archive.GetPath(&install); }), forgot) << row.parameter;
        }
    }
}

} // namespace
} // namespace quil::test
