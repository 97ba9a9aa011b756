// SPDX-License-Identifier: MIT
#include "installer/FileContainer.h"

#include "core/UiPort.h"
#include "installer/ContainerFile.h"
#include "installer/DizaCompress.h"
#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallFile.h"
#include "installer/InstallerState.h"
#include "installer/ParameterObjects.h"
#include "installer/PsFileContainer.h"
#include "installer/StandardPathSpecifiers.h"
#include "installer/Strings.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace quil {
namespace fs = std::filesystem;
namespace {

// Runs the operations of a container of install files (install, compress, copy, reading archive
// and source facts) over its files and nested containers. Operation says which walk is under way,
// and TotalBytes and DoneBytes hold its progress. Events come back through
// DoInformationEventControl, which calls handlers, broadcasts to helpers and hands the event to
// the parent container; while Operation is kNone they are dropped. Compress and CopyFiles share
// the frame of runWalk, while InstallContents has its own. Both frames read the file facts before
// they take the total size.
ContainerFile* asFile(TInstallObject* child)
{
    return dynamic_cast<ContainerFile*>(child);
}

// The list of a status or disk event, checked as far as the list itself.
TParameterList& listOf(KitObject* po)
{
    auto* list = dynamic_cast<TParameterList*>(po);
    if (list == nullptr) {
        throw IEFileContainer("DoInformationEventControl--PO is not a TList object", {});
    }
    // Callers index items 0 and 1 straight after this call, so the count is settled here; the
    // types of the two items are theirs to check.
    if (list->Items.size() < 2) {
        throw IEFileContainer("DoInformationEventControl--Not engouh parameters for status event", {});
    }
    return *list;
}

} // namespace

TFileContainer::TFileContainer(ConfigurationForm* owner) : TFileContainer(owner, true)
{
}

TFileContainer::TFileContainer(ConfigurationForm* owner, bool createsPathSpecifier)
    : TFileRelated(owner), m_createsPathSpecifier(createsPathSpecifier)
{
    // The specifier is created through the owner, so without an owner none is made even when the
    // flag asks for one.
    if (m_createsPathSpecifier && owner != nullptr) {
        makePathSpecifier();
    }
}

TFileContainer::~TFileContainer()
{
    RemoveFiles();
    if (m_pathSpecifier != nullptr && !m_pathSpecifier->destroying()) {
        // The member is cleared before the destroy, so a removal notice that arrives meanwhile
        // finds nothing left to clear. A specifier already being destroyed is left alone, or it
        // would be destroyed twice.
        TpsFileContainer* own = m_pathSpecifier;
        m_pathSpecifier = nullptr;
        destroyComponent(own);
    }
}

void TFileContainer::makePathSpecifier()
{
    auto& specifier = owner()->create<TpsFileContainer>();
    SetUniqueComponentName(*owner()->namesFor(specifier), "psFileContainer");
    m_pathSpecifier = &specifier;
    specifier.SetFileContainer(this);
}

// Puts another specifier in place of the current one. The new pointer is stored before the old
// object is destroyed, so a removal notice for the old one no longer matches and cannot clear the
// new one. With freeOld false the old specifier lives on and this container merely stops pointing
// to it.
void TFileContainer::adoptPathSpecifier(TpsFileContainer* specifier, bool freeOld)
{
    if (specifier == m_pathSpecifier) {
        return;
    }
    TpsFileContainer* automatic = m_pathSpecifier;
    m_pathSpecifier = specifier;
    if (freeOld && automatic != nullptr && !automatic->destroying()) {
        destroyComponent(automatic);
    }
}

void TFileContainer::Notification(Component* removed)
{
    TFileRelated::Notification(removed);
    // Without this the destructor would use a pointer to a specifier that was removed elsewhere.
    if (m_pathSpecifier != nullptr && static_cast<Component*>(m_pathSpecifier) == removed) {
        m_pathSpecifier = nullptr;
    }
}

// Collects the direct file children, in child order, into a list of its own. Files of nested
// containers are left out; callers reach those by recursing into the nested container.
std::vector<ContainerFile*> TFileContainer::childFiles() const
{
    std::vector<ContainerFile*> files;
    for (TInstallObject* child : children()) {
        if (ContainerFile* file = asFile(child)) {
            files.push_back(file);
        }
    }
    return files;
}

