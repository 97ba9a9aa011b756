// SPDX-License-Identifier: MIT
#pragma once

#include "tests/installer/InstallerFixture.h"
#include "tests/support/LockedFile.h"

#include <filesystem>
#include <map>
#include <string>

namespace quil::test {

// An installer test whose user folders (XDG_CONFIG_HOME, HOME) lie in the sandbox too, with readers of
// the registry files (by tests/data/installer/regfile.py, never by our own reader) and of desktop entries.
class RecordsTest : public InstallerTest
{
protected:
    RecordsTest();

    // HKEY_LOCAL_MACHINE as "KEY>NAME" = "TYPE:DATA" and "KEY>" = the subkeys.
    std::map<std::string, std::string> machine() const;
    // The installer's temporary folder (created).
    std::filesystem::path tempFolder() const;
    std::filesystem::path autostartFile() const;

    ScopedEnv configHome;
    ScopedEnv home;
};

} // namespace quil::test
