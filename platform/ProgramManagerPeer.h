// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quil {

// The conversation with a program-group server: one link, then data requests and commands.
class ProgramManagerPeer
{
public:
    virtual ~ProgramManagerPeer() = default;
    // Opens the link to the service and topic; false when nothing answers.
    virtual bool connect(std::string_view service, std::string_view topic) = 0;
    // The text of a data item (a group's listing), or none.
    virtual std::optional<std::string> request(std::string_view item) = 0;
    // Runs one command; false when the server refuses it.
    virtual bool execute(std::string_view command) = 0;
};

} // namespace quil
