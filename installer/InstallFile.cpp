// SPDX-License-Identifier: MIT
#include "installer/InstallFile.h"

#include "core/AsciiCase.h"
#include "core/Error.h"
#include "core/SerialDate.h"
#include "core/UiPort.h"
#include "installer/ApiRoutines.h"
#include "installer/ApplicationPort.h"
#include "installer/DizaCompress.h"
#include "installer/Exceptions.h"
#include "installer/FileContainer.h"
#include "installer/Install.h"
#include "installer/InstallerState.h"
#include "installer/ParameterObjects.h"
#include "installer/Registry.h"
#include "installer/ScheduleReplacement.h"
#include "installer/StandardPathSpecifiers.h"
#include "installer/Strings.h"
#include "installer/Translation.h"
#include "installer/UninstallRecord.h"
#include "installer/VersionInfo.h"
#include "platform/FileInUse.h"
#include "platform/FileSystem.h"
#include "platform/VersionResource.h"
#include "platform/ZipArchive.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Compresses, copies or installs one file per component and keeps its target settings consistent.
// Property setters go through one rule pass that derives destination, type and overwrite mode,
// while loading stores values as they come. An install compares versions, puts the new file beside
// a target that is in use, extracts the archive member named by the source path, then counts and
// registers the result. The installer-wide state supplies the file list, the UniqueID slots, the
// drive mapping and the main archive component, so work on one file can affect the others.
constexpr int kLocalMachine = 4;
// In this and the messages below, the placeholders are filled in order from the list given at the
// throw, so new wording has to keep their order and kind.
constexpr std::string_view kBlankDestination = "Cannot compress,copy, or install the following file because it's "
                                               "destination directory is blank. File is :%s";
constexpr std::string_view kBlankArchive = "Cannot either compress or decompress the following file because it's "
                                           "archive file property is blank. File is :%s";
constexpr std::string_view kNeedsFileContainer = "The following TInstallFile component %s requires the Container "
                                                 "property to be a component descended from the TFileContainer "
                                                 "component";
constexpr std::string_view kNoContainerForInfo = "%s cannot perform ReadInfoFromArchive because either no container "
                                                 "is assigned or the container is not TFileContainer";
constexpr std::string_view kCannotReadSource = "Could not open or find the following file when trying to read the "
                                               "Size, Date, and Version :%s";
// Holds one integer per shared file, under a value named by the file's path; IncrementDllCounter
// raises it.
constexpr std::string_view kSharedDllsKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
constexpr std::string_view kCannotOpenSharedDlls =
    "Could not open the key SharedDLLs key in the registry. File component %s. GetLastError return: %d";
constexpr std::string_view kHelpKey = "\\SOFTWARE\\Microsoft\\Windows\\Help";
constexpr std::string_view kWinExecFailed =
    "Could not register the ActiveX component, %s, because the WinExec(%s,SW_HIDE) function returned a value < 32. "
    "The file component is %s. The following value is the value of the GetLastError function: %d";
constexpr std::string_view kLoadLibraryFailed =
    "Could not register the ActiveX component, %s, because the LoadLibrary(%s) procedure returned a value of 0. The "
    "file component is %s. The following value is the value of the GetLastError function: %d";
constexpr std::string_view kNoRegisterFunction =
    "Could not register the ActiveX component, %s, because the DllRegisterServer function could not be found. The "
    "file component is %s. The following value is the value of the GetLastError function: %d";
// The arguments here are path, result, component name; in the three messages above, the number
// comes last.
constexpr std::string_view kRegisterFailed = "Could not register the ActiveX component, %s, because the "
                                             "DllRegisterServer function returned a value of %d. The file component "
                                             "is %s";
constexpr std::string_view kNoFreeUniqueID = "No free UniqueID is left for %s";
// The limits are spelled out in the text and do not follow kUniqueIdSlots, so a change of the slot
// count has to be made here too.
constexpr std::string_view kUniqueIDOutside = "The UniqueID %d of %s is outside 0 to 1999";
constexpr std::string_view kUniqueIDTaken = "The UniqueID %d of %s is already used by %s";
constexpr std::string_view kInsertDisk = "Please insert disk #%d";

// The extension of a file name in capitals (".EXE"), empty without one.
std::string upperExtension(std::string_view name)
{
    // Cutting the folder off first keeps a dot in a folder name from counting: "C:\app.d\readme"
    // gives an empty result, and "a.tar.gz" gives ".GZ".
    const std::string file = fileNamePart(name);
    const std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : upperAscii(file.substr(dot));
}

// Empty when the drive mapping has no native place for the path, so the result has to be tested
// before use. Steps that only create folders skip that case; reading the source and registering
// turn it into an error.
std::optional<fs::path> nativeOf(std::string_view windowsPath)
{
    return installer().drives.toNative(windowsPath);
}

bool existsAt(const fs::path& path)
{
    // lstat looks at the entry itself, so a symbolic link counts as existing even when its target
    // is gone.
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0;
}

// Scans all listed files and returns the first other one with this ID, or null. `except` leaves
// out the file that is asking, which would otherwise always find itself.
TCustomInstallFile* fileWithId(int id, const TCustomInstallFile* except)
{
    for (ContainerFile* entry : installer().InstallFiles) {
        auto* file = dynamic_cast<TCustomInstallFile*>(entry);
        if (file != nullptr && file != except && file->UniqueID() == id) {
            return file;
        }
    }
    return nullptr;
}

