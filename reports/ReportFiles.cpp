// SPDX-License-Identifier: MIT
#include "reports/ReportFiles.h"

#include "core/Bytes.h"
#include "core/Error.h"
#include "league/ProgramState.h"
#include "platform/FileSystem.h"
#include "platform/ReportWorkDir.h"
#include "platform/SafeExtract.h"
#include "platform/ZipArchive.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportDelivery.h"
#include "reports/ReportState.h"
#include "reports/ReportTemplate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <system_error>

namespace quil {
namespace fs = std::filesystem;

namespace {

// Decides where a report output goes, checks that place and writes the file, and holds the work
// folder for intermediate files. ResolveReportTarget turns a stored name into a path, using the
// stored folder only under the owner's mark and falling back to reportOutputFolder().
// DeliverReportFile runs CheckReportTarget on the path, writes the data and then announces the
// file. The owner's marks are set by ChooseReportPath and ChooseReportTemplate, and ownerFolderBit
// gives the same bit to the setter and the resolver. The work folder is one process-wide object,
// made on demand and replaceable through useReportWorkDir.
std::unique_ptr<ReportWorkDir>& workDir()
{
    static std::unique_ptr<ReportWorkDir> dir;
    return dir;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The arrays are static, so the returned span stays valid after the call. Order matters:
// defaultExtension takes the first entry as the extension of a default name.
std::span<const std::string_view> allowedExtensions(OutputKind kind)
{
    static constexpr std::string_view kText[] = {".txt"};
    static constexpr std::string_view kHtml[] = {".htm", ".html"};
    static constexpr std::string_view kCsv[] = {".csv", ".txt"};
    static constexpr std::string_view kRtf[] = {".rtf"};
    switch (kind) {
    case OutputKind::PlainText:
        return kText;
    case OutputKind::Html:
    case OutputKind::PreHtml:
        return kHtml;
    case OutputKind::Csv:
        return kCsv;
    case OutputKind::Rtf:
        return kRtf;
    }
    return kText;
}

std::string_view defaultExtension(OutputKind kind)
{
    return allowedExtensions(kind).front();
}

bool extensionAllowed(std::string_view name, OutputKind kind)
{
    const std::string lowered = lower(name);
    for (std::string_view ext : allowedExtensions(kind)) {
        // The strict size test refuses a name that is nothing but an extension: ".txt" fails while
        // "a.TXT" passes.
        if (lowered.size() > ext.size() && lowered.ends_with(ext)) {
            return true;
        }
    }
    return false;
}

// A folder that system files live in, or a hidden one: never a report's destination.
bool isSystemFolder(const fs::path& canonical)
{
    static constexpr std::array<std::string_view, 10> kSystemTops = {"bin", "boot", "dev", "etc", "proc",
                                                                     "run", "sbin", "sys", "usr", "var"};
    const fs::path relative = canonical.relative_path();
    // The root folder itself has no relative part and counts as a system folder.
    if (relative.empty()) {
        return true;
    }
    const std::string top = relative.begin()->string();
    // Looks at the first part alone, so "/usr/x" is refused and "/home/usr" is not; the prefix
    // test covers "lib64" and its like.
    if (top.starts_with("lib") || std::find(kSystemTops.begin(), kSystemTops.end(), top) != kSystemTops.end()) {
        return true;
    }
    for (const fs::path& part : relative) {
        if (part.string().starts_with(".")) {
            return true;
        }
    }
    return false;
}

// Files of the program in its own folder that a report's name could match: never replaced by a report.
constexpr std::array<std::string_view, 1> kProgramReportNamedFiles = {"OwnerInf.RTF"};

// Whether two folders are the same one, links resolved; false when either cannot be resolved.
bool sameFolder(const fs::path& resolved, const fs::path& other)
{
    std::error_code ec;
    return !other.empty() && fs::equivalent(resolved, other, ec) && !ec;
}

std::string twoDigits(int value)
{
    // The second modulo brings a negative remainder back into 0..99: 2024 gives "24", 7 gives "07"
    // and -1 gives "99".
    value = ((value % 100) + 100) % 100;
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

} // namespace

std::optional<fs::path> usableReportFolder(std::string_view folder)
{
    if (folder.empty() || folder.front() != '/') {
        return std::nullopt;
    }
    std::error_code ec;
    // canonical() fails for a missing path and resolves links, so isSystemFolder judges the real
    // location, not a link that points into it.
    const fs::path canonical = fs::canonical(fs::path(folder), ec);
    if (ec || !fs::is_directory(canonical, ec) || isSystemFolder(canonical)) {
        return std::nullopt;
    }
    return canonical;
}

// The returned reference belongs to the current work folder object and dangles once
// useReportWorkDir replaces it.
const fs::path& reportWorkFolder()
{
    std::unique_ptr<ReportWorkDir>& dir = workDir();
    if (!dir) {
        dir = std::make_unique<ReportWorkDir>();
    }
    return dir->path();
}

void useReportWorkDir(std::unique_ptr<ReportWorkDir> dir)
{
    workDir() = std::move(dir);
}

fs::path reportWorkFile(std::string_view name)
{
    return reportWorkFolder() / std::string(name);
}

fs::path reportOutputFolder()
{
    const ProgramState& p = program();
    return p.Settings.ReportDir.empty() ? fs::path(p.ProgramDir) : fs::path(p.Settings.ReportDir);
}

std::uint8_t ownerFolderBit(OutputKind kind)
{
    switch (kind) {
    case OutputKind::PlainText:
        return kOwnerStandardFolder;
    case OutputKind::Html:
        return kOwnerHTMLFolder;
    case OutputKind::Csv:
        return kOwnerCSVFolder;
    case OutputKind::PreHtml:
        return kOwnerPREFolder;
    case OutputKind::Rtf:
        return kOwnerRTFFolder;
    }
    // Reached just for a value outside the enumeration; a zero bit marks no folder as chosen.
    return 0;
}

void ChooseReportPath(ReportOptions& options, OutputKind kind, std::string path)
{
    // Indexed by the number of the output kind, so the order here must follow the order of
    // OutputKind.
    std::string* const names[] = {&options.StandardFileName, &options.HTMLFileName, &options.CSVFileName,
                                  &options.PREFileName, &options.RTFFileName};
    *names[static_cast<std::size_t>(kind)] = std::move(path);
    options.OwnerFolders |= ownerFolderBit(kind);
}

void ChooseReportTemplate(ReportOptions& options, std::string path)
{
    options.Template = std::move(path);
    options.OwnerFolders |= kOwnerTemplateFolder;
}

fs::path ResolveReportTarget(std::string_view storedName, bool seasonPrefix, bool weekPrefix, OutputKind kind)
{
    const ReportOptions& current = reportState().CurrentReport;
    const std::size_t cut = storedName.find_last_of("/\\");
    // The separator stays in the folder part, so a file directly under the root gives "/" and not
    // an empty folder. A backslash also separates, but a folder not starting with "/" is turned
    // down later by usableReportFolder.
    const std::string_view folderPart =
        cut == std::string_view::npos ? std::string_view() : storedName.substr(0, cut + 1);
    std::string name(cut == std::string_view::npos ? storedName : storedName.substr(cut + 1));
    if (name.empty()) {
        // Without a file part the name comes from the catalog key and the kind's first extension,
        // or "Report" when the type has no entry. This name skips the check below.
        const ReportTypeInfo* info = reportTypeInfo(current.Type);
        name = std::string(info != nullptr ? info->Key : "Report") + std::string(defaultExtension(kind));
    } else if (!safeBaseName(name) || !extensionAllowed(name, kind)) {
        raise(ErrorCode::BadValue, std::string(kFileNameNotAllowedText) + name);
    }

    // UseReportDir wins over the owner's mark, so a definition asking for the report folder
    // ignores the stored one.
    const bool ownerFolder = (current.OwnerFolders & ownerFolderBit(kind)) != 0 && !current.UseReportDir;
    fs::path folder;
    if (std::optional<fs::path> stored = ownerFolder ? usableReportFolder(folderPart) : std::nullopt) {
        folder = *stored;
    } else {
        folder = reportOutputFolder();
    }

    // Added after the name check, so the prefix cannot affect it. Season 2024 and week 3 turn
    // "Scores.txt" into "2403_Scores.txt"; the week alone gives "03_Scores.txt".
    if (seasonPrefix || weekPrefix) {
        const ProgramState& p = program();
        name = (seasonPrefix ? twoDigits(p.CurrentSeason) : "") + (weekPrefix ? twoDigits(p.CurrentWeek) : "") + "_" +
               name;
    }
    return folder / name;
}

void CheckReportTarget(const fs::path& target)
{
    const auto refuse = [&target](std::string_view reason) {
        raise(ErrorCode::Io, std::string(kUnableToCreateText) + target.string() + "\r" + std::string(reason));
    };
    std::error_code ec;
    // The parent is resolved rather than the whole target, so that a link at the target itself is
    // still seen as a link below.
    const fs::path folder = fs::weakly_canonical(target.parent_path(), ec);
    if (!ec) {
        for (const fs::path& templates : {reportTemplateFolder(), fs::path(program().ProgramDir) / "Template"}) {
            if (sameFolder(folder, templates)) {
                refuse("it is in the template folder");
            }
        }
        if (sameFolder(folder, fs::path(program().ProgramDir))) {
            const std::string name = target.filename().string();
            for (std::string_view own : kProgramReportNamedFiles) {
                if (equalsNoCase(name, own)) {
                    refuse("it is a file of the program");
                }
            }
        }
    }
    // symlink_status does not follow links, so a link shows its own type and fails the
    // regular-file test even when it points to a regular file.
    const fs::file_status status = fs::symlink_status(target, ec);
    if (ec || status.type() == fs::file_type::not_found) {
        return;
    }
    if (status.type() != fs::file_type::regular) {
        refuse("it is not a regular file");
    }
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        refuse("it is read-only");
    }
}

void DeliverReportFile(const fs::path& target, std::string_view data)
{
    // Stands outside the try block so that a refusal reaches the caller with its own text and is
    // not wrapped a second time.
    CheckReportTarget(target);
    try {
        writeFileAtomic(target, toBytes(data));
    } catch (const QuilError& e) {
        raiseReportFileError(kUnableToCreateText, target, e);
    }
    // Reached after a successful write; a failure has already thrown, so no note appears for it.
    reportDelivery().ShowReportFileCreated(target);
}

void raiseReportFileError(std::string_view text, const fs::path& path, const std::exception& cause)
{
    const std::string what = cause.what();
    // Takes the last separator because a message may nest several: "write: open: Permission
    // denied" yields "Permission denied". A message without one is used whole.
    const std::size_t colon = what.rfind(": ");
    const std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
    raise(ErrorCode::Io, std::string(text) + path.string() + "\r" + reason);
}

} // namespace quil
