// SPDX-License-Identifier: MIT
#include "installer/UninstallEXE.h"

#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallerState.h"
#include "installer/Strings.h"
#include "installer/UninstallRecord.h"

namespace quil {

// Installs like any other file but replaces the registry step with one that writes the product's
// name and uninstall command. The destructor and that step both find the install component through
// the installer's shared state, which may hold none.
TUninstallEXE::TUninstallEXE(ConfigurationForm* owner) : TCustomInstallFile(owner)
{
    SetNet(true);
}

TUninstallEXE::~TUninstallEXE()
{
    if (TCustomInstall* root = installer().install) {
        root->BuildInfo.AddUninstallOnCreate = false;
    }
}

void TUninstallEXE::WriteUninstallInfo(const std::string& key)
{
    const TCustomInstall* root = installer().install;
    if (root == nullptr) {
        throw IEUninstallEXE("%s could not write information about the uninstall to the registry because there was "
                             "no TInstall component",
                             {Name()});
    }
    // A folder "C:\App" and the name "Un.exe" give "C:\App\Un.exe"; a folder that already ends
    // with a backslash gets no second one.
    writeUninstallProgram(key, root->Information.ProductName, AddBackslash(GetDestinationDir()) + DestName());
}

} // namespace quil
