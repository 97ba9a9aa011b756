// SPDX-License-Identifier: MIT
// The registry file is the user's to edit: any bytes must read without failing, and a write must keep
// every value that was readable before it.
#include "platform/SettingsStore.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One scratch folder for the run, removed at exit.
    static const struct Scratch
    {
        fs::path dir = fs::temp_directory_path() / ("quil-fuzz-" + std::to_string(::getpid()));
        Scratch()
        {
            fs::create_directories(dir);
        }
        ~Scratch()
        {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } scratch;
    const fs::path file = scratch.dir / "registry.txt";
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
