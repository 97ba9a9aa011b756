// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace quil {

// The installer's failures. Their texts are the system's own and are never translated.
class ECustomZuzivuduAbnormal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class EZuzivuduAbnormal : public ECustomZuzivuduAbnormal
{
public:
    using ECustomZuzivuduAbnormal::ECustomZuzivuduAbnormal;
};

// The install archive.
class EDizaCompress : public EZuzivuduAbnormal
{
public:
    using EZuzivuduAbnormal::EZuzivuduAbnormal;
};

class EycDiskFull : public EDizaCompress
{
public:
    EycDiskFull() : EDizaCompress("The disk is full")
    {
    }
};

class EycAborted : public EDizaCompress
{
public:
    EycAborted() : EDizaCompress("Operation aborted by user")
    {
    }
};

// The system routines (Windows facts).
class EAPIRoutines : public EZuzivuduAbnormal
{
public:
    using EZuzivuduAbnormal::EZuzivuduAbnormal;
};

// A registry write that failed; outside the kit's hierarchy.
class EIRCannotWriteValue : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The quiet abort: the operations swallow it without a message.
class SilentAbort : public std::exception
{
public:
    const char* what() const noexcept override
    {
        return "silent abort";
    }
};

// A message argument: a text for "%s", a number for "%d".
using MessageArg = std::variant<std::string_view, long long>;

// Fills each "%s" and "%d" of `text` in order; "%%" is a percent sign. A missing, extra or mistyped
// argument is a programming error (std::logic_error).
std::string formatMessage(std::string_view text, std::initializer_list<MessageArg> args);

} // namespace quil
