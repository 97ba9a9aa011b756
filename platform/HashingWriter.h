// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "platform/Sha256.h"

#include <string>

namespace quil {

class OutputFile;

// Writes a stream of bytes to a file and computes its SHA-256 as they arrive, on the caller's thread: the
// network, not the disk or the digest, is what a download waits for.
class HashingWriter
{
public:
    explicit HashingWriter(OutputFile& output);
    HashingWriter(const HashingWriter&) = delete;
    HashingWriter& operator=(const HashingWriter&) = delete;

    // Writes and hashes the bytes. False once a write has come up short or raised QuilError; the file then
    // stays short and nothing more is written.
    bool append(ByteView bytes);
    // False when a write came up short or failed.
    bool finish() const;
    // After `finish`: the digest of every byte appended, as 64 lowercase hex digits.
    std::string digestHex();

private:
    OutputFile& m_output;
    Sha256 m_hash;
    bool m_failed = false;
};

} // namespace quil