void TFileContainer::InstallContents()
{
    // Set before the first event can come back, since DoInformationEventControl ignores everything
    // while Operation is kNone.
    Operation = kInstall;
    BusyCursor busy;
    // The destination folders are read once for all the container's files, not once per new file.
    const DriveMap::ListingScope listing(installer().drives);
    // Also on failure: the end broadcast, the container's own after-event (the root fires its own once,
    // around the whole walk) and no operation.
    auto finish = [this] {
        // Cleared before the broadcast and the handler run, so an event sent to this container
        // from inside them is dropped.
        Operation = kNone;
        NotifyHelpers(this, broadcast::kFinished, nullptr);
        if (OnAfterInstallObjects && this != static_cast<TFileContainer*>(installer().install)) {
            OnAfterInstallObjects(*this, installer().archive->Abort);
        }
    };
    try {
        FindLocalArchive();
        ReadArchiveInfo();
        NotifyHelpers(this, broadcast::kContainerStarts, nullptr);
        passUp(this, event::kContainerStarts, this);
        // Taken after ReadArchiveInfo, so the files have read their figures by the time they are
        // summed.
        TotalBytes = TotalSize(false);
        DoneBytes = 0;
        if (OnBeforeInstallObjects) {
            OnBeforeInstallObjects(*this);
        }
        TFileRelated::InstallContents();
        // Passed up only on success, whereas the kFinished broadcast in finish goes out on failure
        // as well.
        passUp(this, event::kContainerFinished, this);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// Hands an event one level up. The parent treats it and passes it on in turn, so it climbs until a
// container has no parent or is running no operation. The sender stays the original one all the
// way.
void TFileContainer::passUp(TInstallContainer* sender, int code, KitObject* po)
{
    if (Container() != nullptr) {
        Container()->DoInformationEventControl(sender, code, po);
    }
}

TInstallContainer& TFileContainer::fileOf(KitObject* po, int code) const
{
    (void)code;
    if (po == nullptr) {
        throw IEFileContainer("%s got a nil PO parameter", {Name()});
    }
    auto* file = dynamic_cast<TInstallContainer*>(po);
    // The object has to be both a TInstallContainer and a ContainerFile, so each is tested by its
    // own cast from po; the first alone would let a nested container through.
    if (file == nullptr || dynamic_cast<ContainerFile*>(po) == nullptr) {
        throw IEFileContainer("DoInformationEventControl parameter is not TInstallFile", {});
    }
    return *file;
}

// Writes the container's progress into the status object: bytes of finished files plus those of
// the current one. With DoneBytes 300, fileBytes 50 and TotalBytes 700, ContainerBytes becomes 350
// and the percentage is taken of 700. Any other parameter type ends in std::bad_cast.
void TFileContainer::fillContainerFigures(TInstallContainer& file, std::int64_t fileBytes, KitObject& parameter)
{
    (void)file;
    auto& status = dynamic_cast<TFileStatusParameter&>(parameter);
    status.ContainerBytes = DoneBytes + fileBytes;
    status.ContainerPercent = percentOf(status.ContainerBytes, TotalBytes);
}

// Treats an event at this level and then passes the same po to the parent, codes without a case
// included. For the install, compress and copy progress events each parent therefore overwrites
// the container figures in the shared status object with its own. A bad parameter throws before
// anything is passed up.
void TFileContainer::DoInformationEventControl(TInstallContainer* sender, int code, KitObject* po)
{
    if (Operation == kNone) {
        return;
    }
    switch (code) {
    case event::kFileReplacing:
        DoReplacing(fileOf(po, code));
        break;
    case event::kInstallProgress:
    case event::kCompressProgress:
    case event::kCopyProgress: {
        TParameterList& list = listOf(po);
        auto* file = dynamic_cast<TInstallContainer*>(list.Items[0]);
        if (file == nullptr || dynamic_cast<ContainerFile*>(list.Items[0]) == nullptr) {
            throw IEFileContainer("DoInformationEventControl says bad first parameter", {});
        }
        auto* status = dynamic_cast<TFileStatusParameter*>(list.Items[1]);
        if (status == nullptr) {
            throw IEFileContainer("DoInformationEventControl says bad second parameter", {});
        }
        fillContainerFigures(*file, status->BytesProcessed, *status);
        DoStatus(*file, status->FilePercent, status->ContainerPercent, status);
        // DoneBytes grows only on a file's closing report, and only after DoStatus. With DoneBytes
        // 300 and a file of 100 bytes, the last report shows 400 and then DoneBytes becomes 400;
        // adding first would show 500. The range test depends on the numeric order of the
        // operation constants.
        if (status->Stats.Done && Operation >= kCompress && Operation <= kCopy) {
            DoneBytes += status->Stats.UncompressedSize;
        }
        break;
    }
    case event::kNewDisk: {
        TParameterList& list = listOf(po);
        auto* file = dynamic_cast<TInstallContainer*>(list.Items[0]);
        if (file == nullptr || dynamic_cast<ContainerFile*>(list.Items[0]) == nullptr) {
            throw IEFileContainer("DoInformationEventControl says bad %d parameter", {1LL});
        }
        auto* disk = dynamic_cast<TDiskParameter*>(list.Items[1]);
        if (disk == nullptr) {
            throw IEFileContainer("DoInformationEventControl says bad %d parameter", {2LL});
        }
        // Path goes in by reference, so a folder chosen by the handler is already in the parameter
        // when the helpers and the parents see it.
        DoNewDisk(*file, disk->DiskNumber, disk->Path);
        NotifyHelpers(this, broadcast::kNewDisk, po);
        break;
    }
    case event::kDownloadProgress: {
        auto* download = dynamic_cast<TDownloadStatusParameter*>(po);
        if (download == nullptr) {
            throw IEFileContainer("The PO object passed to %s is not a TDownloadStatusParameter object", {Name()});
        }
        if (OnDataReceived) {
            OnDataReceived(*this, download->FileName, download->BytesReceived, download->TotalBytes,
                           download->FileSize);
        }
        NotifyHelpers(this, broadcast::kDataReceived, po);
        break;
    }
    case event::kFileSkipped:
    case event::kFileKept: {
        TInstallContainer& file = fileOf(po, code);
        const ContainerFile& fileData = dynamic_cast<ContainerFile&>(*po);
        // Here po is the file itself and not a status list, so a status is made up on the spot. A
        // skipped or kept file counts as fully done: its whole size is shown at 100 percent and
        // then added to DoneBytes, which keeps the container's progress moving. The file, not this
        // status, goes to the parent, which builds its own.
        TFileStatusParameter status;
        status.BytesProcessed = fileData.uncompressedSize();
        status.FilePercent = 100;
        status.FileName = fileData.fileName();
        fillContainerFigures(file, status.BytesProcessed, status);
        DoStatus(file, status.FilePercent, status.ContainerPercent, &status);
        DoneBytes += fileData.uncompressedSize();
        break;
    }
    default:
        break;
    }
    passUp(sender, code, po);
}

void TFileContainer::DoNewDisk(TInstallContainer& file, int disk, std::string& path)
{
    if (OnNewDisk) {
        OnNewDisk(file, disk, path);
        // Marks the file as having had its disk request put to a handler; without a handler both
        // Tag and path stay as they were.
        file.Tag = 1;
    }
}

void TFileContainer::DoReplacing(TInstallContainer& file)
{
    if (OnReplacing) {
        OnReplacing(file);
    }
    NotifyHelpers(this, broadcast::kReplacing, &file);
}

void TFileContainer::DoStatus(TInstallContainer& file, int filePercent, int totalPercent, KitObject* parameter)
{
    if (OnStatus) {
        OnStatus(file, filePercent, totalPercent);
    }
    NotifyHelpers(this, broadcast::kStatus, parameter);
}

// Adds up uncompressed sizes. With an included file of 100 bytes and an excluded one of 50, the
// sum is 100, or 150 when `all` is set. An excluded nested container drops out whole unless `all`
// is set, whatever its own files say.
std::int64_t TFileContainer::SumSizes(bool all, bool withSub) const
{
    std::int64_t sum = 0;
    for (TInstallObject* child : children()) {
        if (const ContainerFile* file = asFile(child)) {
            if (all || child->IsIncluded()) {
                sum += file->uncompressedSize();
            }
        } else if (const auto* sub = dynamic_cast<const TFileContainer*>(child); sub != nullptr && withSub) {
            if (all || child->IsIncluded()) {
                sum += sub->TotalSize(all);
            }
        }
    }
    return sum;
}

// Follows the inclusion rules of SumSizes, but on archive sizes, and goes into nested containers
// without being asked.
std::int64_t TFileContainer::SumCompressedSizes(bool all) const
{
    std::int64_t sum = 0;
    for (TInstallObject* child : children()) {
        if (const ContainerFile* file = asFile(child)) {
            if (all || child->IsIncluded()) {
                sum += file->archiveSize();
            }
        } else if (const auto* sub = dynamic_cast<const TFileContainer*>(child)) {
            if (all || child->IsIncluded()) {
                sum += sub->SumCompressedSizes(all);
            }
        }
    }
    return sum;
}

// Starts the operation of the given kind and leaves Operation at kNone however it ends. An unknown
// kind does nothing else.
void TFileContainer::Process(int kind, TCompressOptions options)
{
    try {
        switch (kind) {
        case kCompress:
            Compress(options);
            break;
        case kInstall:
            Install();
            break;
        case kCopy:
            CopyFiles();
            break;
        default:
            break;
        }
    } catch (...) {
        Operation = kNone;
        throw;
    }
    Operation = kNone;
}

// The frame around a compress or copy walk. OnBeforeProcess runs before Include is tested, so a
// value the handler sets there decides whether the walk takes place. With Include false nothing is
// read or walked and OnAfterProcess is not called, yet kFinished is still broadcast. On failure
// the state is reset and the broadcast sent before the exception goes on.
void TFileContainer::runWalk(int kind, bool allSizes, const std::function<void()>& walk)
{
    Operation = kind;
    try {
        if (OnBeforeProcess) {
            OnBeforeProcess(*this);
        }
        if (Include) {
            passUp(this, event::kContainerStarts, this);
            // Has to come before TotalSize, so that the total rests on the source files as they
            // are now.
            ReadSourceInfo();
            TotalBytes = TotalSize(allSizes);
            DoneBytes = 0;
            walk();
            if (OnAfterProcess) {
                OnAfterProcess(*this);
            }
            passUp(this, event::kContainerFinished, this);
        }
    } catch (...) {
        Operation = kNone;
        NotifyHelpers(this, broadcast::kFinished, nullptr);
        throw;
    }
    Operation = kNone;
    NotifyHelpers(this, broadcast::kFinished, nullptr);
}

// Copies the container's own files first, then each nested container. A nested one runs its own
// walk with its own totals, and its events still reach this container, whose Operation stays kCopy
// until the whole walk is over.
void TFileContainer::CopyFiles()
{
    runWalk(kCopy, false, [this] {
        for (ContainerFile* file : childFiles()) {
            file->CopyInstallFile();
        }
        for (TInstallObject* child : children()) {
            if (auto* sub = dynamic_cast<TFileContainer*>(child)) {
                sub->CopyFiles();
            }
        }
    });
}

void TFileContainer::RemoveFiles()
{
    for (TInstallObject* child : children()) {
        if (asFile(child) != nullptr) {
            destroyComponent(child);
        }
    }
}

namespace {

// Removes an archive before the build writes it afresh; a missing one is fine.
void deleteArchive(const TFileContainer& container, const std::string& path)
{
    const std::optional<fs::path> native = installer().drives.toNative(path);
    if (!native) {
        return;
    }
    std::error_code ec;
    // symlink_status does not follow a link, so a link in the archive's place is itself removed
    // and its target stays.
    const fs::file_status status = fs::symlink_status(*native, ec);
    if (ec || !fs::exists(status)) {
        return;
    }
    // A directory is refused before fs::remove is tried, because that call would delete an empty
    // one.
    if (fs::is_directory(status) || !fs::remove(*native, ec) || ec) {
        throw IEFileContainer("%s cannot delete the archive file %s", {container.Name(), path});
    }
}

} // namespace

// Points each child in turn at the archive it belongs in, compresses it, and puts its settings
// back. The archives to be written afresh are deleted before the first child, apart from a file's
// own net archive, which goes just before that file is added.
void TFileContainer::Compress(TCompressOptions options)
{
    using enum TCompressOption;
    if (options.contains(coForceNetFilesLocal) && options.contains(coForceFilesNet)) {
        throw IEFileContainer("Cannot pass both coForceNetFilesLocal and coForceFilesNet to Compress", {});
    }
    const bool includeAll = options.contains(coIncludeAll);
    const bool forceLocal = options.contains(coForceNetFilesLocal);
    const bool forceNet = options.contains(coForceFilesNet);
    runWalk(kCompress, includeAll, [&] {
        const std::string archivePath = GetArchivePath();
        const std::string folderA = RemoveBackslash(folderPart(archivePath));
        std::optional<std::string> containerNetArchive;
        // Builds the path of an object's net archive and also records it in the root's
        // BuiltNetArchives. For folder "C:\out", remote folder "net" and name "Files1" it gives
        // "C:\out\net\Files1.1".
        const auto netArchiveOf = [&](const TFileRelated& object) {
            std::string path = folderA + "\\" + object.GetRemoteDir() + "\\" + object.Name() + ".1";
            if (installer().install != nullptr) {
                installer().install->BuiltNetArchives.insert(path);
            }
            return path;
        };
        // Worked out on first use and then kept, so the shared net archive is recorded only when
        // something needs it.
        const auto containerNet = [&]() -> const std::string& {
            if (!containerNetArchive) {
                containerNetArchive = netArchiveOf(*this);
            }
            return *containerNetArchive;
        };
        const std::vector<ContainerFile*> files = childFiles();
        bool hasNetFiles = false;
        // Looks ahead for net files because the shared archive must be deleted once, before the
        // walk. The files are then added with lzcOnlyAdd, and a deletion in mid-walk would take
        // the earlier ones with it.
        if (!forceLocal) {
            for (ContainerFile* file : files) {
                if (forceNet || dynamic_cast<const TFileRelated&>(*file).Net()) {
                    hasNetFiles = true;
                    break;
                }
            }
        }
        if (AddToArchive == TlzhCommand::lzcOverwrite) {
            deleteArchive(*this, changeExtension(archivePath, ".1"));
        }
        // A net archive belongs to this container alone: it is written afresh even when the
        // container appends to its parent's archive, so a second build never adds to the first's.
        if (hasNetFiles) {
            deleteArchive(*this, containerNet());
        }
        const auto* containerArchiveType = installer().StandardPathSpecifiers.find<TpsContainerArchiveFile>();
        const auto* installSourceType = installer().StandardPathSpecifiers.find<TpsInstallSource>();
        for (TInstallObject* child : children()) {
            auto* related = dynamic_cast<TFileRelated*>(child);
            if (related == nullptr) {
                continue;
            }
            auto* file = dynamic_cast<TCustomInstallFile*>(child);
            // The branches below change these four settings for the child's turn only. They are
            // put back after success and failure alike, so a later build starts from the
            // configured values.
            const TlzhCommand savedAdd = related->AddToArchive;
            const std::string savedFile = related->ArchiveFile();
            TCustomPathSpecifier* savedType = related->ArchiveFileType();
            const bool savedInclude = related->Include;
            const auto restore = [&] {
                related->AddToArchive = savedAdd;
                related->SetArchiveFileType(savedType);
                related->SetArchiveFile(savedFile);
                related->Include = savedInclude;
            };
            try {
                if (includeAll) {
                    related->Include = true;
                }
                // forceNet makes every install file a net file and forceLocal makes none. A child
                // that is not a TCustomInstallFile, such as a nested container, is never one here;
                // it receives the options and decides for its own files.
                const bool netFile = file != nullptr && !forceLocal && (related->Net() || forceNet);
                // The first matching branch wins. A net file with its own location gets an archive
                // of its own, written over; the others are added to the container's shared one
                // unless they ask for their own.
                if (netFile && related->NetLocation() != nullptr) {
                    related->AddToArchive = TlzhCommand::lzcOverwrite;
                    related->SetArchiveFileType(nullptr);
                    related->SetArchiveFile(netArchiveOf(*related));
                } else if (netFile) {
                    related->AddToArchive = TlzhCommand::lzcOnlyAdd;
                    related->SetArchiveFileType(nullptr);
                    if (file->HasOwnNetArchive()) {
                        const std::string own = netArchiveOf(*related);
                        // The file is added with lzcOnlyAdd, so an archive left from an earlier
                        // build would be added to if it were not deleted first.
                        deleteArchive(*this, own);
                        related->SetArchiveFile(own);
                    } else {
                        related->SetArchiveFile(containerNet());
                    }
                } else if (savedType != nullptr && savedType == containerArchiveType) {
                    // Only the command changes; archive type and file stay, so the child joins the
                    // container's archive and does not overwrite it.
                    related->AddToArchive = TlzhCommand::lzcOnlyAdd;
                } else if (savedType != nullptr && savedType == installSourceType) {
                    // The file goes beside the root's archive, also from a nested container. With
                    // root archive "C:\out\files.1" and savedFile "data.1" the result is
                    // "C:\out\data.1"; no separator is added, so folderPart has to supply it.
                    const std::string rootArchive =
                        installer().install != nullptr ? installer().install->GetArchivePath() : archivePath;
                    related->AddToArchive = TlzhCommand::lzcOverwrite;
                    related->SetArchiveFileType(nullptr);
                    related->SetArchiveFile(folderPart(rootArchive) + savedFile);
                } else if (options.contains(coAddToContainerArchive)) {
                    // Read while the child's own type and file still stand. The part after the
                    // drive is then hung under the container's folder: "D:\data\x.1" with folder
                    // "C:\out" becomes "C:\out\data\x.1".
                    const std::string own = related->GetArchivePath();
                    related->AddToArchive = TlzhCommand::lzcOverwrite;
                    related->SetArchiveFileType(nullptr);
                    related->SetArchiveFile(folderA + TextAfterColon(own));
                }
                if (auto* sub = dynamic_cast<TFileContainer*>(child)) {
                    // The nested container runs with the archive settings just given to it and
                    // works out its children's paths from them, so this call must come before the
                    // restore.
                    sub->Compress(options);
                } else if (file != nullptr) {
                    file->CompressFile();
                }
            } catch (...) {
                restore();
                throw;
            }
            restore();
        }
    });
}

void TFileContainer::readChildArchiveInfo()
{
    BusyCursor busy;
    for (ContainerFile* file : childFiles()) {
        file->ReadInfoFromArchive();
    }
    for (TInstallObject* child : children()) {
        if (auto* sub = dynamic_cast<TFileContainer*>(child)) {
            sub->ReadArchiveInfo();
        }
    }
    // Reached only when every file and nested container was read; an exception on the way leaves
    // the flag as it was.
    ArchiveInfoRead = true;
}

void TFileContainer::ReadArchiveInfo()
{
    readChildArchiveInfo();
}

// Refreshes the source facts of the direct files, then of the nested containers. It keeps no flag,
// so each call reads them all again.
void TFileContainer::ReadSourceInfo()
{
    BusyCursor busy;
    for (ContainerFile* file : childFiles()) {
        file->ReadSourceInfo();
    }
    for (TInstallObject* child : children()) {
        if (auto* sub = dynamic_cast<TFileContainer*>(child)) {
            sub->ReadSourceInfo();
        }
    }
}

// Tells whether a direct, included file has to come from the net through this container. A
// traditional distribution never downloads. A net file with its own location does not count, nor
// are nested containers looked into, so each must be asked for itself.
bool TFileContainer::NeedsDownload() const
{
    const TCustomInstall* root = installer().install;
    if (root != nullptr && root->DistributeType() == TDistributeType::dtTraditional) {
        return false;
    }
    for (TInstallObject* child : children()) {
        const auto* file = dynamic_cast<const TFileRelated*>(child);
        if (asFile(child) != nullptr && file != nullptr && child->Include && file->Net() &&
            file->NetLocation() == nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace quil
