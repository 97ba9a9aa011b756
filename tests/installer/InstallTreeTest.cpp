// SPDX-License-Identifier: MIT
#include "installer/Exceptions.h"
#include "installer/NetInstallLocation.h"
#include "installer/ParameterObjects.h"
#include "installer/PsFileContainer.h"
#include "installer/StandardPathSpecifiers.h"
#include "tests/installer/InstallTreeFixture.h"

#include <gmock/gmock.h>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// A class the child list keeps in front of every other.
class TInstallBDE : public TInstallObject
{
public:
    using TInstallObject::TInstallObject;
    std::string_view className() const override
    {
        return "TInstallBDE";
    }
    // The number is above the 2000 of FakeFile, yet the first test expects this class ahead of the
    // files, so ascending type numbers alone do not explain its place.
    int RegisteredType() const override
    {
        return 3000;
    }
};

using InstallTree = InstallTreeTest;

// Insertion order and list order differ on purpose: A, B, C go in and C, B, A come out, while a
// group or directory added later still lands in front of the files.
TEST_F(InstallTree, childrenRunByRegisteredTypeNewestFirstWithinAType)
{
    TInstall& install = makeInstall();
    TInstallGroup& parent = makeGroup("P", &install);
    makeFile("A", &parent);
    makeFile("B", &parent);
    makeFile("C", &parent);
    makeGroup("G", &parent);
    EXPECT_THAT(childNames(parent), ElementsAre("G", "C", "B", "A"));

    makeDirectory("D", &parent);
    EXPECT_THAT(childNames(parent), ElementsAre("G", "D", "C", "B", "A"));

    auto& bde = form().create<TInstallBDE>();
    bde.setName("Bde");
    bde.SetContainer(&parent);
    EXPECT_THAT(childNames(parent), ElementsAre("Bde", "G", "D", "C", "B", "A"));

    // Setting Order outside loading puts the object in front of its type run.
    dynamic_cast<FakeFile*>(form().FindComponent("A"))->setOrder(5);
    // A moves ahead of C and B but stays behind the directory. The 5 is not a list index, since A
    // ends up at index 3.
    EXPECT_THAT(childNames(parent), ElementsAre("Bde", "G", "D", "A", "C", "B"));
}

// The texts are compared in full, so rewording a message in the installer breaks this test.
TEST_F(InstallTree, childListFailuresCarryTheirTexts)
{
    TInstall& install = makeInstall();
    TInstallGroup& parent = makeGroup("P", &install);
    makeFile("A", &parent);
    makeFile("B", &parent);
    makeFile("C", &parent);
    TInstallDirectory& directory = makeDirectory("D", &parent);

    EXPECT_EQ(messageOf([&] { parent.AddHelper(nullptr); }), "Cannot add a blank base helper component to P");
    EXPECT_EQ(messageOf([&] { parent.AddHelper(&parent); }), "Circular reference");
    // The install is not the direct container of D but the one above P, so the check has to follow
    // the whole chain upwards.
    EXPECT_EQ(messageOf([&] { directory.AddHelper(&install); }), "Circular reference");
    EXPECT_EQ(messageOf([&] { parent.Helpers(7); }),
              "Tried to reference a helper component in the following component: P. The following index was used: 7");
    // P holds a directory and three files at this point but no receiver, so even index 0 is out of
    // range for that class.
    EXPECT_EQ(messageOf([&] { parent.Comp<RecordingReceiver>(0); }),
              "Bad call to the Comp procedure which returns a TInstallObject for a TInstallContainer component. The "
              "parameters are probably reversed. Index: 0, ComponentType: 9000");
    // The index counts within the requested class. D stands first in the whole list, yet file 0 is
    // C, the newest file.
    EXPECT_EQ(parent.Comp<FakeFile>(0)->Name(), "C");
    EXPECT_EQ(messageOf([&] { makeGroup("Bad", &directory); }),
              "A TInstallGroup component can only be contained by a TInstall, or another TInstallGroup component");
    // A group given no container does not stay loose: it ends up under the install already on the
    // form.
    TInstallGroup& orphan = makeGroup("Orphan", nullptr);
    EXPECT_EQ(orphan.Container(), &install);
    EXPECT_EQ(messageOf([] { addInstallContainer(nullptr); }),
              "Cannot add a blank entry to the TInstallContainerList object");
    EXPECT_EQ(messageOf([] { addInstallFile(nullptr); }),
              "Cannot add a blank entry to the TCustomInstallFileList object");
    // The plain base class has no registered type of its own, so asking for one raises instead of
    // returning a default.
    EXPECT_EQ(messageOf([&] { form().create<TInstallContainer>().RegisteredType(); }),
              "Class must declare a registered type");
}

