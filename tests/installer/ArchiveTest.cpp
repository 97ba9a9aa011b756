// SPDX-License-Identifier: MIT
// The install archive, checked against an independent python writer and reader (instarchive.py).
#include "tests/installer/InstallerFixture.h"
#include "tests/installer/PyArchive.h"

#include "core/SerialDate.h"
#include "installer/DizaCompress.h"
#include "installer/Exceptions.h"
#include "platform/OutputFile.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

class ArchiveTest : public InstallerTest
{
protected:
    ArchiveTest()
    {
        fs::create_directories(native("dest"));
    }

    // The python writer's archive at <C>/name.
    // The description of an archive for the python writer.
    std::string describe(const std::vector<PyMember>& members, std::size_t offset = 0,
                         std::optional<int> count = std::nullopt, std::optional<int> diskSize = std::nullopt)
    {
        // The count and disk size stay empty for an ordinary archive. A count is given only to
        // make the archive's count disagree with its members, and a disk size to get a numbered
        // disk set.
        return describeArchive(members, offset, count, diskSize);
    }
    // Archives the python writer makes (native path, description), one run for all of them.
    void pyMakeAll(const std::vector<std::pair<fs::path, std::string>>& archives)
    {
        makePyArchives(dir.path(), archives);
    }
    // The name is relative to C: with forward slashes, as in "set/files.1", and the same file is
    // opened through onC with backslashes.
    fs::path pyMake(const std::string& name, const std::vector<PyMember>& members, std::size_t offset = 0,
                    std::optional<int> count = std::nullopt, std::optional<int> diskSize = std::nullopt)
    {
        pyMakeAll({{native(name), describe(members, offset, count, diskSize)}});
        return native(name);
    }
    // Gives the reader's output as flat keys such as "m0.sequence", where m0 is the first member.
    // Tests look them up with at(), so a key the reader did not print throws and fails the test.
    std::map<std::string, std::string> pyDump(const fs::path& file, std::size_t offset = 0)
    {
        return parseFlat(
            runCommand(script("instarchive.py") + " flat dump " + quoted(file) + " " + std::to_string(offset)));
    }

    // Runs `op` and gives the EDizaCompress text it raised ("" when none).
    template <typename Op> std::string failure(Op op)
    {
        // Only EDizaCompress is turned into text. Another exception type leaves this function and
        // fails the test, so comparing with "" also proves that nothing else was raised.
        try {
            op();
        } catch (const EDizaCompress& e) {
            return e.what();
        }
        return "";
    }

    // Extracts `entries` of the archive at <C>/name into C:\dest.
    std::string extract(const std::string& name, const std::vector<std::string>& entries, std::int64_t offset = 0)
    {
        // Each call uses a new object without event handlers, so headers, Abort and overwrite
        // settings from one extraction cannot affect the next.
        TDizaCompress archive;
        archive.setCompressedFile(onC(name));
        archive.Offset = offset;
        archive.ExtractDirectory = onC("dest");
        archive.setFilesToProcess(entries);
        return failure([&] { archive.Extract(); });
    }

    // Nothing but `expected` in the test folder's C: drive outside the archives and sources.
    void expectOnlyInDest(const std::vector<std::string>& expected)
    {
        // Looks only below dest, subfolders included. The comparison is exact and ordered, so
        // expected must be sorted as filesIn gives it, and a leftover temporary file makes it
        // fail.
        EXPECT_EQ(filesIn(native("dest")), expected);
    }
};

// Pairs a level of the class with the zlib level it has to equal. In zlib, 0 means stored without
// compression and -1 asks for the library's default.
struct LevelRow
{
    TCompressionLevel level;
    int zlib;
};

class CompressedLevels : public ArchiveTest, public ::testing::WithParamInterface<LevelRow>
{
};

