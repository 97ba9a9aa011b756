// SPDX-License-Identifier: MIT
#include "tests/installer/ui/ProcessTestSupport.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace quil::test {

std::string quoted(const fs::path& path)
{
    std::string out = "'";
    for (char c : path.string()) {
        // A single quote cannot stand inside single quotes, so the string is closed, an escaped
        // quote added and the string reopened: it's becomes 'it'\''s'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::map<std::string, std::string> flat(const std::string& text)
{
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first equals sign, so a=b=c gives key a with value b=c. Lines without one
        // are skipped, and a repeated key keeps its last value.
        if (const auto at = line.find('='); at != std::string::npos) {
            out[line.substr(0, at)] = line.substr(at + 1);
        }
    }
    return out;
}

std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace quil::test
