// SPDX-License-Identifier: MIT
#pragma once

#include "installer/VersionInfo.h"
#include "installer/WindowsFacts.h"
#include "platform/DriveMap.h"

#include <memory>

namespace quil {

// The installer's state: everything the install logic keeps between calls lives here.
struct InstallerState
{
    InstallerState();

    // The mounts between Windows-style paths and native ones.
    DriveMap drives;
    WindowsFacts windows;
    // The run's shared version reader.
    std::unique_ptr<TVersionResource> versionResource;

    // Back to a fresh start: the mounts from the environment, the default facts, a new version reader.
    void reset();
};

// The one program-wide instance.
InstallerState& installer();

} // namespace quil
