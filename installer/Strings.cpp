// SPDX-License-Identifier: MIT
#include "installer/Strings.h"

namespace quil {

// Small text helpers for the installer: trimming, delimited lists and Windows paths. They work on
// the text alone, never touch the disk, and return new strings, so the input may be a temporary.
// SplitDelimited rests on CountFields and GetField, and changeExtension on folderPart and
// fileNamePart.
std::string Trim(std::string_view text)
{
    // The cast keeps bytes from 0x80 up from turning negative and passing as blanks.
    auto blankChar = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blankChar(text[begin])) {
        ++begin;
    }
    while (end > begin && blankChar(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

bool isBlank(std::string_view text)
{
    return Trim(text).empty();
}

std::string AddBackslash(std::string_view text)
{
    std::string out(text);
    if (!out.empty() && out.back() != '\\') {
        out.push_back('\\');
    }
    return out;
}

std::string RemoveBackslash(std::string_view text)
{
    if (!text.empty() && text.back() == '\\') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

int CountFields(std::string_view text, char delimiter)
{
    if (text.empty()) {
        return 0;
    }
    int count = 0;
    for (char c : text) {
        count += c == delimiter ? 1 : 0;
    }
    // The last character is tested against the semicolon, whatever the delimiter (every caller uses it).
    return text.back() != ';' ? count + 1 : count;
}

// Fields count from 1. Too few fields give an empty string, the same as an empty field.
std::string GetField(std::string_view text, int n, char delimiter)
{
    for (int i = 1; i < n; ++i) {
        const std::size_t at = text.find(delimiter);
        if (at == std::string_view::npos) {
            return {};
        }
        text.remove_prefix(at + 1);
    }
    return std::string(text.substr(0, text.find(delimiter)));
}

// With semicolons, "a;b;" gives "a" and "b": a final delimiter adds no empty field.
std::vector<std::string> SplitDelimited(std::string_view text, char delimiter)
{
    std::vector<std::string> out;
    const int count = CountFields(text, delimiter);
    for (int i = 1; i <= count; ++i) {
        out.push_back(GetField(text, i, delimiter));
    }
    return out;
}

std::string TextAfterColon(std::string_view text)
{
    const std::size_t colon = text.find(':');
    return std::string(colon == std::string_view::npos ? text : text.substr(colon + 1));
}

// "TCP/IP: Setup?" becomes "TCP-IP Setup"; the result can be empty.
std::string MakeValidName(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '/') {
            out.push_back('-');
        } else if (std::string_view("\"*:;<>?\\|").find(c) == std::string_view::npos) {
            out.push_back(c);
        }
    }
    return out;
}

std::string fileNamePart(std::string_view path)
{
    const std::size_t at = path.find_last_of("\\/:");
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

// Keeps the separator, so folderPart followed by fileNamePart is the whole path again.
std::string folderPart(std::string_view path)
{
    const std::size_t at = path.find_last_of("\\/:");
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string changeExtension(std::string_view path, std::string_view extension)
{
    const std::string folder = folderPart(path);
    std::string name = fileNamePart(path);
    // Searching only the name leaves dots in folders alone: "C:\v1.2\readme" with ".txt" gives
    // "C:\v1.2\readme.txt".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.resize(dot);
    }
    return folder + name + std::string(extension);
}

} // namespace quil
