// SPDX-License-Identifier: MIT
#include "platform/DesktopEntry.h"

#include "platform/FileSystem.h"

namespace fs = std::filesystem;

namespace quil {

// Builds the text of desktop entries and writes them to disk. Exec values are escaped twice, first
// by desktopExec() for the command line and then by writeDesktopEntry() as a string, so one
// backslash in an argument becomes four in the file. Callers must therefore pass values that do
// not have the string escapes yet.
std::string desktopExec(const std::vector<std::string>& argv)
{
    std::string out;
    for (const std::string& arg : argv) {
        if (!out.empty()) {
            out.push_back(' ');
        }
        // Quoting each argument keeps blanks inside it together and keeps an empty argument as "".
        out.push_back('"');
        for (char c : arg) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') {
                out.push_back('\\');
                out.push_back(c);
            } else if (c == '%') {
                // A single percent sign would start a field code such as %f in Exec.
                out += "%%";
            } else {
                out.push_back(c);
            }
        }
        out.push_back('"');
    }
    return out;
}

std::string escapeDesktopValue(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            // Readers may drop blanks after the equals sign. Escaping the first protects those
            // behind it: two blanks and "a" become "\s a".
            out += i == 0 ? "\\s" : " ";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string unescapeDesktopValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept.
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            out.push_back(next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next);
        } else {
            out.push_back(value[i]);
        }
    }
    return out;
}

void writeDesktopEntry(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& keys,
                       fs::perms mode)
{
    std::string text = "[Desktop Entry]\n";
    for (const auto& [key, value] : keys) {
        // Only the value is escaped, so a key must already be valid.
        text += key + "=" + escapeDesktopValue(value) + "\n";
    }
    std::error_code ec;
    // The error is ignored because a missing folder makes the write below fail anyway.
    fs::create_directories(file.parent_path(), ec);
    writeFileAtomic(file, {reinterpret_cast<const std::byte*>(text.data()), text.size()}, mode);
}

} // namespace quil