// Appends three files to one archive in separate calls, then compares each field the python reader
// finds with the source file: an empty one, one that hardly compresses and one with version
// information.
TEST_P(CompressedLevels, readAsThePythonReaderReadsThem)
{
    writeText(native("src/empty.txt"), "");
    writeBytes(native("src/random.bin"), randomBytes(200 * 1024, 1));
    fs::copy_file(fs::path(QUIL_PE_DIR) / "full64.dll", native("src/prog.dll"));
    const std::int64_t when = 946728000; // 2000-01-01 12:00:00 UTC
    for (const char* f : {"src/empty.txt", "src/random.bin", "src/prog.dll"}) {
        setFileTime(native(f), when);
    }
    const char* const files0[] = {"src/empty.txt", "src/random.bin", "src/prog.dll"};
    {
        const LevelRow l = GetParam();
        // Adding one keeps the minus sign out of the name: level -1 gives files0.1, level 0 gives
        // files1.1 and level 9 gives files10.1.
        const std::string name = "files" + std::to_string(l.zlib + 1) + ".1";
        TDizaCompress archive;
        archive.setCompressedFile(onC(name));
        archive.CompressionLevel = l.level;
        int id = 10;
        for (const char* f : {"src\\empty.txt", "src\\random.bin", "src\\prog.dll"}) {
            // The list holds one file per call, so each member can get its own ID: 10, 11 and 12.
            // The append flag is already true for the first call, when the archive does not exist
            // yet.
            archive.setFilesToProcess({onC(f)});
            archive.Compress(true, id++);
        }
        const std::map<std::string, std::string> d = pyDump(native(name));
        const std::map<std::string, std::string> sums = parseFlat(
            runCommand(script("instarchive.py") + " sha256 " + std::to_string(l.zlib) + " " +
                       quoted(native(files0[0])) + " " + quoted(native(files0[1])) + " " + quoted(native(files0[2]))));
        EXPECT_EQ(d.at("count"), "3");
        EXPECT_EQ(d.at("flag"), "0");
        for (int i = 0; i < 3; ++i) {
            const char* const* files = files0;
            const std::string m = "m" + std::to_string(i) + ".";
            EXPECT_EQ(d.at(m + "sequence"), "1");
            EXPECT_EQ(d.at(m + "padding_zero"), "True");
            EXPECT_EQ(d.at(m + "unique_id"), std::to_string(10 + i));
            // data_end is the position of the last data byte, not the one after it, so the next
            // header starts one further on.
            EXPECT_EQ(std::stoll(d.at(m + "next_header")), std::stoll(d.at(m + "data_end")) + 1);
            // A header takes 172 bytes and the data follows it directly.
            EXPECT_EQ(std::stoll(d.at(m + "data_start")), std::stoll(d.at(m + "header_at")) + 172);
            // The date is stored as a double in days, yet it has to come back as the same whole
            // second.
            EXPECT_EQ(fromSerialDate(std::stod(d.at(m + "date"))), when);
            // Index 3 is the slash in "src/...", so this gives the C:\src\... form that was handed
            // to the archive.
            EXPECT_EQ(d.at(m + "source_path"), onC(std::string(files[i]).replace(3, 1, "\\")));
            const std::string sha = runCommand("/usr/bin/python3 -c \"import hashlib,sys; print(hashlib.sha256(open("
                                               "sys.argv[1],'rb').read()).hexdigest(), end='')\" " +
                                               quoted(native(files[i])));
            EXPECT_EQ(d.at(m + "sha256"), sha);
            // Equal hashes mean the stored stream is byte for byte what python's zlib produces at
            // this level, not just data that inflates to the same content. Level 0 is left out of
            // this comparison.
            if (l.zlib != 0) {
                const std::string zsha =
                    runCommand("/usr/bin/python3 -c \"import hashlib,sys,zlib; print(hashlib.sha256(zlib.compress(open("
                               "sys.argv[1],'rb').read(), int(sys.argv[2]))).hexdigest(), end='')\" " +
                               quoted(native(files[i])) + " " + std::to_string(l.zlib));
                EXPECT_EQ(d.at(m + "stream_sha256"), zsha) << files[i];
            }
        }
        // An empty stream still has a 2-byte zlib header and a 4-byte checksum. Level 0 adds an
        // empty stored block of 5 bytes, making 11; the other levels add an empty compressed block
        // of 2 bytes, making 8.
        EXPECT_EQ(d.at("m0.stream_length"), l.zlib == 0 ? "11" : "8");
        // The version comes from the copied DLL. The random file has none and its field stays
        // empty instead of failing the compression.
        EXPECT_EQ(d.at("m2.file_version"), "1.10.3.42");
        EXPECT_EQ(d.at("m1.file_version"), "");
    }
}

// The suffix is the row's index, not its zlib level: zlib2 is the default level and zlib3 is level
// 9. Test names may hold only letters, digits and underscores, so "-1" could not be used.
INSTANTIATE_TEST_SUITE_P(
    EveryLevel, CompressedLevels,
    ::testing::Values(LevelRow{TCompressionLevel::colNone, 0}, LevelRow{TCompressionLevel::colFastest, 1},
                      LevelRow{TCompressionLevel::colDefault, -1}, LevelRow{TCompressionLevel::colMax, 9}),
    [](const ::testing::TestParamInfo<LevelRow>& row) { return "zlib" + std::to_string(row.index); });

TEST_F(ArchiveTest, pythonArchivesExtractWithTheirDates)
{
    const Bytes text = toBytes("line one\r\nline two\r\n");
    const Bytes random = randomBytes(150000, 3);
    // The members differ in level and date. A date counts days with the time as a fraction:
    // 36526.5 is noon on 2000-01-01, since day 25569 is 1970-01-01 and 10957.5 days are 946728000
    // seconds.
    std::vector<PyMember> members = {{"D:\\ZELK99\\Players.z99", random, 9, 36526.5},
                                     {"D:\\ZELK99\\OwnerInf.RTF", text, 1, 36000.25},
                                     {"D:\\ZELK99\\empty", {}, 0, 35000.0}};
    pyMake("files.1", members);
    // An entry matches a member's full stored path without regard to case, and the text from the
    // first semicolon on is ignored. The file gets the last part of the stored name in the
    // archive's own spelling, so the second entry creates OwnerInf.RTF.
    EXPECT_EQ(extract("files.1", {"D:\\ZELK99\\Players.z99", "d:\\zelk99\\ownerinf.rtf;x;y", "D:\\ZELK99\\empty"}), "");
    EXPECT_EQ(readBytes(native("dest/Players.z99")), random);
    EXPECT_EQ(readBytes(native("dest/OwnerInf.RTF")), text);
    EXPECT_EQ(fs::file_size(native("dest/empty")), 0u);
    EXPECT_EQ(fileTime(native("dest/Players.z99")), *fromSerialDate(36526.5));
    EXPECT_EQ(fileTime(native("dest/OwnerInf.RTF")), *fromSerialDate(36000.25));
    EXPECT_EQ(fileTime(native("dest/empty")), *fromSerialDate(35000.0));

    // Embedded at an offset in a larger file.
    pyMake("setup.exe", members, 1000);
    // Without this the file from the first extraction would satisfy the check below. It also makes
    // the extraction create its own target folder.
    fs::remove_all(native("dest"));
    EXPECT_EQ(extract("setup.exe", {"D:\\ZELK99\\Players.z99"}, 1000), "");
    EXPECT_EQ(readBytes(native("dest/Players.z99")), random);
    // At offset 0 the 1000 bytes in front are read as the archive's start, which has to raise an
    // error. Only its presence is checked, not its text.
    EXPECT_NE(extract("setup.exe", {"D:\\ZELK99\\Players.z99"}, 0), "");
}

