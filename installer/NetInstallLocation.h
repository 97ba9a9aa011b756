// SPDX-License-Identifier: MIT
#pragma once

#include "installer/Component.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quil {

// Stored values: ipFTP 0, ipHTTP 1, ipHTTPS 2.
enum class TInternetProtocol : std::uint8_t { ipFTP, ipHTTP, ipHTTPS };

// The login data of a download location.
struct TLoginInformation
{
    bool Anonymous = true;
    std::string Directory;
    std::string Hostname;
    std::string Password;
    TInternetProtocol Protocol = TInternetProtocol::ipHTTP;
    std::string Username;
};

// Anonymous: a host name that is not blank; otherwise any of host name, password and user name.
bool IsLoginComplete(const TLoginInformation& login);

// The folder that mirrors a location below a build folder: MakeValidName(host) + "\" +
// MakeValidName(directory), or the protocol's root text when the directory is blank.
std::string RemoteDirFor(const TLoginInformation& login);

// A download location: fetches one remote file into a local file and reports its progress.
class TCustomNetInstallLocation : public Component
{
public:
    // (sender, remote file name, expected size, bytes received so far, bytes in this block)
    using ProgressEvent = std::function<void(TCustomNetInstallLocation& sender, std::string_view remoteFile,
                                             std::int64_t expectedSize, std::int64_t received, std::int64_t block)>;

    explicit TCustomNetInstallLocation(ConfigurationForm* owner) : Component(owner)
    {
    }
    std::string_view className() const override
    {
        return "TCustomNetInstallLocation";
    }

    TLoginInformation LoginInformation;
    ProgressEvent OnDownloadProgress;
    // Attached by the install tree to the requesting object for the time of one download.
    ProgressEvent OnDownloadProgressForObject;

    // Fetches `remoteFile` into the native file `localFile`; raises on any failure.
    virtual void Download(std::string_view remoteFile, const std::filesystem::path& localFile);
};

} // namespace quil
