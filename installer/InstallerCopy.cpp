// SPDX-License-Identifier: MIT
#include "installer/InstallerCopy.h"

#include "installer/RunRecord.h"
#include "platform/PendingReplacements.h"
#include "platform/XdgDirs.h"

#include <unistd.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace quil {
namespace {

// A switch as the driver reads it: '-' or '*', then the letter in either case.
bool hasSwitch(const std::vector<std::string>& commandLine, char letter)
{
    return std::any_of(commandLine.begin(), commandLine.end(), [letter](const std::string& parameter) {
        // OR with 0x20 lowers an ASCII capital, so letter must be passed in lower case. Text after
        // the letter is ignored: "-Cx" counts as 'c'.
        return parameter.size() >= 2 && (parameter[0] == '-' || parameter[0] == '*') && (parameter[1] | 0x20) == letter;
    });
}

} // namespace

std::optional<fs::path> loaderFolderOf(const fs::path& program)
{
    const fs::path folder = program.parent_path();
    std::error_code ec;
    const fs::path cache = fs::weakly_canonical(xdgCacheHome() / "quil", ec);
    // symlink_status does not follow a link, so a link named like a loader folder is refused. The
    // strict match matters because removeInstallerCopy deletes the folder it returns with all its
    // contents.
    if (ec || !folder.filename().string().starts_with("setup-") || !fs::is_directory(fs::symlink_status(folder, ec)) ||
        fs::weakly_canonical(folder.parent_path(), ec) != cache || ec) {
        return std::nullopt;
    }
    return folder;
}

bool keptForContinuation(const fs::path& program)
{
    const std::optional<fs::path> continuing = continuationProgram();
    std::error_code ec;
    // Compares the files themselves, not their paths, so two spellings of one path still match.
    return continuing && fs::exists(program, ec) && fs::equivalent(*continuing, program, ec);
}

void removeInstallerCopy(const fs::path& program)
{
    std::error_code ec;
    // Outside a loader folder only the program file is unlinked, and rmdir leaves a folder that
    // still holds anything.
    if (const std::optional<fs::path> folder = loaderFolderOf(program)) {
        fs::remove_all(*folder, ec);
        return;
    }
    ::unlink(program.c_str());
    ::rmdir(program.parent_path().c_str());
}

void finishInstallerCopy(const fs::path& program, const std::vector<std::string>& commandLine)
{
    if (!hasSwitch(commandLine, 'c') || hasSwitch(commandLine, 'd') || keptForContinuation(program)) {
        return;
    }
    removeInstallerCopy(program);
}

void dropIdleContinuation()
{
    if (pendingReplacementsQueued()) {
        return;
    }
    const std::optional<fs::path> program = continuationProgram();
    if (!program) {
        return;
    }
    try {
        // A failure here is swallowed so that the copy below is still removed.
        removeRunRecord(registerRunRecord({*program, 0.0, {}}, false), *program);
    } catch (const std::exception&) {
    }
    // Stricter than removeInstallerCopy alone: a program outside a loader folder is not deleted.
    if (loaderFolderOf(*program)) {
        removeInstallerCopy(*program);
    }
}

} // namespace quil
