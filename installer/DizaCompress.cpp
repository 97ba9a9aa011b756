// SPDX-License-Identifier: MIT
#include "installer/DizaCompress.h"

#include "core/AsciiCase.h"
#include "core/Cp1252.h"
#include "core/Error.h"
#include "core/Rounding.h"
#include "core/SerialDate.h"
#include "core/UiPort.h"
#include "installer/Exceptions.h"
#include "installer/InstallerState.h"
#include "installer/Strings.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"
#include "platform/OutputFile.h"
#include "platform/SafeExtract.h"
#include "platform/ZipArchive.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace quil {
namespace {

// The fixed buffers.
constexpr std::size_t kDeflateOut = 64 * 1024;
constexpr std::size_t kDeflateIn = 64 * 1024;
// Also the size of HeaderWindow's buffer, so a change here moves its limit between wide and narrow
// reads.
constexpr std::size_t kInflateIn = 64 * 1024;
// Inflating reports progress (and lets window messages run) each time 4 KB of output are ready; the
// output itself gathers in a 64 KB block that goes to the sink, and so to the disk, in one write.
constexpr std::size_t kInflateStep = 4 * 1024;
// Must hold at least one kInflateStep, or inflateMember would find no room even in an empty block.
// At these sizes it holds 16 steps.
constexpr std::size_t kInflateBlock = 64 * 1024;
constexpr std::size_t kCopyBlock = 8192;
// Counts the requests to the OnNewDisk handler; the first try to open a disk comes before them and
// is not counted.
constexpr int kOpenDiskAttempts = 4;
// Sizes and positions are stored in the headers as signed 32-bit numbers, so neither a source nor
// the archive may pass 2147483647 bytes.
constexpr std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max();

// clang-format off
constexpr const char* kCannotOpenArchive = "Cannot open the compressed file %s";
constexpr const char* kCannotOpenFile    = "Cannot open the file %s";
constexpr const char* kCannotCreate      = "Cannot create the file %s";
constexpr const char* kCountUnreadable   = "Could not read the file header count for the compressed file";
constexpr const char* kHeadersCorrupt    = "Could not read the file headers for the compressed file. The Archive file could possible be corrupt";
constexpr const char* kNotInArchive      = "The file <%s> was not found in the archive <%s>";
constexpr const char* kNotDefined        = "Tried to access the %dth file. This file is not defined";
constexpr const char* kCompareFailed     = "Error comparing file versions in TDizaCompress";
constexpr const char* kSizeMismatch      = "The decompressed file's size does not match with the actual size of the file.  The file is %s";
constexpr const char* kCannotSetDate     = "Cannot set the date of the file just extracted.";
constexpr const char* kWrongDisk         = "Could not open the correct disk file %d";
constexpr const char* kNoNewDiskHandler  = "There was no event handler for the OnNewDisk event, therefore no new disk could be inserted";
constexpr const char* kTooLittleSpace    = "There is too little space on this disk to operate";
constexpr const char* kCorruptData       = "The compressed data of the file %s is corrupt";
constexpr const char* kPathNotStorable   = "The source path %s cannot be stored in the compressed file";
constexpr const char* kTooLarge          = "The file %s is too large for the compressed file";
// clang-format on

[[noreturn]] void fail(const char* text)
{
    throw EDizaCompress(text);
}

// The noreturn mark matters to callers such as OpenDisk, which end in this call and have no value
// to return.
[[noreturn]] void fail(const char* text, std::initializer_list<MessageArg> args)
{
    throw EDizaCompress(formatMessage(text, args));
}

// A file of this machine as the person finds it: its native path where the drive map gives one.
std::string shownPath(const std::string& windowsPath)
{
    const std::optional<fs::path> native = installer().drives.toNative(windowsPath);
    return native ? native->string() : windowsPath;
}

// The system's reason a file layer gave for a failed call: the text after its last ": ".
std::string reasonOf(const QuilError& error)
{
    const std::string_view text = error.what();
    const std::size_t colon = text.rfind(": ");
    // "Cannot open x: Permission denied" gives "Permission denied". A text without ": " gives an
    // empty reason, which failCreate leaves out.
    return colon == std::string_view::npos ? std::string() : std::string(text.substr(colon + 2));
}

// "Cannot create the file" naming the native path, and the system's reason when there is one.
[[noreturn]] void failCreate(const std::string& windowsPath, const std::string& reason)
{
    std::string message = formatMessage(kCannotCreate, {shownPath(windowsPath)});
    if (!reason.empty()) {
        message += ": " + reason;
    }
    throw EDizaCompress(message);
}

std::uint8_t percentOf(std::int64_t part, std::int64_t whole, bool done)
{
    // With nothing to process there is no ratio to take, so an empty file stands at 0 until its
    // final step and then at 100.
    if (whole <= 0) {
        return done ? 100 : 0;
    }
    const std::int64_t p = roundHalfEven(static_cast<double>(part) * 100.0 / static_cast<double>(whole));
    // Clamped before the cast to 8 bits: 300 of 200 bytes would be 150 and is shown as 100.
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(p, 0, 100));
}

std::int32_t ratioPercent(std::int64_t part, std::int64_t whole)
{
    if (whole <= 0) {
        return 0;
    }
    // Not held to 100, unlike percentOf: data that grows when packed, say from 100 bytes to 110,
    // gives 110.
    return static_cast<std::int32_t>(roundHalfEven(static_cast<double>(part) * 100.0 / static_cast<double>(whole)));
}

std::int32_t clamp32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), kMaxSize));
}

bool existsAt(const fs::path& native)
{
    std::error_code ec;
    // The link itself is looked at, not what it points to, so a dangling symbolic link counts as
    // existing. A failed query counts as absent.
    return fs::exists(fs::symlink_status(native, ec));
}

// A source path that the header stores unchanged: at most 100 characters of Windows-1252.
bool storable(std::string_view path)
{
    const std::string cp = utf8ToCp1252(path);
    // The way back shows whether anything was lost: a character that Windows-1252 lacks would not
    // return as itself. The length is taken after conversion, since a letter such as é needs two
    // bytes in UTF-8 but one here.
    return cp.size() <= archive::kMaxSourcePath && cp1252ToUtf8(cp) == path;
}

// One file in both forms: the Windows path serves version checks and messages, the native path the
// file operations. Both come from composeTarget, so they name the same file.
struct Target
{
    std::string path; // Windows form
    fs::path native;
};

// ExtractDirectory + the file-name part of the target name; refused before anything is written when
// that part cannot name a file in the folder.
Target composeTarget(const std::string& directory, const std::string& targetName)
{
    // Folders inside the given name are dropped, so the file lands directly in the directory. A
    // name that safeBaseName would have to alter is refused rather than silently changed.
    const std::string name = fileNamePart(targetName);
    const std::string path = AddBackslash(directory) + name;
    const std::optional<std::string> safe = safeBaseName(name);
    const std::optional<fs::path> native =
        safe && *safe == name ? installer().drives.toNative(path) : std::optional<fs::path>();
    if (!native) {
        // The refused name shown in the folder it was meant for.
        const std::optional<fs::path> folder = installer().drives.toNative(directory);
        throw EDizaCompress(formatMessage(kCannotCreate, {folder ? folder->string() + "/" + name : path}));
    }
    return {path, *native};
}

