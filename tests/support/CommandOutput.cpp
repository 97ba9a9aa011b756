// SPDX-License-Identifier: MIT
#include "tests/support/CommandOutput.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace quil::test {

// Gives tests small helpers for running shell commands and taking in text. commandOutput reads a
// popen pipe to its end before pclose collects the status, and reports -1 when the pipe cannot be
// opened or the command did not exit normally. Paths put into such a command go through
// shellQuoted first, and flatLines can split the printed result into a map.
std::string commandOutput(const std::string& command, int* exitStatus)
{
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        if (exitStatus != nullptr) {
            *exitStatus = -1;
        }
        return {};
    }
    std::string out;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        out.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    if (exitStatus != nullptr) {
        *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return out;
}

std::string shellQuoted(const std::filesystem::path& path)
{
    std::string out = "'";
    for (char c : path.string()) {
        // A quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::map<std::string, std::string> flatLines(const std::string& text)
{
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first '=', so a=b=c gives key a and value b=c; a repeated key keeps its
        // last value.
        if (const auto at = line.find('='); at != std::string::npos) {
            out[line.substr(0, at)] = line.substr(at + 1);
        }
    }
    return out;
}

std::string readTextFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace quil::test
