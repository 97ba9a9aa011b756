// SPDX-License-Identifier: MIT
#include "installer/NetInstallLocation.h"

#include "installer/Exceptions.h"
#include "installer/Strings.h"

namespace quil {
bool IsLoginComplete(const TLoginInformation& login)
{
    if (login.Anonymous) {
        return !isBlank(login.Hostname);
    }
    return !isBlank(login.Hostname) || !isBlank(login.Password) || !isBlank(login.Username);
}

std::string RemoteDirFor(const TLoginInformation& login)
{
    std::string folder;
    if (isBlank(login.Directory)) {
        folder = login.Protocol == TInternetProtocol::ipFTP ? "FTP Root directory" : "HTTP Root directory";
    } else {
        folder = MakeValidName(login.Directory);
    }
    return MakeValidName(login.Hostname) + "\\" + folder;
}

void TCustomNetInstallLocation::Download(std::string_view remoteFile, const std::filesystem::path& localFile)
{
    (void)remoteFile;
    (void)localFile;
    throw IEInstall("This command is not available yet.");
}

} // namespace quil