void makeFolder(const Target& target)
{
    std::error_code ec;
    std::vector<fs::path> missing;
    // The missing folders are gathered before they are created, since afterwards they cannot be
    // told from old ones. With /a present and /a/b/c/file as the target, this collects /a/b/c and
    // /a/b. The walk ends at the root, which has no relative part.
    for (fs::path folder = target.native.parent_path(); folder.has_relative_path() && !fs::exists(folder, ec);
         folder = folder.parent_path()) {
        missing.push_back(folder);
    }
    fs::create_directories(target.native.parent_path(), ec);
    if (ec) {
        failCreate(target.path, ec.message());
    }
    for (const fs::path& folder : missing) {
        installer().drives.noteCreated(folder);
    }
}

// The first bytes of a file, enough to tell a program.
class FileStart
{
public:
    void add(ByteView bytes)
    {
        // May be called for every chunk: bytes are taken until four are held, even when the first
        // chunks are shorter than that, and later ones are ignored.
        for (std::size_t i = 0; i < bytes.size() && m_size < m_bytes.size(); ++i) {
            m_bytes[m_size++] = bytes[i];
        }
    }
    // An ELF binary or a script with its interpreter line.
    bool isProgram() const
    {
        const auto at = [&](std::size_t i) { return std::to_integer<unsigned char>(m_bytes[i]); };
        // The length is tested before the bytes, so a file of one or two bytes is not matched
        // against the unfilled zeros of the array.
        return (m_size >= 4 && at(0) == 0x7F && at(1) == 'E' && at(2) == 'L' && at(3) == 'F') ||
               (m_size >= 2 && at(0) == '#' && at(1) == '!');
    }

private:
    std::array<std::byte, 4> m_bytes{};
    std::size_t m_size = 0;
};

// The mode of a file about to be put in place: a new file 0755 for a program, else 0644; one that
// replaces (or stands for) `modeFrom` keeps that file's mode, a program gaining the execute bit for
// each class that may read it.
fs::perms modeFor(const fs::path& modeFrom, const FileStart& start)
{
    struct stat st
    {
    };
    // lstat does not follow links, so a symbolic link in the target's place is treated like a
    // missing file and does not pass on the mode of the file it points to.
    if (::lstat(modeFrom.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return start.isProgram() ? fs::perms(0755) : fs::perms(0644);
    }
    // Only the read, write and execute bits carry over; set-user-ID, set-group-ID and sticky are
    // dropped.
    auto mode = static_cast<mode_t>(st.st_mode & 0777);
    // A program replacing a file of mode 0640 gets 0750: owner and group may read, so both gain
    // execute, while others have no read bit and gain nothing.
    if (start.isProgram()) {
        for (const mode_t read : {S_IRUSR, S_IRGRP, S_IROTH}) {
            if ((mode & read) != 0) {
                mode |= read >> 2; // the execute bit of the same class
            }
        }
    }
    return fs::perms(mode);
}

// The file whose mode the file written for `target` takes.
fs::path modeSource(const std::string& modeFrom, const std::string& directory, const Target& target)
{
    // A blank modeFrom means the target's own present mode. Otherwise the name is looked up in the
    // same directory, under the same name rules as a target.
    return modeFrom.find_first_not_of(' ') == std::string::npos ? target.native
                                                                : composeTarget(directory, modeFrom).native;
}

OutputFile temporaryFor(const Target& target)
{
    try {
        return OutputFile::temporaryBeside(target.native, ".quil-extract-",
                                           permissionsOrDefault(target.native, OutputFile::kDefaultPerms));
    } catch (const QuilError& e) {
        // The message names the target the person knows, not the temporary file, and keeps the
        // system's reason.
        failCreate(target.path, reasonOf(e));
    }
}

// Reads member headers through one fixed window: when the headers lie close together (small members,
// or the header block of a disk set) one read brings several of them; otherwise each header is read
// alone, so large members cost no wasted bytes.
class HeaderWindow
{
public:
    explicit HeaderWindow(const InputFile& file) : m_file(file), m_buffer(kInflateIn)
    {
    }

    // The header bytes at `position`, or none when the file ends before them.
    std::optional<ByteView> header(std::uint64_t position)
    {
        // A header that lies wholly inside the bytes already read costs no file access. One that
        // sticks out at either end moves the window, which then starts at that header.
        if (position < m_start || position + archive::kHeaderSize > m_start + m_length) {
            const std::size_t want = m_wide ? m_buffer.size() : archive::kHeaderSize;
            m_start = position;
            m_length = m_file.readAt(position, std::span(m_buffer.data(), want));
            // A wide read may come back short near the end of the file; that is fine as long as
            // one whole header arrived.
            if (m_length < archive::kHeaderSize) {
                return std::nullopt;
            }
        }
        return ByteView(m_buffer.data() + (position - m_start), archive::kHeaderSize);
    }

    // The distance from one header to the next: close headers make the next read a wide one.
    void expectGap(std::uint64_t gap)
    {
        // Wide reads are chosen when the gap plus a header fits in half the 64 KB buffer, so that
        // one read brings at least the next two headers as well. A gap of 40000 bytes makes the
        // next read a header-sized one.
        m_wide = gap + archive::kHeaderSize <= m_buffer.size() / 2;
    }

private:
    const InputFile& m_file;
    std::vector<std::byte> m_buffer;
    std::uint64_t m_start = 0;
    std::size_t m_length = 0;
    bool m_wide = true;
};

} // namespace

int zlibLevel(TCompressionLevel level)
{
    switch (level) {
    case TCompressionLevel::colNone:
        return 0;
    case TCompressionLevel::colFastest:
        return 1;
    case TCompressionLevel::colDefault:
        // zlib reads -1 as its own default level.
        return -1;
    case TCompressionLevel::colMax:
        return 9;
    }
    // Reached only for a value that is none of the enumerators, such as one cast from a stored
    // number.
    return 9;
}

TDizaCompress::TDizaCompress() = default;
TDizaCompress::~TDizaCompress() = default;

void TDizaCompress::setCompressedFile(const std::string& path)
{
    if (equalsNoCase(path, m_compressedFile)) {
        return;
    }
    // Both names are compared with the same extension, so moving from set.1 to set.3 keeps the
    // headers already read: the disks of a set share them. Any other change of name forces a new
    // read. Letter case does not count.
    if (!equalsNoCase(changeExtension(path, ".1"), changeExtension(m_compressedFile, ".1"))) {
        m_loaded = false;
        m_headers.clear();
        m_uniqueIDs.reset();
    }
    m_compressedFile = path;
}

