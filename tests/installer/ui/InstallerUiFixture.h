// SPDX-License-Identifier: MIT
#pragma once

#include "core/UiPort.h"
#include "installer/InstallerState.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>

namespace quil::test {

// A test of the installer's windows: an application, a fresh installer state with C: mounted on <tmp>/C,
// the registry in <tmp>/registry, TZ=UTC and a recording UI. The state is reset before the application
// goes, so no window outlives it.
class InstallerUiTest : public ::testing::Test
{
protected:
    InstallerUiTest() : registry("QUIL_REGISTRY_DIR", (dir.path() / "registry").string()), timeZone("TZ", "UTC")
    {
        installer().reset();
        std::filesystem::create_directories(dir.path() / "C");
        installer().drives.mount('C', dir.path() / "C");
    }
    ~InstallerUiTest() override
    {
        installer().reset();
    }

    int argc = 1;
    char program[16] = "installer_ui";
    char* argv[2] = {program, nullptr};
    QApplication app{argc, argv};
    TempDir dir;
    ScopedEnv registry;
    ScopedEnv timeZone;
    ScopedRecordingUi recording;
};

} // namespace quil::test
