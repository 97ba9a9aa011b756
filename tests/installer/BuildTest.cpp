// SPDX-License-Identifier: MIT
// The build in process: how Compress routes every kind of child into its archive, the remote list of
// files written and read back, the self-extracting trailer's limits and the copy onto a disk set.
#include "installer/Build.h"
#include "core/SerialDate.h"
#include "installer/DizaCompress.h"
#include "installer/Exceptions.h"
#include "installer/InstallFile.h"
#include "installer/NetInstallLocation.h"
#include "installer/Registry.h"
#include "installer/RemoteFileList.h"
#include "installer/SelfExtract.h"
#include "installer/StandardPathSpecifiers.h"
#include "platform/OutputFile.h"
#include "tests/installer/InstallTreeFixture.h"
#include "tests/installer/NetPeers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace quil::test {
namespace {

// A download location that serves files from a map and records where it put them.
class FakeLocation : public TCustomNetInstallLocation
{
public:
    using TCustomNetInstallLocation::TCustomNetInstallLocation;
    // Notes the name and the local path before anything can fail, so that localPaths.back() is
    // valid even after an aborted or unserved request.
    void Download(std::string_view remoteFile, const fs::path& localFile) override
    {
        requested.emplace_back(remoteFile);
        localPaths.push_back(localFile);
        // An abort is only a flag on the installer: the call returns normally and writes no file,
        // so the caller has to look at UserAbortRequested itself.
        if (abort) {
            installer().UserAbortRequested = true;
            return;
        }
        const auto found = served.find(std::string(remoteFile));
        if (found == served.end()) {
            // A name outside the map throws, so a request the test did not plan for shows up
            // instead of passing as an empty file.
            throw std::runtime_error("not served: " + std::string(remoteFile));
        }
        writeBytes(localFile, found->second);
    }
    std::map<std::string, Bytes> served;
    std::vector<std::string> requested;
    std::vector<fs::path> localPaths;
    bool abort = false;
};

// The members' file names of an archive, in order; empty when it does not exist.
std::vector<std::string> membersOf(const fs::path& archive)
{
    std::vector<std::string> names;
    if (!fs::exists(archive)) {
        return names;
    }
    TDizaCompress reader;
    reader.setCompressedFile(*installer().drives.toWindows(archive));
    try {
        reader.ReadHeaders();
    } catch (const EDizaCompress&) {
        // The marker lets an expected map tell an archive left alone by the build from one written
        // afresh, which reads back with its real members.
        return {"(stale)"}; // what the test left there before the build
    }
    for (int i = 0; i < reader.FileCount(); ++i) {
        const std::string path = reader.headers().GetFileHeaders(i).SourcePath();
        // Keeps what follows the last backslash: in D:\a.txt that is at index 2, so substr(3)
        // gives a.txt. Without a backslash, npos + 1 wraps to 0 and the whole path stays.
        names.push_back(path.substr(path.find_last_of('\\') + 1));
    }
    return names;
}

// A small tree over real sources on D:, built into C:\out.
class CompressTest : public InstallTreeTest
{
protected:
    // The members install and location are both built before this body runs, so the install can be
    // handed the location's address here. Children without a location of their own end up in this
    // one's folder.
    CompressTest() : install(makeInstall())
    {
        installer().drives.mount('D', dir.path() / "D");
        location.setName("Location");
        location.LoginInformation.Hostname = "127.0.0.1";
        install.SetNetLocation(&location);
        // With no specifier the archive name is a full path, which is why files.1 is given here
        // with its drive and folder.
        install.SetArchiveFileType(nullptr);
        install.SetArchiveFile("C:\\out\\files.1");
    }
    TInstallGroup& group(const std::string& name)
    {
        TInstallGroup& made = makeGroup(name, &install);
        // Children of this group follow their container: to files.1 when packed locally, or to an
        // archive named after the group, such as G.1, when packed for the net.
        made.SetArchiveFileType(installer().StandardPathSpecifiers.find<TpsContainerArchiveFile>());
        return made;
    }
    // Makes the source on D: first and then the component that points to it. For a.txt the
    // component is File_a and the source holds 14 bytes, 9 for the prefix and 5 for the name;
    // later size checks rely on that 14.
    TInstallFile& file(TInstallContainer& container, const std::string& name, bool net = true)
    {
        writeText(dir.path() / "D" / name, "bytes of " + name);
        TInstallFile& made = TInstallFile::CreateInContainer(&form(), &container, "D:\\" + name);
        // Component names cannot carry the extension's dot, so the name is cut there; a name
        // without a dot is taken whole, since substr accepts npos as the length.
        made.setName("File_" + name.substr(0, name.find('.')));
        made.SetNet(net);
        return made;
    }
    fs::path out(const std::string& relative) const
    {
        return native("out/" + relative);
    }

