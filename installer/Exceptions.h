// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace quil {

// A message argument: a text for "%s", a number for "%d".
using MessageArg = std::variant<std::string_view, long long>;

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

// The install-time aborts; their texts are never translated by the class (the raiser may).
class EAI : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kUserAbortText = "Installation aborted by the user";

class EAIUserAbort : public EAI
{
public:
    EAIUserAbort() : EAI(std::string(kUserAbortText))
    {
    }
};

class EAICannotExpandContainerDirMV : public EAI
{
public:
    using EAI::EAI;
};

class EAICannotExpandInstallDirMV : public EAI
{
public:
    using EAI::EAI;
};

// The component failures: the English text is translated into the install language, then filled with its
// arguments. A translation that does not take the arguments gives way to the English text.
class IException : public ECustomZuzivuduAbnormal
{
public:
    IException(std::string_view english, std::initializer_list<MessageArg> args = {});
};

// A failure of a kit routine rather than of a component class: the English text translated, then filled,
// as for IException.
class PlainException : public std::runtime_error
{
public:
    PlainException(std::string_view english, std::initializer_list<MessageArg> args = {});
};

#define QUIL_KIT_EXCEPTION(name, base)                                                                                 \
    class name : public base                                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        using base::base;                                                                                              \
    };

QUIL_KIT_EXCEPTION(IEInstall, IException)
QUIL_KIT_EXCEPTION(IEInstallNetLocNil, IEInstall)
QUIL_KIT_EXCEPTION(IEInstallContainer, IException)
QUIL_KIT_EXCEPTION(IEInstallGroup, IException)
QUIL_KIT_EXCEPTION(IEContainerList, IException)
QUIL_KIT_EXCEPTION(IECustomInstallFileList, IException)
QUIL_KIT_EXCEPTION(IEFileRelated, IException)
QUIL_KIT_EXCEPTION(IEFileRel_NoNetLocation, IEFileRelated)
QUIL_KIT_EXCEPTION(IEFileContainer, IException)
QUIL_KIT_EXCEPTION(IEfcDuplicateFile, IEFileContainer)
QUIL_KIT_EXCEPTION(IECustomInstallFile, IException)
QUIL_KIT_EXCEPTION(IEUninstallEXE, IException)
QUIL_KIT_EXCEPTION(IEPathSpecifier, IException)
QUIL_KIT_EXCEPTION(IEPathSpecifierList, IException)
QUIL_KIT_EXCEPTION(IEPathSpecifierClassList, IException)
// Shortcuts.
QUIL_KIT_EXCEPTION(IEInstallShellLink, IException)
QUIL_KIT_EXCEPTION(IEShellLinkGroup, IException)
QUIL_KIT_EXCEPTION(IEInstallShellLinkList, IException)
// The kit folder's lookup when a distribution is built (a sibling of IEInstall, as the kit has it).
QUIL_KIT_EXCEPTION(IENoZuzivuduPath, IException)

#undef QUIL_KIT_EXCEPTION

// Fills each "%s" and "%d" of `text` in order; "%%" is a percent sign. A missing, extra or mistyped
// argument is a programming error (std::logic_error).
std::string formatMessage(std::string_view text, std::initializer_list<MessageArg> args);

} // namespace quil