// Runs `body` with the current folder set to `folder`, restoring it afterwards; failures of either change
// are ignored.
template <typename Body> auto inFolder(const fs::path& folder, Body body)
{
    // The current folder belongs to the whole process, so other threads see the change while the
    // body runs. The guard below also restores it when the body throws.
    std::error_code ec;
    const fs::path saved = fs::current_path(ec);
    fs::current_path(folder, ec);
    struct Restore
    {
        const fs::path& saved;
        ~Restore()
        {
            std::error_code ignored;
            // Empty when the old folder could not be read at the start; there is then nothing to
            // go back to.
            if (!saved.empty()) {
                fs::current_path(saved, ignored);
            }
        }
    } restore{saved};
    return body();
}

// The archive component's handlers, detached again when the step ends.
class ArchiveHandlers
{
public:
    // The handlers capture the file by reference and the archive is held by reference, so both
    // have to outlive this object.
    ArchiveHandlers(TDizaCompress& archive, TCustomInstallFile& file) : m_archive(archive)
    {
        m_archive.OnAborted = [&file](TDizaCompress&) { file.DoAborted(); };
        m_archive.OnNewDisk = [&file](TDizaCompress&, int disk, std::string& folder) {
            file.FileNewDisk(disk, folder);
        };
        m_archive.OnStatus = [&file](TDizaCompress&, const TlzhFileStats& stats) { file.FileStatus(stats); };
    }
    ~ArchiveHandlers()
    {
        m_archive.OnAborted = nullptr;
        m_archive.OnNewDisk = nullptr;
        m_archive.OnStatus = nullptr;
    }
    // A copy would detach the handlers in its own destructor while the first object still relies
    // on them.
    ArchiveHandlers(const ArchiveHandlers&) = delete;
    ArchiveHandlers& operator=(const ArchiveHandlers&) = delete;

private:
    TDizaCompress& m_archive;
};

// Runs `body`, then `finish` on every path; when the body fails, its failure is the one that propagates.
template <class Body, class Finish> void runThenFinish(Body&& body, Finish&& finish)
{
    try {
        body();
    } catch (...) {
        try {
            finish();
        } catch (...) {
        }
        throw;
    }
    // Placed outside the try block, so a failure here reaches the caller and does not make
    // `finish` run a second time.
    finish();
}

} // namespace

TCustomInstallFile::TCustomInstallFile(ConfigurationForm* owner) : TFileRelated(owner)
{
    InstallWithParent = true;
    Include = true;
    SetNet(false);
    const auto& standard = installer().StandardPathSpecifiers;
    storeDestDirType(standard.find<TpsContainerDestDir>());
    SetArchiveFileType(standard.find<TpsContainerArchiveFile>());
    // The file joins the list before it has a slot, which is why the failure path below has to
    // take it out again.
    addInstallFile(this);
    try {
        takeUniqueIdSlot();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so without this the
        // list would keep a dangling pointer.
        std::erase(installer().InstallFiles, static_cast<ContainerFile*>(this));
        throw;
    }
}

// Both lists hold plain pointers, so the file has to leave them before it is gone. The slot is
// released last, and only if no remaining file uses the same ID.
TCustomInstallFile::~TCustomInstallFile()
{
    std::erase(installer().DeferredActiveXFiles, static_cast<ContainerFile*>(this));
    std::erase(installer().InstallFiles, static_cast<ContainerFile*>(this));
    releaseUniqueIdSlot();
}

// UniqueID slots.

void TCustomInstallFile::takeUniqueIdSlot()
{
    auto& slots = installer().uniqueIdSlots;
    // The lowest free slot wins: with 0, 1 and 3 taken, the file gets 2, so numbers freed by
    // deleted files are handed out again.
    const auto free = std::find(slots.begin(), slots.end(), false);
    if (free == slots.end()) {
        if (loading()) {
            return; // the stored ID comes with the configuration
        }
        throw IECustomInstallFile(kNoFreeUniqueID, {Name()});
    }
    *free = true;
    m_uniqueID = static_cast<int>(free - slots.begin());
}

void TCustomInstallFile::releaseUniqueIdSlot()
{
    // While loading, a stored ID may equal one handed out to another file at creation, so two
    // files can share a number for a time. The slot is freed only when no other file holds it.
    if (m_uniqueID >= 0 && m_uniqueID < kUniqueIdSlots && fileWithId(m_uniqueID, this) == nullptr) {
        installer().uniqueIdSlots[static_cast<std::size_t>(m_uniqueID)] = false;
    }
}

void TCustomInstallFile::SetUniqueID(int id)
{
    // This check keeps the later indexing of uniqueIdSlots in bounds. Both throws come before
    // m_uniqueID is written, so a rejected value leaves the file with its old ID.
    if (id < 0 || id >= kUniqueIdSlots) {
        throw IECustomInstallFile(kUniqueIDOutside, {static_cast<long long>(id), Name()});
    }
    InstallerState& state = installer();
    if (loading() && !state.uniqueIdsLoaded) {
        // The first file loaded in a run: the IDs the configuration stores replace those handed out.
        state.uniqueIdSlots.fill(false);
        state.uniqueIdsLoaded = true;
    }
    // While loading, only IDs that were themselves stored count as taken. A file that merely
    // received 4 at creation does not block another whose stored ID is 4, whereas two stored 4s
    // are an error. Outside loading, every other file's ID counts.
    for (ContainerFile* entry : state.InstallFiles) {
        const auto* other = dynamic_cast<TCustomInstallFile*>(entry);
        if (other != nullptr && other != this && other->m_uniqueID == id && (!loading() || other->m_uniqueIdStored)) {
            throw IECustomInstallFile(kUniqueIDTaken, {static_cast<long long>(id), Name(), other->Name()});
        }
    }
    if (m_uniqueID >= 0 && m_uniqueID < kUniqueIdSlots) {
        state.uniqueIdSlots[static_cast<std::size_t>(m_uniqueID)] = false; // the slot handed out at creation
    }
    m_uniqueID = id;
    // Marks the number as coming from a set call, so files loaded later are checked against it.
    m_uniqueIdStored = true;
    state.uniqueIdSlots[static_cast<std::size_t>(id)] = true;
}

