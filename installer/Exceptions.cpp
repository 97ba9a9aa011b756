// SPDX-License-Identifier: MIT
#include "installer/Exceptions.h"

#include "installer/Translation.h"

namespace quil {

// Fills message templates and builds the exception texts from them. The IException and
// PlainException constructors pass their English text and arguments through componentMessage,
// which translates the text and then has formatMessage put the arguments in. formatMessage throws
// std::logic_error when text and arguments do not match, and componentMessage relies on that to
// fall back to the English text.
std::string formatMessage(std::string_view text, std::initializer_list<MessageArg> args)
{
    std::string out;
    auto arg = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" in last place is copied as it stands, so the read of text[++i] below stays inside
        // the text.
        if (text[i] != '%' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char kind = text[++i];
        if (kind == '%') {
            out.push_back('%');
            continue;
        }
        // An unknown letter keeps its percent sign and uses up no argument: "50%x" comes out
        // unchanged.
        if (kind != 's' && kind != 'd') {
            out.push_back('%');
            out.push_back(kind);
            continue;
        }
        if (arg == args.end()) {
            throw std::logic_error("missing argument for \"" + std::string(text) + "\"");
        }
        if (kind == 's' && std::holds_alternative<std::string_view>(*arg)) {
            out += std::get<std::string_view>(*arg);
        } else if (kind == 'd' && std::holds_alternative<long long>(*arg)) {
            out += std::to_string(std::get<long long>(*arg));
        } else {
            throw std::logic_error("argument of the wrong kind for \"" + std::string(text) + "\"");
        }
        ++arg;
    }
    if (arg != args.end()) {
        throw std::logic_error("extra argument for \"" + std::string(text) + "\"");
    }
    return out;
}

namespace {

std::string componentMessage(std::string_view english, std::initializer_list<MessageArg> args)
{
    const std::string translated = translateText(english);
    if (translated != english) {
        try {
            return formatMessage(translated, args);
        } catch (const std::logic_error&) {
            // A translation that does not take the arguments: the English text serves.
        }
    }
    // This call is outside the try, so a mismatch in the English text itself reaches the caller as
    // std::logic_error.
    return formatMessage(english, args);
}

} // namespace

IException::IException(std::string_view english, std::initializer_list<MessageArg> args)
    : ECustomZuzivuduAbnormal(componentMessage(english, args))
{
}

PlainException::PlainException(std::string_view english, std::initializer_list<MessageArg> args)
    : std::runtime_error(componentMessage(english, args))
{
}

} // namespace quil