// Joining a container gives the directory the two "same as container" specifiers, and leaving it
// clears both again.
TEST_F(InstallTree, containerTakesTheContainersDestinationAndArchive)
{
    TInstall& install = makeInstall();
    TInstallGroup& group = makeGroup("G", &install);
    TInstallDirectory& directory = makeDirectory("D", &group);
    const auto& standard = installer().StandardPathSpecifiers;
    EXPECT_EQ(directory.DestDirType(), standard.find<TpsContainerDestDir>());
    EXPECT_EQ(directory.ArchiveFileType(), standard.find<TpsContainerArchiveFile>());
    // While the archive type is the container's, a file name set here does not stick and reads
    // back empty. The same call holds once the directory has left its container.
    directory.SetArchiveFile("X.1");
    EXPECT_EQ(directory.ArchiveFile(), "");
    directory.SetContainer(nullptr);
    EXPECT_EQ(directory.DestDirType(), nullptr);
    EXPECT_EQ(directory.ArchiveFileType(), nullptr);
    directory.SetArchiveFile("X.1");
    EXPECT_EQ(directory.ArchiveFile(), "X.1");
}

// One row of the gating table: what the tree does with an object under the include flags and types.
struct GateCase
{
    // Becomes the suffix of the generated test name, so it must be unique among the rows and made
    // of letters, digits or underscores.
    const char* name;
    bool include;
    // Assigned to the directory itself, not to the install at the top.
    TInstallType current;
    // An empty set does not shut the directory out: the last row expects it to be installed under
    // itFull.
    TInstallTypeSet types;
    // One expectation for three effects that must agree: the after event, the file's install step
    // and its uninstall entry.
    bool installed;
};

class InstallGating : public InstallTreeTest, public ::testing::WithParamInterface<GateCase>
{
};

// Each row sets the flags on the directory and reads the outcome from the file below it, so the
// test also shows that a skipped container takes its contents with it.
TEST_P(InstallGating, includeAndInstallTypesDecide)
{
    const GateCase& row = GetParam();
    TInstall& install = makeInstall();
    TInstallGroup& group = makeGroup("G", &install);
    TInstallDirectory& directory = makeDirectory("D", &group);
    makeFile("F", &directory);
    RecordingReceiver& receiver = makeReceiver("R", &directory);
    directory.Include = row.include;
    directory.setInstallTypes(row.types);
    bool before = false;
    bool after = false;
    directory.OnBeforeProcess = [&](TInstallContainer&) { before = true; };
    directory.OnAfterProcess = [&](TInstallContainer&) { after = true; };
    directory.CurrentInstallType = row.current;

    // The qualified name switches off virtual dispatch, so the TInstallObject version runs
    // whatever override TInstall may have.
    install.TInstallObject::Install();

    // The before event fires even for rows that are then skipped, so a handler cannot take it as a
    // sign that the directory will be installed.
    EXPECT_TRUE(before);
    EXPECT_EQ(after, row.installed);
    const bool fileInstalled = std::find(log.begin(), log.end(), "install F") != log.end();
    EXPECT_EQ(fileInstalled, row.installed);
    const bool recorded = std::find(log.begin(), log.end(),
                                    "uninstall F \\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\My "
                                    "product") != log.end();
    EXPECT_EQ(recorded, row.installed);
    // An excluded directory still sends one broadcast to its listeners. Rows skipped by install
    // type are not checked for this.
    if (!row.include) {
        EXPECT_THAT(receiver.codes(), ElementsAre(-990));
    }
}

// Compact against a set holding only full is skipped, and compact against a set holding compact is
// installed. Custom is installed although its set names only full, so membership does not decide
// there. The first row has a matching type and is still skipped, which shows that Include has to
// be true as well.
INSTANTIATE_TEST_SUITE_P(
    Rows, InstallGating,
    ::testing::Values(GateCase{"Excluded", false, TInstallType::itFull, {TInstallType::itFull}, false},
                      GateCase{"CompactSkipsFullOnly", true, TInstallType::itCompact, {TInstallType::itFull}, false},
                      GateCase{"CompactOffered", true, TInstallType::itCompact, {TInstallType::itCompact}, true},
                      GateCase{"CustomTakesAll", true, TInstallType::itCustom, {TInstallType::itFull}, true},
                      GateCase{"EmptySetIsFull", true, TInstallType::itFull, {}, true}),
    [](const auto& row) { return std::string(row.param.name); });

