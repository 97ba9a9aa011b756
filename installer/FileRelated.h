// SPDX-License-Identifier: MIT
#pragma once

#include "installer/InstallObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quil {

class TCustomNetInstallLocation;

enum class TlzhCommand : std::uint8_t { lzcOverwrite, lzcOnlyAdd };

// An install object with an archive and an optional download location.
class TFileRelated : public TInstallObject
{
public:
    // (sender, file name, bytes, total bytes, file size)
    using DataReceivedEvent = std::function<void(TFileRelated& sender, const std::string& fileName, std::int64_t bytes,
                                                 std::int64_t totalBytes, std::int64_t fileSize)>;

    explicit TFileRelated(ConfigurationForm* owner);

    std::string_view className() const override
    {
        return "TFileRelated";
    }
    void Notification(Component* removed) override;
    // A file-related or group container (outside loading) makes the archive its container's.
    void SetContainer(TInstallContainer* container) override;

    TlzhCommand AddToArchive = TlzhCommand::lzcOverwrite;
    const std::string& ArchiveFile() const noexcept
    {
        return m_archiveFile;
    }
    // Stores the empty text while the specifier supplies the whole path.
    virtual void SetArchiveFile(std::string_view value);
    TCustomPathSpecifier* ArchiveFileType() const noexcept
    {
        return m_archiveFileType;
    }
    virtual void SetArchiveFileType(TCustomPathSpecifier* specifier);
    bool Net() const noexcept
    {
        return m_net;
    }
    virtual void SetNet(bool value);
    TCustomNetInstallLocation* NetLocation() const noexcept
    {
        return m_netLocation;
    }
    virtual void SetNetLocation(TCustomNetInstallLocation* location);
    DataReceivedEvent OnDataReceived;
    std::string LocalArchive; // Windows path of a local copy of the archive
    bool ArchiveInfoRead = false;

    // The archive path: the specifier's path followed by ArchiveFile.
    virtual std::string GetArchivePath();
    // The location to download from: its own, a file's container's, else the installer's default.
    TCustomNetInstallLocation* downloadLocation() const;
    // IEFileRel_NoNetLocation "Could not find a net install location for %s" without a location.
    std::string GetRemoteDir() const;

    // The run record's local copy of this object's archive: only a regular ".1" file directly in the
    // installer's temporary folder counts.
    bool FindLocalArchive();
    bool HasLocalArchive();
    void RecordLocalArchive(const std::string& path);
    void DownloadArchive();
    void DoDataReceived(const std::string& fileName, std::int64_t bytes, std::int64_t totalBytes,
                        std::int64_t fileSize);

private:
    bool specifierSuppliesArchive() const;
    std::string m_archiveFile;
    TCustomPathSpecifier* m_archiveFileType = nullptr;
    bool m_net = true;
    TCustomNetInstallLocation* m_netLocation = nullptr;
};

} // namespace quil
