// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace quil {

class TInstallContainer;

// Expands the %-variables of a shortcut's text for an install object (or none): %a its destination, %c
// its container's, %i the install's, %b %d %f %m %p %s %w the shell and system folders, each without a
// trailing backslash; "%%" is a percent sign; any other letter drops with its "%", as does a final "%".
// The failures (EAICannotExpandContainerDirMV, EAICannotExpandInstallDirMV) carry translated texts.
std::string ExpandMetaVariables(std::string_view text, TInstallContainer* object);

} // namespace quil