// The file is started directly here, not through its parent, so it has to find out for itself that
// its container was passed over.
TEST_F(InstallTree, objectOfASkippedContainerIsSkippedWhileInstalling)
{
    TInstall& install = makeInstall();
    TInstallGroup& group = makeGroup("G", &install);
    TInstallDirectory& directory = makeDirectory("D", &group);
    FakeFile& file = makeFile("F", &directory);
    directory.Include = false;
    // This first run passes over the directory because of Include. The log is cleared afterwards
    // so that the checks see just the direct calls on the file.
    install.TInstallObject::Install();
    install.Installing = true;
    log.clear();
    file.Install();
    EXPECT_TRUE(log.empty());
    // Nothing but this flag changes between the two calls: with it set the file does nothing, and
    // without it the file installs and records itself despite the skipped container.
    install.Installing = false;
    file.Install();
    EXPECT_THAT(log, ElementsAre("install F",
                                 "uninstall F \\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\My product"));
}

TEST_F(InstallTree, silentAbortEndsOneObjectOnly)
{
    TInstall& install = makeInstall();
    TInstallDirectory& directory = makeDirectory("D", &install);
    FakeFile& first = makeFile("First", &directory);
    makeFile("Second", &directory);
    // The before event comes ahead of the install step, so throwing here means First never logs an
    // install. The exception must not leave the Install call below, or the test would fail with
    // it.
    first.OnBeforeProcess = [](TInstallContainer&) { throw SilentAbort(); };
    directory.TInstallObject::Install();
    EXPECT_EQ(std::count(log.begin(), log.end(), "install Second"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "install First"), 0);
}

// Covers who hears a broadcast and in what order: direct children of the notifying container,
// newest first. R3 sits one level down in the group and hears nothing.
TEST_F(InstallTree, broadcastReachesDirectListenersInListOrder)
{
    TInstall& install = makeInstall();
    TInstallGroup& group = makeGroup("G", &install);
    makeDirectory("D", &group);
    RecordingReceiver& older = makeReceiver("R1", &install);
    RecordingReceiver& newer = makeReceiver("R2", &install);
    RecordingReceiver& below = makeReceiver("R3", &group);
    install.NotifyHelpers(&install, broadcast::kGoodInstall, nullptr);
    EXPECT_THAT(log, ElementsAre("-995 R2", "-995 R1"));
    EXPECT_TRUE(below.heard.empty());

    // A receiver that leaves during the broadcast does not disturb it.
    log.clear();
    // R2 is first in the list and removes itself while the broadcast is still going on. R1 must
    // get the message all the same, so the loop has to survive a change to the child list.
    newer.reaction = [](RecordingReceiver& self, int, KitObject*) { self.SetContainer(nullptr); };
    TFileStatusParameter status;
    install.NotifyHelpers(&install, broadcast::kStatus, &status);
    EXPECT_THAT(log, ElementsAre("-998 R2", "-998 R1"));
    install.NotifyHelpers(&install, broadcast::kStatus, &status);
    // R1 heard all three broadcasts. R2 missed the last one, having left during the second.
    EXPECT_EQ(older.heard.size(), 3U);
    EXPECT_EQ(newer.heard.size(), 2U);
}

// The chain install > group > directory > file with the directory at 8 bytes and the install at 16.
class InstallEvents : public InstallTreeTest
{
protected:
    // The references are initialised in the order they are declared, and each object needs the one
    // before it as its container, so the declarations must keep this order.
    InstallEvents()
        : install(makeInstall()), group(makeGroup("G", &install)), directory(makeDirectory("D", &group)),
          file(makeFile("F", &directory, 4))
    {
        // Each level needs an operation, since a level without one ends the event there. The casts
        // give the three different classes one pointer type for the braced list.
        for (TFileContainer* level : {static_cast<TFileContainer*>(&install), static_cast<TFileContainer*>(&group),
                                      static_cast<TFileContainer*>(&directory)}) {
            level->Operation = TFileContainer::kInstall;
        }
        directory.TotalBytes = 8;
        group.TotalBytes = 8;
        // Twice the directory's total, so the same bytes give a different percentage at the top
        // and a level that merely forwarded its child's figure would be caught.
        install.TotalBytes = 16;
        directory.OnStatus = [this](TInstallContainer&, int, int total) { directoryPercents.push_back(total); };
        install.OnStatus = [this](TInstallContainer&, int, int total) { installPercents.push_back(total); };
    }

