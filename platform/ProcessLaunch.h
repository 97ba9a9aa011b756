// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quil {

struct LaunchResult
{
    bool started = false;
    int error = 0; // errno when it did not start
};

// Starts argv[0] with the arguments as given, never through a shell, in `workingDir`, detached from
// this process's session and terminal, its standard streams on the null device. It is not waited for;
// no zombie stays behind.
LaunchResult launchDetached(const std::vector<std::string>& argv, const std::filesystem::path& workingDir);

} // namespace quil
