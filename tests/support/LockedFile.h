// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace quil::test {

// An advisory lock on an existing file, held while this lives, as another program that holds the file open
// would hold it: fileInUse() counts the file as in use. Throws std::runtime_error when the file cannot be
// opened or locked.
class LockedFile
{
public:
    explicit LockedFile(const std::filesystem::path& file);
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    // Lets the file go before the end of the scope.
    void release();

private:
    int m_fd = -1;
};

} // namespace quil::test