void TDizaCompress::setFilesToProcess(const std::vector<std::string>& entries)
{
    m_filesToProcess.clear();
    for (const std::string& e : entries) {
        if (e.find_first_not_of(" \t") != std::string::npos) {
            m_filesToProcess.push_back(e);
        }
    }
}

// Wraps each public operation and settles how it ends. A user's abort and a silent one stop here
// and do not reach the caller, who must look at Abort to learn of the former; every other
// exception is passed on. The list of files is emptied in all cases, so a later operation does not
// start with old entries.
template <typename Body> void TDizaCompress::runOperation(Body body)
{
    try {
        body();
    } catch (const EycAborted&) {
        Abort = true;
        m_filesToProcess.clear();
        if (OnAborted) {
            // Called after the list is cleared, so the handler may already set up new files.
            OnAborted(*this);
        }
        return;
    } catch (const SilentAbort&) {
        m_filesToProcess.clear();
        return;
    } catch (...) {
        Abort = true;
        m_filesToProcess.clear();
        throw;
    }
    m_filesToProcess.clear();
}

void TDizaCompress::mapUniqueIDs()
{
    m_uniqueIDs.reset();
    for (int i = 0; i < m_headers.count(); ++i) {
        const std::int32_t id = m_headers.GetFileHeaders(i).UniqueID();
        if (decltype(m_uniqueIDs)::contains(id)) {
            // Stored one higher than the index, so that 0 can mean that no header has this ID. IDs
            // outside the table's range are skipped and cannot be looked up.
            m_uniqueIDs[id] = i + 1; // the last header with an ID wins
        }
    }
}

// Reads and checks every header before the list counts as loaded. Positions inside the archive are
// relative to Offset, where the archive begins in its file, so they are checked against the length
// from there on. A failure after the old list is cleared leaves the object not loaded, and the
// next query reads again.
void TDizaCompress::ReadHeaders()
{
    const std::optional<fs::path> native = installer().drives.toNative(m_compressedFile);
    const std::optional<InputFile> file = native ? InputFile::open(*native) : std::nullopt;
    if (!file) {
        fail(kCannotOpenArchive, {m_compressedFile});
    }
    const std::int64_t size = static_cast<std::int64_t>(file->size());
    if (Offset < 0 || Offset > size) {
        fail(kCountUnreadable);
    }
    const std::optional<Bytes> head = file->read(static_cast<std::uint64_t>(Offset), archive::kFirstHeader);
    if (!head) {
        fail(kCountUnreadable);
    }
    m_loaded = false;
    m_headers.clear();
    m_uniqueIDs.reset();
    const std::int64_t length = size - Offset;
    const std::int64_t count = le::i32(*head, archive::kCountOffset);
    const std::uint8_t layout = le::u8(*head, archive::kFlagOffset);
    const auto headerSize = static_cast<std::int64_t>(archive::kHeaderSize);
    const std::int64_t blockEnd = static_cast<std::int64_t>(archive::kFirstHeader) + count * headerSize;
    // A count that the file could not hold even with its headers packed together is refused before
    // the loop starts.
    if (layout > archive::kDisks || count < 0 || count > (length - 5) / headerSize) {
        fail(kHeadersCorrupt);
    }
    m_headers.layout = layout;
    HeaderWindow window(*file);
    std::int64_t p = archive::kFirstHeader;
    for (std::int64_t i = 0; i < count; ++i) {
        if (p < static_cast<std::int64_t>(archive::kFirstHeader) || p + headerSize > length) {
            fail(kHeadersCorrupt);
        }
        const std::optional<ByteView> raw = window.header(static_cast<std::uint64_t>(Offset + p));
        if (!raw) {
            fail(kHeadersCorrupt);
        }
        TFileHeader h;
        h.overlay(*raw);
        const std::int64_t start = h.DataStart();
        // DataEnd is the last byte of the data, so the end used here is one past it. It is formed
        // in 64 bits, because the largest 32-bit value plus one would overflow.
        const std::int64_t end = std::int64_t{h.DataEnd()} + 1;
        const std::int64_t next = h.NextHeader();
        bool ok = h.UncompressedSize() >= 0 && h.ArchiveSize() >= 0 && start >= 0 && end >= 0;
        // In a single file each header is followed by its own data. The next header must lie
        // beyond this one, so the walk moves forward and cannot circle.
        if (layout == archive::kSingleFile) {
            ok = ok && h.FirstDisk() == 0 && h.LastDisk() == 0 && start >= p + headerSize && end >= start &&
                 end <= length && next >= p + headerSize;
        } else {
            // In a disk set all headers stand in one block, so the next follows directly. A first
            // disk of 0 is read as disk 1.
            const int first = h.FirstDisk() == 0 ? 1 : h.FirstDisk();
            ok = ok && next == p + headerSize && first <= h.LastDisk();
            // Only the file opened here can be measured, so positions on later disks are left to
            // inflateMember, which checks them once that disk is open.
            if (first == 1) {
                ok = ok && start >= blockEnd && start <= length;
            }
            if (h.LastDisk() == 1) {
                ok = ok && end <= length && end >= start;
            }
        }
        if (!ok) {
            fail(kHeadersCorrupt);
        }
        try {
            m_headers.add(h);
        } catch (const EDizaCompress&) {
            // Whatever add objects to is reported as a corrupt archive, as with the other header
            // checks.
            fail(kHeadersCorrupt);
        }
        window.expectGap(static_cast<std::uint64_t>(next - p));
        p = next;
    }
    mapUniqueIDs();
    // Set last: with any failure above, the list is not taken for a complete one.
    m_loaded = true;
}

int TDizaCompress::FileCount()
{
    // While Compress runs (m_operation is 1) the list in memory is ahead of the file, whose count
    // is written at the very end, so reading the file then would give an outdated answer.
    if (!m_loaded && m_operation != 1) {
        ReadHeaders();
    }
    return m_headers.count();
}

TlzhFileStats TDizaCompress::GetFileStats(int index)
{
    if (!m_loaded && m_operation != 1) {
        ReadHeaders();
    }
    if (index < 0 || index >= m_headers.count()) {
        fail(kNotDefined, {index});
    }
    const TFileHeader& h = m_headers.GetFileHeaders(index);
    TlzhFileStats stats;
    stats.FileName = h.SourcePath();
    stats.CompressedSize = h.ArchiveSize();
    stats.UncompressedSize = h.UncompressedSize();
    stats.CompressionPercent = ratioPercent(h.ArchiveSize(), h.UncompressedSize());
    stats.Header = h;
    return stats;
}

std::optional<int> TDizaCompress::IndexOfUniqueID(int id)
{
    if (!m_loaded) {
        ReadHeaders();
    }
    // The range test comes first because an ID outside it has no slot to look at; a slot of 0
    // means no header carries the ID.
    if (!decltype(m_uniqueIDs)::contains(id) || m_uniqueIDs[id] == 0) {
        return std::nullopt;
    }
    return m_uniqueIDs[id] - 1;
}

