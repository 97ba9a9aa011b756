// SPDX-License-Identifier: MIT
#include "platform/XdgDirs.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Finds the user's base folders from the environment, read afresh on each call. Data, config and
// cache go through fromVariable(), with defaults under home(); the desktop folder comes from a
// file in the config folder.
fs::path home()
{
    const char* h = std::getenv("HOME");
    if (h != nullptr && *h != '\0') {
        return h;
    }
    // With the error code a failed lookup gives an empty path instead of throwing.
    std::error_code ec;
    return fs::current_path(ec);
}

fs::path fromVariable(const char* name, const fs::path& fallback)
{
    const char* v = std::getenv(name);
    // An empty value also falls back, since an empty path is not absolute.
    if (v != nullptr && fs::path(v).is_absolute()) {
        return v;
    }
    return home() / fallback;
}

} // namespace

fs::path xdgDataHome()
{
    return fromVariable("XDG_DATA_HOME", fs::path(".local") / "share");
}

fs::path xdgConfigHome()
{
    return fromVariable("XDG_CONFIG_HOME", ".config");
}

fs::path xdgCacheHome()
{
    return fromVariable("XDG_CACHE_HOME", ".cache");
}

fs::path xdgDesktopDir()
{
    std::ifstream in(xdgConfigHome() / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
        if (line.rfind(kKey, 0) != 0) {
            continue;
        }
        std::string value = line.substr(kKey.size());
        // The size test keeps a lone quote from counting as both ends.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
            break;
        }
        value = value.substr(1, value.size() - 2);
        constexpr std::string_view kHome = "$HOME/";
        if (value.rfind(kHome, 0) == 0) {
            // The slash is cut too: joining "/Work" would replace home() altogether.
            return home() / value.substr(kHome.size());
        }
        if (value == "$HOME") {
            return home();
        }
        if (fs::path(value).is_absolute()) {
            return value;
        }
        // The first line with the key decides, even when its value is unusable.
        break;
    }
    return home() / "Desktop";
}

} // namespace quil
