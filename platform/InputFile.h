// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace quil {

// A regular file open for reading at any position (shared with other readers). Opening never blocks
// on a device or a pipe: anything that is not a regular file does not open.
class InputFile
{
public:
    // None when the path is missing, not a regular file, or cannot be read.
    static std::optional<InputFile> open(const std::filesystem::path& path);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    std::uint64_t size() const noexcept
    {
        return m_size;
    }
    // Reads up to `buffer.size()` bytes at `offset`; the count read (short only at the file's end).
    // Throws QuilError(Io) when the system fails.
    std::size_t readAt(std::uint64_t offset, std::span<std::byte> buffer) const;
    // Exactly `n` bytes at `offset` (n at most 16 MiB), or none.
    std::optional<Bytes> read(std::uint64_t offset, std::uint64_t n) const;

private:
    InputFile(int fd, std::uint64_t size) : m_fd(fd), m_size(size)
    {
    }

    int m_fd = -1;
    std::uint64_t m_size = 0;
};

} // namespace quil