void TDizaCompress::resetTotals(std::int64_t totalBytes)
{
    m_stats = TlzhFileStats{};
    m_totalBytes = totalBytes;
    m_totalDoneBefore = 0;
    m_totalProcessed = 0;
    m_fileProcessed = 0;
    m_fileTotal = 0;
}

// Prepares the figures for one member and leaves the running totals alone; those belong to
// resetTotals and to the loop that calls this.
void TDizaCompress::fillStats(const TFileHeader& header)
{
    m_stats.FileName = header.SourcePath();
    m_stats.Header = header;
    m_stats.CompressedSize = header.ArchiveSize();
    m_stats.UncompressedSize = header.UncompressedSize();
    m_stats.Done = false;
    m_fileProcessed = 0;
    m_fileTotal = header.UncompressedSize();
}

// The one place where figures are worked out, reported and a cancel is noticed. Every loop over
// data calls it after setting m_fileProcessed.
void TDizaCompress::progressStep(bool done)
{
    m_stats.Done = done;
    m_stats.FileBytesProcessed = clamp32(m_fileProcessed);
    m_stats.FilePercent = percentOf(m_fileProcessed, m_fileTotal, done);
    m_stats.CompressionPercent = ratioPercent(m_stats.CompressedSize, m_stats.UncompressedSize);
    // With files of 300 and 100 bytes, 60 bytes into the second the total is 300 + 60 = 360 of
    // 400, thus 90 percent, while the file itself stands at 60. The caller adds a finished file to
    // m_totalDoneBefore after its last step, or it would count twice.
    m_totalProcessed = m_totalDoneBefore + m_fileProcessed;
    m_stats.TotalBytesProcessed = clamp32(m_totalProcessed);
    m_stats.TotalUncompressed = clamp32(m_totalBytes);
    m_stats.TotalPercent = percentOf(m_totalProcessed, m_totalBytes, done && m_totalProcessed >= m_totalBytes);
    m_stats.TotalCompressionPercent = ratioPercent(m_stats.TotalCompressed, m_stats.TotalUncompressed);
    if (OnStatus) {
        OnStatus(*this, m_stats);
    }
    ui().processEvents();
    // Looked at after the handler and the pending events have run, since either may set Abort. The
    // throw unwinds to runOperation.
    if (Abort) {
        throw EycAborted();
    }
}

void TDizaCompress::writeChecked(OutputFile& out, ByteView data)
{
    std::size_t placed = 0;
    try {
        placed = out.write(data);
        // A short write means the disk is full. The handler gets one chance to make room and then
        // only the rest is written: if 5000 of 8192 bytes were placed, the second try offers 3192.
        // A second short write ends the operation.
        if (placed < data.size()) {
            if (!OnFullDisk) {
                throw EycDiskFull();
            }
            OnFullDisk(*this);
            if (Abort) {
                throw EycAborted();
            }
            const ByteView rest = data.subspan(placed);
            if (out.write(rest) < rest.size()) {
                throw EycDiskFull();
            }
        }
    } catch (const QuilError&) {
        throw EycDiskFull();
    }
}

// Opens the file of one disk, asking for the disk when it is not there. A missing file leads to a
// request, but a file that exists and cannot be opened fails at once, since changing disks would
// not help.
InputFile TDizaCompress::OpenDisk(int disk)
{
    std::string path = diskPath(disk);
    const auto tryOpen = [&](const std::string& candidate) -> std::optional<InputFile> {
        const std::optional<fs::path> native = installer().drives.toNative(candidate);
        if (!native || !existsAt(*native)) {
            return std::nullopt;
        }
        std::optional<InputFile> file = InputFile::open(*native);
        if (!file) {
            fail(kCannotOpenArchive, {candidate});
        }
        return file;
    };
    if (std::optional<InputFile> file = tryOpen(path)) {
        return std::move(*file);
    }
    // An archive in a single file has no other disk to ask for.
    if (m_headers.layout != archive::kDisks) {
        fail(kCannotOpenArchive, {path});
    }
    if (!OnNewDisk) {
        fail(kWrongDisk, {disk});
    }
    const std::string name = fileNamePart(path);
    for (int attempt = 0; attempt < kOpenDiskAttempts; ++attempt) {
        // The handler may change this folder. Each request starts from the folder tried last, so
        // an answer carries over to the next attempt.
        std::string folder = RemoveBackslash(folderPart(path));
        OnNewDisk(*this, disk, folder);
        if (Abort) {
            throw EycAborted(); // the user cancelled the change of disk
        }
        path = AddBackslash(folder) + name;
        if (std::optional<InputFile> file = tryOpen(path)) {
            return std::move(*file);
        }
    }
    fail(kCannotOpenArchive, {path});
}

std::string TDizaCompress::diskPath(int disk) const
{
    // For a disk set with the archive named set.1, disk 3 is set.3. A single file keeps its name
    // whatever the number.
    return m_headers.layout == archive::kDisks ? changeExtension(m_compressedFile, "." + std::to_string(disk))
                                               : m_compressedFile;
}

