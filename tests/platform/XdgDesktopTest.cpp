// SPDX-License-Identifier: MIT
// The user's folders, desktop entries and autostart entries, files in use, the pending replacements
// and process launch.
#include "platform/Autostart.h"
#include "platform/DesktopEntry.h"
#include "platform/FileInUse.h"
#include "platform/PendingReplacements.h"
#include "platform/ProcessLaunch.h"
#include "platform/XdgDirs.h"

#include "tests/support/LockedFile.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace quil {
namespace {

using test::ScopedEnv;

// Checks the desktop side of the platform code against a real file system, real child processes
// and a home folder redirected to a temporary one. Environment overrides last for a test or for a
// block within it, so the tests never depend on the user's own settings. Folder and desktop entry
// tests compare paths and exact file text. Tests of files in use and of replacements hold a file
// by running or locking it, ask, release it and ask again, and the launch test waits for a file
// that the started program creates.
std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// HOME points into the temporary folder and the three XDG variables are unset, so the defaults
// below HOME apply until a test overrides one. The folder is declared first because the HOME
// override needs its path.
class UserFolders : public ::testing::Test
{
protected:
    test::TempDir dir;
    ScopedEnv home{"HOME", dir.path().c_str()};
    ScopedEnv data{"XDG_DATA_HOME", nullptr};
    ScopedEnv config{"XDG_CONFIG_HOME", nullptr};
    ScopedEnv cache{"XDG_CACHE_HOME", nullptr};
};

TEST_F(UserFolders, followTheVariablesOrTheirDefaults)
{
    EXPECT_EQ(xdgDataHome(), dir.path() / ".local" / "share");
    EXPECT_EQ(xdgConfigHome(), dir.path() / ".config");
    EXPECT_EQ(xdgCacheHome(), dir.path() / ".cache");
    EXPECT_EQ(xdgDesktopDir(), dir.path() / "Desktop");
    {
        // The XDG rules accept absolute paths only, so a relative one counts as not set.
        ScopedEnv relative("XDG_DATA_HOME", "relative/path");
        EXPECT_EQ(xdgDataHome(), dir.path() / ".local" / "share");
    }
    ScopedEnv absolute("XDG_CONFIG_HOME", (dir.path() / "cfg").c_str());
    EXPECT_EQ(xdgConfigHome(), dir.path() / "cfg");
    // Only a quoted value that is absolute or begins with $HOME is taken. The unquoted value, the
    // relative one and the file without the desktop line all lead back to Desktop in the home
    // folder.
    const struct
    {
        const char* line;
        fs::path expected;
    } rows[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", dir.path() / "Schreibtisch"},
        {"# comment\nXDG_DESKTOP_DIR=\"/srv/desk\"\n", "/srv/desk"},
        {"XDG_DESKTOP_DIR=$HOME/unquoted\n", dir.path() / "Desktop"},
        {"XDG_DESKTOP_DIR=\"relative\"\n", dir.path() / "Desktop"},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", dir.path() / "Desktop"},
    };
    for (const auto& r : rows) {
        // The file goes into cfg because XDG_CONFIG_HOME still points there, and each row needs it
        // to be read afresh.
        writeText(dir.path() / "cfg" / "user-dirs.dirs", r.line);
        EXPECT_EQ(xdgDesktopDir(), r.expected) << r.line;
    }
}

TEST_F(UserFolders, desktopEntriesQuoteAndEscapeTheirValues)
{
    // Every argument is quoted, and quote, backtick, dollar and backslash get a backslash inside
    // the quotes. The percent sign is doubled, as a single one would start a field code in an Exec
    // line.
    EXPECT_EQ(desktopExec({"/opt/my app/QuilInst", "-s", "a\"b`c$d\\e", "50%"}),
              "\"/opt/my app/QuilInst\" \"-s\" \"a\\\"b\\`c\\$d\\\\e\" \"50%%\"");
    // Only the leading space becomes \s; the spaces inside and at the end stay as they are.
    EXPECT_EQ(escapeDesktopValue(" lead\\tab\tnl\ncr\r end "), "\\slead\\\\tab\\tnl\\ncr\\r end ");
    writeAutostartEntry("quilinst-continue", "ZELK Rosterkeep setup", {"/opt/Quil Inst", "-r", "-s/tmp/a b"},
                        "/opt/Quil Inst");
    const fs::path entry = dir.path() / ".config" / "autostart" / "quilinst-continue.desktop";
    EXPECT_EQ(readText(entry), "[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=ZELK Rosterkeep setup\n"
                               "Exec=\"/opt/Quil Inst\" \"-r\" \"-s/tmp/a b\"\n"
                               "TryExec=/opt/Quil Inst\n"
                               "NoDisplay=true\n"
                               "Terminal=false\n");
    // The validator is an extra check where it is installed; the test does not need it.
    if (fs::exists("/usr/bin/desktop-file-validate")) {
        EXPECT_EQ(std::system(("/usr/bin/desktop-file-validate '" + entry.string() + "' >/dev/null").c_str()), 0);
    }
    EXPECT_TRUE(removeAutostartEntry("quilinst-continue"));
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_FALSE(removeAutostartEntry("quilinst-continue"));
}

TEST(FileInUse, runningProgramsAndLockedFilesAreInUse)
{
    test::TempDir dir;
    const fs::path program = dir.path() / "sleeper";
    // A private copy is run, so no other sleep process on the machine can make this file look
    // busy.
    fs::copy_file("/bin/sleep", program);
    EXPECT_FALSE(fileInUse(program));
    // The write end closes on exec, so reading end-of-file means the program is running from the file;
    // a failed exec sends one byte instead.
    int execed[2];
    ASSERT_EQ(::pipe2(execed, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(execed[0]);
        ::execl(program.c_str(), "sleeper", "5", static_cast<char*>(nullptr));
        [[maybe_unused]] const auto written = ::write(execed[1], "x", 1);
        ::_exit(127);
    }
    ::close(execed[1]);
    char failed = 0;
    // The read blocks until the exec has succeeded or failed. Zero bytes means end-of-file, so the
    // question below is not asked too early.
    ASSERT_EQ(::read(execed[0], &failed, 1), 0) << "the program did not start";
    ::close(execed[0]);
    EXPECT_TRUE(fileInUse(program));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Killing only sends the signal. After waitpid the process is surely gone and no longer runs
    // from the file.
    EXPECT_FALSE(fileInUse(program));

    const fs::path data = dir.path() / "data";
    writeText(data, "x");
    int ready[2];
    // The child writes one byte only after it has taken its lock, then pauses so that the lock
    // stays held until it is killed.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t locker = ::fork();
    if (locker == 0) {
        // flock grants an exclusive lock on a read-only descriptor too, so no write access is
        // needed.
        const int fd = ::open(data.c_str(), O_RDONLY);
        ::flock(fd, LOCK_EX);
        ::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_TRUE(fileInUse(data));
    ::kill(locker, SIGKILL);
    ::waitpid(locker, nullptr, 0);
    EXPECT_FALSE(fileInUse(data));
    ::close(ready[0]);
    ::close(ready[1]);

    EXPECT_FALSE(fileInUse(dir.path() / "missing"));
    EXPECT_FALSE(fileInUse(dir.path()));
    fs::create_symlink(data, dir.path() / "link");
    EXPECT_FALSE(fileInUse(dir.path() / "link"));
    {
        const test::LockedFile held(data);
        // A lock held by the asking process itself counts as use as well.
        EXPECT_TRUE(fileInUse(data));
    }
    EXPECT_FALSE(fileInUse(data));
}

TEST(PendingReplacements, replaceWhatIsFreeAndKeepWhatIsHeld)
{
    test::TempDir dir;
    // The list of pending replacements is kept under this folder, so the test neither sees nor
    // changes the user's own list.
    const ScopedEnv registry("QUIL_REGISTRY_DIR", (dir.path() / "registry").c_str());
    const fs::path f = dir.path() / "files";
    writeText(f / "a", "old a");
    writeText(f / "a.new", "new a");
    writeText(f / "b", "old b");
    writeText(f / "b.new", "new b");
    writeText(f / "outside", "outside");
    fs::create_symlink(f / "outside", f / "c");
    writeText(f / "c.new", "new c");
    writeText(f / "removed.new", "new of a removed file");
    schedulePendingReplacement(f / "a.new", f / "a");
    schedulePendingReplacement(f / "b.new", f / "b");
    // Neither of these two files exists, so the entry has nothing to do and is dropped.
    schedulePendingReplacement(f / "gone.new", f / "gone");
    schedulePendingReplacement(f / "c.new", f / "c");
    // A target removed since (its product uninstalled) is never brought back: the entry goes with its file.
    schedulePendingReplacement(f / "removed.new", f / "removed");
    PendingResult first;
    {
        // The lock covers only the first pass; the block ends it before the second pass tries b
        // again.
        const test::LockedFile held(f / "b");
        first = applyPendingReplacements();
    }
    // The replaced files are reported in the order in which they were scheduled.
    EXPECT_EQ(first.replaced, (std::vector<fs::path>{f / "a", f / "c"}));
    EXPECT_EQ(first.kept, std::vector<fs::path>{f / "b"});
    EXPECT_EQ(first.dropped, (std::vector<fs::path>{f / "gone.new", f / "removed.new"}));
    EXPECT_FALSE(fs::exists(f / "removed.new"));
    EXPECT_FALSE(fs::exists(f / "removed"));
    EXPECT_EQ(readText(f / "a"), "new a");
    EXPECT_EQ(readText(f / "b"), "old b");
    // The link itself gives way to the new file, and the file it pointed to keeps its text.
    EXPECT_FALSE(fs::is_symlink(f / "c"));
    EXPECT_EQ(readText(f / "outside"), "outside");
    const PendingResult second = applyPendingReplacements();
    // The entry for b stayed on the list while the file was held and is carried out now that it is
    // free.
    EXPECT_EQ(second.replaced, std::vector<fs::path>{f / "b"});
    EXPECT_EQ(readText(f / "b"), "new b");
    // Finished entries leave the list, so a third pass finds no work.
    EXPECT_TRUE(applyPendingReplacements().replaced.empty());
}

TEST(ProcessLaunch, startsTheProgramWithItsArgumentsAndNoShell)
{
    test::TempDir dir;
    // A name a shell would expand or split stays one literal argument.
    const std::string name = "a b $(touch pwned) `x` ;c";
    // The name is relative, so the file appears in the working folder given as the second
    // argument.
    const LaunchResult r = launchDetached({"/usr/bin/touch", name}, dir.path());
    ASSERT_TRUE(r.started);
    // The launch does not wait for the program to finish, so the test polls for up to two seconds,
    // 200 times 10 milliseconds.
    for (int i = 0; i < 200 && !fs::exists(dir.path() / name); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(fs::exists(dir.path() / name));
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
    const LaunchResult missing = launchDetached({(dir.path() / "no-such-program").string()}, dir.path());
    EXPECT_FALSE(missing.started);
    // The reason for a failed start reaches the caller as an errno value, not just as a program
    // that quietly never ran.
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_FALSE(launchDetached({}, dir.path()).started);
}

} // namespace
} // namespace quil