    // Declared before location, as the constructor's initializer sets this reference first. The
    // fixture only refers to the install and does not own it.
    TInstall& install;
    FakeLocation location{&form()};
};

// One routing case: the options given to Compress, a tree to build, and the full set of files that
// must lie below C:\out afterwards.
struct RouteRow
{
    const char* name;
    TCompressOptions options;
    // Builds the tree below the install; gives the archives expected (relative to C:\out) with their
    // members.
    std::function<void(CompressTest&)> arrange;
    // Compared as a whole map, so a surplus file fails the row just as a missing one does. Member
    // order counts too.
    std::map<std::string, std::vector<std::string>> archives;
};

// GoogleTest finds this by argument lookup and prints the row's name in failures, instead of a
// dump of the struct's bytes.
void PrintTo(const RouteRow& row, std::ostream* out)
{
    *out << row.name;
}

// The using declarations make the protected helpers public, because the rows call them from
// lambdas outside the class. RouteRow has to be defined before this class, so those lambdas take a
// CompressTest& and cast it down.
class CompressRoute : public CompressTest, public ::testing::WithParamInterface<RouteRow>
{
public:
    using CompressTest::file;
    using CompressTest::group;
    TInstallGroup& addGroup(const std::string& name)
    {
        return group(name);
    }
    // A second location for the row where a file does not share the install's. It is named and
    // given its host for every row, before the tree is arranged.
    FakeLocation other{&form()};
};

// A net archive's folder is the location's host name followed by the root directory's name, so a
// location on host mirror writes below mirror/HTTP Root directory instead.
constexpr const char* kNetFolder = "127.0.0.1/HTTP Root directory/";
using enum TCompressOption;

// Three outcomes can be told apart for a stale archive: rewritten, it lists its members;
// untouched, it reads as (stale); deleted, it is missing from the map. A files.1 that receives no
// file is expected to be deleted.
TEST_P(CompressRoute, landsInItsArchive)
{
    // Stale archives where the build writes: each must be written afresh or appended to as the row says.
    writeText(out("files.1"), "stale");
    writeText(out(std::string(kNetFolder) + "G.1"), "stale");
    other.setName("Other");
    other.LoginInformation.Hostname = "mirror";
    // Arranging comes after the stale files and the second location are ready, and before
    // Compress, which works on the finished tree.
    GetParam().arrange(*this);
    install.Compress(GetParam().options);
    std::map<std::string, std::vector<std::string>> found;
    for (const auto& entry : fs::recursive_directory_iterator(native("out"))) {
        if (entry.is_regular_file()) {
            // The key is the path relative to C:\out with forward slashes, matching the way the
            // rows spell their archives.
            found[fs::relative(entry.path(), native("out")).string()] = membersOf(entry.path());
        }
    }
    EXPECT_EQ(found, GetParam().archives);
}

// The rows without coForceNetFilesLocal expect a stale G.1 to be replaced or gone, while the rows
// with it expect G.1 to stay as it was. The last argument turns row names into test names, so they
// must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rows, CompressRoute,
    ::testing::Values(
        RouteRow{"TraditionalPutsEveryFileInFilesOne",
                 {coAddToContainerArchive, coForceNetFilesLocal, coIncludeAll},
                 [](CompressTest& fixture) {
                     // The cast is valid because the test body passes *this, which is a
                     // CompressRoute.
                     auto& self = static_cast<CompressRoute&>(fixture);
                     TInstallGroup& g = self.addGroup("G");
                     self.file(g, "a.txt");
                     // Excluded here, yet expected in files.1 because coIncludeAll overrides the
                     // flag. It also stands before a.txt in the archive although it was created
                     // later.
                     self.file(g, "b.txt").Include = false;
                 },
                 {{"files.1", {"b.txt", "a.txt"}}, {std::string(kNetFolder) + "G.1", {"(stale)"}}}},
        RouteRow{"WebPutsFilesInTheContainersNetArchive",
                 {coAddToContainerArchive, coForceFilesNet, coIncludeAll},
                 [](CompressTest& fixture) {
                     auto& self = static_cast<CompressRoute&>(fixture);
                     TInstallGroup& g = self.addGroup("G");
                     // Marked as a local file, so its place in G.1 can only come from
                     // coForceFilesNet.
                     self.file(g, "a.txt", false);
                     self.file(g, "b.txt");
                 },
                 {{std::string(kNetFolder) + "G.1", {"b.txt", "a.txt"}}}},
        RouteRow{"AFileWithItsOwnLocationGetsItsOwnArchive",
                 {coAddToContainerArchive, coForceFilesNet, coIncludeAll},
                 [](CompressTest& fixture) {
                     auto& self = static_cast<CompressRoute&>(fixture);
                     TInstallGroup& g = self.addGroup("G");
                     // Its own location takes the file out of the group's archive: it goes below
                     // the mirror host into File_a.1, named after the component, while b.txt stays
                     // in G.1.
                     self.file(g, "a.txt").SetNetLocation(&self.other);
                     self.file(g, "b.txt");
                 },
                 {{"mirror/HTTP Root directory/File_a.1", {"a.txt"}}, {std::string(kNetFolder) + "G.1", {"b.txt"}}}},
        RouteRow{"AFileComparedByVersionGetsItsOwnArchive",
                 {coAddToContainerArchive, coIncludeAll},
                 [](CompressTest& fixture) {
                     auto& self = static_cast<CompressRoute&>(fixture);
                     TInstallGroup& g = self.addGroup("G");
                     // No force option is given in this row, so each file's net flag decides. The
                     // net file compared by version gets File_a.1 rather than G.1, and b.txt,
                     // which is local, goes to files.1.
                     self.file(g, "a.txt").OverwriteMode = TOverwriteType::owVersion;
                     self.file(g, "b.txt", false);
                 },
                 {{std::string(kNetFolder) + "File_a.1", {"a.txt"}}, {"files.1", {"b.txt"}}}},
        RouteRow{"InstallSourceAndOtherSpecifiersGetNewArchives",
                 {coAddToContainerArchive, coForceNetFilesLocal, coIncludeAll},
                 [](CompressTest& fixture) {
                     auto& self = static_cast<CompressRoute&>(fixture);
                     TInstallGroup& source = self.addGroup("S");
                     // The bare name extra.1 under this specifier is expected directly in C:\out.
                     source.SetArchiveFileType(installer().StandardPathSpecifiers.find<TpsInstallSource>());
                     source.SetArchiveFile("extra.1");
                     self.file(source, "c.txt");
                     TInstallGroup& elsewhere = self.addGroup("E");
                     elsewhere.SetArchiveFileType(nullptr);
                     // For a full path outside the build folder, the folder and name are kept and
                     // the drive is dropped: E:\pkg\more.1 is expected as pkg/more.1 below C:\out.
                     elsewhere.SetArchiveFile("E:\\pkg\\more.1");
                     self.file(elsewhere, "d.txt");
                 },
                 {{"extra.1", {"c.txt"}}, {"pkg/more.1", {"d.txt"}}, {std::string(kNetFolder) + "G.1", {"(stale)"}}}}),
    [](const auto& row) { return std::string(row.param.name); });