TEST_F(ArchiveTest, membersWhoseNamesDifferInCaseMeetInOneFile)
{
    // The second member lands on the file the first one created, under the first one's name.
    pyMake("files.1", {{"D:\\a\\Readme.txt", toBytes("first")}, {"D:\\b\\README.TXT", toBytes("second")}});
    // Native names may be case sensitive, so both members could end up as separate files unless
    // existing names are matched without regard to case.
    TDizaCompress archive;
    archive.setCompressedFile(onC("files.1"));
    archive.ExtractDirectory = onC("dest");
    archive.setFilesToProcess({"D:\\a\\Readme.txt", "D:\\b\\README.TXT"});
    archive.Extract();
    EXPECT_EQ(filesIn(native("dest")), std::vector<std::string>{"Readme.txt"});
    EXPECT_EQ(toString(readBytes(native("dest/Readme.txt"))), "second");

    // So do folders the extraction itself made.
    int member = 0;
    archive.ExtractDirectory = onC("dest\\New");
    // The event comes once per member, before its target is settled, so changing ExtractDirectory
    // here takes effect for the second member. DEST\NEW has to resolve to the dest/New folder that
    // the first member created.
    archive.OnBeforeExtracting = [&](TDizaCompress& self) {
        if (++member == 2) {
            self.ExtractDirectory = onC("DEST\\NEW");
        }
    };
    archive.setFilesToProcess({"D:\\a\\Readme.txt", "D:\\b\\README.TXT"});
    archive.Extract();
    EXPECT_EQ(filesIn(native("dest")), (std::vector<std::string>{"New/Readme.txt", "Readme.txt"}));
    EXPECT_EQ(toString(readBytes(native("dest/New/Readme.txt"))), "second");
}

TEST_F(ArchiveTest, aCanonicalArchiveRoundTripsByteIdentical)
{
    writeBytes(native("src/a.bin"), randomBytes(70000, 5));
    writeText(native("src/b.txt"), std::string(100000, 'b'));
    setFileTime(native("src/a.bin"), 946728000);
    setFileTime(native("src/b.txt"), 946728001);
    TDizaCompress archive;
    archive.setCompressedFile(onC("ours.1"));
    archive.setFilesToProcess({onC("src\\a.bin")});
    // false starts a new archive and true in the next Compress appends to it, so the result also
    // proves that appending leaves the same bytes as writing both members at once.
    archive.Compress(false, 3);
    archive.setFilesToProcess({onC("src\\b.txt")});
    archive.Compress(true, 4);
    // Python uses level 9 while the class keeps its initial CompressionLevel, so this pins that
    // initial level too. The second time, one second past noon, is no exact binary fraction of a
    // day, so the bytes match only if both sides hold the same double.
    pyMake("theirs.1", {{onC("src\\a.bin"), readBytes(native("src/a.bin")), 9, toSerialDate(946728000), "", 3},
                        {onC("src\\b.txt"), readBytes(native("src/b.txt")), 9, toSerialDate(946728001), "", 4}});
    EXPECT_EQ(readBytes(native("ours.1")), readBytes(native("theirs.1")));
}

TEST_F(ArchiveTest, lookupsStatisticsAndTheArchiveName)
{
    // The IDs are 5, 7, 5 and 2000: one is used twice and one is larger than the lookup accepts.
    pyMake("files.1", {{"a", toBytes("1"), 9, 36526.5, "", 5},
                       {"b", toBytes("2"), 9, 36526.5, "", 7},
                       {"c", toBytes("3"), 9, 36526.5, "", 5},
                       {"d", toBytes("4"), 9, 36526.5, "", 2000}});
    TDizaCompress archive;
    archive.setCompressedFile(onC("files.1"));
    EXPECT_EQ(archive.FileCount(), 4);
    EXPECT_EQ(archive.IndexOfUniqueID(5), 2); // the last header with the ID
    EXPECT_EQ(archive.IndexOfUniqueID(7), 1);
    // The fourth member does carry this ID, but the lookup treats it as out of range and finds
    // nothing, just as for -1. An ID inside the range that no member has, such as 6, gives the
    // same result.
    EXPECT_EQ(archive.IndexOfUniqueID(2000), std::nullopt);
    EXPECT_EQ(archive.IndexOfUniqueID(-1), std::nullopt);
    EXPECT_EQ(archive.IndexOfUniqueID(6), std::nullopt);
    EXPECT_EQ(failure([&] { archive.GetFileStats(-1); }), "Tried to access the -1th file. This file is not defined");
    // Four members have the indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(failure([&] { archive.GetFileStats(4); }), "Tried to access the 4th file. This file is not defined");
    EXPECT_EQ(archive.GetFileStats(1).FileName, "b");
    EXPECT_EQ(failure([&] { archive.headers().GetFileHeaders(4); }),
              "4 is an invalid TFileHeader index in TFileHeaders.GetFileHeaders");
    EXPECT_EQ(extract("files.1", {"missing"}), "The file <missing> was not found in the archive <C:\\files.1>");

    // A name that differs only in case counts as the same archive: the loaded headers stay and so
    // does the old spelling. Another number after the dot, as in files.2, is another disk of the
    // same set and keeps them too. Another base name drops them.
    archive.setCompressedFile(onC("FILES.1"));
    EXPECT_TRUE(archive.headersLoaded());
    EXPECT_EQ(archive.CompressedFile(), onC("files.1"));
    archive.setCompressedFile(onC("files.2"));
    EXPECT_TRUE(archive.headersLoaded());
    archive.setCompressedFile(onC("other.1"));
    EXPECT_FALSE(archive.headersLoaded());

    TFileHeaders headers;
    // A default-made header is not valid, and the list refuses it when it is added rather than
    // when it is used.
    EXPECT_EQ(failure([&] { headers.add(TFileHeader{}); }), "Tried to add an invalid file header");
}

