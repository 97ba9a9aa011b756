// SPDX-License-Identifier: MIT
#pragma once

// The report viewer's files: saving a report or an edited document as RTF, a <PRE> page or plain text,
// appending it to a text file, loading a saved report, and the viewer's list of recent files.

#include "reports/RtfReader.h"
#include "reports/RtfWriter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

enum class ReportSaveFormat { Rtf, PreHtml, PlainText };

// + path + "\r" + reason
inline constexpr std::string_view kUnableToSaveText = "Unable to Save Report File:\r";
inline constexpr std::string_view kUnableToAppendText = "Unable to Append to Report File:\r";
inline constexpr std::string_view kUnableToOpenText = "Unable to Open Report File:\r";
// A saved report larger than this is not loaded.
inline constexpr std::uint64_t kMaxReportFileSize = 16ull << 20;
inline constexpr std::size_t kMaxRecentReports = 9;

// A report's lines: split at "\n"; a final "\n" ends the last line and adds no empty one.
std::vector<std::string> reportTextLines(std::string_view text);

// A report's text as the RTF its output and the viewer's save write: a paragraph per line, with the
// definition's page and font.
std::string ReportTextAsRtf(std::string_view text, const ReportOptions& definition);

// ".rtf" -> RTF, ".htm" or ".html" -> a <PRE> page, anything else plain text (extensions without case).
ReportSaveFormat FormatForPath(const std::filesystem::path& path);

// The run's report text ("TEMPTEXT.$$$" of the work folder) as RTF with CurrentReport's page, written
// atomically. A failure is QuilError(Io) "Unable to Create Report File:\r" + path + "\r" + reason.
void SaveReportAs(const std::filesystem::path& path);

// The viewer's document in the format, written atomically (the file that was there stays until the new
// one is complete). A failure is QuilError(Io) "Unable to Save Report File:\r" + path + "\r" + reason.
void SaveReportDocument(const std::filesystem::path& path, ReportSaveFormat format, const RtfDocument& document,
                        const RtfPageSetup& setup);

// Appends the lines (UTF-8, each ended by "\n") to an existing regular file, after a line break when the
// file does not end with one. All or nothing: a failure truncates the file back to its old size and is
// QuilError(Io) "Unable to Append to Report File:\r" + path + "\r" + reason; nothing is ever created.
void AppendReportLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// A saved report, read by its extension: RTF with its formats, the text of a page's <PRE> element (the
// whole page when it has none), or plain text. Text is UTF-8 when it starts with the byte order mark or
// is valid UTF-8 throughout, else Windows-1252. At most 16 MiB, regular files only; a failure is
// QuilError(Io) "Unable to Open Report File:\r" + path + "\r" + reason.
RtfDocument LoadReportFile(const std::filesystem::path& path);

// The recent-file list: `path` first, an equal path (compared exactly) removed, at most nine kept.
void addRecentReport(std::vector<std::string>& recent, const std::string& path);
// The menu item of the list's entry `index` (0-based): "&1 " + path, with each "&" of the path doubled.
std::string recentReportItemText(std::size_t index, std::string_view path);

} // namespace quil
