// SPDX-License-Identifier: MIT
#include "tests/installer/ui/ProcessInputs.h"

#include "tests/support/CommandOutput.h"

#include <fstream>

namespace fs = std::filesystem;

namespace quil::test {

fs::path processInput(const std::string& relative)
{
    return fs::path(QUIL_PROCESS_INPUTS) / relative;
}

std::string buildFailure(const std::string& build)
{
    const std::string status = readTextFile(processInput(build + "/build-status.txt"));
    // Only the exact text 0 counts as success; any other content is reported together with the
    // build's standard error.
    if (status == "0") {
        return {};
    }
    return "QuilInst -b of the " + build + " build ended with <" + status +
           ">: " + readTextFile(processInput(build + "/build-stderr.txt"));
}

void copyTree(const fs::path& from, const fs::path& to, const std::string& skip)
{
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        // Compares names of direct children only, so an entry of that name deeper down is still
        // copied. The default empty name matches nothing.
        if (entry.path().filename() != skip) {
            // Links are copied as links, not as their targets. No overwrite option is given, so a
            // file already at the destination makes the copy throw.
            fs::copy(entry.path(), to / entry.path().filename(),
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
    }
}

void writeText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace quil::test