TEST_F(ArchiveTest, statusGoesUpToAHundredAndLetsWindowMessagesRun)
{
    pyMake("files.1", {{"zero", {}}, {"a", randomBytes(10000, 1)}, {"b", randomBytes(30000, 2)}});
    TDizaCompress archive;
    archive.setCompressedFile(onC("files.1"));
    archive.ExtractDirectory = onC("dest");
    std::vector<TlzhFileStats> seen;
    archive.OnStatus = [&](TDizaCompress&, const TlzhFileStats& s) { seen.push_back(s); };
    // With only an empty member the total is 0 bytes, so a percentage cannot come from a division.
    // The one event still has to report 100 % and Done, with a compression of 0 %.
    archive.setFilesToProcess({"zero"});
    archive.Extract();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].Done);
    EXPECT_EQ(seen[0].FilePercent, 100);
    EXPECT_EQ(seen[0].TotalPercent, 100);
    EXPECT_EQ(seen[0].CompressionPercent, 0);

    seen.clear();
    const int before = recording->eventsProcessed;
    archive.setFilesToProcess({"zero", "a", "b"});
    archive.Extract();
    // Window messages are processed once for each status event, so a long extraction does not
    // freeze the installer's window.
    EXPECT_EQ(recording->eventsProcessed - before, static_cast<int>(seen.size()));
    int last = 0;
    for (const TlzhFileStats& s : seen) {
        // The total must not fall back when the next member begins, although the percentage of the
        // single file starts again.
        EXPECT_GE(s.TotalPercent, last);
        last = s.TotalPercent;
    }
    EXPECT_EQ(seen.back().TotalPercent, 100);
    EXPECT_EQ(seen.back().TotalBytesProcessed, 40000);
    EXPECT_TRUE(seen.back().Done);
    // 4096 of 10000 bytes is 40.96 %, 4096 * 2 of 40000 is 20.48 %.
    EXPECT_EQ(seen[1].FilePercent, 41);
    // The first event belongs to the empty member, so this is the first block of a: 4096 of 40000
    // bytes in total is 10.24 %, reported as 10.
    EXPECT_EQ(seen[1].TotalPercent, 10);
}

TEST_F(ArchiveTest, overwriteRulesAndReplacedTargets)
{
    pyMake("files.1", {{"D:\\x", toBytes("new")}, {"D:\\Quil99.exe", toBytes("program")}});
    writeText(native("dest/x"), "old");
    TDizaCompress archive;
    archive.setCompressedFile(onC("files.1"));
    archive.ExtractDirectory = onC("dest");
    std::vector<bool> done;
    archive.OnStatus = [&](TDizaCompress&, const TlzhFileStats& s) { done.push_back(s.Done); };
    archive.Overwrite = TOverwriteType::owNever;
    archive.setFilesToProcess({"D:\\x"});
    archive.Extract();
    EXPECT_EQ(toString(readBytes(native("dest/x"))), "old");
    // A member skipped by owNever still reports Done exactly once, so progress reaches its end
    // even if nothing is written.
    EXPECT_EQ(done, std::vector<bool>{true});

    archive.Overwrite = TOverwriteType::owAlways;
    // One new name for each of the three extractions below: a plain name, one that tries to climb
    // out of dest, and one that is no file name at all.
    std::vector<std::string> renames = {"x.new", "..\\y", ".."};
    int replaced = 0;
    archive.OnReplace = [&](TDizaCompress&, std::string& name) {
        // Runs only when the target exists, and takes the next name each time. A fourth call would
        // index past the list, so the handler is removed before the later extractions.
        name = renames[static_cast<std::size_t>(replaced++)];
    };
    archive.setFilesToProcess({"D:\\x"});
    archive.Extract();
    EXPECT_EQ(toString(readBytes(native("dest/x.new"))), "new");
    EXPECT_EQ(toString(readBytes(native("dest/x"))), "old");
    archive.setFilesToProcess({"D:\\x"});
    archive.Extract();
    // Only the last part of the new name is used, so ..\y lands in dest and not beside it.
    EXPECT_EQ(toString(readBytes(native("dest/y"))), "new");
    archive.setFilesToProcess({"D:\\x"});
    EXPECT_EQ(failure([&] { archive.Extract(); }), "Cannot create the file " + native("dest").string() + "/..");
    EXPECT_EQ(replaced, 3);

    // A folder as the target of a date decision.
    fs::remove(native("dest/x"));
    fs::create_directory(native("dest/x"));
    archive.OnReplace = nullptr;
    // The date rule has to compare with the existing target. A folder has no file date to compare,
    // so the extraction ends with an error and does not replace the folder.
    archive.Overwrite = TOverwriteType::owDate;
    archive.setFilesToProcess({"D:\\x"});
    EXPECT_EQ(failure([&] { archive.Extract(); }), "Error comparing file versions in TDizaCompress");

    // A symbolic link to a file outside is replaced, never written through; another case keeps its name;
    // a program stays executable.
    writeText(dir.path() / "outside.txt", "outside");
    // Removes the folder made above; it is still empty, or remove would throw.
    fs::remove(native("dest/x"));
    fs::create_symlink(dir.path() / "outside.txt", native("dest/x"));
    writeText(native("dest/QUIL99.EXE"), "old program");
    fs::permissions(native("dest/QUIL99.EXE"), static_cast<fs::perms>(0755));
    archive.Overwrite = TOverwriteType::owAlways;
    archive.setFilesToProcess({"D:\\x", "D:\\Quil99.exe"});
    archive.Extract();
    EXPECT_FALSE(fs::is_symlink(native("dest/x")));
    EXPECT_EQ(toString(readBytes(native("dest/x"))), "new");
    EXPECT_EQ(toString(readBytes(dir.path() / "outside.txt")), "outside");
    EXPECT_EQ(toString(readBytes(native("dest/QUIL99.EXE"))), "program");
    // On a file system that ignores case both names reach the same file, so Quil99.exe may exist
    // only if it is equivalent to QUIL99.EXE. On other systems it must not exist.
    EXPECT_FALSE(fs::exists(native("dest/Quil99.exe")) &&
                 !fs::equivalent(native("dest/Quil99.exe"), native("dest/QUIL99.EXE")));
    // The replaced program keeps the 0755 of the file it replaced, while x, which took the place
    // of a link, gets 0644.
    EXPECT_EQ(fs::status(native("dest/QUIL99.EXE")).permissions() & fs::perms::all, static_cast<fs::perms>(0755));
    EXPECT_EQ(fs::status(native("dest/x")).permissions() & fs::perms::all, static_cast<fs::perms>(0644));
}

