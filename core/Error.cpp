// SPDX-License-Identifier: MIT
#include "core/Error.h"

namespace quil {

// Throws the core's coded exceptions. raise picks the class from the code, while throwOutOfRange
// puts the value and its bounds into the message and throws RangeError directly.
QuilError::QuilError(ErrorCode code, const std::string& message) : std::runtime_error(message), m_code(code)
{
}

RangeError::RangeError(const std::string& message) : QuilError(ErrorCode::Range, message)
{
}

void raise(ErrorCode code, const std::string& message)
{
    // A Range code has to arrive as RangeError, so that handlers for that type catch it.
    if (code == ErrorCode::Range) {
        throw RangeError(message);
    }
    throw QuilError(code, message);
}

void throwOutOfRange(long long value, long long low, long long high, const char* what)
{
    throw RangeError(std::string(what) + " " + std::to_string(value) + " outside " + std::to_string(low) + ".." +
                     std::to_string(high));
}

} // namespace quil
