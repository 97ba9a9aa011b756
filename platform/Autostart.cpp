// SPDX-License-Identifier: MIT
#include "platform/Autostart.h"

#include "platform/DesktopEntry.h"
#include "platform/XdgDirs.h"

namespace fs = std::filesystem;

namespace quil {

// Adds and removes a program's entry in the user's autostart folder. Writing and removing derive
// the path from the id alone, so both must be given the same id.
fs::path autostartEntryPath(const std::string& id)
{
    return xdgConfigHome() / "autostart" / (id + ".desktop");
}

void writeAutostartEntry(const std::string& id, const std::string& name, const std::vector<std::string>& argv,
                         const fs::path& tryExec)
{
    // TryExec lets the desktop skip the entry when the program is gone, and NoDisplay keeps it out
    // of the menus.
    writeDesktopEntry(autostartEntryPath(id), {{"Type", "Application"},
                                               {"Name", name},
                                               {"Exec", desktopExec(argv)},
                                               {"TryExec", tryExec.string()},
                                               {"NoDisplay", "true"},
                                               {"Terminal", "false"}});
}

bool removeAutostartEntry(const std::string& id)
{
    std::error_code ec;
    // With the error code a failed removal does not throw; it returns false, just like a missing
    // entry.
    return fs::remove(autostartEntryPath(id), ec);
}

} // namespace quil