// The chosen options contradict the settings on purpose: the file is excluded but coIncludeAll
// packs it, and coForceFilesNet redirects its archive. Reading the old values afterwards shows
// that such overrides last only for the one build.
TEST_F(CompressTest, restoresEveryChildsArchiveSettings)
{
    TInstallGroup& g = group("G");
    TInstallFile& a = file(g, "a.txt");
    a.Include = false;
    install.Compress({coAddToContainerArchive, coForceFilesNet, coIncludeAll});
    EXPECT_EQ(g.ArchiveFileType(), installer().StandardPathSpecifiers.find<TpsContainerArchiveFile>());
    EXPECT_EQ(a.ArchiveFileType(), installer().StandardPathSpecifiers.find<TpsContainerArchiveFile>());
    EXPECT_FALSE(a.Include);
    EXPECT_EQ(a.AddToArchive, TlzhCommand::lzcOverwrite);
    EXPECT_EQ(a.BuildState, 2);
}

// The contradictory options are refused with the location still set, so the two failures cannot be
// confused. For the missing location the message names the group and not the file, as it is the
// group's archive that needs one.
TEST_F(CompressTest, refusesBothForceOptionsAndANetArchiveWithoutLocation)
{
    TInstallGroup& g = group("G");
    file(g, "a.txt");
    EXPECT_EQ(messageOf([&] {
                  install.Compress({coForceNetFilesLocal, coForceFilesNet});
              }),
              "Cannot pass both coForceNetFilesLocal and coForceFilesNet to Compress");
    install.SetNetLocation(nullptr);
    EXPECT_EQ(messageOf([&] {
                  install.Compress({coAddToContainerArchive, coIncludeAll});
              }),
              "Could not find a net install location for G");
}

// Compress clears old archives before writing, and a folder under that name must stop the build,
// even an empty one. The local option is needed so that the file heads for files.1 at all.
TEST_F(CompressTest, aFolderInTheArchivesPlaceCannotBeDeleted)
{
    file(group("G"), "a.txt");
    fs::create_directories(out("files.1"));
    EXPECT_EQ(messageOf([&] {
                  install.Compress({coAddToContainerArchive, coForceNetFilesLocal});
              }),
              "Install1 cannot delete the archive file C:\\out\\files.1");
}

// The remote list of files: written by the build, read by python, read back by the install.
class RemoteListTest : public CompressTest
{
protected:
    RemoteListTest()
    {
        // The distribution settings are assigned inside the loading bracket, the way values arrive
        // from a stored form, and whatever was recorded up to then is cleared so each test sees
        // only its own messages.
        form().beginLoading();
        install.SetDistributeType(TDistributeType::dtWeb);
        install.RunAutomatic = false;
        form().endLoading();
        recording->clear();
        TInstallGroup& g = group("G");
        first = &file(g, "a.txt");
        second = &file(g, "b.txt");
    }
    // A list written by python's struct from (size, date, name bytes, version bytes, count override).
    Bytes pythonList(const std::string& records, const std::string& count = "len(r)", const std::string& tail = "")
    {
        const fs::path listFile = dir.path() / "list.bin";
        int status = -1;
        // The script sits in single shell quotes, so its Python uses double quotes only. The
        // layout is a 4-byte count, then 72 bytes per record (4 + 8 + 40 + 20); the < sign rules
        // out padding. The tail binds to the joined records and not to the count, so [:50] leaves
        // 4 + 50 bytes.
        runCommand("python3 -c 'import struct,sys\nr=[" + records +
                       "]\nopen(sys.argv[1],\"wb\").write(struct.pack(\"<i\"," + count +
                       ")+b\"\".join(struct.pack(\"<id40s20s\",*x) for x in r)" + tail + ")' " + quoted(listFile),
                   &status);
        EXPECT_EQ(status, 0);
        return readBytes(listFile);
    }
    // Puts the list where the fake location serves it and returns the error text, or (no
    // exception) when the list was accepted.
    std::string read(const Bytes& list)
    {
        location.served["filelist.lst"] = list;
        return messageOf([&] { ReadRemoteFileList(install); });
    }
    // Gives the temporary file in the Windows form that error messages use. Call it only after a
    // download was requested, since back() on an empty vector is undefined.
    std::string tempName() const
    {
        return *installer().drives.toWindows(location.localPaths.back());
    }
    TInstallFile* first = nullptr;
    TInstallFile* second = nullptr;
};

