// SPDX-License-Identifier: MIT
// The weekly owner archive's handling over arbitrary archive bytes: the directory read with its limits,
// the choice of entries by safe base name, and the staging of every chosen entry into a scratch folder,
// then the commit. Nothing may appear outside the scratch folders, and a failed staging leaves nothing.
#include "league/OwnerArchiveImport.h"
#include "platform/ZipArchive.h"

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// One scratch folder per process, with a program and a league folder inside; removed at exit.
struct Scratch
{
    fs::path root;

    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "quil-owner-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            __builtin_trap();
        }
        root = pattern;
        fs::create_directories(root / "prog");
        fs::create_directories(root / "league");
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const fs::path& scratch()
{
    static Scratch s;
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
            for (StagedEntry& entry : staged->proFiles) {
                if (entry.tempPath().parent_path() != prog) {
                    __builtin_trap();
                }
                try {
                    entry.commit();
                } catch (const std::exception&) {
                }
            }
            if (staged->league) {
                try {
                    staged->league->commit();
                } catch (const std::exception&) {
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
        const std::string name = e.path().filename().string();
        if (name.starts_with(".quil-extract-") && name.size() == 20 && name.find(".Z") == std::string::npos &&
            name.find(".z") == std::string::npos) {
            __builtin_trap(); // a temporary file outlived its staging
        }
    }
    if (filesIn(scratch()) != 2) {
        __builtin_trap();
    }
    empty(prog);
    empty(league);
    return 0;
}
