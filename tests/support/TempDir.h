// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace quil::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end of scope.
class TempDir
{
public:
    TempDir();
    // The same under `base`.
    explicit TempDir(const std::filesystem::path& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const
    {
        return m_path;
    }
    // The folder with a trailing separator, as ProgramDir keeps it.
    std::string dirWithSlash() const
    {
        return m_path.string() + "/";
    }
    std::filesystem::path operator/(const std::string& name) const
    {
        return m_path / name;
    }

private:
    std::filesystem::path m_path;
};

// The place for sandboxes whose programs sync what they write: memory (/dev/shm) when the machine offers
// it, where a sync costs nothing, else the system's temporary folder. What a test checks there must not
// depend on the disk.
std::filesystem::path sandboxBase();

// Every entry under `folder` (links not followed) by its relative path: its kind and permissions, and a
// file's bytes or a link's target; `skip` (relative, may be empty) is left out with all under it. Two
// snapshots compare equal when nothing under the folder changed.
std::map<std::string, std::string> treeSnapshot(const std::filesystem::path& folder,
                                                const std::filesystem::path& skip = {});

} // namespace quil::test
