// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace quil {

// A cursor over outside bytes: little-endian, every read checked against the bytes remaining.
class ByteReader
{
public:
    explicit ByteReader(ByteView bytes) : m_bytes(bytes)
    {
    }

    std::size_t position() const noexcept
    {
        return m_pos;
    }
    std::size_t size() const noexcept
    {
        return m_bytes.size();
    }
    std::size_t remaining() const noexcept
    {
        return m_bytes.size() - m_pos;
    }
    bool atEnd() const noexcept
    {
        return m_pos >= m_bytes.size();
    }

    void seek(std::size_t pos);
    void skip(std::size_t n);

    std::uint8_t u8();
    std::uint16_t u16();
    std::int16_t i16();
    std::uint32_t u32();
    std::int32_t i32();
    float f32();
    double f64();

    // The next n bytes, as a view into the buffer.
    ByteView bytes(std::size_t n);
    // A length byte and maxLen characters (the length clamped to maxLen), as UTF-8.
    std::string shortString(std::size_t maxLen);

private:
    ByteView take(std::size_t n);

    ByteView m_bytes;
    std::size_t m_pos = 0;
};

// Appends little-endian fields to a growing buffer.
class ByteWriter
{
public:
    ByteWriter() = default;

    const Bytes& bytes() const noexcept
    {
        return m_bytes;
    }
    Bytes take() noexcept
    {
        return std::move(m_bytes);
    }
    std::size_t size() const noexcept
    {
        return m_bytes.size();
    }

    void u8(std::uint8_t v);
    void u16(std::uint16_t v);
    void i16(std::int16_t v);
    void u32(std::uint32_t v);
    void i32(std::int32_t v);
    void f32(float v);
    void f64(double v);
    void bytes(ByteView b);
    void zeros(std::size_t n);
    // A length byte and maxLen characters: UTF-8 text written as Windows-1252, cut to maxLen, zero-filled.
    void shortString(std::string_view utf8, std::size_t maxLen);

private:
    std::span<std::byte> grow(std::size_t n);

    Bytes m_bytes;
};

} // namespace quil
