// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quil {

// One entry of a dialog filter as the program states it: "Description|*.EXT;*.EX2|Other|*.X".
struct FileFilterEntry
{
    std::string description;
    std::vector<std::string> patterns;
};

std::vector<FileFilterEntry> parseFileFilter(std::string_view filter);

// A wildcard pattern that matches without regard to case on a file system that does not:
// "*.ZZ9" -> "*.[zZ][zZ]9".
std::string caseInsensitivePattern(std::string_view pattern);

} // namespace quil