    // Sends one progress event for the file, starting at the directory and travelling up. The
    // bytes are the file's running total, not an increment.
    void progress(std::int64_t bytes, bool done = false)
    {
        TFileStatusParameter status;
        status.BytesProcessed = bytes;
        status.Stats.Done = done;
        status.Stats.UncompressedSize = 4;
        // The order matters: the handler expects the file first and the status second. Both live
        // on this stack frame, so they are valid just for the call below.
        TParameterList list{&file, &status};
        directory.DoInformationEventControl(&file, event::kInstallProgress, &list);
    }

    // Gives the text of the exception an event raises, or the "(no exception)" marker when it
    // passes.
    std::string failureOf(int code, KitObject* po)
    {
        return messageOf([&] { directory.DoInformationEventControl(&file, code, po); });
    }

    TInstall& install;
    TInstallGroup& group;
    TInstallDirectory& directory;
    FakeFile& file;
    std::vector<int> directoryPercents;
    std::vector<int> installPercents;
};

// One byte of 8 is 12.5 percent and becomes 12, three bytes are 37.5 and become 38: halves go to
// the even neighbour. The install sees 1 and 3 of 16, or 6.25 and 18.75, giving 6 and 19. The
// second call replaces the first rather than adding to it, as 4 of 8 would be 50.
TEST_F(InstallEvents, eachLevelComputesItsOwnPercentHalvesToEven)
{
    progress(1);
    progress(3);
    EXPECT_THAT(directoryPercents, ElementsAre(12, 38));
    EXPECT_THAT(installPercents, ElementsAre(6, 19));

    // Just this call, marked done, moves the file's 4 bytes into DoneBytes at both levels.
    progress(4, true);
    EXPECT_EQ(directory.DoneBytes, 4);
    EXPECT_EQ(install.DoneBytes, 4);
}

// A kept or skipped file counts with its full size of 4 although nothing was copied, so the bar
// can still reach the end. The directory goes to 4 and 8 of 8, the install to 4 and 8 of 16.
TEST_F(InstallEvents, keptAndSkippedFilesCountAsDone)
{
    directory.DoInformationEventControl(&file, event::kFileKept, &file);
    directory.DoInformationEventControl(&file, event::kFileSkipped, &file);
    EXPECT_THAT(directoryPercents, ElementsAre(50, 100));
    EXPECT_EQ(directory.DoneBytes, 8);
    EXPECT_THAT(installPercents, ElementsAre(25, 50));
}

// A total of zero is reported as 100 percent, which also keeps the division by zero out of the
// calculation.
TEST_F(InstallEvents, nothingToDoIsAllDone)
{
    directory.TotalBytes = 0;
    progress(0);
    EXPECT_THAT(directoryPercents, ElementsAre(100));
}

// The directory still reports its 12 percent, but the group has no operation and does not pass the
// event on, so the install hears nothing.
TEST_F(InstallEvents, aLevelWithoutAnOperationStopsTheEvent)
{
    group.Operation = TFileContainer::kNone;
    progress(1);
    EXPECT_THAT(directoryPercents, ElementsAre(12));
    EXPECT_TRUE(installPercents.empty());
    directory.Operation = TFileContainer::kNone;
    // A null parameter would normally raise here. That it does not shows that the operation is
    // checked before the parameter.
    EXPECT_EQ(failureOf(event::kFileReplacing, nullptr), "(no exception)");
}

TEST_F(InstallEvents, newDiskWritesTheHandlersPathBack)
{
    // The path comes by reference, and what the handler writes must reach the caller's disk
    // object, which started with "A:".
    directory.OnNewDisk = [](TInstallContainer&, int disk, std::string& path) {
        path = "C:\\disk" + std::to_string(disk);
    };
    TDiskParameter disk(2, "A:");
    TParameterList list{&file, &disk};
    RecordingReceiver& receiver = makeReceiver("R", &directory);
    directory.DoInformationEventControl(&file, event::kNewDisk, &list);
    EXPECT_EQ(disk.Path, "C:\\disk2");
    EXPECT_EQ(file.Tag, 1);
    // The directory also tells its listeners about the new disk, besides calling the handler.
    EXPECT_THAT(receiver.codes(), ElementsAre(-993));
}

