// SPDX-License-Identifier: MIT
#include "tests/installer/RecordsFixture.h"

#include "installer/ApiRoutines.h"

namespace fs = std::filesystem;

namespace quil::test {

// Points the user's folders into the test directory and reads back what the installer recorded,
// the registry through a separate script.
RecordsTest::RecordsTest()
    : configHome("XDG_CONFIG_HOME", (dir.path() / "config").c_str()), home("HOME", (dir.path() / "home").c_str())
{
}

std::map<std::string, std::string> RecordsTest::machine() const
{
    return parseFlat(runCommand(script("regfile.py") + " " + quoted(dir.path() / "registry") + " hklm --flat"));
}

fs::path RecordsTest::tempFolder() const
{
    const std::string made = GetTempFile(false);
    // Cutting before the last backslash leaves the folder: C:\T\a.tmp gives C:\T, which is then
    // mapped to a native path.
    return *installer().drives.toNative(made.substr(0, made.rfind('\\')));
}

fs::path RecordsTest::autostartFile() const
{
    return dir.path() / "config" / "autostart" / "quilinst-continue.desktop";
}

} // namespace quil::test