// Unpacks one member as a single zlib stream and hands the output to the sink in blocks of up to
// 64 KB. The stream may run over several disks, so the zlib state lives outside the disk loop.
// Bytes can reach the sink before the data is known to be good; the caller must not keep the
// result if this throws.
void TDizaCompress::inflateMember(const TFileHeader& header, const MemberSink& sink, bool progress)
{
    const std::string source = header.SourcePath();
    // The member's source path names a file of the build machine: the corrupt data is shown as the archive
    // of this machine that holds it, and the member's name.
    const std::string corrupt = shownPath(m_compressedFile) + " (" + fileNamePart(source) + ")";
    const std::int64_t declared = header.UncompressedSize();
    const bool disks = m_headers.layout == archive::kDisks;
    // A single file uses the range 0 to 0, which makes the disk loop run exactly once.
    const int first = disks ? std::max<int>(1, header.FirstDisk()) : 0;
    const int last = disks ? header.LastDisk() : 0;

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        fail(kCorruptData, {corrupt});
    }
    // Frees the zlib state however the function is left, including by the many throws below.
    struct End
    {
        z_stream* zs;
        ~End()
        {
            inflateEnd(zs);
        }
    } end{&zs};

    std::vector<std::byte> in(kInflateIn);
    std::vector<std::byte> out(kInflateBlock);
    std::size_t filled = 0;    // bytes in `out` not yet given to the sink
    std::size_t stepStart = 0; // where the progress step under way began in `out`
    std::int64_t produced = 0; // bytes counted by progress steps
    // Counts out[stepStart, end) as one progress step; bytes past the declared size never pass.
    const auto step = [&](std::size_t upTo) {
        produced += static_cast<std::int64_t>(upTo - stepStart);
        if (produced > declared) {
            fail(kSizeMismatch, {source});
        }
        stepStart = upTo;
        m_fileProcessed = produced;
        if (progress) {
            progressStep(false);
        }
    };
    const auto flush = [&] {
        // Called with no step under way (stepStart equals filled), so resetting both to 0 loses no
        // uncounted bytes.
        if (filled > 0) {
            sink(ByteView(out.data(), filled));
        }
        filled = 0;
        stepStart = 0;
    };
    bool finished = false;
    for (int disk = first; disk <= last && !finished; ++disk) {
        const InputFile file = OpenDisk(std::max(disk, 1));
        m_currentDisk = disk;
        // Offset applies to the file that holds the headers, which is the single file or disk 1.
        // Data on later disks starts at the file's first byte.
        const std::int64_t base = disk <= 1 ? Offset : 0;
        const std::int64_t begin = disk == first ? base + header.DataStart() : 0;
        // On the last disk the data ends at DataEnd; on every earlier one it runs to the end of
        // the file. A disk in the middle is therefore read whole.
        const std::int64_t stop = disk == last ? base + header.DataEnd() + 1 : static_cast<std::int64_t>(file.size());
        // Repeats the bounds check for disks that were not open in ReadHeaders, and keeps the
        // reads below inside the file.
        if (begin < 0 || begin > stop || stop > static_cast<std::int64_t>(file.size())) {
            fail(kHeadersCorrupt);
        }
        for (std::int64_t pos = begin; pos < stop && !finished;) {
            const auto want = static_cast<std::size_t>(std::min<std::int64_t>(kInflateIn, stop - pos));
            const std::size_t got = file.readAt(static_cast<std::uint64_t>(pos), std::span(in.data(), want));
            if (got != want) {
                fail(kCorruptData, {corrupt});
            }
            pos += static_cast<std::int64_t>(got);
            zs.next_in = reinterpret_cast<Bytef*>(in.data());
            zs.avail_in = static_cast<uInt>(got);
            while (zs.avail_in > 0 && !finished) {
                // Room up to the last whole step the block still holds; a full block goes out first.
                const std::size_t room = (out.size() - stepStart) / kInflateStep * kInflateStep - (filled - stepStart);
                // With 1000 bytes held and counted, (65536 - 1000) / 4096 is 15 whole steps, so
                // the room is 61440. With 62000 held, 3536 bytes are left, less than one step: the
                // room is 0 and the block is flushed.
                if (room == 0) {
                    flush();
                    continue;
                }
                zs.next_out = reinterpret_cast<Bytef*>(out.data() + filled);
                zs.avail_out = static_cast<uInt>(room);
                const int rc = inflate(&zs, Z_NO_FLUSH);
                // Z_BUF_ERROR is let through because it means only that no progress was possible
                // with the present input or room; it does not harm the stream.
                if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
                    fail(kCorruptData, {corrupt});
                }
                // zlib reports the stream's end after its checksum has matched, so this also
                // vouches for the content.
                finished = rc == Z_STREAM_END;
                const std::size_t have = room - zs.avail_out;
                filled += have;
                while (filled - stepStart >= kInflateStep) {
                    step(stepStart + kInflateStep);
                }
                // Stopped short of the room (input used up, or the stream's end): the bytes so far
                // make a step of their own.
                if (zs.avail_out > 0 && filled > stepStart) {
                    step(filled);
                }
                if (rc == Z_BUF_ERROR && have == 0) {
                    break; // needs more input
                }
            }
        }
    }
    // The stored range ran out before the stream's end, so the member is cut off.
    if (!finished) {
        fail(kCorruptData, {corrupt});
    }
    // The last partial block goes out before the final step, so that the final report comes after
    // all bytes have been handed on.
    flush();
    if (progress) {
        progressStep(true);
    }
    // Too many bytes already failed in a step; this catches a stream that ended properly but too
    // early.
    if (produced != declared) {
        fail(kSizeMismatch, {source});
    }
}

void TDizaCompress::extractMember(int index, const MemberSink& sink)
{
    inflateMember(m_headers.GetFileHeaders(index), sink, false);
}

// Extracts one listed member: picks the target name, decides about an existing file, unpacks into
// a temporary file and puts that in place. The existing file is not written to before the commit,
// so a failure or an abort while unpacking leaves it as it was.
void TDizaCompress::extractOne(const std::string& entry)
{
    const std::optional<int> index = m_headers.find(GetField(entry, 1));
    if (!index) {
        fail(kNotInArchive, {entry, m_compressedFile});
    }
    const TFileHeader header = m_headers.GetFileHeaders(*index);
    fillStats(header);
    // A name set beforehand wins; otherwise the member's own file name is used. It is settled
    // before the handler runs, which can see and change it, and the target is composed afterwards.
    if (TargetName.find_first_not_of(' ') == std::string::npos) {
        TargetName = fileNamePart(header.SourcePath());
    }
    if (OnBeforeExtracting) {
        OnBeforeExtracting(*this);
    }
    Target target = composeTarget(ExtractDirectory, TargetName);
    const std::optional<std::int64_t> date = fromSerialDate(header.FileDate());
    // Checked before any file or folder is made, so a header with an unusable date leaves nothing
    // behind.
    if (!date) {
        fail(kCannotSetDate);
    }
    if (existsAt(target.native)) {
        const Decision d = IsFileNewerByInfo(*installer().versionResource, header.FileVersion(), target.path, Overwrite,
                                             header.FileDate());
        if (d == Decision::Error) {
            fail(kCompareFailed);
        }
        if (d != Decision::Replace) {
            // A file that is kept counts as fully processed, so the total still reaches 100
            // percent at the end.
            m_fileProcessed = m_fileTotal;
            progressStep(true);
            m_totalDoneBefore += m_fileTotal;
            TargetName.clear();
            return;
        }
        if (OnReplace) {
            OnReplace(*this, TargetName);
            // The handler may have changed the name, so the target is composed and checked anew.
            // The new target is not compared with a file already there.
            target = composeTarget(ExtractDirectory, TargetName);
        }
    }
    makeFolder(target);
    OutputFile temp = temporaryFor(target);
    FileStart start;
    inflateMember(
        header,
        [&](ByteView bytes) {
            // The first bytes are noted on their way to disk, because modeFor needs them to tell a
            // program once the data is complete.
            start.add(bytes);
            writeChecked(temp, bytes);
            return bytes.size();
        },
        true);
    if (!temp.setLastWriteTime(*date)) {
        fail(kCannotSetDate);
    }
    // Must come before the commit: the mode is usually read from the file being replaced, which is
    // still in place at this moment.
    temp.setPermissions(modeFor(modeSource(ModeFrom, ExtractDirectory, target), start));
    try {
        temp.commit(target.native);
    } catch (const QuilError& e) {
        failCreate(target.path, reasonOf(e));
    }
    // The folder listing is held for the whole extraction, so the drive map has to be told of the
    // new file.
    installer().drives.noteCreated(target.native);
    m_totalDoneBefore += m_fileTotal;
    // Cleared so that the next member falls back to its own name instead of overwriting this one.
    TargetName.clear();
    ModeFrom.clear();
}

