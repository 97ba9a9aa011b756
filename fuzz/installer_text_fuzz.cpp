// SPDX-License-Identifier: MIT
// The installer's texts from outside: the bytes as NUL-separated command-line arguments (through the
// switch parser and the -s/-e path conversion), as a user-dirs.dirs file, and as an argv written into a
// desktop entry's Exec, which must split back into the same argv by the freedesktop rules.
#include "core/UiPort.h"
#include "fuzz/ScratchFolder.h"
#include "installer/Component.h"
#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallerState.h"
#include "platform/DesktopEntry.h"
#include "platform/XdgDirs.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An Exec value split into arguments: blank-separated, quoted ones with \" \` \$ \\ escapes, "%%" a "%".
std::optional<std::vector<std::string>> splitExec(const std::string& exec)
{
    std::vector<std::string> argv;
    std::size_t i = 0;
    while (i < exec.size()) {
        if (exec[i] == ' ') {
            ++i;
            continue;
        }
        if (exec[i] != '"') {
            return std::nullopt; // every argument is written quoted
        }
        std::string arg;
        ++i;
        for (;; ++i) {
            if (i >= exec.size()) {
                return std::nullopt;
            }
            const char c = exec[i];
            if (c == '"') {
                ++i;
                break;
            }
            if (c == '\\' && i + 1 < exec.size()) {
                arg.push_back(exec[++i]);
            } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
                arg.push_back('%');
                ++i;
            } else {
                arg.push_back(c);
            }
        }
        argv.push_back(arg);
    }
    return argv;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const struct Scratch
    {
        quil::fuzz::ScratchFolder folder{"quil-fuzz-text"};
        Scratch()
        {
            const fs::path& dir = folder.root;
            fs::create_directories(dir / "config");
            ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
            ::setenv("HOME", (dir / "home").c_str(), 1);
            ::setenv("QUIL_REGISTRY_DIR", (dir / "registry").c_str(), 1);
        }
    } scratch;
    static quil::RecordingUi quiet;
    static const quil::ScopedPort<quil::UiPort> installedUi(quiet);
    const std::string text(reinterpret_cast<const char*>(data), size);

    // As arguments.
    std::vector<std::string> arguments;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\0') {
            arguments.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    quil::installer().reset();
    quil::installer().commandLine = arguments;
    quil::installer().configuration = std::make_unique<quil::ConfigurationForm>();
    auto& install = quil::installer().configuration->create<quil::TInstall>();
    try {
        install.ParseCommandLine();
        (void)install.switchText(quil::InstallSwitch::Source);
        (void)install.GetArchivePath();
    } catch (const quil::IException&) {
    }
    quil::installer().configuration.reset();

    // As the user's folder names.
    {
        std::ofstream out(scratch.folder.root / "config" / "user-dirs.dirs", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const fs::path desktop = quil::xdgDesktopDir();
    if (!desktop.is_absolute()) {
        std::abort();
    }

    // As an argv in a desktop entry.
    if (arguments.size() <= 8) {
        const std::string value = quil::escapeDesktopValue(quil::desktopExec(arguments));
        if (value.find('\n') != std::string::npos) {
            std::abort(); // a value never spans lines
        }
        const auto split = splitExec(quil::unescapeDesktopValue(value));
        if (!split || *split != arguments) {
            std::abort();
        }
    }
    return 0;
}