TEST_F(ArchiveTest, copyFileFollowsTheOverwriteRules)
{
    writeText(native("src/a.txt"), std::string(20000, 'a'));
    setFileTime(native("src/a.txt"), 946728000);
    TDizaCompress archive;
    archive.CopyFile(onC("src\\a.txt"), onC("dest\\a.txt"));
    EXPECT_EQ(readBytes(native("dest/a.txt")), readBytes(native("src/a.txt")));
    EXPECT_EQ(fileTime(native("dest/a.txt")), 946728000);
    writeText(native("dest/a.txt"), "kept");
    setFileTime(native("dest/a.txt"), 946728000);
    // Both files now have the same date, and an equal date counts as not newer: the target keeps
    // its text although size and content differ.
    archive.Overwrite = TOverwriteType::owDate;
    archive.CopyFile(onC("src\\a.txt"), onC("dest\\a.txt"));
    EXPECT_EQ(toString(readBytes(native("dest/a.txt"))), "kept");
    EXPECT_EQ(failure([&] { archive.CopyFile(onC("src\\missing"), onC("dest\\b.txt")); }),
              "Cannot open the file C:\\src\\missing");
}

// One damaged or unusual archive and what extracting entry from it must give. An empty message
// means the extraction succeeds, and files lists everything in dest afterwards, in sorted order.
struct HostileRow
{
    const char* what;
    std::vector<PyMember> members;
    std::optional<int> count;
    std::string entry;
    std::string message;
    std::vector<std::string> files = {"target"};
};

TEST_F(ArchiveTest, hostileArchivesEndWithTheirMessageAndHarmNothing)
{
    const std::string kHeaders =
        "Could not read the file headers for the compressed file. The Archive file could possible be corrupt";
    const Bytes data = toBytes("the new data of the member");
    // Builds a sound member and then overrides header fields with the JSON in raw; "{}" overrides
    // none. The data is 26 bytes long, so the rows with sizes 25 and 27 are off by one in each
    // direction.
    const auto member = [&](const std::string& raw, const std::string& path = "target") {
        PyMember m{path, data};
        m.raw = raw;
        return m;
    };
    Bytes adlerFlipped = toBytes(std::string());
    {
        // zlib.compress of the data with the last byte (Adler-32) changed.
        const std::string hex = runCommand("/usr/bin/python3 -c \"import zlib; print(zlib.compress(b'the new data of "
                                           "the member', 9).hex(), end='')\"");
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            adlerFlipped.push_back(static_cast<std::byte>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        }
        // Flips one bit of the checksum. The data itself inflates completely, so the damage shows
        // only at the very end, and the old target must still be there then.
        adlerFlipped.back() ^= std::byte{1};
    }
    PyMember adler = member("{}");
    adler.stream = adlerFlipped;
    PyMember truncated = member("{}");
    // Cuts the 4 checksum bytes and the last 2 bytes of compressed data, so the stream ends before
    // its end mark.
    truncated.stream = Bytes(adlerFlipped.begin(), adlerFlipped.end() - 6);
    PyMember nanDate = member("{}");
    nanDate.date = std::nan("");
    // A file of this machine is named by its native path: the archive, with the member's name.
    const std::string corrupt =
        "The compressed data of the file " + native("files.1").string() + " (target) is corrupt";
    const std::string dest = native("dest").string();
    const std::string mismatch =
        "The decompressed file's size does not match with the actual size of the file.  The file is target";
    std::vector<HostileRow> rows = {
        {"count -1", {member("{}")}, -1, "target", kHeaders},
        {"count 10^9", {member("{}")}, 1000000000, "target", kHeaders},
        {"count one more", {member("{}")}, 2, "target", kHeaders},
        {"next at itself", {member("{\"next_header\": 5}"), member("{}", "b")}, std::nullopt, "target", kHeaders},
        {"next backwards", {member("{\"next_header\": 3}"), member("{}", "b")}, std::nullopt, "target", kHeaders},
        {"next past the end",
         {member("{\"next_header\": 100000}"), member("{}", "b")},
         std::nullopt,
         "target",
         kHeaders},
        {"data end past the end", {member("{\"data_end\": 100000}")}, std::nullopt, "target", kHeaders},
        {"data start in the header", {member("{\"data_start\": 100}")}, std::nullopt, "target", kHeaders},
        {"size one less", {member("{\"uncompressed_size\": 25}")}, std::nullopt, "target", mismatch},
        {"size one more", {member("{\"uncompressed_size\": 27}")}, std::nullopt, "target", mismatch},
        {"negative size", {member("{\"uncompressed_size\": -1}")}, std::nullopt, "target", kHeaders},
        {"truncated data", {truncated}, std::nullopt, "target", corrupt},
        {"adler flipped", {adler}, std::nullopt, "target", corrupt},
        {"NaN date", {nanDate}, std::nullopt, "target", "Cannot set the date of the file just extracted."},
        {"empty path", {member("{}", "")}, std::nullopt, "", kHeaders},
        {"disk 3 in a single file", {member("{\"last_disk\": 3}")}, std::nullopt, "target", kHeaders},
        {"first disk after the last",
         {member("{\"first_disk\": 2, \"last_disk\": 1}")},
         std::nullopt,
         "target",
         kHeaders},
        {"dot dot", {member("{}", "..")}, std::nullopt, "..", "Cannot create the file " + dest + "/.."},
        {"trailing backslash", {member("{}", "x\\")}, std::nullopt, "x\\", "Cannot create the file " + dest + "/"},
        {"control character", {member("{}", "a\ty")}, std::nullopt, "a\ty", "Cannot create the file " + dest + "/a\ty"},
        {"climbing path", {member("{}", "..\\..\\evil")}, std::nullopt, "..\\..\\evil", "", {"evil", "target"}},
        {"drive path", {member("{}", "C:\\Windows\\x")}, std::nullopt, "C:\\Windows\\x", "", {"target", "x"}},
        {"slash path", {member("{}", "a/../b")}, std::nullopt, "a/../b", "", {"b", "target"}},
    };
    std::vector<std::pair<fs::path, std::string>> archives;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The archives are kept beside the C folder, not in it, so that the listing of the whole
        // drive below sees only the one copied to files.1.
        archives.emplace_back(dir.path() / (std::to_string(i) + ".1"), describe(rows[i].members, 0, rows[i].count));
    }
    pyMakeAll(archives);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HostileRow& row = rows[i];
        SCOPED_TRACE(row.what);
        // Each row starts from a dest holding just the old target, so files from the previous row
        // cannot hide a failure.
        fs::remove_all(native("dest"));
        writeText(native("dest/target"), "old target");
        fs::copy_file(archives[i].first, native("files.1"), fs::copy_options::overwrite_existing);
        // Byte 4 is the flag, and 1 marks a disk set. With it the row tests the order of the two
        // disk numbers, not the use of disk numbers in a single file.
        if (row.what == std::string("first disk after the last")) {
            // A disk set's flag.
            Bytes bytes = readBytes(native("files.1"));
            bytes[4] = std::byte{1};
            writeBytes(native("files.1"), bytes);
        }
        EXPECT_EQ(extract("files.1", {row.entry}), row.message);
        EXPECT_EQ(toString(readBytes(native("dest/target"))), "old target");
        expectOnlyInDest(row.files);
        // Checks the whole drive, so a file written outside dest by one of the climbing or drive
        // paths would show up. The expected list is sorted because dest/ names come before
        // files.1.
        EXPECT_EQ(filesIn(dir.path() / "C"), [&] {
            std::vector<std::string> all = {"files.1"};
            for (const std::string& f : row.files) {
                all.push_back("dest/" + f);
            }
            std::sort(all.begin(), all.end());
            return all;
        }());
    }
}