void TDizaCompress::Extract()
{
    runOperation([&] {
        Abort = false;
        m_operation = 2;
        // The destination folder is read once for the whole extraction, not once per new file.
        const DriveMap::ListingScope listing(installer().drives);
        if (!m_loaded) {
            ReadHeaders();
        }
        m_currentDisk = 0;
        std::int64_t total = 0;
        for (const std::string& entry : m_filesToProcess) {
            // An entry that is not in the archive adds nothing to the total here; extractOne
            // raises the error when its turn comes.
            if (const std::optional<int> i = m_headers.find(GetField(entry, 1))) {
                total += m_headers.GetFileHeaders(*i).UncompressedSize();
            }
        }
        resetTotals(total);
        // The loop runs over a copy, so a handler that calls setFilesToProcess does not pull the
        // list from under it.
        const std::vector<std::string> entries = m_filesToProcess;
        try {
            for (const std::string& entry : entries) {
                extractOne(entry);
            }
        } catch (...) {
            TargetName.clear(); // it named the member that failed
            ModeFrom.clear();
            throw;
        }
    });
    m_operation = 0;
}

// Packs the listed files into a new archive or at the end of an existing one. All sources are
// checked first. Each member is then written as a provisional header, its data, and the header
// again with the final positions. The archive's count goes in at the end.
void TDizaCompress::Compress(bool append, int uniqueID)
{
    runOperation([&] {
        Abort = false;
        m_operation = 1;
        // The archive written here begins at the first byte of its file, so positions need no
        // shift.
        Offset = 0;
        const std::optional<fs::path> native = installer().drives.toNative(m_compressedFile);
        if (!native) {
            failCreate(m_compressedFile, {});
        }
        std::error_code ec;
        fs::create_directories(native->parent_path(), ec);
        // Asking to append to a file that does not exist makes a new archive instead.
        const bool appending = append && fs::is_regular_file(*native, ec);

        // Sources first: every header is built before the archive changes.
        struct Added
        {
            TFileHeader header;
            fs::path source;
        };
        std::vector<Added> added;
        std::int64_t totalBytes = 0;
        for (const std::string& entry : m_filesToProcess) {
            const std::string path = GetField(entry, 1);
            if (!storable(path)) {
                fail(kPathNotStorable, {path});
            }
            const std::optional<fs::path> source = installer().drives.toNative(path);
            const std::optional<InputFile> in = source ? InputFile::open(*source) : std::nullopt;
            if (!in) {
                fail(kCannotOpenFile, {path});
            }
            if (in->size() > static_cast<std::uint64_t>(kMaxSize)) {
                fail(kTooLarge, {path});
            }
            TFileHeader h;
            h.setSequence(static_cast<std::int32_t>(added.size() + 1));
            h.setSourcePath(path);
            h.setFileDate(toSerialDate(lastWriteTime(*source).value_or(0)));
            h.setUncompressedSize(static_cast<std::int32_t>(in->size()));
            TVersionResource& versions = *installer().versionResource;
            versions.setFileName(path);
            h.setFileVersion(versions.hasResource() ? versions.VersionInfo().FileVersion.substr(0, archive::kMaxVersion)
                                                    : std::string());
            totalBytes += static_cast<std::int64_t>(in->size());
            // The native path is kept beside the header, because the file is opened a second time
            // when its data is packed.
            added.push_back({h, *source});
        }

        std::optional<OutputFile> out;
        std::uint64_t oldLength = 0;
        if (appending) {
            // Forces a fresh read, so that new members follow what the file holds now rather than
            // a list remembered from earlier.
            m_loaded = false;
            ReadHeaders();
            // A disk set keeps its headers in one block with the data behind it, so there is no
            // place to add a header.
            if (m_headers.layout != archive::kSingleFile) {
                fail(kHeadersCorrupt);
            }
            try {
                out = OutputFile::openForUpdate(*native);
            } catch (const QuilError& e) {
                failCreate(m_compressedFile, reasonOf(e));
            }
            oldLength = out->size();
        } else {
            m_headers.clear();
            m_uniqueIDs.reset();
            try {
                out = OutputFile::temporaryBeside(*native, ".quil-archive-");
            } catch (const QuilError& e) {
                failCreate(m_compressedFile, reasonOf(e));
            }
            // Zeros hold the place of the archive's head until the count is known.
            const std::array<std::byte, archive::kFirstHeader> head{};
            writeChecked(*out, head);
        }
        // A failed or aborted append cuts the archive back to what it was.
        struct CutBack
        {
            OutputFile* file;
            std::uint64_t length;
            bool armed;
            ~CutBack()
            {
                // Runs while an exception is on its way, so an error of its own is swallowed here;
                // a second exception would end the program. It is declared after `out` and thus
                // destroyed before it, while the file is still open.
                if (armed) {
                    try {
                        file->truncate(length);
                        file->sync();
                    } catch (const QuilError&) {
                    }
                }
            }
        } cutBack{&*out, oldLength, appending};

        // For a new archive this is just behind the placeholder, for an append it is the old end.
        out->seek(out->size());
        resetTotals(totalBytes);
        std::vector<std::byte> inBuffer(kDeflateIn);
        std::vector<std::byte> outBuffer(kDeflateOut);
        for (Added& a : added) {
            TFileHeader& h = a.header;
            const std::optional<InputFile> in = InputFile::open(a.source);
            if (!in) {
                fail(kCannotOpenFile, {h.SourcePath()});
            }
            const std::uint64_t headerAt = out->position();
            h.setDataStart(static_cast<std::int32_t>(headerAt + archive::kHeaderSize));
            // Reserves the header's space, so that the data can follow at its final position. The
            // sizes and the end are not known yet.
            writeChecked(*out, h.bytes());
            fillStats(h);
            if (OnBeforeAdding) {
                OnBeforeAdding(*this);
            }
            z_stream zs{};
            if (deflateInit(&zs, zlibLevel(CompressionLevel)) != Z_OK) {
                failCreate(m_compressedFile, {});
            }
            struct End
            {
                z_stream* zs;
                ~End()
                {
                    deflateEnd(zs);
                }
            } end{&zs};
            std::uint64_t readPos = 0;
            std::int64_t written = 0;
            int flush = Z_NO_FLUSH;
            do {
                // More input is read only when zlib has used up the last block, and not again once
                // the finish has been asked for.
                if (zs.avail_in == 0 && flush == Z_NO_FLUSH) {
                    const std::size_t got = in->readAt(readPos, inBuffer);
                    readPos += got;
                    m_fileProcessed = static_cast<std::int64_t>(readPos);
                    zs.next_in = reinterpret_cast<Bytef*>(inBuffer.data());
                    zs.avail_in = static_cast<uInt>(got);
                    // The finish is asked for together with the last block. An empty source gives
                    // got == 0 at once, and zlib still produces a short valid stream for it.
                    flush = got == 0 || readPos >= in->size() ? Z_FINISH : Z_NO_FLUSH;
                }
                zs.next_out = reinterpret_cast<Bytef*>(outBuffer.data());
                zs.avail_out = static_cast<uInt>(outBuffer.size());
                // One call may not be able to place all its output, so the loop goes on, emptying
                // the buffer each time, until zlib reports the stream's end.
                const int rc = deflate(&zs, flush);
                const std::size_t have = outBuffer.size() - zs.avail_out;
                if (have > 0) {
                    writeChecked(*out, ByteView(outBuffer.data(), have));
                    written += static_cast<std::int64_t>(have);
                    m_stats.CompressedSize = clamp32(written);
                    m_stats.TotalCompressed = clamp32(m_stats.TotalCompressed + static_cast<std::int64_t>(have));
                    progressStep(false);
                }
                if (rc == Z_STREAM_END) {
                    break;
                }
            } while (true);
            const std::uint64_t position = out->position();
            // Checked after packing, as the packed size cannot be known before. The casts below
            // rely on both values fitting in 32 bits.
            if (position > static_cast<std::uint64_t>(kMaxSize) || readPos > static_cast<std::uint64_t>(kMaxSize)) {
                fail(kTooLarge, {h.SourcePath()});
            }
            // The count of bytes really read replaces the size noted earlier, in case the source
            // changed in between.
            h.setUncompressedSize(static_cast<std::int32_t>(readPos));
            // The end is the last byte of the data and the next header follows directly. Data from
            // 1000 that is 200 bytes long leaves the position at 1200, so DataEnd is 1199 and
            // NextHeader 1200.
            h.setDataEnd(static_cast<std::int32_t>(position - 1));
            h.setNextHeader(static_cast<std::int32_t>(position));
            h.setArchiveSize(static_cast<std::int32_t>(position));
            h.setUniqueID(uniqueID);
            m_fileTotal = static_cast<std::int64_t>(readPos);
            progressStep(true);
            const int index = m_headers.add(h);
            if (decltype(m_uniqueIDs)::contains(uniqueID)) {
                m_uniqueIDs[uniqueID] = index + 1;
            }
            // Goes back to overwrite the provisional header, which has the same size, then returns
            // to the end for the next member.
            out->seek(headerAt);
            writeChecked(*out, h.bytes());
            out->seek(position);
            m_totalDoneBefore += m_fileTotal;
            if (OnAfterAdding) {
                OnAfterAdding(*this);
            }
        }
        // The count goes in last, so an archive cut short never claims members it lacks.
        std::array<std::byte, archive::kFirstHeader> head{};
        // After an append the list also holds the members read from the old archive, so this is
        // the full count.
        le::putI32(head, archive::kCountOffset, m_headers.count());
        le::putU8(head, archive::kFlagOffset, archive::kSingleFile);
        out->seek(0);
        writeChecked(*out, head);
        try {
            // An append changed the archive in place and needs only to be flushed; a new archive
            // is a temporary file until the commit puts it under its name.
            if (appending) {
                out->sync();
            } else {
                out->commit(*native);
            }
        } catch (const QuilError& e) {
            failCreate(m_compressedFile, reasonOf(e));
        }
        // Disarmed only after the data is known to be stored; every earlier way out still cuts the
        // archive back.
        cutBack.armed = false;
    });
    m_operation = 0;
    // The next query reads the headers from the file instead of relying on the list built here.
    m_loaded = false;
}

