// SPDX-License-Identifier: MIT
#include "installer/SelfExtract.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "installer/DizaCompress.h"
#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallerState.h"
#include "installer/Strings.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"
#include "platform/OutputFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace quil {
namespace fs = std::filesystem;

namespace {

// Builds, recognises and takes apart an installer that carries its archives inside its own program
// file. MakeSelfExtractingExe appends setup.1, an optional files.1 and a trailer of offsets to the
// loader. readSetupTrailer reads that trailer from the file's end and tests the offsets, and
// findSetupArchive uses it to choose between an embedded archive and a setup.1 beside the loader.
// TransferToFloppies goes the other way and writes the parts out as separate files. The offsets
// are 32-bit, so this limit bounds the whole file.
constexpr std::uint64_t kPositionLimit = 1ULL << 31;
// Interface events are handled after each block while setup.1 is written, so the block size also
// decides how often the window can respond.
constexpr std::size_t kFloppyBlock = 8192;

constexpr fs::perms kProgramPerms = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec;

std::optional<fs::path> nativeOf(const std::string& windowsPath)
{
    return installer().drives.toNative(windowsPath);
}

std::uint64_t sizeOf(const fs::path& path)
{
    std::error_code ec;
    const std::uint64_t size = fs::file_size(path, ec);
    // A size that cannot be read counts as 0, so it adds nothing to the total that
    // MakeSelfExtractingExe checks.
    return ec ? 0 : size;
}

// Copies bytes [from, to) of `in` to the end of `out` in blocks; false on a short read or write.
template <typename AfterBlock>
bool appendRange(const InputFile& in, std::uint64_t from, std::uint64_t to, OutputFile& out, std::size_t blockSize,
                 AfterBlock afterBlock)
{
    std::array<std::byte, 64 * 1024> block{};
    // A larger request is cut to the buffer's 64 KiB. With 8192, a range of 20000 bytes goes out
    // as 8192, 8192 and 3616; an empty range writes nothing and succeeds.
    blockSize = std::min(blockSize, block.size());
    for (std::uint64_t position = from; position < to;) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, to - position));
        const std::size_t got = in.readAt(position, std::span(block.data(), want));
        if (got != want || out.write(ByteView(block.data(), got)) != got) {
            return false;
        }
        position += got;
        afterBlock();
    }
    return true;
}

std::optional<std::uint64_t> diskSizeFromEnvironment()
{
    const char* text = std::getenv("QUILINST_DISK_SIZE");
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    // The whole text must be a number above zero. For "100k" parsing stops at the k, so no size is
    // returned and the caller sets no quota.
    if (error != std::errc() || end != view.data() + view.size() || value == 0) {
        return std::nullopt;
    }
    return value;
}

// Writes `path` (Windows form) from a range of the self-extracting file; false when it does not fit.
bool writeDiskFile(const InputFile& in, std::uint64_t from, std::uint64_t to, const fs::path& target, fs::perms perms,
                   bool withEvents)
{
    try {
        // The bytes go to a temporary file first, and commit comes only after a whole copy, so a
        // short write returns before the target's name is taken.
        OutputFile out = OutputFile::temporaryBeside(target, ".quil-disk-", perms);
        const bool whole = appendRange(in, from, to, out, kFloppyBlock, [withEvents] {
            if (withEvents) {
                ui().processEvents();
            }
        });
        if (!whole) {
            return false;
        }
        out.setPermissions(perms);
        out.commit();
        return true;
    } catch (const QuilError&) {
        return false;
    }
}

} // namespace

Bytes encodeSelfExtractTrailer(const SelfExtractInfo& info)
{
    // The trailer has a fixed size, which lets a reader find it by counting back from the end of
    // the file. The signature fills its first bytes; the offsets are stored as little-endian
    // 32-bit numbers.
    Bytes trailer(selfextract::kTrailerSize);
    std::ranges::transform(selfextract::kSignature, trailer.begin(), [](std::uint8_t b) { return std::byte{b}; });
    le::putI32(trailer, selfextract::kSetupStart, info.setupStart);
    le::putI32(trailer, selfextract::kSetupEnd, info.setupEnd);
    le::putI32(trailer, selfextract::kFilesStart, info.filesStart);
    le::putI32(trailer, selfextract::kFilesEnd, info.filesEnd);
    return trailer;
}

