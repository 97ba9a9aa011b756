// SPDX-License-Identifier: MIT
// The weekly owner archive's handling over arbitrary archive bytes: the directory read with its limits,
// the choice of entries by safe base name, and the staging of every chosen entry into a scratch folder,
// then the commit. Nothing may appear outside the scratch folders, and no staging folder outlives it.
#include "fuzz/ScratchFolder.h"
#include "league/OwnerArchiveImport.h"
#include "platform/SafeExtract.h"
#include "platform/ZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// One scratch folder per process, with a program and a league folder inside; removed at exit.
const fs::path& scratch()
{
    static const quil::fuzz::ScratchFolder s("quil-owner-fuzz");
    static const bool made = [] {
        fs::create_directories(s.root / "prog");
        fs::create_directories(s.root / "league");
        return true;
    }();
    (void)made;
    return s.root;
}

std::size_t filesIn(const fs::path& folder)
{
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        (void)e;
        ++n;
    }
    return n;
}

void empty(const fs::path& folder)
{
    for (const auto& e : fs::directory_iterator(folder)) {
        fs::remove_all(e.path());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quil;
    const fs::path prog = scratch() / "prog";
    const fs::path league = scratch() / "league";
    const auto* first = reinterpret_cast<const std::byte*>(data);

    ZipReader zip;
    try {
        openOwnerArchive(zip, Bytes(first, first + size));
    } catch (const std::exception&) {
        return 0;
    }
    const OwnerArchivePlan plan = planOwnerArchive(zip);
    OwnerStagingError error;
    {
        std::optional<StagedOwnerArchive> staged = stageOwnerArchive(zip, plan, prog, league, error);
        if (staged) {
            // Every staged file waits in a staging folder of its own target folder.
            for (StagedEntry& entry : staged->proFiles) {
                const fs::path staging = entry.tempPath().parent_path();
                if (staging.parent_path() != prog || !staging.filename().string().starts_with(kStagingPrefix)) {
                    __builtin_trap();
                }
            }
            try {
                commitOwnerArchive(*staged, true);
            } catch (const std::exception&) {
                // A refused commit changes nothing: the folders, empty before, hold only the staging folders.
                for (const fs::path& folder : {prog, league}) {
                    for (const auto& e : fs::directory_iterator(folder)) {
                        if (!e.path().filename().string().starts_with(kStagingPrefix)) {
                            __builtin_trap();
                        }
                    }
                }
            }
        }
    }
    // Only plain files, directly in the two folders; nothing else under the scratch root.
    for (const auto& e : fs::recursive_directory_iterator(scratch())) {
        const fs::path parent = e.path().parent_path();
        const bool folder = e.path() == prog || e.path() == league;
        if (!folder && ((parent != prog && parent != league) || !e.is_regular_file() || e.is_symlink())) {
            __builtin_trap();
        }
        if (e.path().filename().string().starts_with(kStagingPrefix)) {
            __builtin_trap(); // a staging folder outlived its import
        }
    }
    if (filesIn(scratch()) != 2) {
        __builtin_trap();
    }
    empty(prog);
    empty(league);
    return 0;
}