// Copies a file with the same rules as an extraction: the comparison with an existing target, the
// handlers, the temporary file and the mode. Only the source of the bytes differs.
void TDizaCompress::CopyFile(const std::string& source, const std::string& target)
{
    runOperation([&] {
        Abort = false;
        Offset = 0;
        ExtractDirectory = RemoveBackslash(folderPart(target));
        TargetName = fileNamePart(target);
        Target dest = composeTarget(ExtractDirectory, TargetName);
        const std::optional<fs::path> src = installer().drives.toNative(source);
        std::optional<InputFile> in;
        m_stats = TlzhFileStats{};
        m_stats.FileName = source;
        m_fileProcessed = 0;
        m_fileTotal = 0;
        m_totalDoneBefore = 0;
        if (existsAt(dest.native)) {
            const Decision d = IsFileNewerByName(*installer().versionResource, source, dest.path, Overwrite);
            if (d == Decision::Error) {
                fail(kCompareFailed);
            }
            if (d != Decision::Replace) {
                // With both totals at 0 the final step reports 100 percent, so a file that is kept
                // still shows as done.
                m_totalBytes = 0;
                progressStep(true);
                TargetName.clear();
                return;
            }
            if (OnReplace) {
                OnReplace(*this, TargetName);
                dest = composeTarget(ExtractDirectory, TargetName);
            }
        }
        in = src ? InputFile::open(*src) : std::nullopt;
        if (!in) {
            fail(kCannotOpenFile, {source});
        }
        m_fileTotal = static_cast<std::int64_t>(in->size());
        m_totalBytes = m_fileTotal;
        m_stats.UncompressedSize = clamp32(m_fileTotal);
        makeFolder(dest);
        OutputFile temp = temporaryFor(dest);
        FileStart start;
        std::array<std::byte, kCopyBlock> block{};
        std::uint64_t pos = 0;
        while (true) {
            const std::size_t got = in->readAt(pos, block);
            // The end of the data ends the loop, not the size taken before, so an empty source
            // simply gives an empty target.
            if (got == 0) {
                break;
            }
            start.add(ByteView(block.data(), got));
            writeChecked(temp, ByteView(block.data(), got));
            pos += got;
            m_fileProcessed = static_cast<std::int64_t>(pos);
            progressStep(false);
        }
        if (!temp.setLastWriteTime(lastWriteTime(*src).value_or(0))) {
            fail(kCannotSetDate);
        }
        // The last chance to cancel: an abort here still leaves the old target in place.
        progressStep(true);
        temp.setPermissions(modeFor(modeSource(ModeFrom, ExtractDirectory, dest), start));
        try {
            temp.commit(dest.native);
        } catch (const QuilError& e) {
            failCreate(dest.path, reasonOf(e));
        }
        TargetName.clear();
        ModeFrom.clear();
    });
}