// Every list below has one thing wrong, so each message can be tied to one check: a missing list,
// too few entries, a wrong first entry or a wrong second entry.
TEST_F(InstallEvents, parameterFailuresNameTheirFault)
{
    TFileStatusParameter status;
    TDiskParameter disk(1, "A:");
    TMessageParameter text("x");
    TParameterList single{&file};
    TParameterList notFile{&status, &status};
    TParameterList notStatus{&file, &text};
    TParameterList diskNotFile{&status, &disk};
    TParameterList notDisk{&file, &status};
    TDownloadStatusParameter download(10, "F.1", 10, 5);

    // A null and an object of the wrong class raise different texts for the file events, while the
    // list events use one text for both.
    EXPECT_EQ(failureOf(event::kFileReplacing, nullptr), "D got a nil PO parameter");
    EXPECT_EQ(failureOf(event::kFileReplacing, &status), "DoInformationEventControl parameter is not TInstallFile");
    EXPECT_EQ(failureOf(event::kFileKept, nullptr), "D got a nil PO parameter");
    EXPECT_EQ(failureOf(event::kFileSkipped, &group), "DoInformationEventControl parameter is not TInstallFile");
    EXPECT_EQ(failureOf(event::kInstallProgress, nullptr), "DoInformationEventControl--PO is not a TList object");
    EXPECT_EQ(failureOf(event::kCopyProgress, &status), "DoInformationEventControl--PO is not a TList object");
    EXPECT_EQ(failureOf(event::kCompressProgress, &single),
              "DoInformationEventControl--Not engouh parameters for status event");
    EXPECT_EQ(failureOf(event::kInstallProgress, &notFile), "DoInformationEventControl says bad first parameter");
    EXPECT_EQ(failureOf(event::kInstallProgress, &notStatus), "DoInformationEventControl says bad second parameter");
    EXPECT_EQ(failureOf(event::kNewDisk, nullptr), "DoInformationEventControl--PO is not a TList object");
    EXPECT_EQ(failureOf(event::kNewDisk, &diskNotFile), "DoInformationEventControl says bad 1 parameter");
    EXPECT_EQ(failureOf(event::kNewDisk, &notDisk), "DoInformationEventControl says bad 2 parameter");
    // The download event takes its status object directly, not wrapped in a list with the file.
    EXPECT_EQ(failureOf(event::kDownloadProgress, nullptr),
              "The PO object passed to D is not a TDownloadStatusParameter object");
    EXPECT_EQ(failureOf(event::kDownloadProgress, &download), "(no exception)");
    // 5 of 10 bytes received is 50 percent.
    EXPECT_EQ(download.PercentReceived, 50);
    // With a size of zero the percentage is 0, unlike install progress, where a zero total counts
    // as 100.
    EXPECT_EQ(TDownloadStatusParameter(0, "F.1", 0, 5).PercentReceived, 0);
}

// The argument says whether excluded objects count too. The group has 100 of its own and 20 in the
// directory, so 120, or 123 with the excluded file C.
TEST_F(InstallTree, sizesSumIncludedFilesAndSubContainers)
{
    TInstall& install = makeInstall();
    TInstallGroup& group = makeGroup("G", &install);
    TInstallDirectory& directory = makeDirectory("D", &group);
    makeFile("A", &group, 100).compressedSize = 10;
    makeFile("B", &directory, 20).compressedSize = 2;
    FakeFile& excluded = makeFile("C", &directory, 3);
    excluded.Include = false;
    EXPECT_EQ(group.TotalSize(false), 120);
    EXPECT_EQ(group.TotalSize(true), 123);
    // SizeOfFiles stops at the group's own files, while the compressed sum goes down into the
    // directory: 10 plus 2 is 12.
    EXPECT_EQ(group.SizeOfFiles(false), 100);
    EXPECT_EQ(group.SumCompressedSizes(false), 12);
    // Excluding the directory drops everything below it, so B's 20 bytes go although B itself is
    // still included.
    directory.Include = false;
    EXPECT_EQ(group.TotalSize(false), 100);
}