// A destination that cannot be made names the file by its native path and gives the system's reason.
TEST_F(ArchiveTest, aCreateFailureNamesTheNativeFileAndTheReason)
{
    pyMake("files.1", {PyMember{"target", toBytes("data")}});
    // A plain file in the folder's place makes creating anything below it fail with a reason from
    // the system, which the message has to pass on.
    fs::remove_all(native("dest"));
    writeText(native("dest"), "a file where the folder should be");
    EXPECT_EQ(extract("files.1", {"target"}),
              "Cannot create the file " + native("dest/target").string() + ": Not a directory");
    EXPECT_EQ(toString(readBytes(native("dest"))), "a file where the folder should be");
}

TEST_F(ArchiveTest, aBombStopsAtItsDeclaredSize)
{
    PyMember bomb{"bomb", {}};
    const fs::path stream = dir.path() / "bomb.z";
    runCommand("/usr/bin/python3 -c \"import sys,zlib; open(sys.argv[1],'wb').write(zlib.compress(bytes(100000000), "
               "1))\" " +
               quoted(stream));
    // The given stream replaces the one python would make from the empty data: 100000000 zero
    // bytes in compressed form, declared as 1024.
    bomb.stream = readBytes(stream);
    bomb.raw = "{\"uncompressed_size\": 1024}";
    pyMake("files.1", {bomb});
    TDizaCompress archive;
    archive.setCompressedFile(onC("files.1"));
    std::int64_t seen = 0;
    EXPECT_EQ(failure([&] {
                  archive.ReadHeaders();
                  // The sink receives each inflated block and returns how many bytes it took.
                  // Counting them shows that no more than the declared 1024 bytes are handed on
                  // before the error is raised.
                  archive.extractMember(0, [&](ByteView b) {
                      seen += static_cast<std::int64_t>(b.size());
                      return b.size();
                  });
              }),
              "The decompressed file's size does not match with the actual size of the file.  The file is bomb");
    EXPECT_LE(seen, 1024);
}