// Distributes a single-file archive over several disks. The packed data is copied as it is,
// without unpacking, and a member may be split at any byte. Disk 1 starts with a block of all
// headers, written first to reserve its space and again at the end, when the disks and positions
// are known.
void TDizaCompress::SpreadToDisks(const std::string& folder, const std::string& firstDiskName)
{
    runOperation([&] {
        Abort = false;
        if (!m_loaded) {
            ReadHeaders();
        }
        m_currentDisk = 1;
        const std::optional<fs::path> native = installer().drives.toNative(m_compressedFile);
        const std::optional<InputFile> src = native ? InputFile::open(*native) : std::nullopt;
        if (!src || m_headers.layout != archive::kSingleFile) {
            fail(kCannotOpenArchive, {m_compressedFile});
        }
        const auto diskName = [&](int disk) {
            // Disk 1 keeps the given name; later disks get their number as extension, so setup.exe
            // is followed by setup.2.
            return fileNamePart(disk == 1 ? firstDiskName : changeExtension(firstDiskName, "." + std::to_string(disk)));
        };
        std::string diskFolder = folder;
        const auto createDisk = [&](int disk) {
            // Uses the folder as it stands at the call, since the OnNewDisk handler may have
            // changed it for the new disk.
            const std::string path = AddBackslash(diskFolder) + diskName(disk);
            const std::optional<fs::path> target = installer().drives.toNative(path);
            if (!target) {
                failCreate(path, {});
            }
            std::error_code ec;
            fs::create_directories(target->parent_path(), ec);
            try {
                return OutputFile::temporaryBeside(*target, ".quil-disk-");
            } catch (const QuilError& e) {
                failCreate(path, reasonOf(e));
            }
        };

        std::vector<TFileHeader> headers;
        std::int64_t totalBytes = 0;
        for (int i = 0; i < m_headers.count(); ++i) {
            TFileHeader h = m_headers.GetFileHeaders(i);
            // The headers now stand one behind the other, so each points to the place directly
            // after itself. ReadHeaders demands exactly this of a disk set.
            h.setNextHeader(static_cast<std::int32_t>(archive::kFirstHeader + (i + 1) * archive::kHeaderSize));
            // Progress counts packed bytes here, because those are what is copied; Extract counts
            // unpacked ones.
            totalBytes += std::int64_t{h.DataEnd()} + 1 - h.DataStart();
            headers.push_back(h);
        }
        // Builds the block from the headers as they are when it is called, so the same code serves
        // the first draft and the final version, both of the same length.
        const auto headerBlock = [&] {
            Bytes block(archive::kFirstHeader + headers.size() * archive::kHeaderSize);
            le::putI32(block, archive::kCountOffset, static_cast<std::int32_t>(headers.size()));
            le::putU8(block, archive::kFlagOffset, archive::kDisks);
            for (std::size_t i = 0; i < headers.size(); ++i) {
                std::copy(headers[i].raw.begin(), headers[i].raw.end(),
                          block.begin() +
                              static_cast<std::ptrdiff_t>(archive::kFirstHeader + i * archive::kHeaderSize));
            }
            return block;
        };
        OutputFile disk = createDisk(1);
        std::string diskFile = AddBackslash(diskFolder) + diskName(1);
        const auto writeFresh = [&](OutputFile& out, ByteView data) {
            try {
                return out.write(data) == data.size();
            } catch (const QuilError&) {
                return false;
            }
        };
        if (!writeFresh(disk, headerBlock())) {
            fail(kTooLittleSpace);
        }
        resetTotals(totalBytes);
        std::array<std::byte, kCopyBlock> block{};
        // Remembered because diskFolder moves on with each new disk, while the final header block
        // belongs on the first.
        std::string firstDiskFolder = diskFolder;
        for (TFileHeader& h : headers) {
            // The range in the source is taken before the header's fields are overwritten with
            // positions on the new disks.
            std::int64_t pos = Offset + h.DataStart();
            const std::int64_t stop = Offset + std::int64_t{h.DataEnd()} + 1;
            m_stats.FileName = h.SourcePath();
            m_stats.Header = h;
            m_stats.UncompressedSize = h.UncompressedSize();
            m_fileProcessed = 0;
            m_fileTotal = stop - pos;
            h.setDataStart(static_cast<std::int32_t>(disk.position()));
            // If the disk happens to be exactly full, the member still names it as its first disk,
            // with no bytes on it; inflateMember accepts such an empty start.
            h.setFirstDisk(static_cast<std::uint8_t>(m_currentDisk));
            while (pos < stop) {
                const auto want = static_cast<std::size_t>(std::min<std::int64_t>(kCopyBlock, stop - pos));
                if (src->readAt(static_cast<std::uint64_t>(pos), std::span(block.data(), want)) != want) {
                    fail(kHeadersCorrupt);
                }
                ByteView rest(block.data(), want);
                std::size_t placed = 0;
                try {
                    placed = disk.write(rest);
                } catch (const QuilError&) {
                    placed = 0;
                }
                // The disk is full. What did not fit opens the next one: with 3000 of 8192 bytes
                // placed, the other 5192 are written there first.
                if (placed < want) {
                    try {
                        // The full disk is completed before the handler runs, since the handler
                        // may have the person take it out.
                        disk.commit();
                    } catch (const QuilError& e) {
                        failCreate(diskFile, reasonOf(e));
                    }
                    // Disk numbers are stored in one byte, so 255 is the highest there is.
                    if (m_currentDisk >= 255) {
                        fail(kTooLittleSpace);
                    }
                    ++m_currentDisk;
                    if (!OnNewDisk) {
                        fail(kNoNewDiskHandler);
                    }
                    OnNewDisk(*this, m_currentDisk, diskFolder);
                    disk = createDisk(m_currentDisk);
                    diskFile = AddBackslash(diskFolder) + diskName(m_currentDisk);
                    // A fresh disk that cannot take even the rest of one block is of no use, so
                    // this ends the operation instead of asking for yet another.
                    if (!writeFresh(disk, rest.subspan(placed))) {
                        fail(kTooLittleSpace);
                    }
                }
                pos += static_cast<std::int64_t>(want);
                m_fileProcessed += static_cast<std::int64_t>(want);
                progressStep(false);
            }
            // The position on the last disk of the member, again as its final byte; the header
            // then tells where to start, where to stop and which disks lie between.
            h.setDataEnd(static_cast<std::int32_t>(disk.position()) - 1);
            h.setLastDisk(static_cast<std::uint8_t>(m_currentDisk));
            m_totalDoneBefore += m_fileTotal;
        }
        try {
            disk.commit();
        } catch (const QuilError& e) {
            failCreate(diskFile, reasonOf(e));
        }

        // Disk 1 again, for the header block with the positions now known.
        std::string firstPath = AddBackslash(firstDiskFolder) + diskName(1);
        std::optional<fs::path> first = installer().drives.toNative(firstPath);
        // Disk 1 is asked for only if its file is not reachable, at most four times. Each request
        // begins with the original folder. Without a handler the loop is skipped and the check
        // below reports the missing file.
        for (int attempt = 0; (!first || !existsAt(*first)) && attempt < kOpenDiskAttempts && OnNewDisk; ++attempt) {
            std::string askFolder = firstDiskFolder;
            OnNewDisk(*this, 1, askFolder);
            firstPath = AddBackslash(askFolder) + diskName(1);
            first = installer().drives.toNative(firstPath);
        }
        if (!first || !existsAt(*first)) {
            fail(kCannotOpenArchive, {firstPath});
        }
        try {
            OutputFile again = OutputFile::openForUpdate(*first);
            // The block has the same length as the draft written at the start, so it covers that
            // space and leaves the data behind it untouched.
            if (!writeFresh(again, headerBlock())) {
                fail(kTooLittleSpace);
            }
            again.sync();
        } catch (const QuilError&) {
            fail(kCannotOpenArchive, {firstPath});
        }
        m_currentDisk = 1;
    });
}

} // namespace quil
