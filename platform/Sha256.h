// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace quil {

// SHA-256 over bytes given in pieces (libcrypto's digest interface).
class Sha256
{
public:
    using Digest = std::array<std::byte, 32>;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(ByteView bytes);
    // The digest of everything given since construction or the last finish; starts afresh.
    Digest finish();
    // The same as 64 lowercase hex digits.
    std::string finishHex();

private:
    struct Context;
    Context* m_context;
};

// 64 lowercase hex digits.
std::string toHex(const Sha256::Digest& digest);
std::string sha256Hex(ByteView bytes);
// The digest of a regular file read in pieces; none when it cannot be read.
std::optional<std::string> sha256FileHex(const std::filesystem::path& path);

} // namespace quil
