// SPDX-License-Identifier: MIT
#include "installer/Build.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "installer/Component.h"
#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallFile.h"
#include "installer/InstallerState.h"
#include "installer/NetChecksums.h"
#include "installer/Registry.h"
#include "installer/RemoteFileList.h"
#include "installer/SelfExtract.h"
#include "installer/Strings.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"
#include "platform/OutputFile.h"
#include "platform/Sha256.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>

namespace quil {
namespace fs = std::filesystem;

namespace {

// Builds an installer distribution. Build packs setup.1, places the loader or the installer
// program, compresses the application's files into files.1, adds the checksum list for net kinds
// and, when asked, joins everything into setup.exe. The order matters: each step reads files that
// earlier ones left on disk. BuildFromBuildInf runs the same path from a text file and turns
// exceptions into a message and an exit code. Paths travel in Windows form and are mapped by
// nativeOf where the file system is touched.
constexpr int kLocalMachine = 4;
constexpr std::uint64_t kBuildInfCap = 64 * 1024;

constexpr fs::perms kProgramPerms = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec;

std::optional<fs::path> nativeOf(const std::string& windowsPath)
{
    return installer().drives.toNative(windowsPath);
}

// Copies a program file whole over `target` (replacing it only once the copy is complete), mode 0755.
bool copyProgram(const fs::path& source, const fs::path& target)
{
    const std::optional<InputFile> in = InputFile::open(source);
    if (!in) {
        return false;
    }
    try {
        OutputFile out = OutputFile::temporaryBeside(target, ".quil-tmp-", kProgramPerms);
        std::array<std::byte, 64 * 1024> block{};
        std::uint64_t position = 0;
        while (position < in->size()) {
            const std::size_t got = in->readAt(position, block);
            // A read of nothing before the known size is reached would leave position unchanged
            // and loop forever, so it fails the copy.
            if (got == 0) {
                return false;
            }
            if (out.write(ByteView(block.data(), got)) != got) {
                return false;
            }
            position += got;
        }
        // Set before the commit, so the program appears under its final name with its mode already
        // in place.
        out.setPermissions(kProgramPerms);
        out.commit();
        return true;
    } catch (const QuilError&) {
        // The reason is dropped here; Build reports the failure with its own text naming source
        // and target.
        return false;
    }
}

// A temporary file object that adds one file to an archive and is freed afterwards.
void addToArchive(TCustomInstall& install, const std::string& source, const std::string& archive, TlzhCommand command,
                  bool net)
{
    TInstallFile& file = TInstallFile::CreateFromPath(install.owner(), source);
    try {
        file.SetNet(net);
        file.SetArchiveFileType(nullptr);
        file.SetArchiveFile(archive);
        file.AddToArchive = command;
        file.CompressFile();
    } catch (...) {
        // The object must be freed on this path too, before the exception travels on to the
        // caller.
        destroyComponent(&file);
        throw;
    }
    destroyComponent(&file);
}

// The install's archive settings, changed for the build and restored afterwards.
class ArchiveOverride
{
public:
    // The initializer list saves the old type and file before the body replaces them; setting them
    // first would lose what the destructor has to put back.
    ArchiveOverride(TCustomInstall& install, const std::string& archive)
        : m_install(install), m_type(install.ArchiveFileType()), m_file(install.ArchiveFile())
    {
        install.SetArchiveFileType(nullptr);
        install.SetArchiveFile(archive);
    }
    // Runs on exceptions as well, so a failed Compress or writeNetLists still leaves the install
    // with its own archive settings.
    ~ArchiveOverride()
    {
        m_install.SetArchiveFileType(m_type);
        m_install.SetArchiveFile(m_file);
    }
    // A copy would restore the settings a second time, possibly after they had been changed again.
    ArchiveOverride(const ArchiveOverride&) = delete;
    ArchiveOverride& operator=(const ArchiveOverride&) = delete;

private:
    TCustomInstall& m_install;
    TCustomPathSpecifier* m_type;
    std::string m_file;
};

std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again: "a" to "aa" turns "ab" into "aab" and stops. The pattern must not be
    // empty, since it would match at every position and the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The key of a file below a build folder that mirrors a location: its last three path parts (the host,
// the folder and the name), joined by '/'.
std::string keyOf(const std::string& windowsPath)
{
    std::vector<std::string> parts = SplitDelimited(windowsPath, '\\');
    std::string key;
    // For C:\out\host\dir\a.1 there are five parts, so first is 2 and the key is host/dir/a.1. A
    // path with fewer than three parts is used whole.
    const std::size_t first = parts.size() >= 3 ? parts.size() - 3 : 0;
    for (std::size_t i = first; i < parts.size(); ++i) {
        key += (key.empty() ? "" : "/") + parts[i];
    }
    return key;
}

// The net kinds' lists: filelist.lst, then the checksums of every net archive and of that list, written
// into the build folder and added to setup.1, so that the installer checks what it downloads.
void writeNetLists(TCustomInstall& install, const std::string& folder, const std::string& setup1)
{
    // Works on a copy, so adding the list's own path leaves BuiltNetArchives as it was.
    std::set<std::string> written = install.BuiltNetArchives;
    // The list has to be written before the loop below, which hashes it along with the archives.
    written.insert(writeRemoteFileList(install));
    NetChecksumMap checksums;
    for (const std::string& path : written) {
        const std::optional<fs::path> native = nativeOf(path);
        const std::optional<std::string> digest = native ? sha256FileHex(*native) : std::nullopt;
        // An unmapped path and an unreadable file are treated alike: the build stops rather than
        // ship a checksum list with a gap.
        if (!digest) {
            throw IEInstall("Cannot compute the checksum of %s", {path});
        }
        checksums[keyOf(path)] = *digest;
    }
    const std::string listPath = AddBackslash(folder) + std::string(kNetChecksumsFileName);
    const std::optional<fs::path> native = nativeOf(listPath);
    const std::string text = formatNetChecksums(checksums);
    try {
        if (!native) {
            // Thrown only to reach the handler below, so that an unmapped path and a failed write
            // give the same message.
            throw std::runtime_error("no native path");
        }
        writeFileAtomic(*native, ByteView(reinterpret_cast<const std::byte*>(text.data()), text.size()));
    } catch (const std::exception&) {
        throw IEInstall("Cannot write the checksum list %s", {listPath});
    }
    addToArchive(install, listPath, setup1, TlzhCommand::lzcOnlyAdd, false);
}

} // namespace

std::string findKitFolder()
{
    std::string searchPath;
    // A variable that is set but empty still wins over the registry; it yields no folder, and the
    // search ends in the exception below.
    if (const char* env = std::getenv("QUILINST_KIT_PATH"); env != nullptr) {
        searchPath = env;
    } else {
        searchPath = ReadRegString(kLocalMachine, kKitRegistryKey, "SearchPath", "");
    }
    if (searchPath.find("$(ROOT)") != std::string::npos) {
        // With RootDir C:\K, "$(ROOT)\bin;D:\kit" becomes "C:\K\bin;D:\kit". RootDir is read only
        // when the placeholder occurs.
        searchPath = replaceAll(searchPath, "$(ROOT)", ReadRegString(kLocalMachine, kKitRegistryKey, "RootDir", ""));
    }
    for (const std::string& field : SplitDelimited(searchPath)) {
        const std::string folder = Trim(field);
        if (folder.empty()) {
            continue;
        }
        const std::optional<fs::path> native = nativeOf(folder);
        std::error_code ec;
        // The error_code overloads turn an unreadable folder into a plain mismatch, so the search
        // moves on to the next one.
        if (native && fs::is_directory(*native, ec) &&
            fs::is_regular_file(findFileNoCase(*native, kKitMarkerFile), ec)) {
            return RemoveBackslash(folder);
        }
    }
    throw IENoZuzivuduPath("The HKEY_LOCAL_MACHINE | %s key in the registry is either missing or points to an invalid "
                           "Zuzivudu directory",
                           {kKitRegistryKey});
}

void WriteSetupArchive(TCustomInstall& install, const std::string& folder, const std::string& installerPath)
{
    // This check and the next come before any archive work, so a bad installer path leaves an
    // existing setup.1 untouched.
    if (isBlank(installerPath)) {
        throw IEInstall("Cannot create setup file. Executable is blank");
    }
    const std::optional<fs::path> native = nativeOf(installerPath);
    std::error_code ec;
    if (!native || !fs::is_regular_file(*native, ec)) {
        throw IEInstall("TInstall: Cannot find the executable file %s", {installerPath});
    }
    const std::string archive = AddBackslash(folder) + "setup.1";
    // The overwrite must come first: it starts the archive afresh, and the pre-setup files are
    // then added to it. In the other order they would be lost.
    addToArchive(install, installerPath, archive, TlzhCommand::lzcOverwrite, true);
    for (const std::string& entry : install.PresetupFiles()) {
        addToArchive(install, entry, archive, TlzhCommand::lzcOnlyAdd, false);
    }
}

void Build(TCustomInstall& install, const std::string& installerPath, const std::string& folder, bool selfExtracting)
{
    // Tested before anything is written. The last step extends the loader copied to setup.exe, and
    // that copy is made only with a loading program.
    if (selfExtracting && !install.UseLoadingProgram()) {
        throw IEInstall("Cannot build a stand alone executable if the UseLoadingProgram property of the TInstall is "
                        "set to False");
    }
    const std::string base = AddBackslash(folder);
    const std::string setupExe = base + "setup.exe";
    const std::string setup1 = base + "setup.1";
    const std::string files1 = base + "files.1";
    if (install.UseLoadingProgram()) {
        try {
            WriteSetupArchive(install, folder, installerPath);
        } catch (const EycDiskFull&) {
            // Only a full disk gets this longer advice; other exceptions from the archive step
            // pass through unchanged.
            throw IEInstall("The disk that you have specified has been determined to be either too full or is corrupt "
                            "while trying to copy the SETUP.1 archive file. You should probably clear all files off "
                            "of the drive. Minimally, you should leave enough space on the drive for the SETUP.1 "
                            "archive file.");
        }
        const std::string kit = findKitFolder();
        // The dereference relies on findKitFolder, which returns only a folder that it could map
        // to a native path.
        const fs::path loader = findFileNoCase(*nativeOf(kit), kLoaderProgram);
        const std::string loaderPath = AddBackslash(kit) + loader.filename().string();
        std::error_code ec;
        if (!fs::is_regular_file(loader, ec)) {
            throw IEInstall("The loader program %s was not found", {AddBackslash(kit) + kLoaderProgram});
        }
        const std::optional<fs::path> target = nativeOf(setupExe);
        if (!target || !copyProgram(loader, *target)) {
            throw IEInstall("Cannot copy the loading program from %s to %s", {loaderPath, setupExe});
        }
    } else {
        // The installer keeps its own file name here: C:\Work\Inst.exe built into D:\Out becomes
        // D:\Out\Inst.exe.
        const std::string copy = base + fileNamePart(installerPath);
        const std::optional<fs::path> source = nativeOf(installerPath);
        const std::optional<fs::path> target = nativeOf(copy);
        std::error_code ec;
        if (target) {
            // No archive has been written on this branch yet, so the folder may not exist. An
            // error is not examined, as the copy below then fails and is reported.
            fs::create_directories(target->parent_path(), ec);
        }
        if (!source || !target || !copyProgram(*source, *target)) {
            throw IEInstall("Cannot copy the installation application from %s to %s", {installerPath, copy});
        }
    }
    {
        // The override lasts to the end of this block, so it covers the net lists too and is
        // undone before the executable is joined.
        ArchiveOverride archive(install, files1);
        using enum TCompressOption;
        switch (install.DistributeType()) {
        case TDistributeType::dtTraditional:
            install.Compress({coAddToContainerArchive, coForceNetFilesLocal, coIncludeAll});
            break;
        case TDistributeType::dtWeb:
            install.Compress({coAddToContainerArchive, coForceFilesNet, coIncludeAll});
            // Comes after Compress because the lists hold digests of finished archives.
            writeNetLists(install, folder, setup1);
            break;
        case TDistributeType::dtTraditionalNet:
            install.Compress({coAddToContainerArchive, coIncludeAll});
            writeNetLists(install, folder, setup1);
            break;
        }
    }
    if (selfExtracting) {
        // Must stay last: for net kinds setup.1 still grows when the checksum list is added, and
        // files.1 is complete only after Compress.
        MakeSelfExtractingExe(setupExe, setup1, files1);
    }
}

std::string buildFolderFromLine(const std::string& line)
{
    std::string text = line;
    if (!text.empty() && text[0] == '~') {
        const char* home = std::getenv("HOME");
        // With HOME=/home/u, "~/out" becomes "/home/u/out" and goes on to the mapping below;
        // without HOME it becomes "/out".
        text = std::string(home != nullptr ? home : "") + text.substr(1);
    }
    if (!text.empty() && text[0] == '/') {
        // A native path that the drive map cannot express is returned unchanged.
        return installer().drives.toWindows(fs::path(text)).value_or(text);
    }
    return text;
}

void BuildFromBuildInf(TCustomInstall& install)
{
    try {
        const fs::path folder = installer().installerProgram.parent_path();
        const fs::path buildInf = findFileNoCase(folder, "BUILD.INF");
        std::error_code ec;
        if (!fs::is_regular_file(buildInf, ec)) {
            throw IEInstall("Need to have a BUILD.INF file in this directory with the first line specifying the build "
                            "directory");
        }
        const Bytes bytes = readFile(buildInf, kBuildInfCap);
        std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // A leading UTF-8 byte order mark would otherwise become part of the folder name.
        if (text.starts_with("\xEF\xBB\xBF")) {
            text.erase(0, 3);
        }
        // Without a line break find gives npos, and substr then takes the whole text as the first
        // line.
        const std::string line = Trim(text.substr(0, text.find('\n')));
        if (line.empty()) {
            throw IEInstall("Must be 1 line in BUILD.INF. This line should specify the build directory");
        }
        Build(
            install,
            installer().drives.toWindows(installer().installerProgram).value_or(installer().installerProgram.string()),
            buildFolderFromLine(line), true);
        // Reached only when Build has returned; an exception from any step above sets 1 in the
        // handler instead.
        install.exitCode = 0;
    } catch (const std::exception& e) {
        showError(e.what());
        install.exitCode = 1;
    }
}

} // namespace quil
