// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quil {

// $XDG_CONFIG_HOME/autostart/<id>.desktop: an entry the desktop starts at the next login.
std::filesystem::path autostartEntryPath(const std::string& id);
void writeAutostartEntry(const std::string& id, const std::string& name, const std::vector<std::string>& argv,
                         const std::filesystem::path& tryExec);
// True when an entry was there.
bool removeAutostartEntry(const std::string& id);

} // namespace quil