// Properties and their rules.

TCustomInstallFile::Properties TCustomInstallFile::current() const
{
    // Initialised by position, so the order has to match the members of Properties.
    return {Container(), m_includeFromDir, m_fileName, m_destName, DestDir(), DestDirType(), m_fileType, m_activeX};
}

// While loading, or when reached from inside ApplyFileProperties, `store` writes the bare value.
// Otherwise `change` edits a copy of all properties and the rules judge the whole set. Without the
// m_applying test, a setter called during the apply step would start the rules again.
void TCustomInstallFile::setProperty(Property which, const std::function<void()>& store,
                                     const std::function<void(Properties&)>& change)
{
    if (loading() || m_applying) {
        store();
        return;
    }
    Properties next = current();
    change(next);
    ApplyFileProperties(std::move(next), which);
}

void TCustomInstallFile::SetFileName(std::string_view value)
{
    setProperty(
        Property::FileName, [&] { m_fileName = std::string(value); },
        [&](Properties& next) { next.fileName = std::string(value); });
}

void TCustomInstallFile::SetIncludeFromDir(std::string_view value)
{
    setProperty(
        Property::IncludeFromDir, [&] { m_includeFromDir = std::string(value); },
        [&](Properties& next) { next.includeFromDir = std::string(value); });
}

void TCustomInstallFile::SetDestName(std::string_view value)
{
    setProperty(
        Property::DestName, [&] { m_destName = std::string(value); },
        [&](Properties& next) { next.destName = std::string(value); });
}

void TCustomInstallFile::SetActiveX(bool value)
{
    setProperty(
        Property::ActiveX, [&] { m_activeX = value; }, [&](Properties& next) { next.activeX = value; });
}

void TCustomInstallFile::SetFileType(TInstallFileType value)
{
    setProperty(
        Property::FileType, [&] { m_fileType = value; }, [&](Properties& next) { next.fileType = value; });
}

void TCustomInstallFile::SetDestDir(std::string_view value)
{
    // The base class keeps this value. The qualified call stores it there without coming back
    // through this setter; the specifier and container setters below do the same.
    setProperty(
        Property::DestDir, [&] { TFileRelated::SetDestDir(value); },
        [&](Properties& next) { next.destDir = std::string(value); });
}

void TCustomInstallFile::SetDestDirType(TCustomPathSpecifier* specifier)
{
    setProperty(
        Property::DestDirType, [&] { TFileRelated::SetDestDirType(specifier); },
        [&](Properties& next) { next.destDirType = specifier; });
}

void TCustomInstallFile::SetContainer(TInstallContainer* container)
{
    setProperty(
        Property::Container, [&] { TFileRelated::SetContainer(container); },
        [&](Properties& next) { next.container = container; });
}