TEST_F(ArchiveTest, aFullDiskNeverLeavesAHalfFile)
{
    const Bytes big = randomBytes(50000, 9);
    pyMake("files.1", {{"big", big}});
    writeText(native("dest/big"), "old");
    TDizaCompress archive;
    archive.setCompressedFile(onC("files.1"));
    archive.ExtractDirectory = onC("dest");
    {
        // 50000 random bytes cannot fit into 3000, so the disk runs full in the middle of the
        // file. The same quota object is changed for the next two cases.
        ScopedWriteQuota quota(native("dest"), 3000);
        archive.setFilesToProcess({"big"});
        EXPECT_EQ(failure([&] { archive.Extract(); }), "The disk is full");
        EXPECT_TRUE(archive.Abort);
        // The partial output must be gone, whatever name it was written under, and the old file
        // must be untouched.
        expectOnlyInDest({"big"});
        EXPECT_EQ(toString(readBytes(native("dest/big"))), "old");

        int calls = 0;
        // The handler makes room, up to 1048576 bytes, and returns without setting Abort, so the
        // extraction carries on to a complete file. Abort was still true from the failed run,
        // which shows that it does not stop a new one.
        archive.OnFullDisk = [&](TDizaCompress&) {
            ++calls;
            quota.set(1 << 20);
        };
        archive.setFilesToProcess({"big"});
        archive.Extract();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(readBytes(native("dest/big")), big);

        quota.set(3000);
        writeText(native("dest/big"), "old");
        int aborted = 0;
        // If the handler sets Abort, Extract returns without an exception and reports the end
        // through OnAborted, once.
        archive.OnFullDisk = [&](TDizaCompress& a) { a.Abort = true; };
        archive.OnAborted = [&](TDizaCompress&) { ++aborted; };
        archive.setFilesToProcess({"big"});
        archive.Extract();
        EXPECT_EQ(aborted, 1);
        EXPECT_EQ(toString(readBytes(native("dest/big"))), "old");
        expectOnlyInDest({"big"});
    }

    // Compressing onto a full drive: a new archive is not there, an appended one is as it was.
    writeBytes(native("src/big"), big);
    fs::create_directories(native("out"));
    ScopedWriteQuota quota(native("out"), 3000);
    TDizaCompress writer;
    writer.setCompressedFile(onC("out\\new.1"));
    writer.setFilesToProcess({onC("src\\big")});
    EXPECT_EQ(failure([&] { writer.Compress(false, 0); }), "The disk is full");
    EXPECT_TRUE(filesIn(native("out")).empty());
    quota.set(1 << 20);
    writeText(native("src/small"), "small");
    writer.setFilesToProcess({onC("src\\small")});
    writer.Compress(false, 0);
    const Bytes before = readBytes(native("out/new.1"));
    // 100 bytes are less than a single 172-byte header, so appending fails. The archive made just
    // before has to keep its exact bytes, and no temporary file may stay beside it.
    quota.set(100);
    writer.setFilesToProcess({onC("src\\big")});
    EXPECT_EQ(failure([&] { writer.Compress(true, 1); }), "The disk is full");
    EXPECT_EQ(readBytes(native("out/new.1")), before);
    EXPECT_EQ(filesIn(native("out")), std::vector<std::string>{"new.1"});
}

TEST_F(ArchiveTest, abortFromTheStatusEventStopsEveryOperationCleanly)
{
    const Bytes big = randomBytes(50000, 4);
    writeBytes(native("src/big"), big);
    pyMake("files.1", {{"big", big}});
    writeText(native("dest/big"), "old");
    // Sets Abort at the first status event, which makes each operation stop while data is still to
    // come.
    const auto abortOnStatus = [](TDizaCompress& a) {
        a.OnStatus = [](TDizaCompress& self, const TlzhFileStats&) { self.Abort = true; };
    };
    // One counter is shared by the four operations below, so the expected values 1, 2, 3 and 4
    // show that each of them fires OnAborted exactly once.
    int aborted = 0;
    const auto count = [&](TDizaCompress& a) { a.OnAborted = [&](TDizaCompress&) { ++aborted; }; };

    TDizaCompress ex;
    ex.setCompressedFile(onC("files.1"));
    ex.ExtractDirectory = onC("dest");
    abortOnStatus(ex);
    count(ex);
    ex.setFilesToProcess({"big"});
    ex.Extract();
    EXPECT_EQ(aborted, 1);
    EXPECT_TRUE(ex.Abort);
    EXPECT_EQ(toString(readBytes(native("dest/big"))), "old");

    TDizaCompress comp;
    comp.setCompressedFile(onC("out\\new.1"));
    abortOnStatus(comp);
    count(comp);
    comp.setFilesToProcess({onC("src\\big")});
    comp.Compress(false, 0);
    EXPECT_EQ(aborted, 2);
    EXPECT_TRUE(filesIn(native("out")).empty());

    TDizaCompress copy;
    abortOnStatus(copy);
    count(copy);
    // The target is still the "old" file that the aborted extraction left, so this also proves
    // that an aborted copy does not replace an existing file.
    copy.CopyFile(onC("src\\big"), onC("dest\\big"));
    EXPECT_EQ(aborted, 3);
    EXPECT_EQ(toString(readBytes(native("dest/big"))), "old");

    TDizaCompress spread;
    spread.setCompressedFile(onC("files.1"));
    abortOnStatus(spread);
    count(spread);
    spread.SpreadToDisks(onC("disks"), "files.1");
    EXPECT_EQ(aborted, 4);
    EXPECT_TRUE(filesIn(native("disks")).empty());

    // Without a handler nothing is raised; Abort tells.
    TDizaCompress quiet;
    quiet.setCompressedFile(onC("files.1"));
    quiet.ExtractDirectory = onC("dest");
    abortOnStatus(quiet);
    quiet.setFilesToProcess({"big"});
    EXPECT_NO_THROW(quiet.Extract());
    EXPECT_TRUE(quiet.Abort);
    expectOnlyInDest({"big"});
}

