// SPDX-License-Identifier: MIT
#include "platform/SettingsStore.h"
#include "core/Error.h"
#include "platform/ProgramDir.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Exercises a store of string values under backslash-separated keys, kept in one text file of
// [key] lines followed by name=value lines. The fixture gives each test a store on a path in a
// fresh folder, where no file exists until the test or the store writes one. Tests then work
// through the store, or change the file behind its back, and look at the result through the same
// store, a second one or the raw bytes. The last tests check how environment variables decide
// where the settings file and the program folder are.
constexpr std::string_view kMain = "Software\\Brackwater Software\\Quillan1999\\QuillanMain";

class TempDir
{
public:
    TempDir()
    {
        std::random_device rd;
        m_path = fs::temp_directory_path() / ("quil-store-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_path);
    }
    ~TempDir()
    {
        // The error_code overload keeps a failed removal from throwing, since an exception leaving
        // a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const
    {
        return m_path;
    }

private:
    fs::path m_path;
};

using test::ScopedEnv;

// The explicit length and binary mode carry NUL bytes and line ends through unchanged. An existing
// file is truncated and refilled in place, so it keeps its permissions.
void writeText(const fs::path& file, std::string_view text)
{
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Members are initialised in the order they are declared: the path needs the folder and the store
// needs the path. Destruction runs backwards, so the folder goes last.
class SettingsStoreTest : public ::testing::Test
{
protected:
    TempDir dir;
    fs::path file = dir.path() / "registry.txt";
    SettingsStore store{file};
};

TEST_F(SettingsStoreTest, everyByteRoundTripsInNamesValuesAndKeys)
{
    // All 256 byte values in one string, including NUL, line feed, the equals sign and the percent
    // sign, which would break the line format if written as they are.
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    // What the password scramble produces: control characters between letters.
    const std::string scrambled = "\x01\x1f\x7f=%[x]\r\n\t#;";
    // A closing bracket inside the key must not be taken for the end of the key line.
    const std::string oddKey = "Software\\Odd [key] %20 ]\x01";
    store.writeString(kMain, "All", all);
    store.writeString(kMain, "Scrambled.CID", scrambled);
    store.writeString(kMain, "=[name]#;%\n", "v");
    store.writeString(kMain, "Empty", "");
    store.writeString(oddKey, "", "unnamed");

    const SettingsStore again(file); // a second reader of the same file
    EXPECT_EQ(again.readValue(kMain, "All"), all);
    EXPECT_EQ(again.readValue(kMain, "Scrambled.CID"), scrambled);
    EXPECT_EQ(again.readValue(kMain, "=[name]#;%\n"), "v");
    EXPECT_EQ(again.readValue(kMain, "Empty"), "");
    EXPECT_EQ(again.readValue(oddKey, ""), "unnamed");
    // Names come back in the order in which they were first written, not sorted.
    EXPECT_EQ(again.valueNames(kMain), (std::vector<std::string>{"All", "Scrambled.CID", "=[name]#;%\n", "Empty"}));
}

TEST_F(SettingsStoreTest, namesIgnoreCaseAndKeepTheFirstSpelling)
{
    store.writeString(kMain, "SMTPhost", "mail.one");
    // The same key again with other capitals, a doubled backslash and one at the end. Empty parts
    // of the path are skipped, so this write lands on the existing value.
    store.writeString("software\\BRACKWATER software\\\\quillan1999\\quillanmain\\", "SMTPHOST", "mail.two");

    EXPECT_EQ(store.readString(kMain, "smtphost"), "mail.two");
    EXPECT_EQ(store.valueNames(kMain), std::vector<std::string>{"SMTPhost"});
    EXPECT_EQ(store.subkeyNames("Software\\Brackwater Software\\Quillan1999"), std::vector<std::string>{"QuillanMain"});
    // No value was ever written directly under this key; it exists because a deeper key does.
    EXPECT_TRUE(store.keyExists("SOFTWARE"));
    // Key paths are compared part by part: this one is a prefix of the text but stops in the
    // middle of a part.
    EXPECT_FALSE(store.keyExists("Software\\Brackwater"));
    // readString gives an empty text for an absent value, so only valueExists can tell absent from
    // empty.
    EXPECT_FALSE(store.valueExists(kMain, "Email"));
    EXPECT_EQ(store.readString(kMain, "Email"), "");
}

TEST_F(SettingsStoreTest, writesAtomicallyAndPrivately)
{
    // The folder new/ does not exist yet; the first write has to create it, and with owner-only
    // access.
    const fs::path nested = dir.path() / "new" / "registry.txt";
    SettingsStore fresh(nested);
    fresh.writeString(kMain, "Email", "owner@example.com");

    EXPECT_EQ(fs::status(nested).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(nested.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    // An existing file readable by others is replaced by a private one.
    writeText(file, "[A]\nx=1\n");
    // The file is opened to everyone, mode 0777, so the 0600 found afterwards can only come from
    // the write.
    fs::permissions(file, fs::perms::all);
    store.writeString("A", "y", "2");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(store.readString("A", "x"), "1");
    // Nothing but the registry file and its lock file is left in the folder.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        entries += e.path().extension() == ".lock" ? 0 : 1;
    }
    EXPECT_EQ(entries, 2); // registry.txt and the folder new/
}

TEST_F(SettingsStoreTest, twoStoresOnOneFileKeepEachOthersValues)
{
    SettingsStore other(file);
    store.writeString(kMain, "LeagueDir", "/leagues/");
    other.writeString("Software\\Brackwater Software\\Quillan1999\\TwTrans", "WindowLeft", "10");
    // This store last touched the file before the other one wrote to it. It must take in the
    // current content before writing, or WindowLeft would be lost.
    store.writeString(kMain, "ReportDir", "/reports/");

    EXPECT_EQ(other.readString(kMain, "LeagueDir"), "/leagues/");
    EXPECT_EQ(store.readString("Software\\Brackwater Software\\Quillan1999\\TwTrans", "WindowLeft"), "10");
}

// The store keeps the parse of an unchanged file; another process rewriting the file in place or
// replacing it, at once and with the same size, is seen by the next read, and kept by the next write.
TEST_F(SettingsStoreTest, aChangeByAnotherProcessIsSeenAtTheNextRead)
{
    // Each text has 11 bytes, since 1000 to 1040 all have four digits. The file size therefore
    // never gives a change away.
    const auto text = [](int n) { return "[A]\nv=" + std::to_string(1000 + n) + "\n"; };
    writeText(file, text(0));
    for (int n = 1; n <= 40; ++n) {
        // Round n finds the value of the round before: 1000 in round 1, 1001 in round 2. The read
        // also leaves the store holding a parse that the child is about to make stale.
        ASSERT_EQ(store.readString("A", "v"), std::to_string(999 + n));
        // The child leaves by _exit on both paths, so it never runs the destructors that would
        // delete the folder the parent is still using.
        const pid_t child = ::fork();
        if (child == 0) {
            const std::string bytes = text(n);
            const auto size = static_cast<ssize_t>(bytes.size());
            // Odd rounds overwrite the bytes in the same file; even rounds rename a new file over
            // it, which changes the file's identity. The store has to notice both.
            if (n % 2 == 1) {
                const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
                ::_exit(fd >= 0 && ::pwrite(fd, bytes.data(), bytes.size(), 0) == size ? 0 : 1);
            }
            const std::string temp = file.string() + ".new";
            const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == size && ::close(fd) == 0;
            ::_exit(written && ::rename(temp.c_str(), file.c_str()) == 0 ? 0 : 1);
        }
        int status = 0;
        // Waiting makes sure that the change is complete before the next read, and the exit status
        // tells whether it was made at all.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(store.readString("A", "v"), "1040");
    store.writeString("A", "w", "x");
    // A fresh store has no earlier parse, so it shows what the write really left on disk.
    EXPECT_EQ(SettingsStore(file).readString("A", "v"), "1040");
}

TEST_F(SettingsStoreTest, deletesValuesAndWholeKeys)
{
    store.writeStrings(kMain, {{"a", "1"}, {"b", "2"}});
    store.writeString(std::string(kMain) + "\\Sub", "c", "3");
    EXPECT_TRUE(store.deleteValue(kMain, "A"));
    EXPECT_FALSE(store.deleteValue(kMain, "A"));
    EXPECT_EQ(store.valueNames(kMain), std::vector<std::string>{"b"});

    // Deleting a key takes its subkeys along, here QuillanMain and the Sub below it.
    EXPECT_TRUE(store.deleteKey("software\\brackwater software\\quillan1999"));
    // The parent had nothing else beneath it and disappears too: a key lasts only while something
    // is stored in or under it.
    EXPECT_FALSE(store.keyExists("Software\\Brackwater Software"));
    EXPECT_FALSE(store.deleteKey(""));
}

TEST_F(SettingsStoreTest, corruptFileNeverFailsAndKeepsWhatMakesSense)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::optional<std::string> good; // the value of [K] v after reading
    };
    // The garbage row passes its length of 8, because a string built from the literal alone would
    // stop at the first NUL. In %G1%4 the G is no hex digit and the last escape lacks its second
    // digit, so both stay as they stand.
    const Case cases[] = {
        {"empty file", "", std::nullopt},
        {"binary garbage", std::string("\x00\xff\x1b[\x00=\x00\n", 8), std::nullopt},
        {"values before any key", "v=lost\n[K]\nv=kept\n", "kept"},
        {"broken key line drops its values", "[K]\nv=kept\n[broken\nv=lost\n", "kept"},
        {"line without '='", "[K]\nnonsense\nv=kept", "kept"},
        {"bad and cut escapes stay literal", "[K]\nv=%G1%4", "%G1%4"},
        {"CRLF line ends", "[K]\r\nv=kept\r\n", "kept"},
        {"duplicate value: the last wins", "[K]\nv=one\nV=two\n", "two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(file, c.text);
        EXPECT_EQ(store.readValue("K", "v"), c.good);
        // Writing after a damaged read must succeed, and must carry over whatever value was
        // rescued from the file.
        store.writeString("K", "w", "new");
        EXPECT_EQ(store.readValue("K", "v"), c.good);
        EXPECT_EQ(store.readValue("K", "w"), "new");
    }
}

TEST_F(SettingsStoreTest, unreadableFileReadsEmptyAndIsNeverOverwritten)
{
    fs::create_directory(file); // something that is not a readable file stands at the path
    EXPECT_EQ(store.readValue(kMain, "Email"), std::nullopt);
    EXPECT_TRUE(store.valueNames(kMain).empty());
    // Reads treat the obstacle as an empty store, but a write has to report it, or the caller
    // would believe the value was saved.
    EXPECT_THROW(store.writeString(kMain, "Email", "x"), QuilError);
    EXPECT_TRUE(fs::is_directory(file));
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The local date as year, month and day, as it appears in the names of the damaged copies. It
// takes ten characters and the terminator, which fit in the 16 bytes.
std::string todayText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

TEST_F(SettingsStoreTest, aDamagedFileIsKeptAsACopyAndWhatParsedStays)
{
    // The length of 42 covers the whole text including the embedded NUL; without it the string
    // would end after v=kept.
    const std::string damaged = std::string("[K]\nv=kept\n\x00\xff\x1b garbage\x01=\x02\n[L]\nw=also kept\n", 42);
    writeText(file, damaged);
    const SettingsFileCheck check = store.recoverDamagedFile();
    EXPECT_EQ(check.state, SettingsFileCheck::State::Damaged);
    const fs::path copy = file.string() + ".damaged-" + todayText();
    EXPECT_EQ(check.damagedCopy, copy);
    EXPECT_EQ(check.valuesKept, 2u);
    // The garbage line is dropped although it contains an equals sign, and the key after it is
    // still read.
    EXPECT_EQ(check.linesDropped, 1u);
    EXPECT_EQ(readText(copy), damaged);
    EXPECT_EQ(store.readValue("K", "v"), "kept");
    EXPECT_EQ(store.readValue("L", "w"), "also kept");
    // The new file is sound: asking again does nothing.
    EXPECT_EQ(store.recoverDamagedFile().state, SettingsFileCheck::State::Sound);

    // Damaged again the same day: a second copy, the first one untouched.
    writeText(file, std::string("\x00\x01\x02", 3));
    const SettingsFileCheck again = store.recoverDamagedFile();
    // The date alone would give the same name as the first copy, so a number is added instead of
    // overwriting it.
    EXPECT_EQ(again.damagedCopy, fs::path(copy.string() + "-2"));
    EXPECT_EQ(again.valuesKept, 0u);
    EXPECT_EQ(readText(copy), damaged);
    EXPECT_EQ(readText(again.damagedCopy), std::string("\x00\x01\x02", 3));
}

TEST_F(SettingsStoreTest, aWriteToADamagedFileKeepsACopyFirst)
{
    const std::string damaged = "[K]\nv=kept\nnot a setting\n";
    writeText(file, damaged);
    // An ordinary write has to save the damaged original as well, since it replaces the file and
    // the line without an equals sign would vanish with it.
    store.writeString("K", "w", "new");
    EXPECT_EQ(readText(file.string() + ".damaged-" + todayText()), damaged);
    EXPECT_EQ(store.readValue("K", "v"), "kept");
}

TEST_F(SettingsStoreTest, soundMissingAndUnreadableFilesAreToldApart)
{
    EXPECT_EQ(store.recoverDamagedFile().state, SettingsFileCheck::State::Sound); // missing
    store.writeString(std::string(kMain), "Email", "x");
    EXPECT_EQ(store.recoverDamagedFile().state, SettingsFileCheck::State::Sound);
    fs::remove(file);
    // A folder at the path is neither missing nor damaged: there is nothing to copy or repair, so
    // it is reported and left alone.
    fs::create_directory(file);
    const SettingsFileCheck check = store.recoverDamagedFile();
    EXPECT_EQ(check.state, SettingsFileCheck::State::Unreadable);
    EXPECT_EQ(check.why, "a folder is in its place");
    EXPECT_TRUE(fs::is_directory(file));
}

// The store's own variable wins over XDG_CONFIG_HOME, even with both set. The XDG folder gets
// quil/ added to it, while the variable of the store names the folder directly. A relative
// XDG_CONFIG_HOME is passed over in favour of .config under HOME.
TEST(SettingsStoreLocation, followsTheEnvironment)
{
    {
        ScopedEnv reg("QUIL_REGISTRY_DIR", "/tmp/reg");
        ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg");
        EXPECT_EQ(SettingsStore::defaultFile(), fs::path("/tmp/reg/registry.txt"));
    }
    {
        ScopedEnv reg("QUIL_REGISTRY_DIR", nullptr);
        ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg");
        EXPECT_EQ(SettingsStore::defaultFile(), fs::path("/tmp/xdg/quil/registry.txt"));
    }
    {
        ScopedEnv reg("QUIL_REGISTRY_DIR", "");
        ScopedEnv xdg("XDG_CONFIG_HOME", "relative/is/ignored");
        ScopedEnv home("HOME", "/home/owner");
        EXPECT_EQ(SettingsStore::defaultFile(), fs::path("/home/owner/.config/quil/registry.txt"));
    }
}

TEST(ProgramDir, isTheOverrideOrTheExecutablesFolderWithATrailingSlash)
{
    {
        ScopedEnv env("QUIL99_PROGRAM_DIR", "/opt/quil");
        EXPECT_EQ(programDir(), "/opt/quil/");
    }
    {
        // A slash that is already there is not doubled, so callers can append a file name to
        // either form.
        ScopedEnv env("QUIL99_PROGRAM_DIR", "/opt/quil/");
        EXPECT_EQ(programDir(), "/opt/quil/");
    }
    ScopedEnv env("QUIL99_PROGRAM_DIR", nullptr);
    const std::string dir = programDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // parent_path() of a path with a trailing slash only takes the slash off, which makes it
    // comparable to the folder of the running executable.
    EXPECT_EQ(fs::path(dir).parent_path(), fs::read_symlink("/proc/self/exe").parent_path());
}

} // namespace
} // namespace quil