// Checks and derives on the copy `next` first, then commits, so a failed check leaves the
// component as it was. For example, naming a plain iftNormal file "ctl.ocx" sets destName to
// "ctl.ocx", turns activeX on, makes the type iftSystemWideDLL, sets UpdateDLLCounter and
// owVersionDate, and ends with an empty destDir under the TpsSystem specifier.
void TCustomInstallFile::ApplyFileProperties(Properties next, Property changed)
{
    if (next.container != nullptr && dynamic_cast<TFileContainer*>(next.container) == nullptr) {
        throw IECustomInstallFile(kNeedsFileContainer, {Name()});
    }
    const bool sourceChanged = changed == Property::FileName || changed == Property::IncludeFromDir;
    // A source may appear once per container, compared without regard to case. The test runs only
    // when the source or the container changes, and a file without a container is not tested.
    if ((sourceChanged || changed == Property::Container) && next.container != nullptr) {
        const std::string source = next.includeFromDir + "\\" + next.fileName;
        for (TInstallObject* child : next.container->children()) {
            const auto* other = dynamic_cast<const TCustomInstallFile*>(child);
            if (other != nullptr && other != this &&
                equalsNoCase(other->m_includeFromDir + "\\" + other->m_fileName, source)) {
                throw IEfcDuplicateFile("There is already a file with the name :%s", {source});
            }
        }
    }
    // The destination name follows each new file name, replacing one set by hand; to keep a
    // different name, set DestName after FileName. A blank file name leaves it alone.
    if (changed == Property::FileName && !isBlank(next.fileName)) {
        next.destName = next.fileName;
    }
    if (sourceChanged) {
        // Both flags are worked out afresh from the new source, so a value set by hand is lost
        // when the name or folder changes.
        const std::string extension = upperExtension(next.fileName);
        RegisterAsHelp = extension == ".HLP" || extension == ".CNT";
        next.activeX = extension == ".OCX" || IsOleSelfRegister(next.includeFromDir + "\\" + next.fileName);
    }
    // Only the step from off to on forces the type. Once activeX is on, a later change of FileType
    // is accepted as given.
    if (next.activeX && !m_activeX) {
        next.fileType = TInstallFileType::iftSystemWideDLL;
    }
    if (changed == Property::DestDirType) {
        const std::string extension = upperExtension(next.fileName);
        // For these extensions the chosen specifier has side effects: TpsWindow or TpsBDEDLL
        // switches to comparing version and date, and TpsSystem changes the type, which the
        // switches below then act on.
        if (extension == ".DLL" || extension == ".OCX" || extension == ".BLL" || extension == ".EXE") {
            if (dynamic_cast<TpsWindow*>(next.destDirType) != nullptr ||
                dynamic_cast<TpsBDEDLL*>(next.destDirType) != nullptr) {
                OverwriteMode = TOverwriteType::owVersionDate;
            } else if (dynamic_cast<TpsSystem*>(next.destDirType) != nullptr) {
                next.fileType = TInstallFileType::iftSystemWideDLL;
            }
        }
    }
    // Applied only when the type changes, so an OverwriteMode set by hand afterwards survives
    // changes to other properties. Going back to iftNormal leaves the mode and the counter flag as
    // they are.
    if (next.fileType != m_fileType) {
        switch (next.fileType) {
        case TInstallFileType::iftJustADLL:
        case TInstallFileType::iftApplicationSpecificDLL:
            OverwriteMode = TOverwriteType::owVersionDate;
            break;
        case TInstallFileType::iftVendorSharedDLL:
        case TInstallFileType::iftSystemWideDLL:
            UpdateDLLCounter = true;
            OverwriteMode = TOverwriteType::owVersionDate;
            break;
        case TInstallFileType::iftNormal:
            break;
        }
    }

    // From here on, setters called by the base class store directly. The guard clears the flag
    // even when one of them throws; if it stayed set, later changes would bypass the rules.
    m_applying = true;
    struct Done
    {
        bool& flag;
        ~Done()
        {
            flag = false;
        }
    } done{m_applying};
    if (changed == Property::DestDirType) {
        TFileRelated::SetDestDirType(next.destDirType);
    }
    // The destination is read back after the move because the base class may have changed it;
    // otherwise the SetDestDir call below would write the old directory over it.
    if (changed == Property::Container) {
        TFileRelated::SetContainer(next.container);
        next.destDirType = DestDirType();
        next.destDir = DestDir();
    }
    const auto& standard = installer().StandardPathSpecifiers;
    // Runs on every change, not just a change of type, so these types keep a fixed place:
    // SetDestDir("\\Tools") on an iftVendorSharedDLL still ends as "\\System". iftNormal and
    // iftJustADLL keep the directory they were given.
    switch (next.fileType) {
    case TInstallFileType::iftApplicationSpecificDLL:
        next.destDir = "\\System";
        TFileRelated::SetDestDirType(standard.FindByClass<TpsMainInstall>());
        break;
    case TInstallFileType::iftVendorSharedDLL:
        next.destDir = "\\System";
        TFileRelated::SetDestDirType(standard.FindByClass<TpsCommonFiles>());
        break;
    case TInstallFileType::iftSystemWideDLL:
        next.destDir.clear();
        TFileRelated::SetDestDirType(standard.FindByClass<TpsSystem>());
        break;
    default:
        break;
    }
    m_includeFromDir = std::move(next.includeFromDir);
    m_fileName = std::move(next.fileName);
    TFileRelated::SetDestDir(next.destDir);
    m_destName = std::move(next.destName);
    m_fileType = next.fileType;
    m_activeX = next.activeX;
}

// Setting a state runs the matching job at once and returns when it is done, with the state back
// at ifsNone. If the job throws, the last line is not reached; the jobs reset the state
// themselves.
void TCustomInstallFile::SetState(TInstallFileState state)
{
    switch (state) {
    case TInstallFileState::ifsCompress:
        CompressFile();
        break;
    case TInstallFileState::ifsInstall:
        InstallFile();
        break;
    case TInstallFileState::ifsCopying:
        CopyInstallFile();
        break;
    case TInstallFileState::ifsNone:
        break;
    }
    m_state = TInstallFileState::ifsNone;
}

// Paths.

std::string TCustomInstallFile::destinationPath()
{
    return GetDestinationDir() + "\\" + m_destName;
}

bool TCustomInstallFile::HasOwnNetArchive() const
{
    // A version or date rule is enough on its own, even without a net location. During a fetched
    // install, extract() then downloads for this file instead of for its container.
    return NetLocation() != nullptr || OverwriteMode == TOverwriteType::owVersion ||
           OverwriteMode == TOverwriteType::owDate || OverwriteMode == TOverwriteType::owVersionDate;
}

std::string TCustomInstallFile::GetArchivePath()
{
    // Only a running install that fetches its files looks at downloaded copies: first the file's
    // own, then the container's. Every other case falls through to the base class path.
    const TCustomInstall* root = installer().install;
    if (root != nullptr && root->Installing) {
        const TDistributeType type = root->DistributeType();
        if (type == TDistributeType::dtWeb || (type == TDistributeType::dtTraditionalNet && Net())) {
            if (HasOwnNetArchive() && HasLocalArchive()) {
                return LocalArchive;
            }
            if (auto* container = dynamic_cast<TFileRelated*>(Container())) {
                return container->LocalArchive;
            }
        }
    }
    return TFileRelated::GetArchivePath();
}

TDizaCompress& TCustomInstallFile::archiveFor(const std::string& path, std::unique_ptr<TDizaCompress>& own)
{
    TCustomInstall* root = installer().install;
    // The main archive's path selects the shared component; any other path gets a new one, stored
    // in `own`. The caller has to keep `own` alive as long as it uses the returned reference.
    if (root != nullptr && equalsNoCase(path, root->GetArchivePath())) {
        return *installer().archive;
    }
    own = std::make_unique<TDizaCompress>();
    return *own;
}

void TCustomInstallFile::report(int code, KitObject* po)
{
    // Events travel through the container, so a file without one reports nothing.
    if (Container() != nullptr) {
        Container()->DoInformationEventControl(this, code, po);
    }
}

// Installing.

void TCustomInstallFile::InstallContents()
{
    InstallFile();
}

