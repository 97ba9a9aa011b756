// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "installer/Component.h"
#include "platform/NetTransport.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quil {

// Stored values: ipFTP 0, ipHTTP 1, ipHTTPS 2.
enum class TInternetProtocol : std::uint8_t { ipFTP, ipHTTP, ipHTTPS };

// The login data of a download location. The password is held as the configuration supplies it and
// never shown.
struct TLoginInformation
{
    bool Anonymous = true;
    std::string Directory;
    std::string Hostname;
    std::string Password;
    TInternetProtocol Protocol = TInternetProtocol::ipHTTP;
    std::string Username;

    // Copies all six.
    void Assign(const TLoginInformation& other)
    {
        *this = other;
    }
};

// Anonymous: a host name that is not blank; otherwise any of host name, password and user name.
bool IsLoginComplete(const TLoginInformation& login);

// The folder that mirrors a location below a build folder: MakeValidName(host) + "\" +
// MakeValidName(directory), or the protocol's root text when the directory is blank.
std::string RemoteDirFor(const TLoginInformation& login);

// A folder as the server names it: "/" for a blank one, else every '\' becomes '/'.
std::string serverFolder(std::string_view directory);
// The URL of a remote file of the login: the scheme, the host (with its ":port" when given) and the
// folder and file name percent-encoded segment by segment.
std::string netFileUrl(const TLoginInformation& login, std::string_view remoteFile);
// FTP: the URL of the login's folder (ending in '/'); the server's root for `root`.
std::string ftpFolderUrl(const TLoginInformation& login, bool root = false);

// The symbolic name of an error code of the internet library, or "Unregistered error code".
std::string WinInetErrorName(int code);

// An HTTP Content-Length text as a size: trimmed, at most 32 characters of decimal digits giving a
// value up to 2^31 - 1; anything else 0.
std::int64_t contentLengthValue(std::string_view text);
// Whether the first block of an answer reads as a "not found" page: its first 30 characters, read as
// text up to a zero byte and compared in capitals, contain "404".
bool firstBlockSaysNotFound(ByteView block);

// A download location: fetches one remote file into a local file and reports its progress.
class TCustomNetInstallLocation : public Component
{
public:
    using NotifyEvent = std::function<void(TCustomNetInstallLocation& sender)>;
    using AfterDownloadEvent = std::function<void(TCustomNetInstallLocation& sender, bool aborted)>;
    // (sender, remote file name, the block, expected size, bytes received so far, bytes in this block)
    using ProgressEvent =
        std::function<void(TCustomNetInstallLocation& sender, std::string_view remoteFile, ByteView block,
                           std::int64_t expectedSize, std::int64_t received, std::int64_t blockSize)>;

    // Joins the installer's list of locations.
    explicit TCustomNetInstallLocation(ConfigurationForm* owner);
    // Disconnects and leaves the list.
    ~TCustomNetInstallLocation() override;
    std::string_view className() const override
    {
        return "TCustomNetInstallLocation";
    }

    TLoginInformation LoginInformation;
    NotifyEvent OnBeforeConnect;
    NotifyEvent OnAfterConnect;
    NotifyEvent OnBeforeDownload;
    AfterDownloadEvent OnAfterDownload;
    ProgressEvent OnDownloadProgress;
    // Attached by the install tree to the requesting object for the time of one download.
    ProgressEvent OnDownloadProgressForObject;

    // Fetches `remoteFile` into the native file `localFile`, which is written only when the whole file
    // arrived and matches the distribution's checksum. Raises on any failure; a cancel returns quietly
    // and leaves no file.
    virtual void Download(std::string_view remoteFile, const std::filesystem::path& localFile);
    // Makes this the current location, opens the session and the connection when there are none and,
    // for FTP, enters the login's folder.
    void ConnectToServer();
    // Forgets the connection, then the session.
    void Disconnect();

    // The network under the location; libcurl's unless a test gives another before first use.
    void setTransport(std::unique_ptr<NetTransport> transport);
    bool isLoaded() const noexcept
    {
        return m_loaded;
    }
    bool isConnected() const noexcept
    {
        return m_connected;
    }
    const std::string& remoteFile() const noexcept
    {
        return m_remoteFile;
    }
    const std::filesystem::path& localFile() const noexcept
    {
        return m_localFile;
    }

private:
    class Receiver;

    void loadLibrary();
    NetTarget target() const;
    void receive();
    // Raises the failure with the composed text: the message, the error's name, the server, its response.
    template <typename Failure> [[noreturn]] void fail(int error, const std::string& message);

    std::unique_ptr<NetTransport> m_transport;
    bool m_loaded = false;
    bool m_session = false;
    bool m_connected = false;
    std::string m_remoteFile;
    std::filesystem::path m_localFile;
};

// Test hook: shorter network time limits for a scope.
class ScopedNetTimeouts
{
public:
    explicit ScopedNetTimeouts(NetTimeouts timeouts);
    ~ScopedNetTimeouts();
    ScopedNetTimeouts(const ScopedNetTimeouts&) = delete;
    ScopedNetTimeouts& operator=(const ScopedNetTimeouts&) = delete;

private:
    NetTimeouts m_previous;
};

// The distribution's checksum list, read on first use from the installer's own folder, else from the
// install's source folder; none when neither holds an acceptable one.
const std::optional<std::map<std::string, std::string>>& netChecksums();

// The list of download locations; a null raises IENetList.
void addNetLocation(TCustomNetInstallLocation* location);

} // namespace quil
