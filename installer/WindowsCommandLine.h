// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quil {

// Splits a Windows command line into arguments as the C runtime of Windows programs does: blanks and tabs
// separate; double quotes group (and are dropped); 2n backslashes before a double quote give n
// backslashes and the quote groups, 2n + 1 give n backslashes and a literal quote; other backslashes are
// literal. A quoted empty text ("") is an argument of its own.
std::vector<std::string> splitWindowsCommandLine(std::string_view commandLine);

} // namespace quil