TEST_F(RemoteListTest, theBuildWritesWhatPythonReads)
{
    install.Compress({coAddToContainerArchive, coForceFilesNet, coIncludeAll});
    first->Version = "1.2.3.4-a-very-long-version-text";
    const std::string path = writeRemoteFileList(install);
    EXPECT_EQ(path, "C:\\out\\127.0.0.1\\HTTP Root directory\\filelist.lst");
    // Python unpacks the file independently of the C++ reader. The zeros lines check that
    // everything after the first zero byte of a text field is zero too, so no leftover memory gets
    // into the file.
    const auto flat = parseFlat(
        runCommand("python3 -c 'import struct,sys\nd=open(sys.argv[1],\"rb\").read()\nn,=struct.unpack_from(\"<i\",d)\n"
                   "print(\"count=%d\" % n)\nprint(\"length=%d\" % len(d))\n"
                   "for i in range(n):\n s,t,a,v=struct.unpack_from(\"<id40s20s\",d,4+72*i)\n"
                   " print(\"%d=%d %r %r %r\" % (i,s,t,a.rstrip(b\"\\0\").decode(),v.rstrip(b\"\\0\").decode()))\n"
                   " print(\"%d.zeros=%s\" % (i, b\"\\0\" in a and set(a[a.index(b\"\\0\"):])=={0} and "
                   "set(v[v.index(b\"\\0\"):])=={0}))'"
                   " " +
                   quoted(native("out/127.0.0.1/HTTP Root directory/filelist.lst"))));
    EXPECT_EQ(flat.at("count"), "2");
    // Two records give 4 + 2 * 72 = 148 bytes, which rules out padding between fields or bytes
    // after the last record.
    EXPECT_EQ(flat.at("length"), "148");
    // Only the start and the end of the line are matched; the date in the middle is left open.
    EXPECT_THAT(flat.at("0"), ::testing::StartsWith("14 "));
    EXPECT_THAT(flat.at("0"), ::testing::EndsWith(" 'File_a' '1.2.3.4-a-very-long'"));
    EXPECT_EQ(flat.at("0.zeros"), "True");
    EXPECT_EQ(flat.at("1.zeros"), "True");

    // Forty characters would fill the 40-byte field and leave no room for the closing zero.
    // Cutting the name would break the lookup by name on reading, so the write fails instead.
    second->setName(std::string(40, 'N'));
    EXPECT_EQ(messageOf([&] { writeRemoteFileList(install); }),
              "The component name " + std::string(40, 'N') + " is too long for the remote list of files");
}

// The name file_A finds File_a, since matching ignores case, and the record for Unknown is skipped
// without an error. File_b is not in the list and keeps its size of 0.
TEST_F(RemoteListTest, givesNamedFilesTheirFactsInAnyCase)
{
    EXPECT_EQ(read(pythonList("(70000, 36526.5, b\"file_A\", b\"2.0\"), (5, 36000.0, b\"Unknown\", b\"9\")")),
              "(no exception)");
    EXPECT_EQ(first->UncompressedSize, 70000);
    // Exact comparison is fine here: 36526.5 has an exact double form and passes through the file
    // as the same 8 bytes.
    EXPECT_EQ(first->FileDate, 36526.5);
    EXPECT_EQ(first->Version, "2.0");
    EXPECT_EQ(second->UncompressedSize, 0);
    // The downloaded list is temporary and has to be gone after a successful read as well as after
    // a failed one.
    EXPECT_FALSE(fs::exists(location.localPaths.back()));
    EXPECT_THAT(location.requested, ElementsAre("filelist.lst"));
}

// A damaged list described by Python source text: the record tuples, the expression written as the
// count, and a suffix applied to the packed records.
struct BadListRow
{
    const char* name;
    std::string records;
    std::string count;
    std::string tail;
};

void PrintTo(const BadListRow& row, std::ostream* out)
{
    *out << row.name;
}

class RemoteListRefused : public RemoteListTest, public ::testing::WithParamInterface<BadListRow>
{
};

// Every kind of damage must give the same message with the temporary file's name. That name exists
// only once read() has run, so its result is stored first.
TEST_P(RemoteListRefused, withTheReadFailure)
{
    const BadListRow& row = GetParam();
    const std::string text = read(pythonList(row.records, row.count, row.tail));
    EXPECT_EQ(text, "Cannot read the remote list of files: " + tempName());
    EXPECT_FALSE(fs::exists(location.localPaths.back()));
    // Shows that a refused list is not applied in part: in CountBeyondTheFile the first record is
    // whole and gives File_a a size of 1, yet the size must still be 0.
    EXPECT_EQ(first->UncompressedSize, 0);
}

