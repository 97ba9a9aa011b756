// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace quil {

// The user's folders as the freedesktop base-directory rules name them: the variable when it holds an
// absolute path, else the default under $HOME.
std::filesystem::path xdgDataHome();   // $XDG_DATA_HOME, else ~/.local/share
std::filesystem::path xdgConfigHome(); // $XDG_CONFIG_HOME, else ~/.config
std::filesystem::path xdgCacheHome();  // $XDG_CACHE_HOME, else ~/.cache
// XDG_DESKTOP_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (a double-quoted "$HOME/..." or absolute path);
// anything else, or no such line or file: ~/Desktop.
std::filesystem::path xdgDesktopDir();

} // namespace quil
