// SPDX-License-Identifier: MIT
// What the program-group stand-in may find or be sent: the bytes up to the first NUL are a group file
// "G.grp" as found in its folder, the rest are commands, one a line. The stand-in and the client's
// reading of its listings must end without a crash, write nothing outside the folder, and leave every
// group file it writes readable with a first line counting its items.
#include "installer/ProgramManager.h"
#include "platform/ProgramManagerStandIn.h"

#include "fuzz/ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static quil::fuzz::ScratchFolder scratch("quil-fuzz-progman");
    const fs::path folder = scratch.root / "Progman";
    std::error_code ec;
    fs::remove_all(scratch.root, ec);
    fs::create_directories(folder);

    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    {
        std::ofstream out(folder / "G.grp", std::ios::binary);
        out << input.substr(0, split);
    }
    quil::ProgramManagerStandIn standIn(folder);
    if (!standIn.connect("PROGMAN", "PROGMAN")) {
        __builtin_trap();
    }
    std::string commands = split == std::string::npos ? std::string() : input.substr(split + 1);
    std::size_t start = 0;
    while (start <= commands.size()) {
        std::size_t end = commands.find('\n', start);
        if (end == std::string::npos) {
            end = commands.size();
        }
        const std::string command = commands.substr(start, end - start);
        standIn.execute(command);
        if (const auto parsed = quil::ProgramManagerStandIn::parseCommand(command)) {
            (void)quil::ProgramManagerStandIn::splitFields(parsed->second);
        }
        start = end + 1;
    }

    // The client reads the original listing as the stand-in answers it.
    auto peer = std::make_unique<quil::ProgramManagerStandIn>(folder);
    quil::TProgramManager manager(std::move(peer));
    manager.SelectGroup("G");
    for (int i = 0; i <= manager.ItemCount() + 1 && i < 64; ++i) {
        (void)manager.ItemName(i);
        (void)manager.ItemCommandLine(i);
        (void)manager.ItemField(i, 8);
    }
    (void)manager.FindItem("A");

    // Nothing beside the folder; every group file the stand-in wrote counts its items.
    for (const auto& entry : fs::directory_iterator(scratch.root)) {
        if (entry.path() != folder) {
            __builtin_trap();
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".grp" || entry.path().filename() == "G.grp") {
            continue;
        }
        const std::string text = readAll(entry.path());
        const std::size_t firstLine = text.find('\n');
        const std::string header = text.substr(0, firstLine);
        const std::string count = std::to_string(quil::ProgramManagerStandIn::itemLines(text).size());
        if (!header.ends_with("\"," + count)) {
            __builtin_trap();
        }
    }
    return 0;
}
