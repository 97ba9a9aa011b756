// SPDX-License-Identifier: MIT
#include "tests/support/FuzzSeeds.h"

#include "platform/FileSystem.h"

#include <cstdlib>
#include <filesystem>

namespace quil::test {

// Looks up a fuzz seed in the corpus and optionally rewrites it. The old bytes are read before the
// write, so the caller still compares against the earlier seed; a missing file gives an empty
// optional.
std::optional<Bytes> committedSeed(std::string_view corpus, const std::string& name, const Bytes& written)
{
    const std::filesystem::path file = std::filesystem::path(QUIL_FUZZ_CORPUS_DIR) / corpus / name;
    std::optional<Bytes> committed;
    if (std::filesystem::exists(file)) {
        committed = readFile(file, 1u << 24);
    }
    if (std::getenv("QUIL_WRITE_FUZZ_SEEDS") != nullptr) {
        std::filesystem::create_directories(file.parent_path());
        writeFileAtomic(file, written);
    }
    return committed;
}

} // namespace quil::test
