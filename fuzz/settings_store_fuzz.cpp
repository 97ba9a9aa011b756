// SPDX-License-Identifier: MIT
// The registry file is the user's to edit: any bytes must read without failing, and a write must keep
// every value that was readable before it.
#include "fuzz/ScratchFolder.h"
#include "platform/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every input starts in an empty folder: the store keeps a copy of each damaged file it meets there,
    // at most 999 a day, so a folder kept across inputs would soon make it refuse.
    static const quil::fuzz::ScratchFolder scratch("quil-registry-fuzz");
    const fs::path dir = scratch.root / "input";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directory(dir);
    const fs::path file = dir / "registry.txt";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    quil::SettingsStore store(file);
    std::vector<std::pair<std::string, std::vector<std::string>>> before;
    for (const std::string& top : store.subkeyNames("")) {
        for (const std::string& key : {top, top + "\\QuillanMain"}) {
            before.emplace_back(key, store.valueNames(key));
        }
    }
    store.writeString("Fuzz\\Key", "name", std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& [key, names] : before) {
        for (const std::string& name : names) {
            if (!store.valueExists(key, name)) {
                std::abort();
            }
        }
    }
    if (store.readString("Fuzz\\Key", "name") != std::string(reinterpret_cast<const char*>(data), size)) {
        std::abort();
    }
    return 0;
}