void MakeSelfExtractingExe(const std::string& setupExe, const std::string& setup1, const std::string& files1)
{
    const std::optional<fs::path> exe = nativeOf(setupExe);
    const std::optional<fs::path> setup = nativeOf(setup1);
    const std::optional<fs::path> files = nativeOf(files1);
    const auto cannotLoad = [&](const std::string& part) {
        return IEInstall("Cannot create the self-extracting exe because %s could not be loaded onto %s",
                         {part, setupExe});
    };
    if (!exe || !setup) {
        throw cannotLoad(setup1);
    }
    std::error_code ec;
    // files.1 is optional: a path with no native form or no regular file there just leaves it out.
    // One that exists but cannot be opened is an error below.
    const bool withFiles = files && fs::is_regular_file(*files, ec);
    const std::optional<InputFile> setupIn = InputFile::open(*setup);
    if (!setupIn) {
        throw cannotLoad(setup1);
    }
    std::optional<InputFile> filesIn;
    if (withFiles) {
        filesIn = InputFile::open(*files);
        if (!filesIn) {
            throw cannotLoad(files1);
        }
    }
    // The inputs are opened and the total is checked before the exe is opened for update, because
    // the exe is extended in place. A total of 2147483647 bytes still passes; one more is refused.
    const std::uint64_t total =
        sizeOf(*exe) + setupIn->size() + (filesIn ? filesIn->size() : 0) + selfextract::kTrailerSize;
    if (total >= kPositionLimit) {
        throw IEInstall("The self-extracting exe %s would be larger than 2 GB", {setupExe});
    }
    std::optional<OutputFile> out;
    try {
        out.emplace(OutputFile::openForUpdate(*exe));
        // Writing starts at the old end, so the loader's own bytes stay at offset 0 and setupStart
        // equals the loader's length.
        out->seek(out->size());
    } catch (const QuilError&) {
        throw cannotLoad(setup1);
    }
    const auto noEvents = [] {};
    SelfExtractInfo info;
    info.setupStart = static_cast<std::int32_t>(out->position());
    try {
        if (!appendRange(*setupIn, 0, setupIn->size(), *out, 64 * 1024, noEvents)) {
            throw cannotLoad(setup1);
        }
    } catch (const QuilError&) {
        throw cannotLoad(setup1);
    }
    // End offsets name the last byte, not the one after it. With a loader of 1000 bytes and a
    // setup.1 of 500, setupStart is 1000, setupEnd 1499 and filesStart 1500.
    info.setupEnd = static_cast<std::int32_t>(out->position() - 1);
    if (filesIn) {
        info.filesStart = static_cast<std::int32_t>(out->position());
        try {
            if (!appendRange(*filesIn, 0, filesIn->size(), *out, 64 * 1024, noEvents)) {
                throw cannotLoad(files1);
            }
        } catch (const QuilError&) {
            throw cannotLoad(files1);
        }
        info.filesEnd = static_cast<std::int32_t>(out->position() - 1);
    }
    // The trailer must be written last, since readers look for it at the very end of the file.
    try {
        const Bytes trailer = encodeSelfExtractTrailer(info);
        if (out->write(trailer) != trailer.size()) {
            throw cannotLoad(filesIn ? files1 : setup1);
        }
        out->close();
    } catch (const QuilError&) {
        throw cannotLoad(filesIn ? files1 : setup1);
    }
}