TEST_F(InstallTree, removeMissingFilesFreesThoseWithoutSource)
{
    TInstall& install = makeInstall();
    TInstallDirectory& directory = makeDirectory("D", &install);
    FakeFile& present = makeFile("Here", &directory);
    present.IncludeFromDir = "C:\\src";
    // The source is looked up as IncludeFromDir plus FileName, and makeFile has added ".DAT" to
    // the name, so this is the file that Here needs.
    writeText(native("src/Here.DAT"), "x");
    // No reference is kept to this one, because the removal below destroys it.
    makeFile("Gone", &directory).IncludeFromDir = "C:\\src";
    directory.RemoveMissingFiles();
    EXPECT_THAT(childNames(directory), ElementsAre("Here"));
    // The fake file's destructor takes it off the global list, so the count shows that Gone was
    // really destroyed and not just detached.
    EXPECT_EQ(installer().InstallFiles.size(), 1U);
}

// Follows the traces a directory can leave: its files, its path specifier, its place in the group
// and a destination setting in an unrelated object.
TEST_F(InstallTree, destroyingAContainerLeavesNoReference)
{
    TInstall& install = makeInstall();
    TInstallGroup& group = makeGroup("G", &install);
    TInstallDirectory& directory = makeDirectory("D", &group);
    makeFile("A", &directory);
    makeFile("B", &directory);
    RecordingReceiver& receiver = makeReceiver("R", &group);
    // Kept to compare addresses later. After the directory is destroyed the pointer is dangling
    // and must not be dereferenced.
    TpsFileContainer* specifier = directory.pathSpecifier();
    receiver.SetDestDirType(specifier);
    ASSERT_EQ(installer().InstallFiles.size(), 2U);

    destroyComponent(&directory);

    EXPECT_THAT(childNames(group), ElementsAre("R"));
    EXPECT_TRUE(installer().InstallFiles.empty());
    // The receiver outlives the specifier it pointed to, so its destination has to be reset to
    // null.
    EXPECT_EQ(receiver.DestDirType(), nullptr);
    EXPECT_EQ(form().FindComponent("A"), nullptr);
    EXPECT_EQ(form().FindComponent("psFileContainer1"), nullptr);
    for (int i = 0; i < installer().PathSpecifierInstances.Count(); ++i) {
        EXPECT_NE(installer().PathSpecifierInstances.Items(i), static_cast<TCustomPathSpecifier*>(specifier));
    }
    destroyComponent(&group);
    // Destroying the group detaches the receiver but does not destroy it, unlike the files in the
    // directory. This is why the reference can still be used here.
    EXPECT_EQ(receiver.Container(), nullptr);
}

// Each directory gets a specifier of its own, with a number added to the name from the second one
// on.
TEST_F(InstallTree, fileContainersGetTheirOwnSpecifiers)
{
    TInstall& install = makeInstall();
    TInstallDirectory& first = makeDirectory("D1", &install);
    TInstallDirectory& second = makeDirectory("D2", &install);
    TInstallDirectory& third = makeDirectory("D3", &install);
    EXPECT_EQ(first.pathSpecifier()->Name(), "psFileContainer");
    EXPECT_EQ(second.pathSpecifier()->Name(), "psFileContainer1");
    EXPECT_EQ(third.pathSpecifier()->Name(), "psFileContainer2");
    EXPECT_EQ(first.pathSpecifier()->GetDescription(), "Path into which D1 will be installed");
    EXPECT_EQ(first.pathSpecifier()->GetShortName(), "<D1>");
    // Rejected even though D2 is a different container and no loop would arise.
    EXPECT_EQ(messageOf([&] { first.pathSpecifier()->CheckTarget(&second); }),
              "A file container cannot reference another file container or group");

    // A stored specifier for a container replaces the automatic one.
    auto& stored = form().create<TpsFileContainer>();
    stored.setName("psStored");
    EXPECT_EQ(stored.GetDescription(), "Path specifier for unknown file container");
    EXPECT_EQ(stored.GetShortName(), "Path specifier for unknown file container");
    // Until this call the stored specifier belongs to no container and describes itself as
    // unknown. Linking it also removes the automatic one, so that D2 does not end up with two.
    stored.SetFileContainer(&second);
    EXPECT_EQ(second.pathSpecifier(), &stored);
    EXPECT_EQ(form().FindComponent("psFileContainer1"), nullptr);

    // Taking a name another component holds renames that one.
    stored.setName("D3");
    EXPECT_EQ(stored.Name(), "D3");
    // The newcomer wins the name: the directory that was called D3 is renamed and stays in place.
    EXPECT_EQ(third.Name(), "nameClash1");
}

