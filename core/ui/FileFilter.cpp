// SPDX-License-Identifier: MIT
#include "core/ui/FileFilter.h"

namespace quil {
namespace {

// Turns a program's filter text into descriptions with their wildcard patterns, and makes patterns
// ignore case. parseFileFilter splits at "|" into alternating descriptions and pattern lists, then
// splits each list at ";" with the same helper. That helper gives at least one piece, even for an
// empty text, and its pieces are views that live no longer than the text passed in.
std::vector<std::string_view> split(std::string_view text, char sep)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(sep, start);
        out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return out;
        }
        start = end + 1;
    }
}

} // namespace

std::vector<FileFilterEntry> parseFileFilter(std::string_view filter)
{
    std::vector<FileFilterEntry> out;
    if (filter.empty()) {
        return out;
    }
    const std::vector<std::string_view> parts = split(filter, '|');
    // Parts go in pairs; an odd last part is a description without patterns and gets "*" below.
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        FileFilterEntry entry{std::string(parts[i]), {}};
        if (i + 1 < parts.size()) {
            for (std::string_view p : split(parts[i + 1], ';')) {
                while (!p.empty() && p.front() == ' ') {
                    p.remove_prefix(1);
                }
                while (!p.empty() && p.back() == ' ') {
                    p.remove_suffix(1);
                }
                // Empty pieces are dropped, so "*.A; ;*.B" gives two patterns.
                if (!p.empty()) {
                    entry.patterns.emplace_back(p);
                }
            }
        }
        if (entry.patterns.empty()) {
            entry.patterns.emplace_back("*");
        }
        out.push_back(std::move(entry));
    }
    return out;
}

std::string caseInsensitivePattern(std::string_view pattern)
{
    std::string out;
    bool inSet = false; // letters inside an existing [...] set are left alone
    for (char c : pattern) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        if (c == '[') {
            inSet = true;
        } else if (c == ']') {
            inSet = false;
        }
        // Only ASCII letters are widened, the capital first: "*.x9" becomes "*.[Xx]9". Inside a
        // set a new bracket would break the set.
        if (!inSet && (lower || upper)) {
            out.push_back('[');
            out.push_back(static_cast<char>(lower ? c - 'a' + 'A' : c));
            out.push_back(static_cast<char>(upper ? c - 'A' + 'a' : c));
            out.push_back(']');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace quil
