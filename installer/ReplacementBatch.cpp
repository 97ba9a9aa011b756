// SPDX-License-Identifier: MIT
#include "installer/ReplacementBatch.h"

#include "core/AsciiCase.h"
#include "core/TextLines.h"
#include "installer/Strings.h"
#include "platform/ZipArchive.h"

#include <vector>

namespace quil {
namespace {

// The verb, then quoted paths separated by single blanks, nothing else.
std::optional<std::vector<std::string>> splitLine(std::string_view line, std::string_view verb, std::size_t paths)
{
    // A line that is the verb alone is refused too, since at least one path has to follow.
    if (line.size() <= verb.size() || !equalsNoCase(line.substr(0, verb.size()), verb)) {
        return std::nullopt;
    }
    line.remove_prefix(verb.size());
    std::vector<std::string> out;
    while (!line.empty()) {
        if (line.size() < 3 || line[0] != ' ' || line[1] != '"') {
            return std::nullopt;
        }
        // The search starts behind the opening quote. In ` "C:\a"` the closing quote is at 6, so
        // the path is the 4 characters from 2 on; a quote found at 2 would mean an empty path.
        const std::size_t end = line.find('"', 2);
        if (end == std::string_view::npos || end == 2) {
            return std::nullopt;
        }
        out.emplace_back(line.substr(2, end - 2));
        line.remove_prefix(end + 1);
    }
    if (out.size() != paths) {
        return std::nullopt;
    }
    return out;
}

// Whether two Windows-form paths name files of one folder (compared without regard to case).
bool sameFolder(std::string_view first, std::string_view second)
{
    const std::string folder = folderPart(first);
    // Two bare file names do not count as sharing a folder, because their folder part is empty.
    return !folder.empty() && !fileNamePart(first).empty() && !fileNamePart(second).empty() &&
           equalsNoCase(folder, folderPart(second));
}

} // namespace

std::string replacementBatchText(const ReplacementPair& pair)
{
    return "erase \"" + pair.target + "\"\r\nmove \"" + pair.newFile + "\" \"" + pair.target + "\"\r\n";
}

std::optional<ReplacementPair> parseReplacementBatch(std::string_view text)
{
    std::vector<std::string_view> lines;
    TextLines reader(text);
    for (std::string_view line; reader.next(line);) {
        if (line.find_first_not_of(" \t") != std::string_view::npos) {
            lines.push_back(line);
        }
    }
    if (lines.size() != 2) {
        return std::nullopt;
    }
    const auto erase = splitLine(lines[0], "erase", 1);
    const auto move = splitLine(lines[1], "move", 2);
    // The target stands in both lines and must be the same to the letter, as replacementBatchText
    // writes it. The move line has the new file first and the target second.
    if (!erase || !move || (*move)[1] != (*erase)[0] || !isReplacementPair((*move)[1], (*move)[0])) {
        return std::nullopt;
    }
    return ReplacementPair{(*erase)[0], (*move)[0]};
}

bool isReplacementPair(std::string_view target, std::string_view newFile)
{
    const std::string name = fileNamePart(newFile);
    const std::size_t dot = name.rfind('.');
    // The new file's extension must be digits and not empty: "Quil99.1" passes, "Quil99." and
    // "Quil99.1a" do not.
    if (dot == std::string::npos || dot + 1 == name.size() ||
        name.find_first_not_of("0123456789", dot + 1) != std::string::npos || !sameFolder(target, newFile)) {
        return false;
    }
    // Giving "C:\Q\Quil99.exe" the extension ".1" yields "C:\Q\Quil99.1", which must be the new
    // file. The first test is needed for a target that already ends in that number, which would
    // otherwise pair with itself.
    return !equalsNoCase(target, newFile) && equalsNoCase(changeExtension(target, name.substr(dot)), newFile);
}

} // namespace quil
