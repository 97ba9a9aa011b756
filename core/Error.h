// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace quil {

// What went wrong while reading or writing outside bytes.
enum class ErrorCode {
    Truncated, // fewer bytes than a field needs
    BadValue,  // a value outside its allowed range
    TooLarge,  // a size above its cap
    Corrupt,   // structure that cannot be right (bad ZIP, bad header)
    Io,        // the file system refused
    Range,     // a table index outside its range
};

// The one error type of the core. Carries a code and where it happened.
class QuilError : public std::runtime_error
{
public:
    QuilError(ErrorCode code, const std::string& message);

    ErrorCode code() const noexcept
    {
        return m_code;
    }

private:
    ErrorCode m_code;
};

// A table index outside the table's range: the command stops, the program goes on.
class RangeError : public QuilError
{
public:
    explicit RangeError(const std::string& message);
};

[[noreturn]] void raise(ErrorCode code, const std::string& message);

// Refuses a value outside low..high with a RangeError "<what> <value> outside <low>..<high>". Kept out of
// line so that the checks that call it stay small.
[[noreturn, gnu::cold]] void throwOutOfRange(long long value, long long low, long long high, const char* what);

// The range check of an index or a count: throws the RangeError above when value is outside low..high.
inline void requireRange(long long value, long long low, long long high, const char* what)
{
    if (value < low || value > high) [[unlikely]] {
        throwOutOfRange(value, low, high, what);
    }
}

// One-line check that throws a coded error.
inline void require(bool condition, ErrorCode code, const char* message)
{
    if (!condition) {
        raise(code, message);
    }
}

inline void require(bool condition, ErrorCode code, const std::string& message)
{
    if (!condition) {
        raise(code, message);
    }
}

} // namespace quil
