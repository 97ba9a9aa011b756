// SPDX-License-Identifier: MIT
#include "reports/ReportTemplate.h"

#include "core/Bytes.h"
#include "core/Cp1252.h"
#include "core/Error.h"
#include "core/Utf8Text.h"
#include "league/ProgramState.h"
#include "platform/FileSystem.h"
#include "platform/SafeExtract.h"
#include "reports/ReportFiles.h"

#include <algorithm>

namespace quil {
namespace fs = std::filesystem;

namespace {

// Finds the HTML template that a report definition names and returns its text as UTF-8.
// ResolveTemplatePath reduces the stored path to a file name, checks it and picks a folder;
// ReadTemplateText then loads the file and passes its bytes on for decoding. Resolving can return
// a path where no file exists, and it is the reading step that reports this.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isTemplateName(std::string_view name)
{
    std::string lowered(name);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    for (std::string_view ext : {std::string_view(".htm"), std::string_view(".html")}) {
        // The strict comparison refuses a bare ".htm", which has no name before the extension.
        if (lowered.size() > ext.size() && lowered.ends_with(ext)) {
            return true;
        }
    }
    return false;
}

} // namespace

fs::path reportTemplateFolder()
{
    const ProgramState& p = program();
    return p.Settings.TemplateDir.empty() ? fs::path(p.ProgramDir) / "Template" : fs::path(p.Settings.TemplateDir);
}

fs::path ResolveTemplatePath(std::string_view storedTemplate, bool ownerFolder)
{
    // Both separators count on every platform: "C:\web\mine.htm" splits into "C:\web\" and
    // "mine.htm".
    const std::size_t cut = storedTemplate.find_last_of("/\\");
    const std::string_view folderPart =
        cut == std::string_view::npos ? std::string_view() : storedTemplate.substr(0, cut + 1);
    std::string name(cut == std::string_view::npos ? storedTemplate : storedTemplate.substr(cut + 1));
    if (name.empty()) {
        name = kDefaultTemplateName;
    }
    if (!safeBaseName(name) || !isTemplateName(name)) {
        raise(ErrorCode::BadValue, std::string(kTemplateNotAllowedText) + std::string(storedTemplate));
    }
    // Once the owner's folder is usable, the other folders are not tried, even if the file is
    // absent there.
    if (const std::optional<fs::path> stored = ownerFolder ? usableReportFolder(folderPart) : std::nullopt) {
        return findFileNoCase(*stored, name);
    }
    const fs::path inTemplates = findFileNoCase(reportTemplateFolder(), name);
    // With an error code, a folder that cannot be examined counts as not having the file instead
    // of throwing.
    std::error_code ec;
    if (fs::exists(inTemplates, ec)) {
        return inTemplates;
    }
    const fs::path inReports = findFileNoCase(reportOutputFolder(), name);
    // When neither folder has it, the template folder's path is returned, so the later error names
    // that place.
    return fs::exists(inReports, ec) ? inReports : inTemplates;
}

std::string ReadTemplateText(const fs::path& path)
{
    Bytes bytes;
    try {
        bytes = readFile(path, kTemplateCap);
    } catch (const QuilError&) {
        raise(ErrorCode::Io, std::string(kTemplateNotFoundText) + path.string());
    }
    return decodeTemplateText(toString(bytes));
}

std::string decodeTemplateText(std::string_view bytes)
{
    if (bytes.starts_with(kByteOrderMark)) {
        return std::string(bytes.substr(kByteOrderMark.size()));
    }
    // The order matters: Windows-1252 would turn each byte of a valid UTF-8 sequence into a
    // character of its own.
    return isValidUtf8(bytes) ? std::string(bytes) : cp1252ToUtf8(bytes);
}

} // namespace quil
