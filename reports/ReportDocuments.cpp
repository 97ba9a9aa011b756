// SPDX-License-Identifier: MIT
#include "reports/ReportDocuments.h"

#include "core/AsciiCase.h"
#include "core/Cp1252.h"
#include "core/Error.h"
#include "core/TextLines.h"
#include "core/Utf8Text.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "reports/ReportFiles.h"
#include "reports/ReportFormatters.h"
#include "reports/ReportState.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace quil {
namespace {

namespace fs = std::filesystem;

// A view of the same memory without a copy, so the byte buffer must outlive the result.
std::string_view asText(ByteView bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

ByteView asBytes(std::string_view text)
{
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

std::string linesText(const std::vector<std::string>& lines)
{
    // Each line gets its own "\n": no lines give an empty text, while one empty line gives "\n".
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}

// Outside text as UTF-8: UTF-8 with its byte order mark (dropped) or valid throughout, else Windows-1252.
std::string decodeText(std::string_view bytes)
{
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (bytes.starts_with(kBom)) {
        // The mark settles the encoding, so bad bytes become "?" here and do not switch the text
        // to Windows-1252.
        return replaceInvalidUtf8(bytes.substr(kBom.size()), '?');
    }
    // Without a mark, a single invalid sequence makes the whole text count as Windows-1252.
    return isValidUtf8(bytes) ? std::string(bytes) : cp1252ToUtf8(bytes);
}

// CR LF and a lone CR end lines as LF does.
std::string withLfLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // Skips the LF of a CR LF pair so that it gives one line end: "a\r\nb\rc" becomes
            // "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

// Returns an offset from the start of `text`, not from `from`. A start past the end is clamped to
// the end, and only ASCII letters match without case.
std::size_t findNoCase(std::string_view text, std::string_view part, std::size_t from)
{
    const auto it =
        std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(), part.begin(),
                    part.end(), [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

// One character reference at `pos` ("&...;"), appended; false when it is none we know.
bool appendEntity(std::string_view text, std::size_t& pos, std::string& out)
{
    const std::size_t end = text.find(';', pos);
    // Looks for the ";" close by, so a bare "&" with a distant semicolon stays ordinary text.
    // Whenever this function returns false, `pos` and `out` are unchanged and the caller copies
    // the "&" itself.
    if (end == std::string_view::npos || end - pos > 12) {
        return false;
    }
    const std::string_view name = text.substr(pos + 1, end - pos - 1);
    constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"#39", '\''}};
    for (const auto& [entity, c] : kNamed) {
        if (name == entity) {
            out += c;
            pos = end + 1;
            return true;
        }
    }
    if (name.size() < 2 || name[0] != '#') {
        return false;
    }
    // "&#x41;" leaves the digits "41", which give 4 * 16 + 1 = 65, the letter A; "&#65;" gives the
    // same in decimal.
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) {
        return false;
    }
    char32_t value = 0;
    for (const char c : digits) {
        const int d = c >= '0' && c <= '9'          ? c - '0'
                      : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : -1;
        if (d < 0) {
            return false;
        }
        // Capped after every digit at 0x110000, one past the last Unicode code point, so that a
        // long number cannot wrap around to a valid character.
        value = std::min<char32_t>(value * (hex ? 16 : 10) + static_cast<char32_t>(d), 0x110000);
    }
    appendUtf8(out, value);
    pos = end + 1;
    return true;
}

// The text of a page's first <PRE> element, its references decoded; the whole page when it has none.
std::string preText(std::string_view page)
{
    const std::size_t open = findNoCase(page, "<pre>", 0);
    if (open == std::string_view::npos) {
        return std::string(page);
    }
    // Skips the five characters of "<pre>". A line break right after the tag is not part of the
    // text in HTML, and testing for "\n" is enough because LoadReportFile has already unified the
    // line ends.
    std::size_t start = open + 5;
    if (start < page.size() && page[start] == '\n') {
        ++start;
    }
    std::size_t close = findNoCase(page, "</pre>", start);
    // A page without the closing tag is read to its end.
    if (close == std::string_view::npos) {
        close = page.size();
    }
    const std::string_view body = page.substr(start, close - start);
    std::string out;
    out.reserve(body.size());
    for (std::size_t pos = 0; pos < body.size();) {
        // On success appendEntity has already moved `pos` past the reference, so the loop must not
        // advance again.
        if (body[pos] == '&' && appendEntity(body, pos, out)) {
            continue;
        }
        out += body[pos++];
    }
    return out;
}

RtfDocument plainDocument(std::string text)
{
    RtfDocument document;
    // An empty text gives a document with no runs, not one with an empty run.
    if (!text.empty()) {
        document.runs.push_back(RtfRun{std::move(text)});
    }
    return document;
}

std::string errorReason(const std::error_code& ec)
{
    return ec.message();
}

} // namespace

std::vector<std::string> reportTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    TextLines reader(text);
    std::string_view line;
    while (reader.next(line)) {
        lines.emplace_back(line);
    }
    return lines;
}

std::string ReportTextAsRtf(std::string_view text, const ReportOptions& definition)
{
    return WriteRtf(rtfParagraphsOfLines(reportTextLines(text)), PageSetupOf(definition));
}