TEST_F(ArchiveTest, spreadingOverDisksAndExtractingFromThem)
{
    const std::vector<PyMember> members = {
        {"D:\\a", randomBytes(2500, 1)}, {"D:\\b", toBytes(std::string(9000, 'b'))}, {"D:\\c", randomBytes(4000, 2)}};
    pyMake("setup.exe", members, 777);
    fs::create_directories(native("floppy"));
    installer().drives.mount('A', native("floppy"));
    // Gives every floppy a size of 3000 bytes. The random members alone hold 6500 bytes, and with
    // three headers and the 5 bytes in front that makes 7021, so at least three disks are needed.
    ScopedWriteQuota quota(native("floppy"), 3000);
    int moved = 0;
    TDizaCompress archive;
    archive.setCompressedFile(onC("setup.exe"));
    archive.Offset = 777;
    archive.OnNewDisk = [&](TDizaCompress&, int disk, std::string& folder) {
        if (disk == 1) {
            // Disk 1 has been moved aside by then, so the writer is sent to that folder instead of
            // the drive.
            folder = onC("full1"); // disk 1 is asked for again at the end
            return;
        }
        // The full disk goes aside; the drive is empty again.
        ++moved;
        // When disk 2 is asked for, the drive still holds disk 1, so the content goes to full1;
        // hence the minus one.
        const fs::path aside = native("full" + std::to_string(disk - 1));
        fs::create_directories(aside);
        for (const auto& e : fs::directory_iterator(native("floppy"))) {
            fs::rename(e.path(), aside / e.path().filename());
        }
        quota.reset();
    };
    archive.SpreadToDisks("a:", "files.1");
    ASSERT_GE(moved, 2);
    // The last disk is never moved aside, as no further one is asked for. It stays in the drive
    // and is collected from there.
    const int disks = moved + 1;
    // Gather the disks in one folder, as the python reader wants them.
    fs::create_directories(native("set"));
    for (int d = 1; d < disks; ++d) {
        for (const auto& e : fs::directory_iterator(native("full" + std::to_string(d)))) {
            fs::copy_file(e.path(), native("set") / e.path().filename());
        }
    }
    for (const auto& e : fs::directory_iterator(native("floppy"))) {
        fs::copy_file(e.path(), native("set") / e.path().filename());
    }
    const std::map<std::string, std::string> joined =
        parseFlat(runCommand(script("instarchive.py") + " flat join " + quoted(native("set/files.1"))));
    EXPECT_EQ(joined.at("count"), "3");
    EXPECT_EQ(joined.at("flag"), "1");
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string m = "m" + std::to_string(i) + ".";
        EXPECT_EQ(joined.at(m + "inflated_length"), std::to_string(members[i].data.size()));
        // In a disk set the headers stand together at the front instead of before each member's
        // data, so they end at 5 + 172 = 177, then 349 and 521.
        EXPECT_EQ(std::stoll(joined.at(m + "next_header")), 5 + 172 * static_cast<long long>(i + 1));
    }
    EXPECT_EQ(joined.at("m2.last_disk"), std::to_string(disks));

    // Extracting from the set, each disk in a folder of its own.
    TDizaCompress reader;
    reader.setCompressedFile(onC("full1\\files.1"));
    reader.ExtractDirectory = onC("dest");
    std::vector<int> asked;
    reader.OnNewDisk = [&](TDizaCompress&, int disk, std::string& folder) {
        asked.push_back(disk);
        // Disks up to the last but one lie in their full folders, and the last one is still in
        // drive A:.
        folder = disk == disks ? "a:" : onC("full" + std::to_string(disk));
    };
    reader.setFilesToProcess({"D:\\a", "D:\\b", "D:\\c"});
    reader.Extract();
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(readBytes(native("dest") / std::string(1, static_cast<char>('a' + i))), members[i].data);
    }
    EXPECT_FALSE(asked.empty());

    // Disk 2 missing.
    TDizaCompress lost;
    lost.setCompressedFile(onC("full1\\files.1"));
    lost.ExtractDirectory = onC("dest");
    lost.setFilesToProcess({"D:\\c"});
    // With no handler and no further disk beside files.1, the first disk needed cannot be reached.
    // c begins on the disk before the last, so that number appears in the message: 2 for a set of
    // three.
    EXPECT_EQ(failure([&] { lost.Extract(); }), "Could not open the correct disk file " + std::to_string(disks - 1));
    int attempts = 0;
    lost.OnNewDisk = [&](TDizaCompress&, int, std::string& folder) {
        ++attempts;
        folder = onC("nowhere");
    };
    lost.setFilesToProcess({"D:\\c"});
    EXPECT_EQ(failure([&] { lost.Extract(); }),
              "Cannot open the compressed file C:\\nowhere\\files." + std::to_string(disks - 1));
    // A wrong folder does not end the extraction at once: the handler is asked four times before
    // the error is raised.
    EXPECT_EQ(attempts, 4);
}

TEST_F(ArchiveTest, pythonDiskSetsExtract)
{
    const std::vector<PyMember> members = {
        {"a", randomBytes(2500, 1)}, {"b", toBytes(std::string(9000, 'b'))}, {"c", randomBytes(4000, 2)}};
    fs::create_directories(native("set"));
    // With 3000 bytes per disk python writes files.1 to files.3 into one folder. The reader finds
    // each next disk beside the first by its number, so no OnNewDisk handler is needed.
    pyMake("set/files.1", members, 0, std::nullopt, 3000);
    ASSERT_TRUE(fs::exists(native("set/files.3")));
    EXPECT_FALSE(fs::exists(native("set/files.4")));
    TDizaCompress archive;
    archive.setCompressedFile(onC("set\\files.1"));
    archive.ExtractDirectory = onC("dest");
    archive.setFilesToProcess({"a", "b", "c"});
    archive.Extract();
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(readBytes(native("dest") / members[i].path), members[i].data);
    }
}

TEST_F(ArchiveTest, aDiskTooSmallIsReported)
{
    pyMake("files.1", {{"a", randomBytes(5000, 1)}});
    fs::create_directories(native("floppy"));
    TDizaCompress archive;
    archive.setCompressedFile(onC("files.1"));
    {
        // The disk has room to start, but 5000 random bytes need a second one, and nobody is there
        // to supply it.
        ScopedWriteQuota quota(native("floppy"), 3000);
        EXPECT_EQ(failure([&] { archive.SpreadToDisks(onC("floppy"), "files.1"); }),
                  "There was no event handler for the OnNewDisk event, therefore no new disk could be inserted");
    }
    {
        // 100 bytes cannot hold even the 177 bytes up to the first data byte, so the error is
        // about this disk and no new one is asked for.
        ScopedWriteQuota quota(native("floppy"), 100);
        EXPECT_EQ(failure([&] { archive.SpreadToDisks(onC("floppy"), "files.1"); }),
                  "There is too little space on this disk to operate");
    }
}

} // namespace
} // namespace quil::test