// CountBeyondTheFile claims 2 records, which need 148 bytes, but the file has 76. ShortRecord has
// the right count but 54 bytes instead of 76. The last two rows have a sound layout and are
// refused for their values alone.
INSTANTIATE_TEST_SUITE_P(
    Rows, RemoteListRefused,
    ::testing::Values(BadListRow{"NegativeCount", "", "-1", ""},
                      BadListRow{"CountBeyondTheFile", "(1, 36526.0, b\"File_a\", b\"\")", "2", ""},
                      BadListRow{"ShortRecord", "(1, 36526.0, b\"File_a\", b\"\")", "len(r)", "[:50]"},
                      BadListRow{"NaNDate", "(1, float(\"nan\"), b\"File_a\", b\"\")", "len(r)", ""},
                      BadListRow{"NegativeSize", "(-1, 36526.0, b\"File_a\", b\"\")", "len(r)", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// The fake returns normally after raising the abort flag, so the reader has to check the flag
// before it opens a file that was not written. Without a location the message names the install
// itself.
TEST_F(RemoteListTest, aCancelledDownloadAbortsAndAMissingLocationIsNamed)
{
    location.abort = true;
    EXPECT_EQ(messageOf([&] { ReadRemoteFileList(install); }), "Installation aborted by the user");
    EXPECT_FALSE(fs::exists(location.localPaths.back()));
    install.SetNetLocation(nullptr);
    EXPECT_EQ(messageOf([&] { ReadRemoteFileList(install); }), "Could not find a net install location for Install1");
}

// A self-extracting setup whose files.1 holds three incompressible files, and its copy onto disks.
class FloppyTest : public InstallTreeTest
{
protected:
    // Both archives must be complete before MakeSelfExtractingExe runs, because it joins their
    // bytes to the loader. The random data comes from fixed seeds, so a test can call randomBytes
    // again with the same arguments to get the expected content.
    FloppyTest() : install(makeInstall())
    {
        fs::create_directories(native("dist"));
        writeBytes(native("dist/setup.exe"), randomBytes(3000, 1));
        for (int i = 0; i < 3; ++i) {
            writeBytes(native("src/m" + std::to_string(i) + ".bin"), randomBytes(40000, 10 + i));
        }
        TDizaCompress compress;
        // Without compression the three files keep at least 120000 bytes in the archive, so the
        // number of disks can be predicted.
        compress.CompressionLevel = TCompressionLevel::colNone;
        compress.setCompressedFile("C:\\dist\\files.1");
        for (int i = 0; i < 3; ++i) {
            compress.setFilesToProcess({"C:\\src\\m" + std::to_string(i) + ".bin"});
            // The first call passes false and starts the archive; the later ones pass true, so m1
            // and m2 are added to it instead of replacing m0.
            compress.Compress(i > 0, i);
        }
        writeText(native("src/QuilInst"), "installer");
        compress.setCompressedFile("C:\\dist\\setup.1");
        compress.setFilesToProcess({"C:\\src\\QuilInst"});
        compress.Compress(false, 0);
        MakeSelfExtractingExe("C:\\dist\\setup.exe", "C:\\dist\\setup.1", "C:\\dist\\files.1");
        installer().drives.mount('A', native("floppy"));
    }
    // Runs the copy as if the setup had been started with these arguments. SourceFolder is
    // assigned after parsing, so C:\dist holds whatever the command line gave.
    void transfer(std::vector<std::string> commandLine)
    {
        installer().commandLine = std::move(commandLine);
        install.ParseCommandLine();
        install.SourceFolder = "C:\\dist";
        TransferToFloppies(install, "a:");
    }
    TInstall& install;
    // Limits a disk to 60000 bytes. The loader's 3000 and the files' 120000 come to more than two
    // disks can hold, so a third is needed.
    ScopedEnv diskSize{"QUILINST_DISK_SIZE", "60000"};
};

TEST_F(FloppyTest, spreadsFilesOneOverThreeDisks)
{
    transfer({"-f", "-eSetup.exe", "-sC:\\dist"});
    EXPECT_EQ(install.exitCode, 0) << ::testing::PrintToString(recording->texts());
    // The first disk is taken to be in the drive already; a prompt appears only for each change.
    EXPECT_THAT(recording->texts(), ElementsAre("Please insert disk 2", "Please insert disk 3"));
    // The copy on the floppy is the bare loader of 3000 bytes, without the archives joined to it
    // in dist; these go onto the disks as separate files.
    EXPECT_EQ(readBytes(native("floppy/setup.exe")), randomBytes(3000, 1));
    EXPECT_EQ(readBytes(native("floppy/setup.1")), readBytes(native("dist/setup.1")));
    // The mask drops the bits above 0777, so only the ordinary permission bits are compared. The
    // loader must be executable and the archive need not be.
    EXPECT_EQ(fs::status(native("floppy/setup.exe")).permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_EQ(fs::status(native("floppy/setup.1")).permissions() & fs::perms::all, fs::perms(0644));
    // Drive A stands for one folder that is not swapped between prompts, so the pieces of all the
    // disks end up side by side in it.
    EXPECT_TRUE(fs::exists(native("floppy/files.3")));
    const auto joined =
        parseFlat(runCommand(script("instarchive.py") + " flat join " + quoted(native("floppy/files.1"))));
    for (int i = 0; i < 3; ++i) {
        const std::string m = "m" + std::to_string(i) + ".";
        EXPECT_EQ(joined.at(m + "inflated_length"), "40000");
    }
    // The disk set installs as it stands: the archive component reads it without a self-extractor.
    TDizaCompress reader;
    reader.setCompressedFile("A:\\files.1");
    reader.ExtractDirectory = "C:\\back";
    // Members are picked by the source paths stored when the archive was made, not by where they
    // are now.
    reader.setFilesToProcess({"C:\\src\\m0.bin", "C:\\src\\m1.bin", "C:\\src\\m2.bin"});
    reader.Extract();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(readBytes(native("back/m" + std::to_string(i) + ".bin")), randomBytes(40000, 10 + i));
    }
}

TEST_F(FloppyTest, endsWithItsTexts)
{
    // Cancel answers the prompt for the second disk, so the copy stops partway and reports exit
    // code 1.
    recording->buttonAnswers = {Button::Cancel};
    transfer({"-f", "-eSetup.exe", "-sC:\\dist"});
    EXPECT_EQ(install.exitCode, 1);
    EXPECT_EQ(recording->texts().back(), "Aborted by user");

    recording->clear();
    // Without the -e argument the run does not count as coming from the self-extracting file, and
    // the copy is refused before any disk prompt.
    transfer({"-f", "-sC:\\dist"});
    EXPECT_THAT(recording->texts(), ElementsAre("Sorry... You can only transfer this installation to floppies through "
                                                "the self-extracting file. Usage example: setup.exe *TODISK"));

    recording->clear();
    installer().drives.unmount('A');
    transfer({"-f", "-eSetup.exe", "-sC:\\dist"});
    EXPECT_THAT(recording->texts(),
                ElementsAre("There is no A drive. Set QUILINST_DRIVE_A_DIR to the folder that stands for the floppy "
                            "disk"));
    EXPECT_EQ(install.exitCode, 1);
}

TEST_F(FloppyTest, theTrailerHoldsBothRangesAndTheLoaderFindsSetupOne)
{
    const SelfExtractInfo info = ReadSelfExtractInfo("C:\\dist\\setup.exe");
    // The setup range starts right behind the loader, at its length of 3000. The range ends are
    // inclusive, hence the + 1 between the end of setup.1 and the start of files.1.
    EXPECT_EQ(info.setupStart, 3000);
    EXPECT_EQ(info.filesStart, info.setupEnd + 1);
    const std::optional<SetupArchive> own = findSetupArchive(native("dist/setup.exe"));
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->selfExtracting);
    EXPECT_EQ(own->offset, 3000);
    // The floppy copy of the loader has no trailer: setup.1 beside it is taken.
    transfer({"-f", "-eSetup.exe", "-sC:\\dist"});
    const std::optional<SetupArchive> beside = findSetupArchive(native("floppy/setup.exe"));
    ASSERT_TRUE(beside);
    EXPECT_FALSE(beside->selfExtracting);
    EXPECT_EQ(beside->file, native("floppy/setup.1"));
    // With neither a trailer nor a setup.1 beside the loader, the search must give an empty
    // optional rather than fail.
    fs::remove(native("floppy/setup.1"));
    EXPECT_FALSE(findSetupArchive(native("floppy/setup.exe")));
}

TEST_F(FloppyTest, installdumpShowsTheTrailerAndAFileList)
{
    const std::string dump = std::string(QUIL_INSTALLDUMP) + " ";
    const std::string own = runCommand(dump + "trailer " + quoted(native("dist/setup.exe")));
    EXPECT_THAT(own, ::testing::HasSubstr("\"setup_start\": 3000,"));
    EXPECT_THAT(own, ::testing::HasSubstr("\"sound\": true"));
    // A plain archive has no trailer at its end; the tool must still print a result and call it
    // not sound.
    EXPECT_THAT(runCommand(dump + "trailer " + quoted(native("dist/setup.1"))),
                ::testing::HasSubstr("\"sound\": false"));
    writeBytes(native("list.lst"), encodeRemoteFileList({{5, 36526.5, "InstallFile1", "1.0"}}));
    const std::string list = runCommand(dump + "filelist " + quoted(native("list.lst")));
    EXPECT_THAT(list, ::testing::HasSubstr("\"name\": \"InstallFile1\""));
    EXPECT_THAT(list, ::testing::HasSubstr("\"count\": 1"));
}

TEST_F(FloppyTest, aSetupThatWouldReachTwoGigabytesIsRefusedUntouched)
{
    writeBytes(native("big/setup.exe"), randomBytes(100, 2));
    // Truncate stretches the 100-byte file to 2147482648 bytes without writing them, so on most
    // file systems the test needs little disk space. The archives add over 120000 bytes, which
    // carries the total past 2147483648.
    ASSERT_EQ(::truncate(native("big/setup.exe").c_str(), (1LL << 31) - 1000), 0);
    EXPECT_EQ(messageOf([&] { MakeSelfExtractingExe("C:\\big\\setup.exe", "C:\\dist\\setup.1", "C:\\dist\\files.1"); }),
              "The self-extracting exe C:\\big\\setup.exe would be larger than 2 GB");
    // The unchanged length shows that the limit is checked before anything is appended.
    EXPECT_EQ(fs::file_size(native("big/setup.exe")), (1ULL << 31) - 1000);
}

TEST_F(FloppyTest, aTrailerWithoutFilesOneHoldsZeros)
{
    writeBytes(native("solo/setup.exe"), randomBytes(500, 3));
    // No files.1 exists in C:\solo, which is accepted: the setup range is filled in as usual and
    // the files range reads 0 to 0.
    MakeSelfExtractingExe("C:\\solo\\setup.exe", "C:\\dist\\setup.1", "C:\\solo\\files.1");
    const SelfExtractInfo info = ReadSelfExtractInfo("C:\\solo\\setup.exe", false);
    EXPECT_EQ(info.setupStart, 500);
    EXPECT_EQ(info.filesStart, 0);
    EXPECT_EQ(info.filesEnd, 0);
}

} // namespace
} // namespace quil::test

