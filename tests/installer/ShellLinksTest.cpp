// SPDX-License-Identifier: MIT
#include "installer/ShellLinks.h"
#include "installer/Exceptions.h"
#include "installer/InstallFile.h"
#include "installer/ProgramManager.h"
#include "installer/Registry.h"
#include "installer/ShellFolders.h"
#include "installer/StandardPathSpecifiers.h"
#include "installer/UninstallEXE.h"
#include "installer/WindowsCommandLine.h"
#include "platform/ProgramManagerStandIn.h"
#include "platform/SettingsStore.h"
#include "tests/installer/FileInstallFixture.h"
#include "tests/support/RefusingRegistry.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

constexpr int kHKLM = 4;
// Has no leading backslash, as in the keys of machine(), so that recorded() can use it as a
// prefix.
const std::string kProductKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZELK Rosterkeep";

std::string textOfFile(const fs::path& file)
{
    const Bytes bytes = readBytes(file);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// desktop-file-validate's complaints about files: empty when it accepts them all.
std::string validationOf(const std::vector<fs::path>& files)
{
    std::string command = "desktop-file-validate";
    // The files go to one call of the validator, since a process per file would be slow for the
    // large method table.
    for (const fs::path& file : files) {
        command += " " + quoted(file);
    }
    int code = 0;
    const std::string out = runCommand(command + " 2>&1", &code);
    // An exit code of 0 is not enough: the word "error" in the output counts as a refusal too. The
    // text returned then shows up in the failed comparison.
    return code == 0 && out.find("error") == std::string::npos ? std::string()
                                                               : "exit " + std::to_string(code) + ": " + out;
}

// The conveniences' outcome: LinkName | ObjectLink | ObjectLocation | ObjectLocationType.
std::string stateOf(const TCustomInstallShellLink& link)
{
    // A missing object or location type is written as "-", which keeps it apart from an empty
    // text.
    return link.LinkName() + "|" + (link.ObjectLink() != nullptr ? link.ObjectLink()->Name() : "-") + "|" +
           link.ObjectLocation() + "|" +
           (link.ObjectLocationType() != nullptr ? link.ObjectLocationType()->Name() : "-");
}

// A peer that records every command it is given and passes it to a stand-in, failing where told.
class RecordingPeer : public ProgramManagerPeer
{
public:
    explicit RecordingPeer(fs::path folder) : m_standIn(std::move(folder))
    {
    }
    bool connect(std::string_view service, std::string_view topic) override
    {
        return !failConnect && m_standIn.connect(service, topic);
    }
    std::optional<std::string> request(std::string_view item) override
    {
        return m_standIn.request(item);
    }
    bool execute(std::string_view command) override
    {
        // Recorded before the failure is decided, so a command that is made to fail still appears
        // in the list.
        commands.emplace_back(command);
        // The check for an empty prefix is needed because any text starts with an empty one, and
        // the peer would then fail each command.
        if (!failPrefix.empty() && command.starts_with(failPrefix)) {
            return false;
        }
        return m_standIn.execute(command);
    }
    std::vector<std::string> commands;
    bool failConnect = false;
    std::string failPrefix;

private:
    ProgramManagerStandIn m_standIn;
};

// A peer that answers every group with a fixed listing.
class ListingPeer : public ProgramManagerPeer
{
public:
    explicit ListingPeer(std::string listing) : m_listing(std::move(listing))
    {
    }
    bool connect(std::string_view, std::string_view) override
    {
        return true;
    }
    std::optional<std::string> request(std::string_view) override
    {
        return m_listing;
    }
    bool execute(std::string_view) override
    {
        return true;
    }

private:
    std::string m_listing;
};

// The product's program-menu folder, its shortcut to a file and a shortcut to the file elsewhere, made as
// a person would set them (outside loading).
TMainLinkGroup& makeProductFolder(ConfigurationForm& form, TInstall& install)
{
    auto& folder = form.create<TMainLinkGroup>();
    folder.setName("MainFolder");
    // Setting the container comes before the folder name, so the explicit "\ZELK 1999" is the
    // value that stays.
    folder.SetContainer(&install);
    folder.SetDestDir("\\ZELK 1999");
    return folder;
}

TInstallMainLink& makeProductMainLink(ConfigurationForm& form, TInstallFile& target)
{
    auto& link = form.create<TInstallMainLink>();
    link.setName("InstallMainLink");
    // Outside loading, linking a file names the shortcut after it, here Quil99.exe.lnk. The
    // product's own name therefore has to be set afterwards.
    link.SetObjectLink(&target);
    link.SetLinkName("ZELK 99 Rosterkeep.LNK");
    return link;
}

TInstallShellLink& makeLinkTo(ConfigurationForm& form, TInstall& install, TInstallFile& target, const std::string& name,
                              TCustomPathSpecifier* destDirType, const std::string& linkName)
{
    auto& link = form.create<TInstallShellLink>();
    link.setName(name);
    // Set before the object link, because a shortcut without a container would take the linked
    // object as its container.
    link.SetContainer(&install);
    link.SetDestDirType(destDirType);
    link.SetObjectLink(&target);
    // Has to follow SetObjectLink(), which puts a name of its own in place.
    link.SetLinkName(linkName);
    return link;
}

// An install into C:\Quil1999 of the product's program file (InstallFile1, Quil99.exe, a copy of
// argv_probe once "installed"), with the product's program-menu folder and shortcuts made on request.
class ShellLinkTest : public InstallTreeTest
{
protected:
    ShellLinkTest()
        : install(makeInstall()), programs(makeDirectory("Directory", &install)),
          exe(TInstallFile::CreateInContainer(&form(), &programs, "D:\\ZELK99\\Quil99.exe"))
    {
        install.Information.ProductName = "ZELK Rosterkeep";
        // With no destination type the folder is taken as a full path, not as one below a standard
        // folder.
        install.SetDestDirType(nullptr);
        install.SetDestDir("C:\\Quil1999");
        exe.setName("InstallFile1");
    }

    template <typename T> T* standard()
    {
        // The installer holds one object per specifier class, so tests can compare the pointers.
        return installer().StandardPathSpecifiers.find<T>();
    }

    // The program's file as an install would have left it.
    void markInstalled()
    {
        // Set by hand because nothing is really installed here. A shortcut whose target is not
        // marked as processed is left out.
        for (TInstallContainer* c : std::initializer_list<TInstallContainer*>{&install, &programs, &exe}) {
            c->Processed = true;
        }
        fs::create_directories(native("Quil1999"));
        // The copied program writes its arguments and working folder to a file, which lets
        // launch() see how a launcher started it.
        fs::copy_file(QUIL_ARGV_PROBE, native("Quil1999/Quil99.exe"), fs::copy_options::overwrite_existing);
    }

    TMainLinkGroup& makeMainFolder()
    {
        return makeProductFolder(form(), install);
    }
    TInstallMainLink& makeMainLink()
    {
        return makeProductMainLink(form(), exe);
    }
    TInstallShellLink& makeLink(const std::string& name, TCustomPathSpecifier* destDirType, const std::string& linkName)
    {
        return makeLinkTo(form(), install, exe, name, destDirType, linkName);
    }
    TInstallShellLink& makeDesktopLink()
    {
        return makeLink("InstallShellLink", standard<TpsDesktopMenu>(), "ZELK 99 Owner.LNK");
    }

    fs::path menuLauncher() const
    {
        // The launcher replaces the shortcut's .LNK extension with .desktop.
        return native("WINDOWS/Startmen/Programs/ZELK 1999/ZELK 99 Rosterkeep.desktop");
    }
    fs::path desktopLauncher() const
    {
        return native("WINDOWS/Desktop/ZELK 99 Owner.desktop");
    }
    // A launcher's text with the sandbox's C: folder written "@C@".
    std::string tokenized(const fs::path& file) const
    {
        std::string text = textOfFile(file);
        const std::string root = cDrive.string();
        // The sandbox folder differs from run to run; the token makes the text comparable with a
        // stored one. The search resumes at the replacement, which does not contain the folder's
        // path, so the loop ends.
        for (std::size_t at = text.find(root); at != std::string::npos; at = text.find(root, at)) {
            text.replace(at, root.size(), "@C@");
        }
        return text;
    }
    // "File<n>" = path of the product's "Files" subkey.
    std::map<std::string, std::string> recorded() const
    {
        std::map<std::string, std::string> out;
        for (const auto& [key, value] : machine()) {
            // The prefix takes in "Files" as well as "Files1", to which an entry moves when the
            // first key refuses it. Keys ending in ">" merely list subkeys and are left out.
            if (key.starts_with(kProductKey + "\\Files") && !key.ends_with(">")) {
                // Cuts the product key and its backslash from the name and the type from the
                // value: ...\Files>File1 with string:C:\x becomes Files>File1 with C:\x.
                out[key.substr(kProductKey.size() + 1)] = value.substr(value.find(':') + 1);
            }
        }
        return out;
    }
    // Runs a launcher through GLib's own launcher and gives what argv_probe wrote.
    std::string launch(const fs::path& launcher)
    {
        const fs::path out = dir.path() / "probe.json";
        // A file left by an earlier launch would end the wait below at once and give the wrong
        // answer.
        fs::remove(out);
        int code = 0;
        runCommand("ARGV_PROBE_OUT=" + quoted(out) + " gio launch " + quoted(launcher) + " 2>&1", &code);
        EXPECT_EQ(code, 0);
        // gio can return before the started program has written its file, so this waits in steps
        // of 10 ms for at most about two seconds.
        for (int i = 0; i < 200 && !fs::exists(out); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return fs::exists(out) ? textOfFile(out) : std::string("(not started)");
    }
    // Puts a recording peer over the stand-in in C:\WINDOWS\Progman in the run's client.
    RecordingPeer& recordProgramManager()
    {
        auto peer = std::make_unique<RecordingPeer>(native("WINDOWS/Progman"));
        // The reference is taken before the pointer is moved away. It stays valid as long as the
        // installer keeps this program manager.
        RecordingPeer& made = *peer;
        installer().programManager = std::make_unique<TProgramManager>(std::move(peer));
        return made;
    }

    // Members are initialised in the order declared here: the directory needs the install and the
    // file needs the directory, so this order must stay.
    TInstall& install;
    TInstallDirectory& programs;
    TInstallFile& exe;
};

TEST(WindowsCommandLine, splitsAsTheCRuntimeDoes)
{
    // A backslash is special just in front of a quote. There a pair gives one backslash, and an
    // odd one left over makes the quote a plain character: two and a quote give a backslash and
    // open a quoted part, three and a quote give a backslash and a quote. A missing closing quote
    // lets the argument run to the end of the line, and an empty pair is an empty argument.
    const struct
    {
        std::string_view line;
        std::vector<std::string> args;
    } rows[] = {
        {"a b\tc", {"a", "b", "c"}},
        {"  \t ", {}},
        {"ZELK Rosterkeep", {"ZELK", "Rosterkeep"}},
        {"\"x y\" z", {"x y", "z"}},
        {"a\"b c\"d e", {"ab cd", "e"}},
        {"\"\" x", {"", "x"}},
        {"C:\\dir\\ x", {"C:\\dir\\", "x"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"q\\\"r", {"q\"r"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"open x", {"open x"}},
        {"100% \"%i\"", {"100%", "%i"}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(splitWindowsCommandLine(row.line), row.args) << row.line;
    }
}

TEST_F(ShellLinkTest, conveniencesOutsideLoadingAndStoredWhileLoading)
{
    // Created on the normal form, where the links of the loading form can refer to it too.
    TMainLinkGroup& folder = makeMainFolder();
    using Step = std::function<void(TInstallShellLink&)>;
    const Step none = [](TInstallShellLink&) {};
    const struct
    {
        std::string what;
        // Brings the shortcut into the state the change starts from. It runs under the same
        // loading mode, so its own side effects differ between the two rounds.
        Step before;
        Step change;
        // Either the four fields of stateOf() or, where the change is refused, the exception's
        // text.
        std::string outside;
        std::string loading;
    } rows[] = {
        {"ObjectLink a file", none, [&](auto& l) { l.SetObjectLink(&exe); },
         "Quil99.exe.lnk|InstallFile1||psObjectLink", "|InstallFile1||-"},
        {"ObjectLink a directory", none, [&](auto& l) { l.SetObjectLink(&programs); },
         "Directory.lnk|Directory||psObjectLink", "|Directory||-"},
        {"ObjectLink a folder", none, [&](auto& l) { l.SetObjectLink(&folder); },
         "MainFolder.lnk|MainFolder||psObjectLink", "|MainFolder||-"},
        {"ObjectLink none", [&](auto& l) { l.SetObjectLink(&exe); }, [](auto& l) { l.SetObjectLink(nullptr); },
         "Quil99.exe.lnk|-||-", "|-||-"},
        {"LinkName A.url", [&](auto& l) { l.SetObjectLink(&exe); }, [](auto& l) { l.SetLinkName("A.url"); },
         "A.url|-||-", "A.url|InstallFile1||-"},
        {"LinkName A.txt after B.URL", [](auto& l) { l.SetLinkName("B.URL"); }, [](auto& l) { l.SetLinkName("A.txt"); },
         "A.URL|-||-", "A.txt|-||-"},
        {"LinkName A first", none, [](auto& l) { l.SetLinkName("A"); }, "A.LNK|-||-", "A|-||-"},
        {"LinkName blank", [](auto& l) { l.SetLinkName("B.LNK"); }, [](auto& l) { l.SetLinkName(""); }, "|-||-",
         "|-||-"},
        {"ObjectLocation http", none, [](auto& l) { l.SetObjectLocation("http://h/p"); }, "h-p.URL|-|http://h/p|-",
         "|-|http://h/p|-"},
        {"ObjectLocation ftp", [](auto& l) { l.SetLinkName(".LNK"); }, [](auto& l) { l.SetObjectLocation("ftp://h"); },
         "h.URL|-|ftp://h|-", ".LNK|-|ftp://h|-"},
        {"ObjectLocation a file", none, [](auto& l) { l.SetObjectLocation("C:\\x\\prog.exe"); },
         "prog.LNK|-|C:\\x\\prog.exe|-", "|-|C:\\x\\prog.exe|-"},
        {"ObjectLocation under psObjectLink", [&](auto& l) { l.SetObjectLink(&exe); },
         [](auto& l) { l.SetObjectLocation("\\x"); }, "Quil99.exe.lnk|InstallFile1||psObjectLink",
         "|InstallFile1|\\x|-"},
        {"ObjectLocationType failing its check", none,
         [&](auto& l) { l.SetObjectLocationType(standard<TpsObjectLink>()); },
         "Cannot use ddObjectLink for L unless you assign a value to ObjectLink", "|-||psObjectLink"},
    };
    // A second form that stays loading (ending it would start the install up).
    ConfigurationForm loadingForm;
    // The form is never taken out of loading, so its shortcuts stay in the state a half-read
    // configuration has.
    loadingForm.beginLoading();
    for (const bool loading : {false, true}) {
        for (const auto& row : rows) {
            auto& link = (loading ? loadingForm : form()).create<TInstallShellLink>();
            link.setName("L");
            row.before(link);
            const std::string raised = messageOf([&] { row.change(link); });
            // messageOf() gives "(no exception)" when the change went through; then the state is
            // compared, otherwise the message.
            EXPECT_EQ(raised == "(no exception)" ? stateOf(link) : raised, loading ? row.loading : row.outside)
                << row.what << (loading ? " while loading" : "");
            // Frees the name L for the next row and takes the shortcut out of the installer's
            // lists.
            destroyComponent(&link);
        }
    }
    // A shortcut without a container takes the linked object as its container.
    auto& link = form().create<TInstallShellLink>();
    link.SetObjectLink(&programs);
    EXPECT_EQ(link.Container(), &programs);
    // This specifier reads the linked object of its target, so a target that is no shortcut is
    // refused.
    EXPECT_EQ(messageOf([&] { standard<TpsObjectLink>()->CheckTarget(&exe); }),
              "InstallFile1 must be a TCustomInstallShellLink to use the psObjectLink path specifier");
}

TEST_F(ShellLinkTest, constructionMessages)
{
    // Creation itself fails here, as there is no folder yet that could be the shortcut's
    // container.
    EXPECT_EQ(messageOf([&] { form().create<TInstallMainLink>(); }),
              "To create a TInstallMainLink you must first have a TMainLinkGroup component in your project");
    TMainLinkGroup& folder = makeMainFolder();
    EXPECT_EQ(folder.DestDirType(), standard<TpsProgramMenu>());
    // The main folder belongs in the program menu: another destination type is ignored without an
    // error.
    folder.SetDestDirType(standard<TpsDesktopMenu>());
    EXPECT_EQ(folder.DestDirType(), standard<TpsProgramMenu>());
    EXPECT_EQ(messageOf([&] { form().create<TMainLinkGroup>(); }),
              "You can only have one TMainLinkGroup component in your project");
    auto& link = form().create<TInstallMainLink>();
    // The main folder becomes the container by itself, and the attempt below to change it is
    // refused and leaves it in place.
    EXPECT_EQ(link.Container(), &folder);
    EXPECT_EQ(link.DestDirType(), standard<TpsContainerDestDir>());
    EXPECT_FALSE(link.InstallWithParent);
    EXPECT_EQ(messageOf([&] { link.SetContainer(&install); }),
              "The TMainLinkGroup component must be the Container for TInstallMainLink and TSubLinkGroup components");
    EXPECT_EQ(link.Container(), &folder);
    EXPECT_EQ(installer().MainLinks, std::vector<TInstallMainLink*>{&link});
    // The two failed creations above have left no entry behind in the installer's lists.
    EXPECT_EQ(installer().ShellLinks.size(), 1u);
    EXPECT_EQ(installer().ShellLinkGroups.size(), 1u);
    EXPECT_EQ(messageOf([] { addShellLink(nullptr); }), "Cannot add a blank entry to the shell link list");
}

class ShellLinkWithoutInstall : public InstallTreeTest
{
};

TEST_F(ShellLinkWithoutInstall, theMainFolderIsNamedMainFolderName)
{
    // With no TInstall there is no product name to take, so a fixed name stands in.
    EXPECT_EQ(form().create<TMainLinkGroup>().DestDir(), "\\MainFolderName");
}

TEST_F(ShellLinkTest, theMainFolderTakesTheProductNameAndGoesWithItsContainer)
{
    // Gets the main folder as its content, so destroying it must take the folder and the main
    // shortcut along.
    TInstallDirectory& other = makeDirectory("Other", &install);
    {
        auto& folder = form().create<TMainLinkGroup>();
        EXPECT_EQ(folder.DestDir(), "\\ZELK Rosterkeep");
        folder.SetContainer(&other);
        form().create<TInstallMainLink>().setName("M");
        // Its container is the install and not the other directory, so it outlives that directory.
        // It goes later, with the file it links to.
        makeLink("Linked", standard<TpsDesktopMenu>(), "x.LNK");
    }
    destroyComponent(&other);
    EXPECT_TRUE(installer().ShellLinkGroups.empty());
    EXPECT_TRUE(installer().MainLinks.empty());
    EXPECT_EQ(installer().ShellLinks.size(), 1u);
    destroyComponent(&exe);
    EXPECT_TRUE(installer().ShellLinks.empty());
}

// Windows facts giving GetWindowsPlatform 0 to 4.
void setPlatform(int platform)
{
    // The index is the wanted platform number. Entries 2 and 3 share id 2 and differ in the
    // version, 4.0 against 3.51.
    const WindowsFacts facts[] = {{0, 4, 0}, {1, 4, 0}, {2, 4, 0}, {2, 3, 51}, {3, 4, 0}};
    WindowsFacts& windows = installer().windows;
    windows.platformId = facts[platform].platformId;
    windows.majorVersion = facts[platform].majorVersion;
    windows.minorVersion = facts[platform].minorVersion;
}

TEST_F(ShellLinkTest, everyRouteOfTheMethodTable)
{
    markInstalled();
    TMainLinkGroup& folder = makeMainFolder();
    // The menu folder has to be there before the shortcuts in it are installed.
    folder.Install();
    // Per destination, per method (automatic, launcher, Program Manager), per platform 0 to 4: L a
    // launcher, P a Program Manager item, - nothing. A ".URL" name always gives a Link entry.
    const struct
    {
        std::string where;
        std::string routes;
    } destinations[] = {
        {"Programs", "PLLPP LLLLL PPPPP"},
        {"main folder", "-LL-- LLLLL -----"},
        {"desktop", "-LL-- LLLLL -----"},
    };
    const TMethodType methods[] = {TMethodType::mtAutoDetect, TMethodType::mtShellLinkInterface,
                                   TMethodType::mtProgramManager};
    const fs::path group = native("WINDOWS/Progman/ZELK 1999.grp");
    std::vector<fs::path> written;
    int n = 0;
    for (const auto& destination : destinations) {
        for (int m = 0; m < 3; ++m) {
            for (int platform = 0; platform <= 4; ++platform) {
                for (const bool url : {false, true}) {
                    setPlatform(platform);
                    // A new name for each case keeps an earlier launcher or group item from being
                    // mistaken for this one's result.
                    const std::string name = "R" + std::to_string(++n);
                    TCustomInstallShellLink* link = nullptr;
                    if (destination.where == "main folder") {
                        link = &form().create<TInstallMainLink>();
                    } else {
                        link = &form().create<TInstallShellLink>();
                        link->SetContainer(&install);
                        // The two specifiers have different classes, so one of them is cast to
                        // give the conditional a common type.
                        link->SetDestDirType(destination.where == "Programs"
                                                 ? static_cast<TCustomPathSpecifier*>(standard<TpsProgramMenu>())
                                                 : standard<TpsDesktopMenu>());
                        link->SetDestDir(destination.where == "Programs" ? "\\ZELK 1999" : "");
                    }
                    link->setName(name);
                    link->Method = methods[m];
                    if (url) {
                        // The .URL name comes before the address, while below the .LNK name comes
                        // after the link. In both cases this keeps the wanted name from being
                        // replaced by a derived one.
                        link->SetLinkName(name + ".URL");
                        link->SetObjectLocation("http://h/p");
                    } else {
                        link->SetObjectLink(&exe);
                        link->SetLinkName(name + ".LNK");
                    }
                    link->Install();
                    const fs::path launcher = *installer().drives.toNative(link->LauncherPath());
                    std::string got = "-";
                    // The launcher is looked for first. If there is none, the group file is
                    // searched for the quoted name, which keeps R1 from matching R10.
                    if (fs::exists(launcher)) {
                        const std::string text = textOfFile(launcher);
                        got = text.find("Type=Link") != std::string::npos ? "U" : "L";
                        written.push_back(launcher);
                    } else if (fs::exists(group) && textOfFile(group).find("\"" + name + "\"") != std::string::npos) {
                        got = "P";
                    }
                    // The routes are three blocks of five letters with a space between, so a block
                    // starts at each sixth character. Method 1 on platform 3 is index 9, an L in
                    // the "Programs" row; method 0 on platform 3 is index 3, a P.
                    const char expected = url ? 'U' : destination.routes[static_cast<std::size_t>(m * 6 + platform)];
                    EXPECT_EQ(got, std::string(1, expected))
                        << destination.where << ", method " << m << ", platform " << platform << (url ? ", URL" : "");
                    // The next main shortcut and the next table case should not find this one
                    // still in the lists.
                    destroyComponent(link);
                }
            }
        }
    }
    // Desktop entries of both kinds, programs and links, were gathered above and are validated
    // together.
    EXPECT_EQ(validationOf(written), "");
}

TEST_F(ShellLinkTest, theProductsTwoLaunchers)
{
    markInstalled();
    TMainLinkGroup& folder = makeMainFolder();
    TInstallMainLink& mainLink = makeMainLink();
    TInstallShellLink& desktopLink = makeDesktopLink();
    folder.Install();
    mainLink.Install();
    desktopLink.Install();

    const fs::path golden = fs::path(QUIL_TESTDATA_DIR) / "installer" / "launchers";
    // The stored texts hold @C@ where the sandbox's C: folder stands.
    EXPECT_EQ(tokenized(menuLauncher()), textOfFile(golden / "menu.desktop"));
    EXPECT_EQ(tokenized(desktopLauncher()), textOfFile(golden / "desktop.desktop"));
    // The launcher on the desktop is executable; the one in the menu is an ordinary readable file.
    EXPECT_EQ(fs::status(menuLauncher()).permissions(), fs::perms(0644));
    EXPECT_EQ(fs::status(desktopLauncher()).permissions(), fs::perms(0755));
    EXPECT_EQ(validationOf({menuLauncher(), desktopLauncher()}), "");
    EXPECT_TRUE(mainLink.ComReady());
    // Entries is the number of recorded files and the number of the last FileN. The folder itself
    // gets no entry, though it was installed first.
    EXPECT_EQ(recorded(), (std::map<std::string, std::string>{
                              {"Files>Entries", "2"},
                              {"Files>File1", "C:\\WINDOWS\\Startmen\\Programs\\ZELK 1999\\ZELK 99 Rosterkeep.desktop"},
                              {"Files>File2", "C:\\WINDOWS\\Desktop\\ZELK 99 Owner.desktop"},
                          }));
    // The program gets no argument beyond its own path and starts in the folder it lies in.
    const std::string started = "{\"argv\": [\"" + native("Quil1999/Quil99.exe").string() + "\"], \"cwd\": \"" +
                                native("Quil1999").string() + "\"}\n";
    EXPECT_EQ(launch(menuLauncher()), started);
    EXPECT_EQ(launch(desktopLauncher()), started);
}

TEST_F(ShellLinkTest, glibStartsTheTargetWithItsArgumentsAndFolder)
{
    // Space, dollar and backtick have to be escaped in an Exec line, and a mistake there would
    // start something else or nothing.
    const fs::path probe = native("a b$c`d/probe");
    fs::create_directories(probe.parent_path());
    fs::copy_file(QUIL_ARGV_PROBE, probe);
    fs::create_directories(native("Quil1999"));
    auto& link = form().create<TInstallShellLink>();
    link.setName("Probe");
    link.SetContainer(&install);
    link.SetDestDirType(standard<TpsDesktopMenu>());
    link.SetObjectLocation("C:\\a b$c`d\\probe");
    // %i becomes the install folder C:\Quil1999, the quotes hold "x y" together, %% gives one
    // percent sign and \" a plain quote. The probe must receive these as four separate arguments.
    link.Parameters = "%i \"x y\" 100%% q\\\"r";
    link.Install();
    const fs::path launcher = native("WINDOWS/Desktop/probe.desktop");
    ASSERT_EQ(validationOf({launcher}), "");
    const std::string expectedArgs = "[\"" + probe.string() + "\", \"C:\\\\Quil1999\", \"x y\", \"100%\", \"q\\\"r\"]";
    // With no working folder set, the program starts in its own folder.
    EXPECT_EQ(launch(launcher),
              "{\"argv\": " + expectedArgs + ", \"cwd\": \"" + probe.parent_path().string() + "\"}\n");

    link.WorkingDir = "C:\\Quil1999";
    link.IconFilePath = "C:\\Quil1999\\q.png";
    // Installing again rewrites the same launcher, now with an icon and a working folder. The icon
    // and folder paths are turned into native ones.
    link.Install();
    EXPECT_EQ(validationOf({launcher}), "");
    EXPECT_THAT(textOfFile(launcher), ::testing::HasSubstr("\nIcon=" + native("Quil1999/q.png").string() + "\n"));
    EXPECT_EQ(launch(launcher), "{\"argv\": " + expectedArgs + ", \"cwd\": \"" + native("Quil1999").string() + "\"}\n");
}

TEST_F(ShellLinkTest, aLinkAtTheLauncherPathIsReplacedNotFollowed)
{
    markInstalled();
    const fs::path outside = dir.path() / "outside.txt";
    writeText(outside, "keep");
    fs::create_directories(desktopLauncher().parent_path());
    // Writing through this link would overwrite a file outside the sandbox's drive, so the link
    // itself has to give way to a new file.
    fs::create_symlink(outside, desktopLauncher());
    makeDesktopLink().Install();
    EXPECT_FALSE(fs::is_symlink(desktopLauncher()));
    EXPECT_EQ(textOfFile(outside), "keep");
    EXPECT_EQ(validationOf({desktopLauncher()}), "");
}

TEST_F(ShellLinkTest, anInternetShortcutIsALinkEntry)
{
    auto& link = form().create<TInstallShellLink>();
    link.setName("Site");
    link.SetContainer(&install);
    link.SetDestDirType(standard<TpsDesktopMenu>());
    link.SetLinkName("Site.URL");
    link.SetObjectLocation("http://example.test/a b?c=1&d=%20");
    link.Install();
    const fs::path file = native("WINDOWS/Desktop/Site.desktop");
    // The address is written as it was given: its space is not encoded and its %20 is not decoded
    // or doubled.
    EXPECT_EQ(textOfFile(file), "[Desktop Entry]\nType=Link\nVersion=1.0\nName=Site\n"
                                "URL=http://example.test/a b?c=1&d=%20\n");
    EXPECT_EQ(validationOf({file}), "");
    // ComReady() holds after a launcher for a program, but not after an entry that is just a web
    // address.
    EXPECT_FALSE(link.ComReady());
}

TEST_F(ShellLinkTest, failuresNameTheShortcut)
{
    markInstalled();
    auto& link = makeDesktopLink();
    // Spaces alone count as a blank name.
    link.SetLinkName("  ");
    EXPECT_EQ(messageOf([&] { link.InstallContents(); }),
              "The LinkName is blank for InstallShellLink and therefore could not be installed");
    link.SetLinkName("ZELK 99 Owner.LNK");
    link.SetDestDirType(nullptr);
    // A server path has no drive letter that could be mapped to a native folder.
    link.SetDestDir("\\\\server\\share");
    EXPECT_EQ(messageOf([&] { link.InstallContents(); }),
              "The TCustomInstallShellLink InstallShellLink name could not be installed. The following error was "
              "reported The path \\\\server\\share has no place on this system");
    link.SetDestDir("C:\\file");
    // A plain file stands where the folder should be made, so creating the folder fails.
    writeText(native("file"), "a file where the folder goes");
    EXPECT_THAT(messageOf([&] { link.InstallContents(); }),
                ::testing::StartsWith("The TCustomInstallShellLink InstallShellLink name could not be installed. The "
                                      "following error was reported Cannot create the folder "));
    // A usable destination again, so that the failure below can come from the parameters alone.
    // Its message comes without the text that introduces the two before it.
    link.SetDestDir("C:\\Links");
    link.Parameters = "%c";
    link.SetContainer(nullptr);
    EXPECT_EQ(messageOf([&] { link.InstallContents(); }),
              "Cannot expand the %c meta variable because the Container property is Nil");
}

TEST_F(ShellLinkTest, skipsAndRecords)
{
    markInstalled();
    auto& uninstaller = form().create<TUninstallEXE>();
    uninstaller.setName("InstallFile16");
    uninstaller.SetContainer(&programs);
    uninstaller.SetDestName("uninstall.exe");
    // Marked by hand; otherwise the shortcut to it would be skipped like one to a file that was
    // left out.
    uninstaller.Processed = true;
    auto& unlink = makeLink("Remove", standard<TpsDesktopMenu>(), "Remove.LNK");
    unlink.SetObjectLink(&uninstaller);
    // Linking the other target has replaced the name, so it is set once more.
    unlink.SetLinkName("Remove.LNK");
    // Four earlier entries are pretended, so the next one has to be File5 and must not overwrite
    // any of them.
    WriteRegString(kHKLM, kProductKey + "\\Files", "Entries", "4");
    unlink.Install();
    // A shortcut to the uninstall program gets the product name as its parameter. It is not
    // quoted, so the launcher passes it on as two arguments, split as Windows would do it.
    EXPECT_EQ(unlink.Parameters, "ZELK Rosterkeep");
    EXPECT_THAT(
        textOfFile(native("WINDOWS/Desktop/Remove.desktop")),
        ::testing::HasSubstr("\nExec=\"" + native("Quil1999/uninstall.exe").string() + "\" \"ZELK\" \"Rosterkeep\"\n"));
    EXPECT_EQ(recorded().at("Files>File5"), "C:\\WINDOWS\\Desktop\\Remove.desktop");

    // A file left out by the install type: no launcher, no record, no word.
    exe.setInstallTypes({TInstallType::itCompact});
    exe.Processed = false;
    exe.Install();
    ASSERT_FALSE(exe.Processed);
    auto& skipped = makeDesktopLink();
    skipped.Install();
    EXPECT_FALSE(fs::exists(desktopLauncher()));
    EXPECT_FALSE(skipped.Processed);
    // Still five, so the skipped shortcut has added no entry.
    EXPECT_EQ(recorded().at("Files>Entries"), "5");

    // "Files" refusing the entry: it goes to "Files1".
    exe.Processed = true;
    {
        // The refusal lasts for this block, so the record can be read back normally afterwards.
        test::RefusingRegistry fault;
        fault.refuseBelow(SettingsStore::defaultFile(RegistryRoot::LocalMachine), kProductKey + "\\Files");
        skipped.Install();
    }
    EXPECT_EQ(recorded().at("Files1>File1"), "C:\\WINDOWS\\Desktop\\ZELK 99 Owner.desktop");
    EXPECT_EQ(validationOf({desktopLauncher(), native("WINDOWS/Desktop/Remove.desktop")}), "");

    // Without a TInstall a link to the uninstall program cannot take the product name.
    installer().install = nullptr;
    EXPECT_EQ(messageOf([&] { unlink.InstallContents(); }),
              "Remove cannot perform operation because there is no TInstall component");
    // Put back so that the fixture is taken down with the install it was built with.
    installer().install = &install;
}

TEST_F(ShellLinkTest, aFolderOfShortcutsAnnouncesItselfAndIsCreated)
{
    markInstalled();
    TMainLinkGroup& folder = makeMainFolder();
    // Two levels, neither of which exists yet, so the missing parent has to be created as well.
    folder.SetDestDir("\\ZELK 1999\\Deeper");
    RecordingReceiver& receiver = makeReceiver("Receiver", &folder);
    folder.Install();
    EXPECT_THAT(receiver.codes(), ::testing::Contains(-991));
    EXPECT_TRUE(fs::is_directory(native("WINDOWS/Startmen/Programs/ZELK 1999/Deeper")));
    EXPECT_TRUE(folder.Processed);
    // A folder is created but not recorded among the product's files.
    EXPECT_EQ(recorded().count("Files>Entries"), 0u);
    folder.SetDestDir("\\ZELK 1999\\Deeper\\x");
    writeText(native("WINDOWS/Startmen/Programs/ZELK 1999/Deeper/x"), "a file where the folder goes");
    EXPECT_EQ(messageOf([&] { folder.InstallContents(); }),
              "Cannot create the folder C:\\WINDOWS\\Startmen\\Programs\\ZELK 1999\\Deeper\\x");
    // Back to a path that can be created, as the shortcut below needs it.
    folder.SetDestDir("\\ZELK 1999\\Deeper");

    // A shortcut to the folder creates the folder too.
    fs::remove_all(native("WINDOWS/Startmen/Programs/ZELK 1999"));
    auto& link = makeLink("ToFolder", standard<TpsDesktopMenu>(), "Folder.LNK");
    link.SetObjectLink(&folder);
    link.SetLinkName("Folder.LNK");
    link.Install();
    EXPECT_TRUE(fs::is_directory(native("WINDOWS/Startmen/Programs/ZELK 1999/Deeper")));
    EXPECT_EQ(validationOf({native("WINDOWS/Desktop/Folder.desktop")}), "");
}

TEST_F(ShellLinkTest, programManagerItemsOnTheStandIn)
{
    markInstalled();
    // On this platform the automatic method sends a program-menu shortcut to Program Manager.
    setPlatform(3);
    RecordingPeer& peer = recordProgramManager();
    auto& link = makeLink("InstallShellLink", standard<TpsProgramMenu>(), "ZELK 99 Rosterkeep.LNK");
    link.SetDestDir("\\ZELK 1999");
    link.Install();
    // The group is created and shown before the item is added, because AddItem names no group and
    // goes into the one shown. The space after the quoted program is where parameters would
    // follow.
    EXPECT_EQ(peer.commands, (std::vector<std::string>{
                                 "[CreateGroup(\"ZELK 1999\")]",
                                 "[ShowGroup(ZELK 1999,8)]",
                                 "[AddItem(\"C:\\Quil1999\\Quil99.exe\" ,ZELK 99 Rosterkeep,,0,,,\"C:\\Quil1999\",)]",
                             }));
    const fs::path group = native("WINDOWS/Progman/ZELK 1999.grp");
    EXPECT_EQ(textOfFile(group), "\"ZELK 1999\",1\n"
                                 "\"ZELK 99 Rosterkeep\",\"\"C:\\Quil1999\\Quil99.exe\" \",\"C:\\Quil1999\",,0,0,0,\n");
    // The record names the shortcut by its .LNK path, though the item lives in the group file and
    // no launcher was written.
    EXPECT_EQ(recorded().at("Files>File1"), "C:\\WINDOWS\\Startmen\\Programs\\ZELK 1999\\ZELK 99 Rosterkeep.LNK");

    // A second run replaces the item in its place.
    TProgramManager& manager = programManager();
    // A second item behind the first one shows whether a replacement keeps its position or moves
    // to the end.
    manager.AddItem("\"C:\\b.exe\" ", "B", "", 0, "\"C:\\\"", "");
    peer.commands.clear();
    link.Install();
    // ReplaceItem is sent now because the item exists; the first run had none to replace. It takes
    // the old item out and marks its place for the AddItem that follows.
    EXPECT_EQ(peer.commands, (std::vector<std::string>{
                                 "[CreateGroup(\"ZELK 1999\")]",
                                 "[ShowGroup(ZELK 1999,8)]",
                                 "[ReplaceItem(\"ZELK 99 Rosterkeep\")]",
                                 "[ShowGroup(ZELK 1999,8)]",
                                 "[AddItem(\"C:\\Quil1999\\Quil99.exe\" ,ZELK 99 Rosterkeep,,0,,,\"C:\\Quil1999\",)]",
                             }));
    EXPECT_EQ(manager.ItemCount(), 2);
    EXPECT_EQ(manager.ItemName(1), "ZELK 99 Rosterkeep");
    EXPECT_EQ(manager.ItemName(2), "B");
    // Item names are compared with regard to case, so the lower-case spelling is not found.
    EXPECT_EQ(manager.FindItem("zelk 99 rosterkeep"), -1);
    EXPECT_EQ(manager.FindItem("B"), 2);
}

TEST(ProgramManagerListing, countsFieldsAndNames)
{
    // Line one of a listing describes the group, and each further line is one item, so three names
    // below the group line make three items.
    const struct
    {
        std::string listing;
        int count;
    } rows[] = {{"\"G\",0", 0},
                {"\"G\",1\n\"A\",\"\"C:\\a.exe\" x\",\"C:\\\",,0,0,0,", 1},
                {"\"G\",3\n\"A\"\n\"B\"\n\"C\"", 3}};
    for (const auto& row : rows) {
        TProgramManager manager(std::make_unique<ListingPeer>(row.listing));
        manager.SelectGroup("G");
        EXPECT_EQ(manager.ItemCount(), row.count) << row.listing;
        // Items count from 1. Index 0 and one past the last give an empty field and no failure.
        EXPECT_EQ(manager.ItemField(0, 1), "");
        EXPECT_EQ(manager.ItemField(row.count + 1, 1), "");
    }
    TProgramManager manager(std::make_unique<ListingPeer>("\"G\",1\n\"A\",\"\"C:\\a.exe\" x\",\"C:\\\",,0,0,7,"));
    manager.SelectGroup("G");
    EXPECT_EQ(manager.ItemField(1, 1), "A");
    // The outer quotes belong to the listing, while those round the program path belong to the
    // command line and are kept.
    EXPECT_EQ(manager.ItemField(1, 2), "\"C:\\a.exe\" x");
    EXPECT_EQ(manager.ItemCommandLine(1), "C:\\a.exe\" x");
    EXPECT_EQ(manager.ItemField(1, 3), "C:\\");
    EXPECT_EQ(manager.ItemField(1, 7), "7");
    EXPECT_EQ(manager.ItemName(1), "A");
}

class ProgramManagerFailures : public InstallTreeTest
{
protected:
    RecordingPeer& peer()
    {
        // Valid after the first manager() call, which creates the peer; before that the pointer is
        // null.
        return *m_peer;
    }
    TProgramManager& manager()
    {
        // Created once, so the selected group and the recorded commands last through a whole test.
        if (!m_manager) {
            auto peer = std::make_unique<RecordingPeer>(native("WINDOWS/Progman"));
            m_peer = peer.get();
            m_manager = std::make_unique<TProgramManager>(std::move(peer));
        }
        return *m_manager;
    }

private:
    // Does not own the peer: the manager does, and the pointer is good for as long as the manager
    // lives.
    RecordingPeer* m_peer = nullptr;
    std::unique_ptr<TProgramManager> m_manager;
};

TEST_F(ProgramManagerFailures, eachStepsTextAndRefusalsBeforeSending)
{
    // Called for its effect: it creates the peer that the next line uses.
    manager();
    peer().failConnect = true;
    EXPECT_EQ(messageOf([&] { manager().CreateGroup("G 1"); }),
              "The TProgramManager object was unable to establish a link with Program Manager");
    peer().failConnect = false;
    peer().failPrefix = "[CreateGroup";
    EXPECT_EQ(messageOf([&] { manager().CreateGroup("G 1"); }),
              "The TProgramManager object was unable to create the following program group: G 1");
    peer().failPrefix = "";
    // Succeeds and so makes G 1 the current group, which the messages below name.
    manager().CreateGroup("G 1");
    // AddItem shows its group first, so a failing ShowGroup ends it with the text for opening a
    // group.
    peer().failPrefix = "[ShowGroup";
    EXPECT_EQ(messageOf([&] { manager().AddItem("\"C:\\a\" ", "A", "", 0, "", ""); }),
              "The TProgramManager object was unable to open the following program group: G 1");
    peer().failPrefix = "[AddItem";
    try {
        // The percent sign in the name must come through the message formatting unchanged.
        manager().AddItem("\"C:\\a\" ", "100% A", "", 0, "\"C:\\\"", "");
        ADD_FAILURE() << "no exception";
    } catch (const EAIPMCannotAddItem& e) {
        EXPECT_STREQ(e.what(), "The TProgramManager object was unable to add the following program item: 100% A to the "
                               "following group: G 1. The arguments passed to  Program Manager were: "
                               "[AddItem(\"C:\\a\" ,100% A,,0,,,\"C:\\\",)]");
        // The exception also carries the pieces on their own, so a handler need not take its text
        // apart.
        EXPECT_EQ(e.Group, "G 1");
        EXPECT_EQ(e.Item, "100% A");
        EXPECT_EQ(e.Command, "[AddItem(\"C:\\a\" ,100% A,,0,,,\"C:\\\",)]");
    }
    peer().failPrefix = "[ReplaceItem";
    EXPECT_EQ(messageOf([&] { manager().ReplaceItem("A"); }),
              "The TProgramManager object was unable to replace the following program item: A to the following "
              "group: G 1");
    peer().failPrefix = "";

    peer().commands.clear();
    // With 230 letters the whole command is 256 characters long and is refused before anything is
    // sent, even ShowGroup. One letter less makes 255, which is accepted.
    EXPECT_THAT(messageOf([&] { manager().AddItem("\"C:\\" + std::string(230, 'a') + "\" ", "A", "", 0, "", ""); }),
                ::testing::HasSubstr("unable to add the following program item: A to the following group: G 1."));
    EXPECT_TRUE(peer().commands.empty());
    EXPECT_THAT(messageOf([&] { manager().AddItem("\"C:\\" + std::string(229, 'a') + "\" ", "A", "", 0, "", ""); }),
                ::testing::Not(::testing::HasSubstr("unable")));
    peer().commands.clear();
    // The name stands unquoted in the command, so a comma, bracket, parenthesis or quote in it
    // would change how the command is read.
    for (const std::string name : {"A,B", "A)", "A\"B", "[A"}) {
        EXPECT_THAT(messageOf([&] { manager().AddItem("\"C:\\a\" ", name, "", 0, "", ""); }),
                    ::testing::HasSubstr("unable to add"))
            << name;
    }
    // A comma outside quotes in the command line would shift the fields after it.
    EXPECT_THAT(messageOf([&] { manager().AddItem("\"C:\\a\" x,y", "A", "", 0, "", ""); }),
                ::testing::HasSubstr("unable to add"));
    // CreateGroup puts the name in quotes, so parentheses are fine there. ShowGroup writes it
    // bare, so the same group cannot be opened for an item.
    EXPECT_THAT(messageOf([&] { manager().CreateGroup("G(2)"); }), ::testing::Not(::testing::HasSubstr("unable")));
    EXPECT_THAT(messageOf([&] { manager().AddItem("\"C:\\a\" ", "A", "", 0, "", ""); }),
                ::testing::HasSubstr("unable to open the following program group: G(2)"));
    // Since the last clear() just the group's creation was sent, which shows that each refusal
    // came before the peer was reached.
    EXPECT_EQ(peer().commands, std::vector<std::string>{"[CreateGroup(\"G(2)\")]"});
}

// The shortcuts after a real install of the program file.
class ShellLinkFileTest : public FileInstallTest
{
protected:
    // The initialisers follow the order of the members below: the main shortcut needs the folder
    // to exist, and both shortcuts need the file.
    ShellLinkFileTest()
        : exe(addFile("Quil99.exe", 0)), folder(makeProductFolder(form(), install)),
          mainLink(makeProductMainLink(form(), exe)),
          desktopLink(makeLinkTo(form(), install, exe, "InstallShellLink",
                                 installer().StandardPathSpecifiers.find<TpsDesktopMenu>(), "ZELK 99 Owner.LNK"))
    {
        // The archive holds a small script with contents unlike those the tests plant, so a kept
        // file can be told from a replaced one.
        makeArchive({member("Quil99.exe", toBytes(std::string("#!/bin/sh\nnew\n")), 0)});
    }
    void installAll()
    {
        // Files first, shortcuts after: a shortcut looks at whether its target was processed. The
        // folder goes before the main shortcut it contains.
        install.Processed = true;
        installDirectory();
        for (TInstallContainer* c : std::initializer_list<TInstallContainer*>{&folder, &mainLink, &desktopLink}) {
            c->Install();
        }
    }
    std::vector<fs::path> launchers() const
    {
        return {native("WINDOWS/Startmen/Programs/ZELK 1999/ZELK 99 Rosterkeep.desktop"),
                native("WINDOWS/Desktop/ZELK 99 Owner.desktop")};
    }
    // The Exec lines of the two launchers.
    std::vector<std::string> execLines()
    {
        std::vector<std::string> out;
        for (const fs::path& file : launchers()) {
            const std::string text = textOfFile(file);
            const std::size_t at = text.find("\nExec=");
            // The text starts after the line feed that was searched for and ends before the next
            // one. A launcher without an Exec line gives an empty text, so the result still has
            // one entry per launcher.
            out.push_back(at == std::string::npos ? "" : text.substr(at + 1, text.find('\n', at + 1) - at - 1));
        }
        return out;
    }

    TInstallFile& exe;
    TMainLinkGroup& folder;
    TInstallMainLink& mainLink;
    TInstallShellLink& desktopLink;
};

TEST_F(ShellLinkFileTest, aKeptFileGetsItsLaunchers)
{
    // The existing file is never overwritten. It counts as present all the same, so both launchers
    // are made for it.
    exe.OverwriteMode = TOverwriteType::owNever;
    writeText(target("Quil99.exe"), "kept program");
    installAll();
    EXPECT_EQ(textOf(target("Quil99.exe")), "kept program");
    const std::string exec = "Exec=\"" + target("Quil99.exe").string() + "\"";
    EXPECT_EQ(execLines(), (std::vector<std::string>{exec, exec}));
    EXPECT_EQ(validationOf(launchers()), "");
}

TEST_F(ShellLinkFileTest, aFileInUseKeepsItsNameInTheLaunchers)
{
    writeText(target("Quil99.exe"), "old program");
    {
        // The lock makes the installer put the new file beside the old one for the next restart.
        // The block ends the lock once the installation is done.
        LockedFile lock(target("Quil99.exe"));
        installAll();
    }
    ASSERT_TRUE(exe.ReplacedAtRestart);
    // The launchers must name the final file and not the temporary one waiting beside it, which
    // will be gone after the restart.
    const std::string exec = "Exec=\"" + target("Quil99.exe").string() + "\"";
    EXPECT_EQ(execLines(), (std::vector<std::string>{exec, exec}));
    EXPECT_EQ(validationOf(launchers()), "");
}

TEST_F(ProgramManagerFailures, theStandInKeepsToItsFolderAndItsFourCommands)
{
    ProgramManagerStandIn standIn(native("WINDOWS/Progman"));
    EXPECT_FALSE(standIn.connect("PROGMAN", "OTHER"));
    EXPECT_FALSE(standIn.execute("[CreateGroup(\"G\")]")) << "not connected";
    ASSERT_TRUE(standIn.connect("PROGMAN", "PROGMAN"));
    // Group names become file names, so "..", a path or an empty name must not get through. The
    // rest are an unknown command, a group that does not exist, an item with too few fields, and
    // commands without their brackets.
    for (const char* command :
         {"[CreateGroup(\"../x\")]", "[CreateGroup(\"..\")]", "[CreateGroup(\"\")]", "[DeleteGroup(\"G\")]",
          "[ShowGroup(Missing,8)]", "[AddItem(a,b)]", "CreateGroup(\"G\")", "[CreateGroup(\"G\")"}) {
        EXPECT_FALSE(standIn.execute(command)) << command;
    }
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{}) << "nothing written anywhere";
    ASSERT_TRUE(standIn.execute("[CreateGroup(\"G\")]"));
    // An item takes one line of the group file, so a line break in its name would be read back as
    // another item.
    EXPECT_FALSE(standIn.execute("[AddItem(\"C:\\a\" ,A\nB,,0,,,,)]")) << "a line break in an item";
    EXPECT_FALSE(standIn.execute("[ReplaceItem(\"A\")]")) << "no such item";
    EXPECT_EQ(standIn.request("G"), "\"G\",0\n");
    // A name that leads out of the folder gives no answer at all, unlike an empty group, which
    // gives its heading line.
    EXPECT_EQ(standIn.request("../G"), std::nullopt);
}
} // namespace
} // namespace quil::test