void TCustomInstallFile::InstallFile()
{
    // Results of an earlier run are cleared first, because extract() and RegisterInstalledFile()
    // act on both values.
    ReplacedAtRestart = false;
    m_extractAs.clear();
    report(event::kFileAboutToInstall, this);
    try {
        if (OnBeforeInstall) {
            OnBeforeInstall(*this);
        }
    } catch (const SilentAbort&) {
        // A SilentAbort from the handler skips the file entirely: nothing is extracted, counted or
        // registered, and OnAfterInstall does not run.
        report(event::kFileSkipped, this);
        return;
    }
    if (isBlank(GetDestinationDir())) {
        throw IECustomInstallFile(kBlankDestination, {Name()});
    }
    const std::string target = destinationPath();
    const std::optional<fs::path> nativeTarget = nativeOf(target);
    // Recorded before extraction, since afterwards the target would exist in either case.
    TargetExisted = nativeTarget && existsAt(*nativeTarget);
    const Decision decision = IsFileNewerByInfo(*installer().versionResource, Version, target, OverwriteMode, FileDate);
    // A comparison that ends in Error counts as a reason to replace, so an unreadable version does
    // not block the install.
    bool replace = decision == Decision::Error || decision == Decision::Replace;
    if (replace) {
        try {
            ReplaceInUseFile();
        } catch (const SilentAbort&) {
            // A SilentAbort while replacing means "keep the old file", which then takes the same
            // path as a target that needed no update.
            replace = false;
        }
    }
    if (!replace) {
        report(event::kFileKept, this);
        // A kept file is still used by this installation, so its counter is raised and its
        // registration done just as for a new one.
        RegisterInstalledFile();
        if (OnAfterInstall) {
            OnAfterInstall(*this);
        }
        report(event::kFileInstalled, this);
        return;
    }
    extract();
}

// Finds or downloads the archive, picks the component to read it with, extracts this one member
// and registers it. Cleanup and the kFinished notice run on success and failure alike.
void TCustomInstallFile::extract()
{
    FindLocalArchive();
    TCustomInstall* root = installer().install;
    const TDistributeType type = root != nullptr ? root->DistributeType() : TDistributeType::dtTraditional;
    const bool fetched = type == TDistributeType::dtWeb || (type == TDistributeType::dtTraditionalNet && Net());
    std::unique_ptr<TDizaCompress> own;
    if (fetched) {
        if (HasOwnNetArchive()) {
            DownloadArchive();
        } else if (auto* container = dynamic_cast<TFileRelated*>(Container());
                   container != nullptr && !container->HasLocalArchive()) {
            // Files without their own archive share the container's, so the download is skipped
            // once a local copy is there.
            container->DownloadArchive();
        }
        // A fetched archive gets a component of its own, so the shared one is not pointed at
        // another archive file.
        own = std::make_unique<TDizaCompress>();
    }
    const std::string archivePath = GetArchivePath();
    TDizaCompress& archive = own ? *own : archiveFor(archivePath, own);
    TDizaCompress& shared = *installer().archive;

    m_state = TInstallFileState::ifsInstall;
    m_archive = &archive;
    const auto finish = [&] {
        m_archive = nullptr;
        // `own` is gone after this method, so an abort raised on it is copied to the shared
        // component, where it outlasts this file.
        if (own && own->Abort) {
            shared.Abort = true;
        }
        m_state = TInstallFileState::ifsNone;
        try {
            NotifyHelpers(this, broadcast::kFinished, nullptr);
        } catch (...) {
            // A failing helper also sets the shared abort flag, which stays set even if
            // runThenFinish drops this exception in favour of an earlier one.
            shared.Abort = true;
            throw;
        }
    };
    runThenFinish(
        [&] {
            const std::string folder = GetDestinationDir();
            if (const std::optional<fs::path> native = nativeOf(folder)) {
                std::error_code ec;
                fs::create_directories(*native, ec);
            }
            if (isBlank(archivePath)) {
                throw IECustomInstallFile(kBlankArchive, {m_fileName});
            }
            {
                // The inner block ends before `finish` runs, so the handlers are already detached
                // when the helpers are notified.
                ArchiveHandlers handlers(archive, *this);
                archive.setCompressedFile(archivePath);
                archive.ExtractDirectory = folder;
                // m_extractAs is filled only when the target is in use; the member is then written
                // under that temporary name, and ModeFrom carries the real one.
                archive.TargetName = m_extractAs.empty() ? m_destName : m_extractAs;
                archive.ModeFrom = m_extractAs.empty() ? std::string() : m_destName;
                archive.Overwrite = OverwriteMode;
                // The member is looked up by its source path, so this string has to be built the
                // same way as in CompressFile().
                archive.setFilesToProcess({m_includeFromDir + "\\" + m_fileName});
                archive.Extract();
                RegisterInstalledFile();
                if (OnAfterInstall) {
                    OnAfterInstall(*this);
                }
                report(event::kFileInstalled, this);
            }
        },
        finish);
}

// Gives handlers and helpers the chance to refuse by throwing SilentAbort, which InstallFile()
// catches. A target that is absent or not in use needs nothing more and is overwritten directly.
void TCustomInstallFile::ReplaceInUseFile()
{
    if (OnReplacing) {
        OnReplacing(*this);
    }
    NotifyHelpers(this, broadcast::kReplacing, this);
    report(event::kFileReplacing, this);
    ReplaceTarget = true;
    const std::string folder = GetDestinationDir();
    const std::string target = destinationPath();
    const std::optional<fs::path> nativeTarget = nativeOf(target);
    if (!nativeTarget || !existsAt(*nativeTarget) || !fileInUse(*nativeTarget)) {
        return;
    }
    // The target stays; the new file goes beside it under a free name and takes its place at the next start.
    ReplacedAtRestart = true;
    const fs::path nativeFolder = nativeTarget->parent_path();
    std::string name;
    // Counts up until the folder has no such name, ignoring case: for "APP.DLL" it tries "APP.1",
    // then "APP.2" and so on.
    for (int n = 1;; ++n) {
        name = fileNamePart(changeExtension(m_destName, "." + std::to_string(n)));
        if (!fileExistsNoCase(nativeFolder, name)) {
            break;
        }
    }
    m_extractAs = name;
    // The swap is scheduled before the new file exists; extract() writes it afterwards under the
    // same name, taken from m_extractAs.
    ScheduleReplacement(target, AddBackslash(folder) + name, Name());
}