namespace quil::test {
namespace {

// A whole build in process: a kit with a stand-in loader, the installer program, a net distribution.
class NetBuildTest : public RemoteListTest
{
protected:
    // The text file marks a folder as a kit and the loader lies beside it; Build looks for both.
    // The constructor of RemoteListTest has already made the tree with two net files.
    NetBuildTest()
    {
        writeText(native("kit/y32v40.txt"), "kit");
        writeBytes(native("kit/ZuzivuduLoadProgram.exe"), randomBytes(2000, 7));
        writeText(native("prog/QuilInst"), "the installer");
    }
    std::map<std::string, std::string> check()
    {
        return parseFlat(runCommand(script("distcheck.py") + " " + quoted(native("out")) + " --flat"));
    }
    // The first folder does not exist, so each build also shows that the search goes on to the
    // next entry after the semicolon.
    ScopedEnv kitPath{"QUILINST_KIT_PATH", "C:\\none;C:\\kit"};
};

TEST_F(NetBuildTest, shipsTheListAndTheChecksumsOfEveryNetArchive)
{
    Build(install, "C:\\prog\\QuilInst", "C:\\out", true);
    const auto dist = check();
    EXPECT_EQ(dist.at("setup_exe.signature_ok"), "True");
    EXPECT_EQ(dist.at("filelists.count"), "1");
    EXPECT_EQ(dist.at("filelists.0.path"), "127.0.0.1/HTTP Root directory/filelist.lst");
    EXPECT_EQ(dist.at("filelists.0.count"), "2");
    EXPECT_EQ(dist.at("filelists.0.records.0.name"), "File_a");
    EXPECT_EQ(dist.at("filelists.0.records.1.name"), "File_b");
    EXPECT_EQ(dist.at("filelists.0.records.1.zero_padded"), "True");
    EXPECT_EQ(dist.at("netfiles.count"), "2");
    // Each entry has the form sha256sum reads: the digest, two spaces, then a path relative to the
    // build folder.
    EXPECT_THAT(dist.at("netfiles.0"), ::testing::EndsWith("  127.0.0.1/HTTP Root directory/G.1"));
    EXPECT_THAT(dist.at("netfiles.1"), ::testing::EndsWith("  127.0.0.1/HTTP Root directory/filelist.lst"));
    // setup.1: the installer, then the checksum list.
    EXPECT_EQ(dist.at("setup1.count"), "2");
    EXPECT_EQ(dist.at("setup1.members.1.path"), "C:\\out\\netfiles.sha256");
    int status = -1;
    // Run from the build folder because the listed paths are relative to it; the exit status is 0
    // only if every listed file matches.
    runCommand("cd " + quoted(native("out")) + " && sha256sum --quiet -c netfiles.sha256", &status);
    EXPECT_EQ(status, 0);
    // The install's archive settings are its own again.
    EXPECT_EQ(install.ArchiveFile(), "C:\\out\\files.1");
}

// The limit on names must also stop a whole build with the same text, not only a direct call that
// writes the list.
TEST_F(NetBuildTest, aLongComponentNameIsRefused)
{
    second->setName(std::string(40, 'n'));
    EXPECT_EQ(messageOf([&] { Build(install, "C:\\prog\\QuilInst", "C:\\out", true); }),
              "The component name " + std::string(40, 'n') + " is too long for the remote list of files");
}

TEST_F(NetBuildTest, failsWithTheTextsOfTheBuild)
{
    install.SetArchiveFileType(installer().StandardPathSpecifiers.find<TpsMainArchiveFile>());
    {
        // The quota lives only in this block, so the builds after it fail for their own reasons
        // and not for lack of space.
        ScopedWriteQuota full(native("out"), 10);
        EXPECT_EQ(messageOf([&] { Build(install, "C:\\prog\\QuilInst", "C:\\out", true); }),
                  "The disk that you have specified has been determined to be either too full or is corrupt while "
                  "trying to copy the SETUP.1 archive file. You should probably clear all files off of the drive. "
                  "Minimally, you should leave enough space on the drive for the SETUP.1 archive file.");
    }
    EXPECT_EQ(messageOf([&] { Build(install, "", "C:\\out", true); }), "Cannot create setup file. Executable is blank");
    EXPECT_EQ(messageOf([&] { Build(install, "C:\\prog\\missing", "C:\\out", true); }),
              "TInstall: Cannot find the executable file C:\\prog\\missing");
    // The install's archive settings survive a failed build.
    EXPECT_EQ(install.ArchiveFileType(), installer().StandardPathSpecifiers.find<TpsMainArchiveFile>());
    // The build is asked for a stand-alone executable while the property forbids the loader, and
    // this contradiction is refused. With false as the last argument the same install builds.
    install.SetUseLoadingProgram(false);
    EXPECT_EQ(
        messageOf([&] { Build(install, "C:\\prog\\QuilInst", "C:\\out", true); }),
        "Cannot build a stand alone executable if the UseLoadingProgram property of the TInstall is set to False");
    // Without the loading program the installer itself is copied beside the archives.
    EXPECT_EQ(messageOf([&] { Build(install, "C:\\prog\\QuilInst", "C:\\plain", false); }), "(no exception)");
    EXPECT_TRUE(fs::exists(native("plain/QuilInst")));
    // The user starts this copy directly, so it must carry the execute permission.
    EXPECT_EQ(fs::status(native("plain/QuilInst")).permissions() & fs::perms::all, fs::perms(0755));
}

TEST_F(NetBuildTest, aBuildInfLineThatIsANativePathIsTakenInItsWindowsForm)
{
    EXPECT_EQ(buildFolderFromLine(native("x").string()), "C:\\x");
    // HOME is pointed at the folder mounted as C:, so ~/builds expands to a native path that has a
    // Windows form. The last line already has a drive letter and must come back unchanged, lower
    // case included.
    ScopedEnv homeOnC("HOME", cDrive.c_str());
    EXPECT_EQ(buildFolderFromLine("~/builds"), "C:\\builds");
    EXPECT_EQ(buildFolderFromLine("d:\\installs"), "d:\\installs");
}

} // namespace
} // namespace quil::test

