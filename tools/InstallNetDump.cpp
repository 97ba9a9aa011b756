// SPDX-License-Identifier: MIT
#include "tools/InstallNetDump.h"

#include "installer/InstallerState.h"
#include "installer/NetChecksums.h"
#include "installer/NetInstallLocation.h"
#include "platform/Sha256.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace quil {
namespace {

// Carries out one download described by command-line options and writes the result as JSON fields.
// The login is filled first, since the file's key and its URL are both derived from it, and the
// checksum list in the shared installer state is replaced before the download starts. The fields
// then draw on the counters kept by the progress handler, the state's abort flag and the file on
// disk.
std::string optionOr(const std::map<std::string, std::string>& options, const std::string& name,
                     const std::string& fallback = {})
{
    const auto it = options.find(name);
    return it != options.end() ? it->second : fallback;
}

// The match is exact and case-sensitive, so "HTTP" or an empty name throws.
TInternetProtocol protocolNamed(const std::string& name)
{
    if (name == "ftp") {
        return TInternetProtocol::ipFTP;
    }
    if (name == "http") {
        return TInternetProtocol::ipHTTP;
    }
    if (name == "https") {
        return TInternetProtocol::ipHTTPS;
    }
    throw std::invalid_argument("--protocol takes ftp, http or https");
}

} // namespace

void dumpDownload(JsonWriter& j, const std::map<std::string, std::string>& options, const std::string& remoteFile,
                  const std::string& destination)
{
    TCustomNetInstallLocation location(nullptr);
    location.setName("Net1");
    TLoginInformation& login = location.LoginInformation;
    login.Protocol = protocolNamed(optionOr(options, "--protocol", "http"));
    login.Hostname = optionOr(options, "--host");
    login.Directory = optionOr(options, "--dir");
    login.Username = optionOr(options, "--user");
    login.Anonymous = login.Username.empty();
    if (const char* password = std::getenv("QUILINST_NET_PASSWORD"); password != nullptr) {
        login.Password = password;
    }
    const std::string key = netFileKey(login, remoteFile);
    InstallerState& state = installer();
    state.netChecksumsRead = true;
    // Leaves a list that exists but is empty; the digest given below, under this file's key, is
    // the one entry this function adds.
    state.NetChecksums.emplace();
    if (const std::string digest = optionOr(options, "--sha256"); !digest.empty()) {
        if (!isSha256Hex(digest)) {
            throw std::invalid_argument("--sha256 takes 64 lowercase hex digits");
        }
        (*state.NetChecksums)[key] = digest;
    }

    std::int64_t expected = 0;
    std::int64_t received = 0;
    int blocks = 0;
    // Both sizes are overwritten at each call and so end as the last report, while blocks counts
    // the calls. All three stay 0 if no progress is reported.
    location.OnDownloadProgress = [&](TCustomNetInstallLocation&, std::string_view, ByteView, std::int64_t size,
                                      std::int64_t soFar, std::int64_t) {
        expected = size;
        received = soFar;
        ++blocks;
        std::cerr << "progress " << soFar << " " << size << "\n";
    };
    const std::filesystem::path local = std::filesystem::absolute(destination);
    location.Download(remoteFile, local);

    j.field("url", netFileUrl(login, remoteFile));
    j.field("key", key);
    j.field("dest", local.string());
    j.field("aborted", state.UserAbortRequested);
    j.field("blocks", blocks);
    j.field("expected", expected);
    j.field("received", received);
    // Hashes whatever is at the path after the call; with no digest the field is an empty string.
    const auto digest = sha256FileHex(local);
    j.field("sha256", digest.value_or(""));
}

} // namespace quil
