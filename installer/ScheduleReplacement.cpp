// SPDX-License-Identifier: MIT
#include "installer/ScheduleReplacement.h"

#include "core/Error.h"
#include "core/IniDocument.h"
#include "installer/ApiRoutines.h"
#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallerState.h"
#include "installer/Registry.h"
#include "installer/ReplacementBatch.h"
#include "installer/Strings.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "platform/PendingReplacements.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Records that a new file is to take the place of a target at a restart, trying one way after
// another. ScheduleReplacement writes WININIT.INI on Windows 9x; elsewhere it queues a pending
// replacement and falls back to a batch under RunOnce. Paths arrive in Windows form and pass
// through nativeOf before the file system is touched. The current install in installer() may be
// null, which rules out the batch.
constexpr std::string_view kCannotRegister =
    "%s cannot register a routine in the register to move the files after the computer is reboot";

fs::path nativeOf(const std::string& windowsPath)
{
    const std::optional<fs::path> native = installer().drives.toNative(windowsPath);
    if (!native) {
        raise(ErrorCode::Io, "no native path for " + windowsPath);
    }
    return *native;
}

std::string shortOrItself(const std::string& path)
{
    // An empty short name means none could be had; the long path then stands in, so the INI line
    // is never left without a path.
    const std::string shortPath = GetShortPathName(path);
    return shortPath.empty() ? path : shortPath;
}

// A new batch file in the installer's temporary folder, made exclusively; its Windows path.
std::string writeBatch(const ReplacementPair& pair)
{
    const std::string text = replacementBatchText(pair);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = changeExtension(GetTempFile(false), ".bat");
        const fs::path file = nativeOf(path);
        struct stat st
        {
        };
        // lstat does not follow links, so even a dangling link makes the name count as taken and
        // another one is tried, up to 100 times.
        if (::lstat(file.c_str(), &st) == 0) {
            continue;
        }
        OutputFile out = OutputFile::createNew(file, fs::perms::owner_read | fs::perms::owner_write);
        if (out.write({reinterpret_cast<const std::byte*>(text.data()), text.size()}) != text.size()) {
            // A half-written batch is closed and removed before the error is raised, so the path
            // of an incomplete file is never returned.
            out.close();
            fs::remove(file);
            raise(ErrorCode::Io, "the disk is full");
        }
        out.close();
        return path;
    }
    raise(ErrorCode::Io, "no free batch name");
}

} // namespace

void writeWininitRename(const std::string& target, const std::string& newFile)
{
    const fs::path ini = nativeOf(AddBackslash(GetWindowsDir()) + "WININIT.INI");
    std::string text;
    struct stat st
    {
    };
    // A missing WININIT.INI is no error: the text stays empty and a new document is started. An
    // existing one is read first so that its other content is carried over.
    if (::lstat(ini.c_str(), &st) == 0) {
        text = decodeIniBytes(readFile(ini, 1 << 20));
    }
    IniDocument doc(text);
    // The folder comes from the target because the new file lies beside it. For target
    // C:\PROGRA~1\A.DLL and new file A.1 the value is C:\PROGRA~1\A.1.
    doc.setValue("Rename", shortOrItself(target),
                 AddBackslash(shortOrItself(RemoveBackslash(folderPart(target)))) + fileNamePart(newFile));
    fs::create_directories(ini.parent_path());
    writeFileAtomic(ini, encodeIniText(doc.text()));
}

void ScheduleReplacement(const std::string& target, const std::string& newFile, std::string_view fileObject)
{
    TCustomInstall* install = installer().install;
    if (install != nullptr) {
        install->Reboot = true;
    }
    if (GetWindowsPlatform() == WindowsFacts::kWindows9x) {
        try {
            writeWininitRename(target, newFile);
            return;
        } catch (const QuilError&) {
            throw IECustomInstallFile(kCannotRegister, {fileObject});
        }
    }
    try {
        schedulePendingReplacement(nativeOf(newFile), nativeOf(target));
        return;
    } catch (const QuilError&) {
        // The batch needs an install whose Unfinished list can name it, so without one the refusal
        // is final.
        if (install == nullptr) {
            throw IECustomInstallFile(kCannotRegister, {fileObject});
        }
    }
    std::string batch;
    try {
        batch = writeBatch({target, newFile});
    } catch (const std::exception&) {
        throw IECustomInstallFile(kCannotRegister, {fileObject});
    }
    // The batch is listed before it is registered, so it is already down for deletion if
    // RegisterRunOnce fails.
    install->AddUnfinished(batch, 1);
    if (!RegisterRunOnce("ZuzivuduBatFile", batch, true)) {
        throw IECustomInstallFile(kCannotRegister, {fileObject});
    }
}

} // namespace quil