ReportSaveFormat FormatForPath(const fs::path& path)
{
    const std::string ext = path.extension().string();
    if (equalsNoCase(ext, ".rtf")) {
        return ReportSaveFormat::Rtf;
    }
    if (equalsNoCase(ext, ".htm") || equalsNoCase(ext, ".html")) {
        return ReportSaveFormat::PreHtml;
    }
    return ReportSaveFormat::PlainText;
}

void SaveReportAs(const fs::path& path)
{
    try {
        // Reading the work file and writing the target share one try block, so a failure of either
        // is reported with the target's path.
        const Bytes text = readFile(reportWorkFile(kReportTextFileName), kMaxReportFileSize);
        writeFileAtomic(path, asBytes(ReportTextAsRtf(asText(text), reportState().CurrentReport)));
    } catch (const QuilError& e) {
        raiseReportFileError(kUnableToCreateText, path, e);
    }
}

void SaveReportDocument(const fs::path& path, ReportSaveFormat format, const RtfDocument& document,
                        const RtfPageSetup& setup)
{
    // The whole output is built in memory before the file is touched, so an error while formatting
    // leaves an existing file as it was.
    std::string data;
    switch (format) {
    case ReportSaveFormat::Rtf:
        data = WriteRtf(rtfParagraphsOf(document), setup);
        break;
    case ReportSaveFormat::PreHtml: {
        std::ostringstream page;
        WritePreHtml(document.plainText(), page);
        data = std::move(page).str();
        break;
    }
    case ReportSaveFormat::PlainText:
        // Splitting and joining again gives the last line its "\n" even when the document's text
        // lacks one.
        data = linesText(reportTextLines(document.plainText()));
        break;
    }
    try {
        writeFileAtomic(path, asBytes(data));
    } catch (const QuilError& e) {
        raiseReportFileError(kUnableToSaveText, path, e);
    }
}

void AppendReportLines(const fs::path& path, const std::vector<std::string>& lines)
{
    std::error_code ec;
    // Does not follow links, so a symbolic link is refused as "Not a regular file" even when it
    // leads to one.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::is_regular_file(status)) {
        const std::string reason = fs::exists(status)
                                       ? std::string("Not a regular file")
                                       : errorReason(std::make_error_code(std::errc::no_such_file_or_directory));
        raise(ErrorCode::Io, std::string(kUnableToAppendText) + path.string() + "\r" + reason);
    }
    // The lambda lets `file` be initialised directly while a failure to open still gets the append
    // message.
    OutputFile file = [&] {
        try {
            return OutputFile::openForUpdate(path);
        } catch (const QuilError& e) {
            raiseReportFileError(kUnableToAppendText, path, e);
        }
    }();
    // Taken before anything is written: it is both the place where the new text starts and the
    // length to return to on failure.
    const std::uint64_t oldSize = file.size();
    try {
        std::string data;
        if (oldSize > 0) {
            std::ifstream in(path, std::ios::binary);
            // Seeking one byte back from the end needs a file that is not empty, hence the size
            // test. A file "a" given the line "b" receives "\nb\n" and becomes "a\nb\n".
            in.seekg(-1, std::ios::end);
            char last = '\n';
            if (!in.get(last)) {
                raise(ErrorCode::Io, "Unable to read the file's end");
            }
            if (last != '\n') {
                data += '\n';
            }
        }
        data += linesText(lines);
        file.seek(oldSize);
        // A short write counts as a full disk and goes through the same rollback.
        if (file.write(asBytes(data)) != data.size()) {
            raise(ErrorCode::Io, errorReason(std::make_error_code(std::errc::no_space_on_device)));
        }
        // Inside the try block, so that a failure to flush to disk also undoes the append.
        file.sync();
    } catch (const QuilError& e) {
        try {
            file.truncate(oldSize);
            file.sync();
        } catch (const QuilError&) {
            // The append's own error is the one to report.
        }
        raiseReportFileError(kUnableToAppendText, path, e);
    }
}

RtfDocument LoadReportFile(const fs::path& path)
{
    Bytes bytes;
    try {
        bytes = readFile(path, kMaxReportFileSize);
    } catch (const QuilError& e) {
        raiseReportFileError(kUnableToOpenText, path, e);
    }
    const std::string_view raw = asText(bytes);
    switch (FormatForPath(path)) {
    case ReportSaveFormat::Rtf:
        // RTF goes to its reader as raw bytes, because it declares its character set in its own
        // markup.
        return readRtf(raw);
    case ReportSaveFormat::PreHtml:
        // The order matters: decode first, then unify the line ends, then cut out the element,
        // since preText looks only for "\n" after the tag.
        return plainDocument(preText(withLfLineEnds(decodeText(raw))));
    case ReportSaveFormat::PlainText:
        break;
    }
    return plainDocument(withLfLineEnds(decodeText(raw)));
}

void addRecentReport(std::vector<std::string>& recent, const std::string& path)
{
    std::erase(recent, path);
    recent.insert(recent.begin(), path);
    // With nine paths kept, a new tenth one pushes out the last, which was used longest ago.
    if (recent.size() > kMaxRecentReports) {
        recent.resize(kMaxRecentReports);
    }
}

std::string recentReportItemText(std::size_t index, std::string_view path)
{
    // Index 1 with the path "R&D.rtf" gives "&2 R&&D.rtf": the first "&" marks the digit as
    // accelerator, and the doubled one shows as a plain "&".
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (const char c : path) {
        text += c;
        if (c == '&') {
            text += '&';
        }
    }
    return text;
}

} // namespace quil