// Called for new and kept files alike. Help entry and counter come first and do not wait for a
// restart; ActiveX registration comes last because it needs the final file in place.
void TCustomInstallFile::RegisterInstalledFile()
{
    if (RegisterAsHelp) {
        WriteRegString(kLocalMachine, kHelpKey, upperAscii(m_destName), GetDestinationDir());
    }
    if (UpdateDLLCounter) {
        IncrementDllCounter();
    }
    TCustomInstall* root = installer().install;
    // The target still holds the old file, so registering now would load the wrong one. The
    // component is noted as unfinished instead, and AfterRestart() does the registration.
    if (ReplacedAtRestart && root != nullptr) {
        root->AddUnfinished(Name(), 0);
        return;
    }
    if (!m_activeX) {
        return;
    }
    try {
        RegisterActiveX();
    } catch (const IException&) {
        // With deferral on, the file is remembered once, however often it fails, and the install
        // goes on. With it off, the failure reaches the caller.
        if (!installer().deferActiveXFailures) {
            throw;
        }
        auto& deferred = installer().DeferredActiveXFiles;
        if (std::find(deferred.begin(), deferred.end(), static_cast<ContainerFile*>(this)) == deferred.end()) {
            deferred.push_back(this);
        }
    }
}

void TCustomInstallFile::IncrementDllCounter()
{
    TysflRegistry reg;
    reg.setRootKey(RegistryRoot::LocalMachine);
    const auto cannotOpen = [&] { return IECustomInstallFile(kCannotOpenSharedDlls, {Name(), 0LL}); };
    // The second argument allows the key to be created, so its absence on a fresh system is not an
    // error.
    if (!reg.OpenKeyPath(kSharedDllsKey, true)) {
        throw cannotOpen();
    }
    const std::string path = destinationPath();
    const std::string shortPath = GetShortPathName(path);
    // A missing value and one that cannot be read as an integer both come back empty, so the count
    // starts again from zero.
    const auto integerAt = [&](const std::string& name) -> std::optional<std::int32_t> {
        try {
            return reg.ValueExists(name) ? std::optional(reg.ReadInteger(name)) : std::nullopt;
        } catch (const ERegistryException&) {
            return std::nullopt;
        }
    };
    try {
        // A count under the short path is continued there; otherwise the long path is used, so one
        // file does not get two counters. A stored 2 becomes 3, and a missing value is written as
        // 1.
        if (const std::optional<std::int32_t> count = shortPath.empty() ? std::nullopt : integerAt(shortPath)) {
            reg.WriteInteger(shortPath, *count + 1);
        } else {
            reg.WriteInteger(path, integerAt(path).value_or(0) + 1);
        }
    } catch (const QuilError&) {
        throw cannotOpen();
    }
}

