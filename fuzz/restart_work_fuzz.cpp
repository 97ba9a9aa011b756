// SPDX-License-Identifier: MIT
// What a restart finds from anywhere: the first byte chooses a replacement batch, a WININIT.INI, a
// pending replacement's values or Unfinished lines, and the rest is that. The restart work must end
// without a crash and leave every file outside the installer's temporary folder as it was.
#include "core/UiPort.h"
#include "installer/ApiRoutines.h"
#include "installer/InstallerState.h"
#include "installer/Registry.h"
#include "installer/RestartWork.h"
#include "installer/RunRecord.h"
#include "platform/PendingReplacements.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, std::string_view text)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Every file outside the temporary folder (and WININIT.INI, which the work renames) with its bytes.
std::map<fs::path, std::string> outsideFiles(const fs::path& root, const fs::path& temp)
{
    std::map<fs::path, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || p.parent_path() == temp || p.filename().string().starts_with("WININIT.")) {
            continue;
        }
        std::ifstream in(p, std::ios::binary);
        out[p] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return out;
}

struct Sandbox
{
    fs::path dir = fs::temp_directory_path() / ("quil-fuzz-restart-" + std::to_string(::getpid()));
    fs::path drive = dir / "C";
    fs::path temp = drive / "WINDOWS" / "TEMP";

    Sandbox()
    {
        ::setenv("QUIL_REGISTRY_DIR", (dir / "registry").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        quil::installer().drives.mount('C', drive);
    }
    ~Sandbox()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A fresh state: one file in each of two folders outside the temporary folder, two in it.
    void reset()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
        write(drive / "Q" / "Quil99.exe", "program");
        write(drive / "R" / "Quil99.1", "new program");
        fs::create_directories(temp);
        fs::permissions(temp, fs::perms::owner_all);
        write(temp / "bat1.bat", "erase \"C:\\Q\\Quil99.exe\"\r\nmove \"C:\\R\\Quil99.1\" \"C:\\Q\\Quil99.exe\"\r\n");
        write(temp / "bat2.1", "archive");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static quil::RecordingUi ui;
    static Sandbox sandbox;
    static const quil::ScopedPort<quil::UiPort> installedUi(ui);
    if (size == 0) {
        return 0;
    }
    sandbox.reset();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::map<fs::path, std::string> before = outsideFiles(sandbox.drive, sandbox.temp);
    try {
        switch (data[0] % 4) {
        case 0:
            write(sandbox.temp / "batF.bat", text);
            quil::RegisterRunOnce("ZuzivuduBatFile", "C:\\WINDOWS\\TEMP\\batF.bat", true);
            quil::RegisterRunOnce("ZuzivuduBatFile", text.substr(0, text.find('\n')), true);
            break;
        case 1:
            write(sandbox.drive / "WINDOWS" / "WININIT.INI", text);
            break;
        case 2: {
            // Values below the sandbox only: the queue names native paths.
            const std::size_t split = text.find('\0');
            const fs::path source = (sandbox.dir / text.substr(0, split)).lexically_normal();
            const fs::path target =
                (sandbox.dir / (split == std::string::npos ? std::string() : text.substr(split + 1)))
                    .lexically_normal();
            const auto inside = [&](const fs::path& p) {
                return p.string().starts_with(sandbox.dir.string() + "/") && p.string().find('\0') == std::string::npos;
            };
            if (inside(source) && inside(target)) {
                quil::schedulePendingReplacement(source, target);
            }
            break;
        }
        default:
            for (std::size_t start = 0; start < text.size();) {
                const std::size_t end = std::min(text.find('\n', start), text.size());
                try {
                    const quil::UnfinishedEntry entry = quil::parseUnfinished(text.substr(start, end - start));
                    if (entry.number == 1) {
                        quil::removeUnfinishedFile(entry.name);
                    }
                } catch (const std::exception&) {
                }
                start = end + 1;
            }
            break;
        }
    } catch (const std::exception&) {
        return 0;
    }
    quil::RunRestartWork();
    // Within one folder outside the temporary folder there is nothing to rename onto: nothing changes.
    if (data[0] % 4 != 2 && outsideFiles(sandbox.drive, sandbox.temp) != before) {
        std::abort();
    }
    return 0;
}
