// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportKinds.h"
#include "reports/ReportOptions.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quil {

class ReportWorkDir;

inline constexpr std::string_view kReportStreamFileName = "TEMPxREP.$$$";
inline constexpr std::string_view kReportTextFileName = "TEMPTEXT.$$$";
inline constexpr std::string_view kFileNameNotAllowedText = "Report File Name not Allowed:\r";
inline constexpr std::string_view kUnableToCreateText = "Unable to Create Report File:\r";

// The program's report work folder, made on first use; its files are named above.
const std::filesystem::path& reportWorkFolder();
// Installs the work folder (tests inject one under their sandbox); null removes the current one with
// its files (the program's shut-down), and the next use makes a new one.
void useReportWorkDir(std::unique_ptr<ReportWorkDir> dir);
std::filesystem::path reportWorkFile(std::string_view name);

// A folder a report file or template may come from or go to: an absolute path naming an existing
// folder that, with links resolved, is no system folder and has no part beginning with "."; its
// resolved path, or null.
std::optional<std::filesystem::path> usableReportFolder(std::string_view folder);

// The report folder of the settings, or the program folder when that is empty.
std::filesystem::path reportOutputFolder();

// The mark of the output kind's stored file name in ReportOptions::OwnerFolders.
std::uint8_t ownerFolderBit(OutputKind kind);

// Stores a path the owner chose in this program (a file-name button, a save dialog) for the output
// kind, with the mark that lets its folder be used.
void ChooseReportPath(ReportOptions& options, OutputKind kind, std::string path);
// The same for the HTML template.
void ChooseReportTemplate(ReportOptions& options, std::string path);

// Where an output of CurrentReport goes: the stored name's file part (the type's default name when it
// is empty), which must be a plain file name with an extension allowed for the kind. Its folder is used
// only when the owner chose it (the kind's OwnerFolders mark), it is an absolute, existing folder outside
// the system's folders and the definition does not ask for the report folder; otherwise the file goes
// to the report folder of the settings, or the program folder when that is empty. The season's last two
// digits and the two-digit week go before an "_" and the name when asked for. Throws QuilError(BadValue)
// "Report File Name not Allowed:\r" + file part.
std::filesystem::path ResolveReportTarget(std::string_view storedName, bool seasonPrefix, bool weekPrefix,
                                          OutputKind kind);

// Refuses a target no report may write, as QuilError(Io) "Unable to Create Report File:\r" + path + "\r" +
// reason: one in the template folder, a file of the program in its folder, or an existing entry that is
// not a regular file (a link among them) or is read-only.
void CheckReportTarget(const std::filesystem::path& target);

// Raises QuilError(Io) `text` + path + "\r" + the cause's reason (its text after the last ": ").
[[noreturn]] void raiseReportFileError(std::string_view text, const std::filesystem::path& path,
                                       const std::exception& cause);

// Writes a report file atomically after CheckReportTarget and shows the note; a failure is QuilError(Io)
// "Unable to Create Report File:\r" + path + "\r" + reason, and the file that was there stays.
void DeliverReportFile(const std::filesystem::path& target, std::string_view data);

} // namespace quil