namespace quil::test {
namespace {

// The net build's list read back over loopback HTTP, checked against the checksum list the build shipped.
TEST_F(NetBuildTest, theInstallReadsTheBuiltListFromTheHttpPeer)
{
    // Keeps a proxy set in the environment from catching the loopback requests.
    ScopedEnv noProxy("no_proxy", "127.0.0.1,localhost");
    NetPeers& peers = NetPeers::instance();
    auto& http = form().create<TCustomNetInstallLocation>();
    http.setName("Http");
    http.LoginInformation.Hostname = "127.0.0.1:" + std::to_string(peers.ports().http);
    // Replaces the fake location, so the list now travels through a real HTTP request.
    install.SetNetLocation(&http);
    Build(install, "C:\\prog\\QuilInst", "C:\\out", true);
    // The colon before the port is dropped in the folder name: host:8080 gives the folder
    // host8080.
    const std::string remote = "127.0.0.1" + std::to_string(peers.ports().http) + "/HTTP Root directory";
    const fs::path served = peers.servedFolder() / "filelist.lst";
    fs::copy_file(native("out/" + remote + "/filelist.lst"), served, fs::copy_options::overwrite_existing);

    // The installer runs from the build folder, where the checksum list lies.
    installer().installerProgram = native("out/QuilInst");
    installer().netChecksumsRead = false;
    // Cleared so that the 14 checked below can only have come from the downloaded list.
    first->UncompressedSize = 0;
    EXPECT_EQ(messageOf([&] { ReadRemoteFileList(install); }), "(no exception)");
    EXPECT_EQ(first->UncompressedSize, 14);

    // A list changed on the server is refused and leaves nothing behind.
    writeBytes(served, encodeRemoteFileList({{999, 36526.5, "File_a", "9"}}));
    first->UncompressedSize = 0;
    EXPECT_EQ(messageOf([&] { ReadRemoteFileList(install); }),
              "The file " + remote + "/filelist.lst from the server does not match the checksum of this distribution");
    EXPECT_EQ(first->UncompressedSize, 0);
    // The peers are a shared instance, so the file is removed to keep it from being served to
    // other tests.
    fs::remove(served);
}

} // namespace
} // namespace quil::test

