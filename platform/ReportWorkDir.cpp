// SPDX-License-Identifier: MIT
#include "platform/ReportWorkDir.h"

#include "core/Error.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quil {
namespace fs = std::filesystem;

namespace {

// Gives the running program a fresh folder below a per-user parent and deletes it on destruction.
// The constructor checks the parent before it sweeps or creates anything inside it, then removes
// the folders of dead processes and has mkdtemp make a uniquely named one. The process id in each
// name lets later runs tell whether its folder is still in use.
constexpr const char* kParentName = "quil99-reports";
constexpr const char* kRunPrefix = "run-";

std::string envValue(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The parent folder must be ours and private: a real folder (not a link), owned by this user.
void makePrivateFolder(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        raise(ErrorCode::Io, "cannot create " + folder.string() + ": " + std::strerror(errno));
    }
    struct stat st
    {
    };
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        raise(ErrorCode::Io, "not a private folder of this user: " + folder.string());
    }
    if ((st.st_mode & 0077) != 0) {
        ::chmod(folder.c_str(), 0700);
    }
}

// Removes the folders of runs whose process no longer exists.
void removeStale(const fs::path& parent)
{
    std::error_code ec;
    std::vector<fs::path> stale;
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kRunPrefix)) {
            continue;
        }
        // Parsing stops at the first non-digit, so "run-4711-aB3xYz" gives 4711. A name without a
        // number gives 0, which must be skipped because kill() with 0 addresses the caller's own
        // process group.
        const long pid = std::strtol(name.c_str() + std::strlen(kRunPrefix), nullptr, 10);
        // Signal 0 only tests for existence; a failure other than ESRCH, such as EPERM for another
        // user's process, keeps the folder.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            stale.push_back(entry.path());
        }
    }
    for (const fs::path& path : stale) {
        fs::remove_all(path, ec);
    }
}

} // namespace

fs::path ReportWorkDir::defaultBase()
{
    if (std::string dir = envValue("XDG_RUNTIME_DIR"); !dir.empty()) {
        return dir;
    }
    if (std::string dir = envValue("XDG_CACHE_HOME"); !dir.empty()) {
        return dir;
    }
    std::string home = envValue("HOME");
    return fs::path(home.empty() ? "/tmp" : home) / ".cache";
}

ReportWorkDir::ReportWorkDir(const fs::path& base)
{
    std::error_code ec;
    // A failure here is not reported at once: mkdir in makePrivateFolder then fails for the
    // missing base and raises the error.
    fs::create_directories(base, ec);
    const fs::path parent = base / kParentName;
    makePrivateFolder(parent);
    removeStale(parent);
    std::string pattern = (parent / (kRunPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        raise(ErrorCode::Io, "cannot create a work folder in " + parent.string() + ": " + std::strerror(errno));
    }
    m_path = pattern;
}

ReportWorkDir::~ReportWorkDir()
{
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

} // namespace quil