// A download location that writes what the test says and reports its progress.
class FakeLocation : public TCustomNetInstallLocation
{
public:
    using TCustomNetInstallLocation::TCustomNetInstallLocation;
    void Download(std::string_view remoteFile, const fs::path& localFile) override
    {
        requested.emplace_back(remoteFile);
        // Written before the abort flag is set, so an aborted download leaves a partial file for
        // the caller to deal with.
        writeText(localFile, "partial");
        if (OnDownloadProgressForObject) {
            OnDownloadProgressForObject(*this, remoteFile, {}, 10, 5, 5);
        }
        if (abortMidway) {
            // Only raises the request. This method returns normally, and the exception the abort
            // test expects has to come from the code that called it.
            installer().UserAbortRequested = true;
        }
    }
    // Remote names in the order they were asked for.
    std::vector<std::string> requested;
    bool abortMidway = false;
};

TEST_F(InstallTree, remoteFolderMirrorsTheLocation)
{
    TInstall& install = makeInstall();
    TInstallDirectory& directory = makeDirectory("D", &install);
    EXPECT_EQ(messageOf([&] { directory.GetRemoteDir(); }), "Could not find a net install location for D");
    auto& location = form().create<FakeLocation>();
    location.LoginInformation.Hostname = "ftp.x.org";
    location.LoginInformation.Directory = "a/b\\c";
    directory.SetNetLocation(&location);
    // The slash turns into a hyphen and the backslash is dropped, so a/b\c becomes the single
    // folder name a-bc below the host name.
    EXPECT_EQ(directory.GetRemoteDir(), "ftp.x.org\\a-bc");
    // Blanks alone count as no directory, and the folder is then named after the protocol's root.
    location.LoginInformation.Directory = "  ";
    location.LoginInformation.Protocol = TInternetProtocol::ipFTP;
    EXPECT_EQ(directory.GetRemoteDir(), "ftp.x.org\\FTP Root directory");
    location.LoginInformation.Protocol = TInternetProtocol::ipHTTP;
    EXPECT_EQ(directory.GetRemoteDir(), "ftp.x.org\\HTTP Root directory");
}

// Goes from two incomplete set-ups to a finished download and then an aborted one, in one test
// because the last check counts the files left by both.
TEST_F(InstallTree, downloadedArchiveLandsInTheTemporaryFolderAndIsRecorded)
{
    TInstall& install = makeInstall();
    TInstallDirectory& directory = makeDirectory("D", &install);
    auto& location = form().create<FakeLocation>();
    directory.SetNetLocation(&location);
    EXPECT_EQ(messageOf([&] { directory.DownloadArchive(); }),
              "D could not install itself because the TNetLocation component's properties, in the NetLocation "
              "property, have not been filled in");
    // The location moves from the directory to the install. The directory then falls back on the
    // install's, and the message names that component instead.
    directory.SetNetLocation(nullptr);
    install.SetNetLocation(&location);
    EXPECT_EQ(messageOf([&] { directory.DownloadArchive(); }),
              "D could not install itself because the LoginInformation property of the TInstall component has not "
              "been properly filled in");
    // The host name is all that was missing: the download below goes through with no other login
    // field set.
    location.LoginInformation.Hostname = "example.org";
    installer().RunKey = "\\SOFTWARE\\Zuzivudu\\Install\\Install0";

    directory.DownloadArchive();
    EXPECT_THAT(location.requested, ElementsAre("D.1"));
    const auto local = installer().drives.toNative(directory.LocalArchive);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->parent_path(), tempFolder());
    EXPECT_EQ(local->extension(), ".1");
    // The local path is stored under the run key, with the object's name in front of the value
    // name. The leading backslash of RunKey does not appear in the key.
    EXPECT_EQ(machine()["SOFTWARE\\Zuzivudu\\Install\\Install0\\D>LocalFile"], "string:" + directory.LocalArchive);

    // The recorded copy serves a second object of the same name in a later run.
    TInstallDirectory& other = makeDirectory("E", &install);
    location.abortMidway = true;
    EXPECT_THROW(other.DownloadArchive(), EAIUserAbort);
    // An aborted download must not leave a path that looks like a usable archive.
    EXPECT_TRUE(other.LocalArchive.empty());
    // The one file is the archive of D. The partial file written for E has been deleted.
    EXPECT_EQ(filesIn(tempFolder()).size(), 1U);
}

} // namespace
} // namespace quil::test