namespace quil::test {
namespace {

// Builds twice into the same folder. If old archives were appended to, setup.1 would count 4
// members, setup.exe would grow and G.1 would list its files twice.
TEST_F(NetBuildTest, aSecondBuildStartsEveryArchiveAfresh)
{
    Build(install, "C:\\prog\\QuilInst", "C:\\out", true);
    const auto before = check();
    Build(install, "C:\\prog\\QuilInst", "C:\\out", true);
    const auto after = check();
    EXPECT_EQ(after.at("setup1.count"), "2");
    EXPECT_EQ(after.at("setup_exe.size"), before.at("setup_exe.size"));
    EXPECT_EQ(after.at("setup_exe.loader_sha256"), before.at("setup_exe.loader_sha256"));
    EXPECT_EQ(membersOf(native("out/127.0.0.1/HTTP Root directory/G.1")), (std::vector<std::string>{"b.txt", "a.txt"}));
}

// Takes away one thing at a time and puts it back before the next step, so each message has a
// single cause. With the marker file renamed the loader is still there, yet the folder no longer
// counts as a kit.
TEST_F(NetBuildTest, theKitAndItsLoaderMustBeThere)
{
    fs::rename(native("kit/y32v40.txt"), native("kit/elsewhere.txt"));
    EXPECT_EQ(messageOf([&] { Build(install, "C:\\prog\\QuilInst", "C:\\out", true); }),
              "The HKEY_LOCAL_MACHINE | \\SOFTWARE\\Zuzivudu\\Build key in the registry is either missing or points "
              "to an invalid Zuzivudu directory");
    fs::rename(native("kit/elsewhere.txt"), native("kit/y32v40.txt"));
    fs::rename(native("kit/ZuzivuduLoadProgram.exe"), native("kit/loader.bak"));
    EXPECT_EQ(messageOf([&] { Build(install, "C:\\prog\\QuilInst", "C:\\out", true); }),
              "The loader program C:\\kit\\ZuzivuduLoadProgram.exe was not found");
    fs::rename(native("kit/loader.bak"), native("kit/ZuzivuduLoadProgram.exe"));
    // A folder under the name setup.exe blocks the copy of the loader, while the kit itself is
    // complete again.
    fs::create_directories(native("out/setup.exe"));
    EXPECT_EQ(messageOf([&] { Build(install, "C:\\prog\\QuilInst", "C:\\out", true); }),
              "Cannot copy the loading program from C:\\kit\\ZuzivuduLoadProgram.exe to C:\\out\\setup.exe");
}

TEST_F(NetBuildTest, findsTheKitThroughTheRegistry)
{
    ::unsetenv("QUILINST_KIT_PATH");
    // With the environment variable removed, the search path comes from the registry. $(ROOT)
    // stands for RootDir, so the first entry becomes C:\none, which does not exist, and C:\kit is
    // found second.
    WriteRegString(4, kKitRegistryKey, "SearchPath", "$(ROOT)\\none;C:\\kit");
    WriteRegString(4, kKitRegistryKey, "RootDir", "C:");
    EXPECT_EQ(findKitFolder(), "C:\\kit");
    // Only the folder that does not exist is left, so the search ends without a kit and must
    // throw.
    WriteRegString(4, kKitRegistryKey, "SearchPath", "$(ROOT)\\none");
    EXPECT_EQ(messageOf([] { findKitFolder(); }),
              "The HKEY_LOCAL_MACHINE | \\SOFTWARE\\Zuzivudu\\Build key in the registry is either missing or points "
              "to an invalid Zuzivudu directory");
}

} // namespace
} // namespace quil::test