void TCustomInstallFile::RegisterActiveX()
{
    const std::string path = destinationPath();
    const std::optional<fs::path> native = nativeOf(path);
    struct stat st
    {
    };
    // stat follows links, so a link to a regular file passes, while a folder or a dangling link is
    // refused before anything is started or loaded.
    if (isBlank(GetDestinationDir()) || !native || ::stat(native->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        throw IECustomInstallFile(kBlankDestination, {Name()});
    }
    const fs::path folder = native->parent_path();
    if (upperExtension(m_fileName) == ".EXE") {
        // A server registers itself when started with /REGSERVER: started directly, never through a shell.
        const LaunchResult started = inFolder(folder, [&] {
            // Only the start is checked. The program's own result is not looked at, so a
            // registration that fails inside it goes unnoticed here.
            return port<ApplicationPort>().startProgram({native->string(), "/REGSERVER"}, folder);
        });
        if (!started.started) {
            throw IECustomInstallFile(kWinExecFailed, {path, path, Name(), static_cast<long long>(started.error)});
        }
        return;
    }
    inFolder(folder, [&] {
        errno = 0;
        // RTLD_NOW resolves all symbols at load time, so a missing dependency shows up here and
        // not in the middle of the call. RTLD_LOCAL keeps the library's symbols away from those
        // loaded later.
        void* library = ::dlopen(native->c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            throw IECustomInstallFile(kLoadLibraryFailed, {path, path, Name(), static_cast<long long>(errno)});
        }
        // Unloads the library on every way out, including the throws below, and before the current
        // folder is restored.
        struct Close
        {
            void* library;
            ~Close()
            {
                ::dlclose(library);
            }
        } close{library};
        errno = 0;
        void* entry = ::dlsym(library, "DllRegisterServer");
        if (entry == nullptr) {
            throw IECustomInstallFile(kNoRegisterFunction, {path, Name(), static_cast<long long>(errno)});
        }
        using RegisterServer = std::int32_t (*)();
        const std::int32_t result = reinterpret_cast<RegisterServer>(entry)();
        // Any value but 0 is treated as failure, including positive codes.
        if (result != 0) {
            throw IECustomInstallFile(kRegisterFailed, {path, static_cast<long long>(result), Name()});
        }
    });
}

void TCustomInstallFile::AfterRestart()
{
    // Makes up for the registration that RegisterInstalledFile() put off while the old file was in
    // use.
    if (m_activeX) {
        RegisterActiveX();
    }
}

void TCustomInstallFile::WriteUninstallInfo(const std::string& key)
{
    const std::string path = destinationPath();
    // An ActiveX entry also records whether the target is an .EXE, since such a server is started
    // and not loaded.
    if (m_activeX) {
        addUninstallActiveXEntry(key, path, upperExtension(path) == ".EXE");
    } else {
        addUninstallFileEntry(key, path);
    }
}

// Information about the member and the source.

void TCustomInstallFile::ReadInfoFromArchive()
{
    TCustomInstall* root = installer().install;
    if (root != nullptr && root->Installing && ArchiveInfoRead) {
        return; // once per file in an install run
    }
    const TDistributeType type = root != nullptr ? root->DistributeType() : TDistributeType::dtTraditional;
    std::string path;
    if (type == TDistributeType::dtTraditional || (type == TDistributeType::dtTraditionalNet && !Net())) {
        path = GetArchivePath();
    } else if (HasOwnNetArchive() && HasLocalArchive()) {
        // The file's own archive is preferred, then the container's; only a file with neither ends
        // in the error below.
        path = LocalArchive;
    } else if (auto* container = dynamic_cast<TFileContainer*>(Container())) {
        container->HasLocalArchive();
        path = container->LocalArchive;
    } else {
        throw IECustomInstallFile(kNoContainerForInfo, {Name()});
    }
    if (isBlank(path)) {
        throw IECustomInstallFile(kBlankArchive, {m_fileName});
    }
    std::unique_ptr<TDizaCompress> own;
    TDizaCompress& archive = archiveFor(path, own);
    archive.setCompressedFile(path);
    // Looked up by the ID under which CompressFile() stored the member, not by name. If it is
    // missing, the fields keep their values and ArchiveInfoRead stays false, so the next call
    // looks again.
    const std::optional<int> index = archive.IndexOfUniqueID(m_uniqueID);
    if (!index) {
        return;
    }
    const TFileHeader& header = archive.headers().GetFileHeaders(*index);
    ArchiveSize = header.ArchiveSize();
    FileDate = header.FileDate();
    UncompressedSize = header.UncompressedSize();
    Version = header.FileVersion();
    ArchiveInfoRead = true;
}

void TCustomInstallFile::ReadSourceInfo()
{
    const std::string source = m_includeFromDir + "\\" + m_fileName;
    const std::optional<fs::path> native = nativeOf(source);
    std::error_code ec;
    const std::uintmax_t size = native ? fs::file_size(*native, ec) : 0;
    // A failed size query leaves the date empty too, so the one test below covers an unmapped
    // path, a missing file and an unreadable time. The fields are written only after it.
    const std::optional<std::int64_t> date = native && !ec ? lastWriteTime(*native) : std::nullopt;
    if (!date) {
        throw IECustomInstallFile(kCannotReadSource, {source});
    }
    UncompressedSize = static_cast<std::int64_t>(size);
    FileDate = toSerialDate(*date);
    TVersionResource& versions = *installer().versionResource;
    versions.setFileName(source);
    // Cut to the longest version text the archive format takes; a file without a version resource
    // gets an empty one.
    Version = versions.hasResource() ? versions.VersionInfo().FileVersion.substr(0, archive::kMaxVersion) : "";
}

bool TCustomInstallFile::IsOleSelfRegister(std::string_view windowsPath) const
{
    try {
        const std::optional<fs::path> native = nativeOf(windowsPath);
        const std::optional<VersionResourceData> data = native ? readVersionResource(*native) : std::nullopt;
        if (!data || data->translations.empty()) {
            return false;
        }
        // The low word is the language and the high word the code page, each printed as four hex
        // digits: 0x04B00409 gives "040904B0", the name of the string table to search.
        const std::uint32_t first = data->translations.front();
        char key[16];
        std::snprintf(key, sizeof key, "%04X%04X", first & 0xFFFFu, first >> 16);
        // Only the presence of the entry counts, whatever its text.
        return data->lookup(std::string("\\StringFileInfo\\") + key + "\\OLESelfRegister").has_value();
    } catch (const std::exception&) {
        // A source that cannot be read counts as not self-registering, so setting a file name does
        // not fail for that reason.
        return false;
    }
}

// Copying and compressing.

void TCustomInstallFile::CopyInstallFile()
{
    m_state = TInstallFileState::ifsCopying;
    TDizaCompress& shared = *installer().archive;
    const auto finish = [&] {
        m_state = TInstallFileState::ifsNone;
        NotifyHelpers(this, broadcast::kFinished, nullptr);
    };
    try {
        if (OnBeforeCopy) {
            OnBeforeCopy(*this);
        }
        report(event::kBeforeCopy, this);
        // An excluded file still raises the before-copy events but is not copied, and the
        // after-copy events are left out.
        if (Include) {
            const std::string folder = GetDestinationDir();
            if (isBlank(folder)) {
                throw IECustomInstallFile(kBlankDestination, {Name()});
            }
            if (const std::optional<fs::path> native = nativeOf(folder)) {
                std::error_code ec;
                fs::create_directories(*native, ec);
            }
            {
                ArchiveHandlers handlers(shared, *this);
                // Copying needs only the progress handler, so the other two are taken off again
                // before the copy starts.
                shared.OnAborted = nullptr;
                shared.OnNewDisk = nullptr;
                shared.Overwrite = OverwriteMode;
                shared.CopyFile(m_includeFromDir + "\\" + m_fileName, destinationPath());
            }
            if (OnAfterCopy) {
                OnAfterCopy(*this);
            }
            report(event::kAfterCopy, this);
        }
    } catch (const SilentAbort&) {
        // a quiet skip
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TCustomInstallFile::CompressFile()
{
    m_state = TInstallFileState::ifsCompress;
    TDizaCompress& shared = *installer().archive;
    const auto finish = [&] {
        m_state = TInstallFileState::ifsNone;
        try {
            NotifyHelpers(this, broadcast::kFinished, nullptr);
        } catch (...) {
            // If a helper fails at the end, the shared abort flag is set as well, so the failure
            // is still visible there when its exception gives way to an earlier one.
            shared.Abort = true;
            throw;
        }
    };
    runThenFinish(
        [&] {
            if (OnBeforeCompress) {
                OnBeforeCompress(*this);
            }
            report(event::kBeforeCompress, this);
            // The path is checked before Include is, so a blank archive path is an error even for
            // an excluded file.
            const std::string path = GetArchivePath();
            if (isBlank(path)) {
                throw IECustomInstallFile(kBlankArchive, {m_fileName});
            }
            if (Include) {
                if (const std::optional<fs::path> native = nativeOf(path)) {
                    std::error_code ec;
                    fs::create_directories(native->parent_path(), ec);
                }
                {
                    ArchiveHandlers handlers(shared, *this);
                    shared.OnNewDisk = nullptr;
                    shared.setCompressedFile(path);
                    shared.setFilesToProcess({m_includeFromDir + "\\" + m_fileName});
                    // The ID is stored with the member, and ReadInfoFromArchive() later finds it
                    // by that number, so the ID must not change between building and installing.
                    shared.Compress(AddToArchive == TlzhCommand::lzcOnlyAdd, m_uniqueID);
                }
                BuildState = 2;
                // Written only after Compress() has returned, so a failed run leaves the previous
                // build record in place.
                BuiltArchive = path;
                if (OnAfterCompress) {
                    OnAfterCompress(*this);
                }
                report(event::kAfterCompress, this);
            }
        },
        finish);
}

void TCustomInstallFile::DoAborted()
{
    // Thrown from inside the archive component's callback, it unwinds the running job; the
    // handlers are detached and `finish` runs on the way out.
    throw EAIUserAbort();
}

// The archive component's events while this file works.

void TCustomInstallFile::FileStatus(const TlzhFileStats& stats)
{
    TFileStatusParameter status;
    status.BytesProcessed = stats.FileBytesProcessed;
    status.FilePercent = stats.FilePercent;
    status.FileName = m_fileName;
    status.Stats = stats;
    status.ContainerBytes = stats.TotalBytesProcessed;
    status.ContainerPercent = stats.TotalPercent;
    if (OnStatus) {
        OnStatus(*this, status.FilePercent, status.ContainerPercent);
    }
    NotifyHelpers(this, broadcast::kStatus, &status);
    // m_state tells which job raised the event; anything but compressing or copying counts as
    // installing.
    int code = event::kInstallProgress;
    if (m_state == TInstallFileState::ifsCompress) {
        code = event::kCompressProgress;
    } else if (m_state == TInstallFileState::ifsCopying) {
        code = event::kCopyProgress;
    }
    // The list points to local objects, so receivers must not keep it after the call returns.
    TParameterList list{this, &status};
    report(code, &list);
}

void TCustomInstallFile::FileNewDisk(int disk, std::string& path)
{
    // Tag serves as the reply: a receiver that has dealt with the request sets it to a non-zero
    // value, and the built-in prompt below is then left out.
    Tag = 0;
    // The folder of the current archive is the starting proposal; the handler and the receivers
    // may change Path before it is used.
    TDiskParameter parameter(disk, RemoveBackslash(folderPart(GetArchivePath())));
    if (OnNewDisk) {
        OnNewDisk(*this, disk, parameter.Path);
    }
    TParameterList list{this, &parameter};
    NotifyHelpers(this, broadcast::kNewDisk, &list);
    report(event::kNewDisk, &list);
    if (!OnNewDisk && Tag == 0) {
        std::string text = translateText(kInsertDisk);
        try {
            text = formatMessage(text, {static_cast<long long>(disk)});
        } catch (const std::logic_error&) {
            // A translated text whose placeholders do not fit the argument falls back to the
            // built-in wording, so the prompt still appears.
            text = formatMessage(kInsertDisk, {static_cast<long long>(disk)});
        }
        if (ui().messageBox(MessageType::Information, text, Buttons::OkCancel) == Button::Cancel) {
            // Set by extract() for the length of the extraction, so Cancel stops the component
            // that asked for the disk, whether shared or private.
            if (m_archive != nullptr) {
                m_archive->Abort = true;
            }
        }
    }
    path = parameter.Path;
    if (auto* mainArchive = installer().StandardPathSpecifiers.find<TpsMainArchiveFile>()) {
        // The chosen folder is also kept on the shared specifier, so it remains known after this
        // file is done.
        mainArchive->ArchiveFolder = path;
    }
}

// Files made from a source path.

TInstallFile& TInstallFile::CreateFromPath(ConfigurationForm* owner, std::string_view path)
{
    auto& file = owner->create<TInstallFile>();
    // Outside loading, each setter runs the source rules; by the second call, folder and name are
    // both known, so the self-registration test sees the full path.
    file.SetIncludeFromDir(RemoveBackslash(folderPart(path)));
    file.SetFileName(fileNamePart(path));
    return file;
}

TInstallFile& TInstallFile::CreateInContainer(ConfigurationForm* owner, TInstallContainer* container,
                                              std::string_view path)
{
    TInstallFile& file = CreateFromPath(owner, path);
    // Set last, so the duplicate check compares the complete source path; a container that already
    // has this source makes the call throw.
    file.SetContainer(container);
    return file;
}

} // namespace quil
