// SPDX-License-Identifier: MIT
#include "installer/InstallDirectory.h"

#include "installer/ContainerFile.h"
#include "installer/InstallerState.h"

#include <system_error>

namespace quil {

// Prunes a directory container's file components whose source has no native path or is not on
// disk, walking a copy of the child list so that destroying components does not touch the vector
// being iterated.
TInstallDirectory::TInstallDirectory(ConfigurationForm* owner) : TFileContainer(owner)
{
    InstallWithParent = true;
}

void TInstallDirectory::RemoveMissingFiles()
{
    const std::vector<TInstallObject*> list = children();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const auto* file = dynamic_cast<ContainerFile*>(*it);
        if (file == nullptr) {
            continue;
        }
        const auto native = installer().drives.toNative(file->includeFromDir() + "\\" + file->fileName());
        std::error_code ec;
        // With an error code, exists() yields false on failure instead of throwing, so a source
        // that cannot be examined is removed as well.
        if (!native || !std::filesystem::exists(*native, ec)) {
            destroyComponent(*it);
        }
    }
}

} // namespace quil