void TransferToFloppies(TCustomInstall& install, const std::string& drive)
{
    // The cursor is held in an optional so that it can be dropped while a message box waits for
    // the user and set again afterwards.
    std::optional<BusyCursor> busy(std::in_place);
    bool statusShown = false;
    try {
        if (!install.hasSwitch(InstallSwitch::SelfExtract)) {
            throw IEInstall("Sorry... You can only transfer this installation to floppies through the self-extracting "
                            "file. Usage example: setup.exe *TODISK");
        }
        const std::optional<fs::path> disk = nativeOf(AddBackslash(drive));
        if (!disk) {
            throw IEInstall("There is no A drive. Set QUILINST_DRIVE_A_DIR to the folder that stands for the floppy "
                            "disk");
        }
        const std::string archivePath = install.GetArchivePath();
        const SelfExtractInfo info = ReadSelfExtractInfo(archivePath);
        const std::optional<fs::path> source = nativeOf(archivePath);
        const std::optional<InputFile> in = source ? InputFile::open(*source) : std::nullopt;
        if (!in) {
            throw IEInstall("Could not read the extraction info from the archive file %s when trying to find the "
                            "correct offset into the self extracting file",
                            {archivePath});
        }
        install.ShowStatusMessage("Transferring this installation to floppies. Please wait...");
        statusShown = true;
        std::error_code ec;
        // An error here is ignored; if the folder cannot be used, writing setup.exe reports it.
        fs::create_directories(*disk, ec);
        // The quota is declared outside the if so that it spans all three parts: setup.exe and
        // setup.1 use up room on the first disk before files.1 is spread.
        std::optional<ScopedWriteQuota> capacity;
        if (const std::optional<std::uint64_t> size = diskSizeFromEnvironment()) {
            capacity.emplace(*disk, *size);
        }
        // Everything before setupStart is the plain loader, so this setup.exe carries no archives
        // and no trailer.
        if (!writeDiskFile(*in, 0, static_cast<std::uint64_t>(info.setupStart), *disk / "setup.exe", kProgramPerms,
                           false)) {
            throw IEInstall("Cannot create setup.exe on the A drive. Probably not enough room");
        }
        // The range's end is exclusive while setupEnd is the last byte, hence the + 1: offsets
        // 1000 and 1499 copy 500 bytes.
        if (!writeDiskFile(*in, static_cast<std::uint64_t>(info.setupStart),
                           static_cast<std::uint64_t>(info.setupEnd) + 1, *disk / "setup.1", OutputFile::kDefaultPerms,
                           true)) {
            throw IEInstall("Cannot create setup.1 on the A drive. Probably not enough room");
        }
        TDizaCompress& archive = *installer().archive;
        archive.setCompressedFile(archivePath);
        archive.Offset = info.filesStart;
        archive.OnNewDisk = [&](TDizaCompress&, int number, std::string&) {
            busy.reset();
            const Button answer = ui().messageBox(
                MessageType::Confirmation, formatMessage("Please insert disk %d", {static_cast<long long>(number)}),
                Buttons::OkCancel);
            busy.emplace();
            if (answer == Button::Cancel) {
                throw IEInstall("Aborted by user");
            }
            // A new disk starts with its full capacity again. Without this reset the quota would
            // go on counting what was written to the disks before.
            if (capacity) {
                capacity->reset();
            }
        };
        archive.OnStatus = [](TDizaCompress&, const TlzhFileStats&) { ui().processEvents(); };
        try {
            archive.SpreadToDisks(drive, "files.1");
        } catch (...) {
            // The archive object is shared through installer() and the disk handler refers to
            // locals of this function, so both handlers are cleared on failure as well as on
            // success.
            archive.OnNewDisk = nullptr;
            archive.OnStatus = nullptr;
            throw;
        }
        archive.OnNewDisk = nullptr;
        archive.OnStatus = nullptr;
        install.HideStatusMessage();
        install.exitCode = 0;
    } catch (const std::exception& e) {
        // Every failure ends here, including a cancelled disk prompt: it is shown to the user and
        // turned into exit code 1 instead of leaving the function as an exception.
        if (statusShown) {
            install.HideStatusMessage();
        }
        busy.reset();
        showError(e.what());
        install.exitCode = 1;
    }
}

std::optional<SelfExtractInfo> readSetupTrailer(const fs::path& file)
{
    const std::optional<InputFile> in = InputFile::open(file);
    // A file shorter than the trailer is turned away first; otherwise the subtraction below would
    // wrap around to a huge offset.
    if (!in || in->size() < selfextract::kTrailerSize) {
        return std::nullopt;
    }
    const std::optional<Bytes> trailer = in->read(in->size() - selfextract::kTrailerSize, selfextract::kTrailerSize);
    const std::optional<SelfExtractInfo> info = trailer ? parseSelfExtractTrailer(*trailer, in->size()) : std::nullopt;
    const std::optional<std::string> windows = installer().drives.toWindows(file);
    if (!info || !windows) {
        return std::nullopt;
    }
    // Members found at an offset: an offset even one byte off reads no sound header block.
    const auto members = [&windows](std::int64_t offset) -> int {
        try {
            // A separate archive object is used for the test, so the shared one in installer()
            // keeps its file and offset.
            TDizaCompress archive;
            archive.setCompressedFile(*windows);
            archive.Offset = offset;
            archive.ReadHeaders();
            return archive.FileCount();
        } catch (const std::exception&) {
            // An unreadable archive gives -1, which keeps it apart from a readable one with no
            // members, 0.
            return -1;
        }
    };
    // The setup part needs at least one member, while a files part may be empty as long as its
    // headers can be read.
    if (members(info->setupStart) < 1 || (info->hasFiles() && members(info->filesStart) < 0)) {
        return std::nullopt;
    }
    return info;
}

std::optional<SetupArchive> findSetupArchive(const fs::path& loader)
{
    // An embedded archive takes precedence, so a setup.1 lying beside a self-extracting loader is
    // ignored.
    if (const std::optional<SelfExtractInfo> info = readSetupTrailer(loader)) {
        return SetupArchive{loader, info->setupStart, true};
    }
    const fs::path beside = findFileNoCase(loader.parent_path(), "setup.1");
    std::error_code ec;
    if (fs::is_regular_file(beside, ec)) {
        // A separate setup.1 is an archive from its first byte, hence offset 0.
        return SetupArchive{beside, 0, false};
    }
    return std::nullopt;
}

} // namespace quil
