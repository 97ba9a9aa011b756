// SPDX-License-Identifier: MIT
#include "tests/support/TempDir.h"

#include <fstream>
#include <iterator>

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace quil::test {

// Gives tests a private folder and a way to detect changes in a tree. The default constructor
// delegates to the one taking a base, which creates the folder on disk, and the destructor deletes
// it. A snapshot taken before an action can be compared with one taken after.
TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path())
{
}

TempDir::TempDir(const std::filesystem::path& base)
{
    // mkdtemp replaces the six X's in place, so the string must be writable and afterwards holds
    // the real name.
    std::string pattern = (base / "quil-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_path = pattern;
}

TempDir::~TempDir()
{
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the program.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path sandboxBase()
{
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
               ? std::filesystem::path("/dev/shm")
               : std::filesystem::temp_directory_path();
}

std::map<std::string, std::string> treeSnapshot(const std::filesystem::path& folder, const std::filesystem::path& skip)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = it->path().lexically_relative(folder);
        if (!skip.empty() && relative == skip) {
            // Skipping the entry alone would still descend into it and record its children.
            it.disable_recursion_pending();
            continue;
        }
        const fs::file_status status = it->symlink_status();
        std::string& entry = entries[relative.string()];
        // Permissions are written in decimal: mode 0644 appears as 420.
        entry = std::to_string(static_cast<int>(status.type())) + " " +
                std::to_string(static_cast<unsigned>(status.permissions())) + " ";
        if (status.type() == fs::file_type::symlink) {
            entry += fs::read_symlink(it->path()).string();
        } else if (status.type() == fs::file_type::regular) {
            std::ifstream in(it->path(), std::ios::binary);
            entry.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return entries;
}

} // namespace quil::test
