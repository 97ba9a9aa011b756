// SPDX-License-Identifier: MIT
// QuilSetup, the kit's loader program (shipped as setup.exe): unpacks the installer's archive setup.1 -
// its own appended range, else a setup.1 beside it - into a private folder below the user's cache folder
// and starts the installer, telling it where the distribution lies, then waits for it: the folder goes
// when the installer has ended and left it, unless a pending continuation still starts that copy. The
// exit code is the installer's (128 + the signal when one ended it). Failures of its own: a line on
// standard error and exit code 1.
#include "core/AsciiCase.h"
#include "core/UiPort.h"
#include "installer/DizaCompress.h"
#include "installer/InstallerCopy.h"
#include "installer/InstallerState.h"
#include "installer/KitProgram.h"
#include "installer/SelfExtract.h"
#include "installer/Strings.h"
#include "platform/DriveMap.h"
#include "platform/ProgramDir.h"
#include "platform/XdgDirs.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int fail(const std::string& line)
{
    std::fprintf(stderr, "setup: %s\n", line.c_str());
    return 1;
}

// A new folder only this user may enter: <cache>/quil/setup-XXXXXX.
fs::path makePrivateFolder()
{
    const fs::path parent = quil::xdgCacheHome() / "quil";
    fs::create_directories(parent);
    std::string pattern = (parent / "setup-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a folder in " + parent.string() + ": " + std::strerror(errno));
    }
    ::chmod(pattern.c_str(), 0700);
    return pattern;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace quil;
    KitProgramSession session;
    InstallerState& state = installer();
    const fs::path self = runningExecutable();
    const std::optional<SetupArchive> source = findSetupArchive(self);
    if (!source) {
        return fail("no installer found beside " + self.string());
    }
    const auto windows = [&](const fs::path& native) {
        return state.drives.toWindows(native).value_or(native.string());
    };
    fs::path folder;
    fs::path program;
    // A copy that cannot be started is of no use to anybody.
    const auto failAndClean = [&folder](const std::string& line) {
        std::error_code ec;
        if (!folder.empty()) {
            fs::remove_all(folder, ec);
        }
        return fail(line);
    };
    try {
        folder = makePrivateFolder();
        TDizaCompress& archive = *state.archive;
        archive.setCompressedFile(windows(source->file));
        archive.Offset = source->offset;
        archive.ReadHeaders();
        if (archive.FileCount() == 0) {
            return failAndClean("the installer's archive " + source->file.string() + " holds no program");
        }
        std::vector<std::string> members;
        for (int i = 0; i < archive.FileCount(); ++i) {
            members.push_back(archive.headers().GetFileHeaders(i).SourcePath());
        }
        archive.ExtractDirectory = windows(folder);
        archive.setFilesToProcess(members);
        archive.Extract();
        if (archive.Abort) {
            return failAndClean("unpacking " + source->file.string() + " was stopped");
        }
        program = folder / fileNamePart(members.front());
    } catch (const std::exception& e) {
        return failAndClean(e.what());
    }

    std::vector<std::string> arguments{program.string(), "-s" + RemoveBackslash(windows(self.parent_path()))};
    if (source->selfExtracting) {
        arguments.push_back("-e" + self.filename().string());
    }
    arguments.emplace_back("-c");
    bool toDisk = false;
    for (int i = 1; i < argc; ++i) {
        toDisk = toDisk || quil::equalsNoCase(argv[i], "*TODISK");
    }
    if (toDisk) {
        arguments.emplace_back("-f");
    }
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return failAndClean("cannot start " + program.string() + ": " + std::strerror(errno));
    }
    if (child == 0) {
        ::execv(program.c_str(), pointers.data());
        std::fprintf(stderr, "setup: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
        ::_exit(1);
    }
    // A Ctrl+C at the terminal reaches the installer; the loader stays to clean up after it.
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGQUIT, SIG_IGN);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::error_code ec;
    if (fs::exists(folder, ec) && !keptForContinuation(program)) {
        fs::remove_all(folder, ec);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
