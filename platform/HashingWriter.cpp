// SPDX-License-Identifier: MIT
#include "platform/HashingWriter.h"

#include "core/Error.h"
#include "platform/OutputFile.h"

namespace quil {

// Hashes each chunk on its way to an OutputFile, so the digest needs no second read; the first
// short or throwing write sticks, and later appends neither hash nor write.
HashingWriter::HashingWriter(OutputFile& output) : m_output(output)
{
}

bool HashingWriter::append(ByteView bytes)
{
    if (m_failed) {
        return false;
    }
    m_hash.update(bytes);
    try {
        m_failed = m_output.write(bytes) != bytes.size();
    } catch (const QuilError&) {
        m_failed = true;
    }
    return !m_failed;
}

bool HashingWriter::finish() const
{
    return !m_failed;
}

std::string HashingWriter::digestHex()
{
    return m_hash.finishHex();
}

} // namespace quil
