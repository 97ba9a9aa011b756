// SPDX-License-Identifier: MIT
#include "core/ByteReader.h"

#include "core/Error.h"

namespace quil {

void ByteReader::seek(std::size_t pos)
{
    // The message is built only on failure: this runs for every field read.
    if (pos > m_bytes.size()) {
        // A position equal to the size is accepted and means the end. Nothing moves m_pos beyond
        // the size, which keeps the subtraction in remaining() from wrapping.
        raise(ErrorCode::Truncated,
              "seek to " + std::to_string(pos) + " past the end (" + std::to_string(m_bytes.size()) + " bytes)");
    }
    m_pos = pos;
}

void ByteReader::skip(std::size_t n)
{
    // Goes through take for its bounds check and drops the view.
    take(n);
}

ByteView ByteReader::take(std::size_t n)
{
    // Compared with what remains, since m_pos + n could overflow for a huge n. The check precedes
    // the move, so a failed read leaves the position where it was.
    if (n > remaining()) {
        raise(ErrorCode::Truncated, "need " + std::to_string(n) + " bytes at offset " + std::to_string(m_pos) + ", " +
                                        std::to_string(remaining()) + " remain");
    }
    // A view, not a copy: it is valid only as long as the buffer the reader was given.
    ByteView out = m_bytes.subspan(m_pos, n);
    m_pos += n;
    return out;
}

std::uint8_t ByteReader::u8()
{
    // The offset is 0 because take returns a view that starts at the field itself; the other
    // fixed-size reads work alike.
    return le::u8(take(1), 0);
}
std::uint16_t ByteReader::u16()
{
    return le::u16(take(2), 0);
}
std::int16_t ByteReader::i16()
{
    return le::i16(take(2), 0);
}
std::uint32_t ByteReader::u32()
{
    return le::u32(take(4), 0);
}
std::int32_t ByteReader::i32()
{
    return le::i32(take(4), 0);
}
float ByteReader::f32()
{
    return le::f32(take(4), 0);
}
double ByteReader::f64()
{
    return le::f64(take(8), 0);
}
ByteView ByteReader::bytes(std::size_t n)
{
    return take(n);
}
std::string ByteReader::shortString(std::size_t maxLen)
{
    // The field takes its full width whatever its length byte says: maxLen 20 moves the position
    // by 21.
    return le::shortString(take(1 + maxLen), 0, maxLen);
}

std::span<std::byte> ByteWriter::grow(std::size_t n)
{
    const std::size_t at = m_bytes.size();
    m_bytes.resize(at + n);
    // The span covers just the n new bytes and must be filled before the next append, which may
    // move the buffer.
    return std::span<std::byte>(m_bytes).subspan(at, n);
}

void ByteWriter::u8(std::uint8_t v)
{
    le::putU8(grow(1), 0, v);
}
void ByteWriter::u16(std::uint16_t v)
{
    le::putU16(grow(2), 0, v);
}
void ByteWriter::i16(std::int16_t v)
{
    le::putI16(grow(2), 0, v);
}
void ByteWriter::u32(std::uint32_t v)
{
    le::putU32(grow(4), 0, v);
}
void ByteWriter::i32(std::int32_t v)
{
    le::putI32(grow(4), 0, v);
}
void ByteWriter::f32(float v)
{
    le::putF32(grow(4), 0, v);
}
void ByteWriter::f64(double v)
{
    le::putF64(grow(8), 0, v);
}
void ByteWriter::bytes(ByteView b)
{
    // b must not be a view of this writer's own buffer, which the insertion may move while
    // copying.
    m_bytes.insert(m_bytes.end(), b.begin(), b.end());
}
void ByteWriter::zeros(std::size_t n)
{
    m_bytes.resize(m_bytes.size() + n, std::byte{0});
}
void ByteWriter::shortString(std::string_view utf8, std::size_t maxLen)
{
    // Reserves the whole field even for a short text, matching what ByteReader::shortString
    // consumes.
    le::putShortString(grow(1 + maxLen), 0, maxLen, utf8);
}

} // namespace quil
