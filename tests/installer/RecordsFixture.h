// SPDX-License-Identifier: MIT
#pragma once

#include "tests/installer/InstallerFixture.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace quil::test {

// Another process (holdlock.py) holding an advisory lock on a file while this lives.
class HeldLock
{
public:
    explicit HeldLock(const std::filesystem::path& file);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void release();

private:
    std::FILE* m_pipe = nullptr;
};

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
