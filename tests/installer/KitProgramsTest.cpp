// SPDX-License-Identifier: MIT
// The kit's two programs run as the user runs them: the loader that setup.exe is (unpacking the
// installer privately and starting it with the distribution's switches) and the uninstall program.
#include "core/SerialDate.h"
#include "installer/DizaCompress.h"
#include "installer/SelfExtract.h"
#include "installer/UninstallRecord.h"
#include "tests/installer/RecordsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace quil::test {
namespace {

// Builds a small distribution and a small installed product in the test's own folders and runs the
// real loader and uninstaller on them as child processes. In LoaderTest a probe takes the
// installer's place and writes a JSON report of how it was started, which the tests read back
// through python. In UninstallTest files are laid out and entered in the uninstall record one by
// one. The children find the sandbox through environment variables, and the tests then look at
// exit status, output and the files left. Some loader tests overwrite bytes inside setup.exe to
// see it refused.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// Starts each test with the bare loader as dist/setup.exe and with setup.1 and files.1 beside it.
// A test that wants the archives inside the program calls MakeSelfExtractingExe itself.
class LoaderTest : public RecordsTest
{
protected:
    LoaderTest()
    {
        fs::create_directories(native("dist"));
        fs::create_directories(native("src"));
        int status = -1;
        // strip -o writes a new file, so the built loader stays as it is when a test attaches
        // archives to setup.exe or overwrites its bytes.
        runCommand("strip -o " + quoted(native("dist/setup.exe")) + " " + quoted(QUIL_QUILSETUP), &status);
        EXPECT_EQ(status, 0);
        fs::copy_file(QUIL_ARGV_PROBE, native("src/QuilInst"));
        // Set before compressing, so that the archive carries this time; the first test expects
        // the unpacked copy to have it again.
        setFileTime(native("src/QuilInst"), 946728000); // 2000-01-01 12:00 UTC
        writeText(native("src/netfiles.sha256"), "list\n");
        TDizaCompress compress;
        compress.CompressionLevel = TCompressionLevel::colFastest;
        compress.setCompressedFile("C:\\dist\\setup.1");
        compress.setFilesToProcess({"C:\\src\\QuilInst"});
        compress.Compress(false, 0);
        compress.setFilesToProcess({"C:\\src\\netfiles.sha256"});
        // Adds the checksum list to the setup.1 that the call above made, so the loader unpacks
        // the two files side by side.
        compress.Compress(true, 1);
        writeText(native("src/data.txt"), "data");
        // files.1 is only there to be attached; the loader tests never look inside it.
        compress.setCompressedFile("C:\\dist\\files.1");
        compress.setFilesToProcess({"C:\\src\\data.txt"});
        compress.Compress(false, 0);
    }
    // Runs the loader with the probe's output file; gives its exit status.
    int run(const fs::path& loader, const std::string& arguments = "", const std::string& env = "")
    {
        int status = -1;
        // The pipe carries standard output only, so the loader's error text goes through a file
        // into stderrText, where tests compare it or print it on a failure.
        const fs::path errors = dir.path() / "stderr.txt";
        // env and arguments are pasted into the shell line as they are: env must be assignments
        // such as ARGV_PROBE_EXIT=1, and an argument with special characters has to come already
        // quoted.
        runCommand(env + " ARGV_PROBE_FOLDER=1 ARGV_PROBE_OUT=" + quoted(probeOut) +
                       " QUILINST_DRIVE_C_DIR=" + quoted(cDrive) + " XDG_CACHE_HOME=" + quoted(dir.path() / "cache") +
                       " " + quoted(loader) + " " + arguments + " 2>" + quoted(errors),
                   &status);
        const Bytes bytes = readBytes(errors);
        stderrText.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return status;
    }
    // The arguments the probe was started with, its own path first. They come back one to a line,
    // so an argument holding a line break would count as two.
    std::vector<std::string> argv() const
    {
        // The line break after the import reaches python as a real one, while the doubled
        // backslash leaves an escape for python to read inside its string.
        return lines(
            runCommand("python3 -c 'import json,sys\nprint(\"\\n\".join(json.load(open(sys.argv[1]))[\"argv\"]))' " +
                       quoted(probeOut)));
    }
    // A value of the probe's report, by a python expression over it as `d`.
    std::string probed(const std::string& expression) const
    {
        // The program stands in single quotes for the shell, so the expression may use double
        // quotes but no single ones. The empty end keeps a line break off the value.
        return runCommand("python3 -c 'import json,sys\nd = json.load(open(sys.argv[1]))\nprint(" + expression +
                          ", end=\"\")' " + quoted(probeOut));
    }
    // The installer copies left below the cache folder.
    std::vector<std::string> copiesLeft() const
    {
        std::vector<std::string> left;
        std::error_code ec;
        // With an error code the loop simply has no rounds when the cache folder does not exist.
        for (const auto& entry : fs::directory_iterator(dir.path() / "cache" / "quil", ec)) {
            left.push_back(entry.path().filename().string());
        }
        return left;
    }
    std::string windows(const fs::path& path) const
    {
        // Dereferenced without a check, so the path must lie on a mounted drive.
        return *installer().drives.toWindows(path);
    }
    fs::path probeOut = dir.path() / "argv.json";
    std::string stderrText;
};

TEST_F(LoaderTest, unpacksItsOwnSetupOneAndStartsTheInstaller)
{
    MakeSelfExtractingExe("C:\\dist\\setup.exe", "C:\\dist\\setup.1", "C:\\dist\\files.1");
    ASSERT_EQ(run(native("dist/setup.exe"), "extra"), 0) << stderrText;
    const std::vector<std::string> args = argv();
    ASSERT_EQ(args.size(), 5U);
    // The program's own path is left out because the name of its private folder is not known
    // beforehand; the checks below take it apart instead.
    EXPECT_THAT(std::vector<std::string>(args.begin() + 1, args.end()),
                ElementsAre("-s" + windows(native("dist")), "-esetup.exe", "-c", "extra"));

    // The installer and the checksum list beside it, in a folder only the user may enter, as the installer
    // saw it; the folder is gone once the installer has ended.
    const fs::path program = args[0];
    // Two levels up is cache/quil, so the copy has a folder of its own and does not lie directly
    // in the shared one.
    EXPECT_EQ(program.parent_path().parent_path(), dir.path() / "cache" / "quil");
    EXPECT_EQ(program.filename(), "QuilInst");
    EXPECT_EQ(probed("sorted(d[\"entries\"])"), "['QuilInst', 'netfiles.sha256']");
    EXPECT_EQ(probed("oct(d[\"folder_mode\"])"), "0o700");
    // An entry in the report holds the file's mode first and its time second.
    EXPECT_EQ(probed("oct(d[\"entries\"][\"QuilInst\"][0])"), "0o755");
    EXPECT_EQ(probed("d[\"entries\"][\"QuilInst\"][1]"), "946728000");
    EXPECT_THAT(copiesLeft(), ::testing::IsEmpty());
}

TEST_F(LoaderTest, passesTheToDiskSwitchToTheInstaller)
{
    MakeSelfExtractingExe("C:\\dist\\setup.exe", "C:\\dist\\setup.1", "C:\\dist\\files.1");
    // The single quotes keep the shell from taking the star as a file pattern.
    ASSERT_EQ(run(native("dist/setup.exe"), "'*todisk'"), 0) << stderrText;
    const std::vector<std::string> toDisk = argv();
    EXPECT_THAT(std::vector<std::string>(toDisk.begin() + 1, toDisk.end()),
                ElementsAre("-s" + windows(native("dist")), "-esetup.exe", "-c", "-f", "*todisk"));
}

// However the installer ends - done, failed, killed by a signal - the loader gives its exit code and
// leaves no copy behind.
TEST_F(LoaderTest, theCopyGoesHoweverTheInstallerEnds)
{
    MakeSelfExtractingExe("C:\\dist\\setup.exe", "C:\\dist\\setup.1", "C:\\dist\\files.1");
    // 134 is 128 plus the signal number 6, the way a shell reports a program ended by a signal.
    const std::pair<std::string, int> rows[] = {{"", 0}, {"ARGV_PROBE_EXIT=1", 1}, {"ARGV_PROBE_SIGNAL=6", 134}};
    for (const auto& [env, code] : rows) {
        EXPECT_EQ(run(native("dist/setup.exe"), "", env), code) << env << stderrText;
        EXPECT_TRUE(fs::exists(probeOut)) << env;
        EXPECT_THAT(copiesLeft(), ::testing::IsEmpty()) << env;
        // Without this the next row's check could be met by the report of this one.
        fs::remove(probeOut);
    }
    // A setup.1 that cannot be unpacked (its installer's data overwritten) leaves no folder either.
    {
        const SelfExtractInfo info = ReadSelfExtractInfo("C:\\dist\\setup.exe", false);
        // Opening for reading and writing keeps the existing content. The braces close the stream
        // before the loader runs, so the bytes are written out and the program is no longer open
        // for writing, which could keep it from starting.
        std::fstream exe(native("dist/setup.exe"), std::ios::in | std::ios::out | std::ios::binary);
        // Aims at the middle of the attached setup.1: a range from 1000 to 5000 would be hit at
        // 3000. The trailer stays whole, so the failure has to come from unpacking.
        exe.seekp(info.setupStart + (info.setupEnd - info.setupStart) / 2);
        const std::string ones(64, '\xff');
        exe.write(ones.data(), static_cast<std::streamsize>(ones.size()));
    }
    EXPECT_EQ(run(native("dist/setup.exe")), 1);
    EXPECT_FALSE(fs::exists(probeOut));
    EXPECT_THAT(copiesLeft(), ::testing::IsEmpty());
}

TEST_F(LoaderTest, takesSetupOneBesideItWhenItCarriesNone)
{
    ASSERT_EQ(run(native("dist/setup.exe")), 0) << stderrText;
    const std::vector<std::string> args = argv();
    // With nothing attached, the -e argument naming setup.exe is missing.
    EXPECT_THAT(std::vector<std::string>(args.begin() + 1, args.end()),
                ElementsAre("-s" + windows(native("dist")), "-c"));
}

TEST_F(LoaderTest, aDamagedTrailerWithoutSetupOneBesideFails)
{
    MakeSelfExtractingExe("C:\\dist\\setup.exe", "C:\\dist\\setup.1", "C:\\dist\\files.1");
    // Takes away the fallback that the test above relies on, so the trailer alone decides.
    fs::remove(native("dist/setup.1"));
    // The setup.1 range pointing past files.1 fails the trailer's checks.
    {
        std::fstream exe(native("dist/setup.exe"), std::ios::in | std::ios::out | std::ios::binary);
        // The trailer is the last 56 bytes. The start of setup.1 lies at offset 16 in it and the
        // end of its range at 20, which is 36 bytes before the end of the program.
        exe.seekp(-56 + 20, std::ios::end);
        // Read as a 32-bit number this is 2139062143 in either byte order: still positive, but far
        // beyond the program's size.
        const char huge[4] = {'\x7f', '\x7f', '\x7f', '\x7f'};
        exe.write(huge, 4);
    }
    EXPECT_EQ(run(native("dist/setup.exe")), 1);
    EXPECT_EQ(stderrText, "setup: no installer found beside " + native("dist/setup.exe").string() + "\n");
    EXPECT_FALSE(fs::exists(probeOut));
}

// A trailer whose setup.1 start is off by one byte either way still has sound ranges, but no installer
// lies there: the loader and installdump's trailer check give one verdict.
TEST_F(LoaderTest, aTrailerOffByOneIsRefusedByTheLoaderAndTheDumpAlike)
{
    MakeSelfExtractingExe("C:\\dist\\setup.exe", "C:\\dist\\setup.1", "C:\\dist\\files.1");
    fs::remove(native("dist/setup.1"));
    const SelfExtractInfo info = ReadSelfExtractInfo("C:\\dist\\setup.exe", false);
    const auto sound = [&] {
        return runCommand(std::string(QUIL_INSTALLDUMP) + " trailer " + quoted(native("dist/setup.exe")) +
                          " | python3 -c 'import json,sys; print(json.load(sys.stdin)[\"sound\"])'");
    };
    const auto setStart = [&](std::int32_t start) {
        std::fstream exe(native("dist/setup.exe"), std::ios::in | std::ios::out | std::ios::binary);
        exe.seekp(-56 + 16, std::ios::end);
        // Lowest byte first, as the trailer stores it: 0x00012345 is written as 45 23 01 00.
        const char bytes[4] = {static_cast<char>(start & 0xff), static_cast<char>((start >> 8) & 0xff),
                               static_cast<char>((start >> 16) & 0xff), static_cast<char>((start >> 24) & 0xff)};
        exe.write(bytes, 4);
    };
    EXPECT_EQ(sound(), "True\n");
    for (const int shift : {1, -1}) {
        // Counted from the original start each time, so the second round is one byte below it and
        // not back at it.
        setStart(info.setupStart + shift);
        EXPECT_EQ(sound(), "False\n") << shift;
        EXPECT_EQ(run(native("dist/setup.exe")), 1) << shift;
        EXPECT_EQ(stderrText, "setup: no installer found beside " + native("dist/setup.exe").string() + "\n");
    }
    // Putting the right start back makes the same program work again, which shows that the
    // refusals came from these four bytes alone.
    setStart(info.setupStart);
    EXPECT_EQ(run(native("dist/setup.exe")), 0) << stderrText;
}

// An installed product in a sandbox: its files, its launchers and its uninstall record.
class UninstallTest : public RecordsTest
{
protected:
    UninstallTest()
    {
        for (const std::string name : {"Quil99.exe", "Players.z99", "Template/template.htm"}) {
            writeText(main / name, name);
            record(main / name);
        }
        writeText(menu / "Quil99.desktop", "[Desktop Entry]\n");
        record(menu / "Quil99.desktop");
        writeText(desktop / "Quil99.desktop", "[Desktop Entry]\n");
        record(desktop / "Quil99.desktop");
        int status = -1;
        // The uninstaller is copied into the product's folder, and run starts that copy.
        runCommand("strip -o " + quoted(main / "uninstall.exe") + " " + quoted(QUIL_QUILUNINSTALL), &status);
        EXPECT_EQ(status, 0);
        // It is recorded like the other files, so it has to remove the program it is running from;
        // otherwise the product's folder could not go.
        record(main / "uninstall.exe");
    }
    void record(const fs::path& file)
    {
        addUninstallFileEntry(key, *installer().drives.toWindows(file));
    }
    int run(const std::string& arguments, std::string* output = nullptr)
    {
        int status = -1;
        // The registry folder is not named here: the child inherits QUIL_REGISTRY_DIR, which the
        // fixture's ScopedEnv has set in this process.
        const std::string text =
            runCommand("QUILINST_DRIVE_C_DIR=" + quoted(cDrive) + " XDG_DATA_HOME=" + quoted(data) +
                           " XDG_CACHE_HOME=" + quoted(dir.path() / "cache") + " " + quoted(main / "uninstall.exe") +
                           " " + arguments,
                       &status);
        if (output != nullptr) {
            *output = text;
        }
        return status;
    }
    // menu is built from data, so data has to stay declared before it.
    fs::path data = dir.path() / "data";
    fs::path main = native("Program Files/Quil1999");
    fs::path menu = data / "applications" / "ZELK 1999";
    fs::path desktop = dir.path() / "home" / "Desktop";
    std::string key = uninstallKey("ZELK Rosterkeep");
};

TEST_F(UninstallTest, removesWhatTheRecordListsAndTheFoldersItEmptied)
{
    writeText(dir.path() / "outside.txt", "keep me");
    // The recorded link points outside the product. Uninstalling must delete the link and not its
    // target, whose 7 bytes are counted below.
    fs::create_symlink(dir.path() / "outside.txt", main / "link.txt");
    record(main / "link.txt");
    writeText(main / "Template" / "mine.htm", "the user's own");

    std::string listed;
    // A dry run names what it would remove but must leave both the files and the registry as they
    // are.
    ASSERT_EQ(run("--dry-run", &listed), 0);
    EXPECT_THAT(listed, HasSubstr("would remove " + (main / "Players.z99").string()));
    EXPECT_TRUE(fs::exists(main / "Players.z99"));
    EXPECT_FALSE(machine().empty());

    // With the unrecorded file gone, Template holds nothing but recorded files, so it and the
    // folder above it can be emptied and removed.
    fs::remove(main / "Template" / "mine.htm");
    std::string removed;
    // run does not quote its arguments, so the product's name arrives as two of them.
    ASSERT_EQ(run("ZELK Rosterkeep", &removed), 0);
    EXPECT_FALSE(fs::exists(main));
    EXPECT_FALSE(fs::exists(menu));
    // The applications folder, the desktop and Program Files are empty by now as well, but they
    // are not the product's own and must stay.
    EXPECT_TRUE(fs::is_directory(data / "applications"));
    EXPECT_TRUE(fs::is_directory(desktop));
    EXPECT_FALSE(fs::exists(desktop / "Quil99.desktop"));
    EXPECT_TRUE(fs::is_directory(native("Program Files")));
    EXPECT_EQ(readBytes(dir.path() / "outside.txt").size(), 7U);
    EXPECT_THAT(removed, HasSubstr("removed " + (main / "Template").string() + "\n"));
    for (const auto& [name, value] : machine()) {
        EXPECT_EQ(name.find("ZELK Rosterkeep"), std::string::npos) << name;
    }
    // Nothing is left to uninstall.
    int status = -1;
    // The installed copy has removed itself, so the built program is run here, against the same
    // registry.
    runCommand(quoted(QUIL_QUILUNINSTALL) + " 2>/dev/null", &status);
    EXPECT_EQ(status, 1);
}

TEST_F(UninstallTest, leavesARecordedFolderAndWhatItHolds)
{
    writeText(main / "folder" / "inner.txt", "x");
    record(main / "folder");
    // No product is named; the one in the registry is uninstalled all the same.
    ASSERT_EQ(run(""), 0);
    EXPECT_TRUE(fs::exists(main / "folder" / "inner.txt"));
    EXPECT_FALSE(fs::exists(main / "Players.z99"));
}

} // namespace
} // namespace quil::test
