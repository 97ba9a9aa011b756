// SPDX-License-Identifier: MIT
// QuilUninstall, the kit's uninstall program (shipped as uninstall.exe): removes what a product's uninstall
// record lists - files and symbolic links only, never through a link, never a folder's contents - then
// every folder that became empty, upwards, short of the user's shell and data folders, and finally the
// record itself. Arguments joined by blanks name the product (none: the only product with a record);
// --dry-run only lists. Exit code 0, or 1 when there is no record.
#include "core/UiPort.h"
#include "installer/ApiRoutines.h"
#include "installer/InstallerCopy.h"
#include "installer/InstallerState.h"
#include "installer/KitProgram.h"
#include "installer/Registry.h"
#include "installer/ShellFolders.h"
#include "installer/Strings.h"
#include "installer/UninstallRecord.h"
#include "platform/DriveMap.h"
#include "platform/PendingReplacements.h"
#include "platform/ProgramDir.h"
#include "platform/SettingsStore.h"
#include "platform/XdgDirs.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLocalMachine = 4;

int fail(const std::string& line)
{
    std::fprintf(stderr, "uninstall: %s\n", line.c_str());
    return 1;
}

std::string recordsKey()
{
    std::string key(quil::kUninstallKeys);
    key = key.substr(1, key.size() - 2); // the store's keys have no leading or trailing backslash
    return key;
}

// The recorded paths of a product's key, in record order: each "Files" subkey's File<n> values by n,
// then the path part of each ActiveX entry.
std::vector<std::string> recordedPaths(const quil::SettingsStore& store, const std::string& key)
{
    std::vector<std::string> paths;
    for (int k = 0; k < quil::kUninstallFileKeys; ++k) {
        const std::string sub = key + "\\Files" + (k == 0 ? std::string() : std::to_string(k));
        if (!store.keyExists(sub)) {
            continue;
        }
        std::vector<std::pair<long, std::string>> numbered;
        for (const std::string& name : store.valueNames(sub)) {
            if (name.size() > 4 && (name.starts_with("File") || name.starts_with("file")) &&
                std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                name.size() < 14) {
                numbered.emplace_back(std::stol(name.substr(4)), store.readString(sub, name));
            }
        }
        std::sort(numbered.begin(), numbered.end());
        for (auto& entry : numbered) {
            paths.push_back(std::move(entry.second));
        }
    }
    const std::string activeX = key + "\\ActiveX";
    if (store.keyExists(activeX)) {
        for (const std::string& name : store.valueNames(activeX)) {
            paths.push_back(quil::GetField(store.readString(activeX, name), 1));
        }
    }
    return paths;
}

// Folders that stay even when they become empty.
std::set<fs::path> keptFolders()
{
    std::set<fs::path> kept;
    const auto keep = [&](const fs::path& path) {
        if (!path.empty()) {
            std::error_code ec;
            const fs::path normal = fs::weakly_canonical(path, ec);
            kept.insert((ec ? path : normal).lexically_normal());
        }
    };
    const quil::DriveMap& drives = quil::installer().drives;
    for (const std::string& shell : {quil::GetStartMenuDir(), quil::GetProgramsMenuDir(), quil::GetDesktopDir(),
                                     quil::GetStartupDir(), quil::GetProgramFilesDir(), quil::GetCommonFilesDir()}) {
        if (const auto native = drives.toNative(shell)) {
            keep(*native);
        }
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (const auto root = drives.mountPoint(letter)) {
            keep(*root);
        }
    }
    keep(quil::xdgDataHome());
    keep(quil::xdgDataHome() / "applications");
    keep(quil::xdgDesktopDir());
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        keep(home);
    }
    keep("/");
    for (const auto folder : {&quil::GetWindowsDir, &quil::GetSystemDir, &quil::GetTempDir}) {
        try {
            if (const auto native = drives.toNative(folder())) {
                keep(*native);
            }
        } catch (const std::exception&) {
            // A folder that cannot be named cannot be reached either.
        }
    }
    return kept;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace quil;
    KitProgramSession session;
    InstallerState& state = installer();
    bool dryRun = false;
    std::string product;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--dry-run") {
            dryRun = true;
            continue;
        }
        product += (product.empty() ? "" : " ") + arg;
    }
    try {
        if (!dryRun) {
            publishShellFolders();
        }
        const SettingsStore store = SettingsStore::forRoot(RegistryRoot::LocalMachine);
        const std::string records = recordsKey();
        if (product.empty()) {
            std::vector<std::string> candidates;
            for (const std::string& name : store.subkeyNames(records)) {
                if (store.keyExists(records + "\\" + name + "\\Files")) {
                    candidates.push_back(name);
                }
            }
            if (candidates.size() != 1) {
                return fail(candidates.empty() ? "no product is recorded for uninstalling"
                                               : "several products are recorded; name the one to uninstall");
            }
            product = candidates.front();
        }
        const std::string key = records + "\\" + product;
        if (!store.keyExists(key)) {
            return fail("no uninstall record for " + product);
        }
        const fs::path self = runningExecutable();
        bool removeSelf = false;
        std::vector<fs::path> folders;
        const auto removeFile = [&](const fs::path& path) {
            std::printf("%s %s\n", dryRun ? "would remove" : "removed", path.c_str());
            if (!dryRun) {
                std::error_code ec;
                fs::remove(path, ec);
            }
        };
        std::vector<fs::path> recordedFiles;
        for (const std::string& recorded : recordedPaths(store, key)) {
            const std::optional<fs::path> native = state.drives.toNative(Trim(recorded));
            if (!native) {
                continue;
            }
            recordedFiles.push_back(*native);
            std::error_code ec;
            const fs::file_status status = fs::symlink_status(*native, ec);
            if (ec || !(fs::is_regular_file(status) || fs::is_symlink(status))) {
                continue;
            }
            folders.push_back(native->parent_path());
            if (fs::is_regular_file(status) && fs::equivalent(*native, self, ec)) {
                removeSelf = true;
                continue;
            }
            removeFile(*native);
        }
        if (removeSelf) {
            removeFile(self);
        }
        if (!dryRun) {
            // A replacement still waiting for a removed file would bring it back: it goes with its new file,
            // and the continuation with its installer copy once nothing is left queued.
            for (const fs::path& source : dropPendingReplacements(recordedFiles)) {
                std::printf("removed %s\n", source.c_str());
                folders.push_back(source.parent_path());
            }
            dropIdleContinuation();
            const std::set<fs::path> kept = keptFolders();
            std::sort(folders.begin(), folders.end());
            folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
            // Deeper folders first, so a parent is tried after its children.
            std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
                return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
            });
            for (fs::path folder : folders) {
                while (!folder.empty() && folder != folder.root_path()) {
                    std::error_code ec;
                    const fs::path normal = fs::weakly_canonical(folder, ec).lexically_normal();
                    if (kept.contains(ec ? folder : normal) || ::rmdir(folder.c_str()) != 0) {
                        break;
                    }
                    std::printf("removed %s\n", folder.c_str());
                    folder = folder.parent_path();
                }
            }
            DeleteRegKeyTree(kLocalMachine, "\\" + key);
            std::printf("removed the record of %s\n", product.c_str());
        }
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return 0;
}
