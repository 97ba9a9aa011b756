// SPDX-License-Identifier: MIT
#include "installer/RestartWork.h"

#include "core/AsciiCase.h"
#include "core/IniDocument.h"
#include "installer/ApiRoutines.h"
#include "installer/InstallerState.h"
#include "installer/Registry.h"
#include "installer/ReplacementBatch.h"
#include "installer/Strings.h"
#include "installer/TemporaryFiles.h"
#include "platform/FileSystem.h"
#include "platform/PendingReplacements.h"
#include "platform/ZipArchive.h"

#include <sys/stat.h>

#include <cstdio>
#include <optional>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Carries out, at a later start, the file replacements that had to wait: those the platform layer
// holds as pending, the renames listed in WININIT.INI, and the batches named under the RunOnce
// key. RunRestartWork makes these three passes in that order, and they add their outcomes to one
// shared list of steps. The INI and batch passes hand their file pairs to renameOver, which acts
// only on a target and its numbered sibling. They also retire their source, by renaming the INI
// file or deleting the registry value, so that the same work is not found again at the next start.
constexpr std::string_view kBatchValue = "ZuzivuduBatFile";
constexpr std::uint64_t kTextCap = 1 << 20;

bool isRegularFile(const fs::path& path)
{
    struct stat st
    {
    };
    // lstat does not follow a symbolic link, so a link counts as no regular file, as does a path
    // that is missing or cannot be examined.
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Renames the new file over the target when it is the target's numbered sibling and both are there.
std::string renameOver(std::string_view target, std::string_view newFile)
{
    const DriveMap& drives = installer().drives;
    const std::optional<fs::path> t = drives.toNative(target);
    const std::optional<fs::path> n = drives.toNative(newFile);
    // The pair is checked in its Windows form and again as native paths, because the rename acts
    // on the native ones.
    if (!t || !n || !isReplacementPair(target, newFile) || t->parent_path() != n->parent_path() || *t == *n ||
        !isRegularFile(*n) || !isRegularFile(*t)) {
        return "skipped";
    }
    // The rename puts the new file in the target's place in one step. If it fails both files stay
    // as they were, which is reported as "kept"; "skipped" means that it was not tried.
    return std::rename(n->c_str(), t->c_str()) == 0 ? "replaced" : "kept";
}

std::string text(const fs::path& file)
{
    const Bytes bytes = readFile(file, kTextCap);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// "ZuzivuduBatFile" or that name followed by a number.
bool isBatchValue(std::string_view name)
{
    if (name.size() < kBatchValue.size() || !equalsNoCase(name.substr(0, kBatchValue.size()), kBatchValue)) {
        return false;
    }
    const std::string_view number = name.substr(kBatchValue.size());
    // Nothing after the name passes as well, since an empty text holds no character that is not a
    // digit. "ZuzivuduBatFile12" matches, "ZuzivuduBatFileX" does not.
    return number.find_first_not_of("0123456789") == std::string_view::npos;
}

void pendingWork(std::vector<RestartWorkStep>& steps)
{
    const PendingResult done = applyPendingReplacements();
    for (const fs::path& p : done.replaced) {
        steps.push_back({"pending", p.string(), "replaced"});
    }
    for (const fs::path& p : done.kept) {
        steps.push_back({"pending", p.string(), "kept"});
    }
    for (const fs::path& p : done.dropped) {
        steps.push_back({"pending", p.string(), "dropped"});
    }
}

void wininitWork(std::vector<RestartWorkStep>& steps)
{
    const std::string folder = GetWindowsDir();
    const std::optional<fs::path> ini = installer().drives.toNative(AddBackslash(folder) + "WININIT.INI");
    if (!ini || !isRegularFile(*ini)) {
        return;
    }
    const Bytes bytes = readFile(*ini, kTextCap);
    for (RestartWorkStep& step : applyWininitRenames(decodeIniBytes(bytes))) {
        steps.push_back(std::move(step));
    }
    // Moved aside only after its entries were tried. If reading throws, this line is not reached
    // and the file stays for a later start. A failed rename is ignored.
    std::error_code ec;
    fs::rename(*ini, ini->parent_path() / "WININIT.BAK", ec);
}

void batchWork(std::vector<RestartWorkStep>& steps)
{
    std::vector<std::pair<std::string, std::string>> batches;
    {
        TysflRegistry reg;
        reg.setRootKey(RegistryRoot::LocalMachine);
        if (!reg.OpenKeyPath(kRunOnceKey, false)) {
            return;
        }
        // The names are a copy, so deleting values inside the loop does not disturb it. All batch
        // values are gone before the first batch is performed, so each is tried once, whatever its
        // outcome.
        for (const std::string& name : reg.GetValueNames()) {
            if (!isBatchValue(name)) {
                continue;
            }
            std::string path;
            try {
                path = reg.ReadString(name);
            } catch (const ERegistryException&) {
            }
            reg.DeleteValue(name);
            batches.emplace_back(name, path);
        }
    }
    for (const auto& [name, path] : batches) {
        std::string outcome = "skipped";
        // The try stands inside the loop so that a batch that cannot be read costs only its own
        // step, which stays "skipped".
        try {
            // Only a .bat file that installerTemporaryFile accepts is read, whatever path the
            // registry value holds.
            if (const std::optional<fs::path> file = installerTemporaryFile(path, ".bat")) {
                if (const std::optional<ReplacementPair> pair = parseReplacementBatch(text(*file))) {
                    outcome = renameOver(pair->target, pair->newFile);
                }
            }
        } catch (const std::exception&) {
        }
        steps.push_back({"batch", name + "=" + path, outcome});
    }
}

} // namespace

std::vector<RestartWorkStep> applyWininitRenames(std::string_view text)
{
    std::vector<RestartWorkStep> steps;
    const IniDocument doc(text);
    for (const auto& [target, newFile] : doc.entries("Rename")) {
        std::string outcome = "skipped";
        // In this section the key is the target and the value the new file; the target NUL asks
        // for the file to be deleted.
        if (equalsNoCase(target, "NUL")) {
            // A deletion is done only for a file the installer made for itself.
            const std::optional<fs::path> n = installerTemporaryFile(newFile, {});
            std::error_code ec;
            // remove gives false for a file that is not there, so the step stays "skipped", as it
            // does on an error.
            if (n && fs::remove(*n, ec)) {
                outcome = "deleted";
            }
        } else {
            outcome = renameOver(target, newFile);
        }
        steps.push_back({"wininit", std::string(target) + "=" + std::string(newFile), outcome});
    }
    return steps;
}

std::vector<RestartWorkStep> RunRestartWork()
{
    std::vector<RestartWorkStep> steps;
    // Each pass has its own try, so a failing one does not hold up the next. Steps it added before
    // the exception stay in the list.
    for (auto* work : {&pendingWork, &wininitWork, &batchWork}) {
        try {
            work(steps);
        } catch (const std::exception&) {
            // What cannot be done now stays for a later start.
        }
    }
    return steps;
}

} // namespace quil
