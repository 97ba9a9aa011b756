// SPDX-License-Identifier: MIT
#include "installer/FileRelated.h"

#include "installer/ApiRoutines.h"
#include "installer/ContainerFile.h"
#include "installer/Exceptions.h"
#include "installer/FileContainer.h"
#include "installer/Install.h"
#include "installer/InstallGroup.h"
#include "installer/InstallerState.h"
#include "installer/NetInstallLocation.h"
#include "installer/ParameterObjects.h"
#include "installer/Registry.h"
#include "installer/StandardPathSpecifiers.h"
#include "installer/Strings.h"
#include "installer/TemporaryFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

namespace quil {
namespace fs = std::filesystem;

namespace {

// Gives an install object its archive path and, when needed, a downloaded local copy of the
// archive. The setters keep the object's own file text empty while a standard archive specifier
// supplies the whole path. DownloadArchive first accepts a copy that is already known or was
// recorded under the run key; otherwise it picks a location, fetches into a new temporary file and
// records that file for later runs. Progress passes from the location through DoDataReceived to
// the event, the helpers and the container.
constexpr int kLocalMachine = 4;
constexpr std::string_view kLocalFileValue = "LocalFile";

} // namespace

TFileRelated::TFileRelated(ConfigurationForm* owner) : TInstallObject(owner)
{
    InstallWithParent = true;
}

// The specifier and the location are borrowed components, so each pointer is dropped when its
// component goes; otherwise a later path or download lookup would follow a dangling pointer.
void TFileRelated::Notification(Component* removed)
{
    TInstallObject::Notification(removed);
    if (m_archiveFileType != nullptr && static_cast<Component*>(m_archiveFileType) == removed) {
        m_archiveFileType = nullptr;
    }
    if (m_netLocation != nullptr && static_cast<Component*>(m_netLocation) == removed) {
        m_netLocation = nullptr;
    }
}

bool TFileRelated::specifierSuppliesArchive() const
{
    const auto& standard = installer().StandardPathSpecifiers;
    // The null test matters because find may return null, and an unset type would then compare
    // equal to a specifier that does not exist.
    return m_archiveFileType != nullptr && (m_archiveFileType == standard.find<TpsContainerArchiveFile>() ||
                                            m_archiveFileType == standard.find<TpsMainArchiveFile>());
}

void TFileRelated::SetContainer(TInstallContainer* container)
{
    TInstallObject::SetContainer(container);
    // During loading the archive type and file stay as they are, so joining a container cannot
    // overwrite values being read in.
    if (loading()) {
        return;
    }
    auto* containerArchive = installer().StandardPathSpecifiers.find<TpsContainerArchiveFile>();
    if (container != nullptr && dynamic_cast<TFileRelated*>(container) != nullptr) {
        if (containerArchive != nullptr) {
            SetArchiveFileType(containerArchive);
        }
        // Cleared here as well, because SetArchiveFileType is skipped when no container specifier
        // is registered.
        m_archiveFile.clear();
    } else if (container == nullptr && containerArchive != nullptr && m_archiveFileType == containerArchive) {
        // Only the container's specifier is dropped on leaving, since it has no container left to
        // ask; another chosen type stays.
        m_archiveFileType = nullptr;
    }
}

void TFileRelated::SetArchiveFile(std::string_view value)
{
    m_archiveFile = specifierSuppliesArchive() ? std::string() : std::string(value);
}

void TFileRelated::SetArchiveFileType(TCustomPathSpecifier* specifier)
{
    m_archiveFileType = specifier;
    if (specifierSuppliesArchive()) {
        m_archiveFile.clear();
    }
}

void TFileRelated::SetNet(bool value)
{
    m_net = value;
}

void TFileRelated::SetNetLocation(TCustomNetInstallLocation* location)
{
    m_netLocation = location;
}

std::string TFileRelated::GetArchivePath()
{
    if (m_archiveFileType == nullptr) {
        return m_archiveFile;
    }
    // The parts are joined without a separator, so a folder specifier has to end its path with
    // one: "C:\Setup\" and "Data.1" give "C:\Setup\Data.1".
    return m_archiveFileType->GetPath(this) + m_archiveFile;
}

// The object's own location wins. A file inside a TFileContainer then uses that container's
// location, or the root's if it has none; a file in another kind of container gets null, even when
// the root has a location. Other objects go straight to the root's.
TCustomNetInstallLocation* TFileRelated::downloadLocation() const
{
    if (m_netLocation != nullptr) {
        return m_netLocation;
    }
    const TCustomInstall* root = installer().install;
    TCustomNetInstallLocation* fallback = root != nullptr ? root->NetLocation() : nullptr;
    if (dynamic_cast<const ContainerFile*>(this) != nullptr && Container() != nullptr) {
        if (const auto* fc = dynamic_cast<const TFileContainer*>(Container())) {
            return fc->NetLocation() != nullptr ? fc->NetLocation() : fallback;
        }
        return nullptr;
    }
    return fallback;
}

std::string TFileRelated::GetRemoteDir() const
{
    const TCustomNetInstallLocation* location = downloadLocation();
    if (location == nullptr) {
        throw IEFileRel_NoNetLocation("Could not find a net install location for %s", {Name()});
    }
    return RemoteDirFor(location->LoginInformation);
}

bool TFileRelated::FindLocalArchive()
{
    const std::string& runKey = installer().RunKey;
    if (isBlank(Name()) || runKey.empty()) {
        return false;
    }
    const std::string value = ReadRegString(kLocalMachine, runKey + "\\" + Name(), kLocalFileValue, "");
    // The stored value is checked before use because the registry could name any file; a rejected
    // value leaves LocalArchive unchanged.
    if (isBlank(value) || !installerTemporaryFile(value, ".1")) {
        return false;
    }
    LocalArchive = value;
    return true;
}

bool TFileRelated::HasLocalArchive()
{
    // A path already in LocalArchive is accepted without a registry lookup; otherwise the search
    // fills LocalArchive as a side effect.
    return !isBlank(LocalArchive) || FindLocalArchive();
}

void TFileRelated::RecordLocalArchive(const std::string& path)
{
    const std::string& runKey = installer().RunKey;
    if (isBlank(Name()) || isBlank(path) || runKey.empty()) {
        return;
    }
    try {
        WriteRegString(kLocalMachine, runKey + "\\" + Name(), kLocalFileValue, path);
    } catch (const std::exception&) {
        // The copy is only an aid for a later run.
    }
}

void TFileRelated::DownloadArchive()
{
    if (HasLocalArchive()) {
        return;
    }
    TCustomNetInstallLocation* location = downloadLocation();
    if (location == nullptr) {
        throw std::runtime_error(formatMessage("Could not find a net install location for %s", {Name()}));
    }
    if (!IsLoginComplete(location->LoginInformation)) {
        // downloadLocation returns the object's own location whenever one is set, so this test
        // tells whose login is incomplete.
        if (m_netLocation != nullptr) {
            throw IEFileRelated("%s could not install itself because the TNetLocation component's properties, in the "
                                "NetLocation property, have not been filled in",
                                {Name()});
        }
        throw IEFileRelated("%s could not install itself because the LoginInformation property of the TInstall "
                            "component has not been properly filled in",
                            {Name()});
    }
    // The remote name comes from the object's name: one that is no plain name is never sent.
    if (!isValidComponentName(Name())) {
        throw IEFileRelated("%s is not a valid component name", {Name()});
    }
    // The ".1" extension is required for FindLocalArchive to accept the file in a later run.
    const std::string localArchive = changeExtension(GetTempFile(false), ".1");
    const auto native = installer().drives.toNative(localArchive);
    // O_EXCL makes creation fail if the name already exists, links included, and mode 0600 keeps
    // the file to its owner. A path with no native form fails in the same way through -1.
    const int fd = native ? ::open(native->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600) : -1;
    if (fd < 0) {
        throw EAPIRoutines("Cannot create temporary file");
    }
    ::close(fd);
    // LocalArchive must be cleared along with the file, or HasLocalArchive would report a partial
    // download as usable. The error_code overload keeps a failed removal from replacing the
    // exception being rethrown.
    auto discard = [&] {
        std::error_code ignored;
        fs::remove(*native, ignored);
        LocalArchive.clear();
    };
    LocalArchive = localArchive;
    const std::string remoteFile = Name() + ".1";
    // The callback holds a reference to the local remoteFile, so it has to be reset on both the
    // failing and the normal path before this method ends.
    location->OnDownloadProgressForObject = [this, &remoteFile](TCustomNetInstallLocation&, std::string_view, ByteView,
                                                                std::int64_t expected, std::int64_t received,
                                                                std::int64_t) {
        DoDataReceived(remoteFile, received, expected, expected);
    };
    try {
        location->Download(remoteFile, *native);
    } catch (...) {
        location->OnDownloadProgressForObject = nullptr;
        discard();
        throw;
    }
    location->OnDownloadProgressForObject = nullptr;
    // An abort is honoured even if the transfer finished: the file is removed and nothing is
    // recorded.
    if (installer().UserAbortRequested) {
        discard();
        throw EAIUserAbort();
    }
    RecordLocalArchive(LocalArchive);
}

void TFileRelated::DoDataReceived(const std::string& fileName, std::int64_t bytes, std::int64_t totalBytes,
                                  std::int64_t fileSize)
{
    // The parameter takes its sizes in a different order from this method's arguments. It lives on
    // the stack, so receivers may use it only during the call.
    TDownloadStatusParameter parameter(fileSize, fileName, totalBytes, bytes);
    if (OnDataReceived) {
        OnDataReceived(*this, fileName, bytes, totalBytes, fileSize);
    }
    NotifyHelpers(this, broadcast::kDataReceived, &parameter);
    if (Container() != nullptr) {
        Container()->DoInformationEventControl(this, event::kDownloadProgress, &parameter);
    }
}

} // namespace quil
