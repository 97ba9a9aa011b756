// SPDX-License-Identifier: MIT
#include "platform/ZipArchive.h"

#include "core/Clock.h"
#include "core/Error.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace quil {
namespace {

// clang-format off
// The records of a ZIP archive that libzip keeps to itself: the end records, to count the entries before
// the directory is read, and where each entry's local header and data lie, to refuse entries that share
// bytes.
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kLocalNameSize = 26;       // u16, then the extra field's size (u16)

constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kCentralCompressed = 20;   // u32
constexpr std::size_t kCentralUncompressed = 24; // u32
constexpr std::size_t kCentralNameSize = 28;     // u16, then the extra field's and the comment's (u16 each)
constexpr std::size_t kCentralDisk = 34;         // u16: disk of the local header
constexpr std::size_t kCentralOffset = 42;       // u32: where the local header starts

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEndDisk = 4;              // u16: this disk; u16 at 6: the directory's disk
constexpr std::size_t kEndDiskEntries = 8;       // u16: entries on this disk
constexpr std::size_t kEndEntries = 10;          // u16: entries in the whole directory
constexpr std::size_t kEndDirectorySize = 12;    // u32
constexpr std::size_t kEndDirectoryOffset = 16;  // u32
constexpr std::size_t kEndCommentSize = 20;      // u16
constexpr std::size_t kMaxCommentSize = 65535;

constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64LocatorOffset = 8;   // u64: where the ZIP64 end record starts
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kZip64EndDisk = 16;        // u32: this disk; u32 at 20: the directory's disk
constexpr std::size_t kZip64EndDiskEntries = 24; // u64
constexpr std::size_t kZip64EndEntries = 32;     // u64: entries in the whole directory
constexpr std::size_t kZip64EndDirectorySize = 40;   // u64
constexpr std::size_t kZip64EndDirectoryOffset = 48; // u64

constexpr std::uint16_t kZip64ExtraId = 0x0001;  // u64 sizes and offset where the plain fields are saturated

constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;
constexpr std::uint32_t kDosDirectoryBit = 0x10;
// clang-format on

constexpr std::uint16_t kMax16 = 0xFFFF;
constexpr std::uint32_t kMax32 = 0xFFFFFFFF;
constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::uint64_t kFirstRead = 4 * 1024 * 1024; // the most a directory's claim sizes at once

std::uint64_t u64(ByteView bytes, std::size_t at)
{
    return le::u32(bytes, at) | std::uint64_t{le::u32(bytes, at + 4)} << 32;
}

// The end of the central directory as the end records state it, before anything of it is checked.
struct EndRecord
{
    std::uint64_t plainEntries = 0; // the plain record's count
    std::uint64_t entries = 0;
    std::uint64_t directorySize = 0;
    std::uint64_t directoryOffset = 0;
    std::uint64_t directoryLimit = 0; // where the end records start: the directory lies before it
    bool multiDisk = false;
    bool zip64Missing = false; // saturated fields, and a ZIP64 locator whose record is not there
};

// The end record is the last 22 bytes, or sits before a comment of at most 65535 bytes that fits in the
// archive. When a field is saturated and a ZIP64 locator precedes the record, the ZIP64 end record's
// fields stand instead.
std::optional<EndRecord> findEndRecord(ByteView archive)
{
    if (archive.size() < kEndSize) {
        return std::nullopt;
    }
    const std::size_t lowest = archive.size() - kEndSize - std::min(archive.size() - kEndSize, kMaxCommentSize);
    for (std::size_t at = archive.size() - kEndSize + 1; at-- > lowest;) {
        if (le::u32(archive, at) != kEndSignature ||
            le::u16(archive, at + kEndCommentSize) > archive.size() - at - kEndSize) {
            continue;
        }
        EndRecord end;
        end.plainEntries = le::u16(archive, at + kEndEntries);
        end.entries = end.plainEntries;
        end.directorySize = le::u32(archive, at + kEndDirectorySize);
        end.directoryOffset = le::u32(archive, at + kEndDirectoryOffset);
        end.directoryLimit = at;
        end.multiDisk = le::u16(archive, at + kEndDisk) != 0 || le::u16(archive, at + kEndDisk + 2) != 0 ||
                        le::u16(archive, at + kEndDiskEntries) != end.entries;
        const bool saturated = end.entries == kMax16 || end.directorySize == kMax32 || end.directoryOffset == kMax32;
        if (!saturated || at < kZip64LocatorSize ||
            le::u32(archive, at - kZip64LocatorSize) != kZip64LocatorSignature) {
            return end;
        }
        const std::size_t locator = at - kZip64LocatorSize;
        const std::uint64_t end64 = u64(archive, locator + kZip64LocatorOffset);
        if (end64 > locator || locator - end64 < kZip64EndSize ||
            le::u32(archive, static_cast<std::size_t>(end64)) != kZip64EndSignature) {
            end.zip64Missing = true;
            return end;
        }
        const auto record = static_cast<std::size_t>(end64);
        end.entries = u64(archive, record + kZip64EndEntries);
        end.directorySize = u64(archive, record + kZip64EndDirectorySize);
        end.directoryOffset = u64(archive, record + kZip64EndDirectoryOffset);
        end.directoryLimit = end64;
        end.multiDisk = le::u32(archive, record + kZip64EndDisk) != 0 ||
                        le::u32(archive, record + kZip64EndDisk + 4) != 0 ||
                        u64(archive, record + kZip64EndDiskEntries) != end.entries;
        return end;
    }
    return std::nullopt;
}

[[noreturn]] void refuseArchive(const std::string& why)
{
    raise(ErrorCode::Corrupt, "not a valid ZIP archive: " + why);
}

// Replaces each saturated value of an entry (its size, compressed size and local header offset, in that
// order) by the one its ZIP64 extra field holds; a damaged tail of extra fields is passed over.
void readZip64Field(ByteView extra, std::array<std::uint64_t, 3>& values, const std::string& name)
{
    for (std::size_t at = 0; extra.size() - at >= 4;) {
        const std::size_t fieldSize = le::u16(extra, at + 2);
        if (fieldSize > extra.size() - at - 4) {
            break;
        }
        if (le::u16(extra, at) == kZip64ExtraId) {
            const ByteView field = extra.subspan(at + 4, fieldSize);
            std::size_t next = 0;
            for (std::uint64_t& value : values) {
                if (value == kMax32) {
                    if (field.size() - next < 8) {
                        refuseArchive("the ZIP64 field of entry " + name + " is short");
                    }
                    value = u64(field, next);
                    next += 8;
                }
            }
            return;
        }
        at += 4 + fieldSize;
    }
    refuseArchive("entry " + name + " has no ZIP64 field for its sizes");
}

// Reads where each entry lies from the central directory, then checks every entry's local header: each
// entry lies within the archive before the directory, and no two entries share bytes. libzip checks none
// of this when it opens an archive, and what it checks with ZIP_CHECKCONS would refuse at once archives
// whose other entries can still be read.
void checkEntryPlacement(ByteView archive, const std::vector<std::string>& names)
{
    const std::size_t count = names.size();
    const std::optional<EndRecord> end = findEndRecord(archive);
    if (!end || end->zip64Missing || end->multiDisk || end->directoryOffset > end->directoryLimit ||
        end->directorySize > end->directoryLimit - end->directoryOffset || end->entries != count) {
        refuseArchive("its end records do not describe its directory");
    }
    const auto directoryOffset = static_cast<std::size_t>(end->directoryOffset);
    const ByteView directory = archive.subspan(directoryOffset, static_cast<std::size_t>(end->directorySize));
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    spans.reserve(count);
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (directory.size() - at < kCentralSize || le::u32(directory, at) != kCentralSignature) {
            refuseArchive("central directory entry " + std::to_string(i + 1) + " is damaged");
        }
        const std::size_t nameSize = le::u16(directory, at + kCentralNameSize);
        const std::size_t extraSize = le::u16(directory, at + kCentralNameSize + 2);
        const std::size_t commentSize = le::u16(directory, at + kCentralNameSize + 4);
        const std::size_t length = kCentralSize + nameSize + extraSize + commentSize;
        if (length > directory.size() - at) {
            refuseArchive("central directory entry " + std::to_string(i + 1) + " is damaged");
        }
        const std::string& name = names[i];
        // Size, compressed size, local header offset.
        std::array<std::uint64_t, 3> values{le::u32(directory, at + kCentralUncompressed),
                                            le::u32(directory, at + kCentralCompressed),
                                            le::u32(directory, at + kCentralOffset)};
        if (std::find(values.begin(), values.end(), kMax32) != values.end() ||
            le::u16(directory, at + kCentralDisk) == kMax16) {
            readZip64Field(directory.subspan(at + kCentralSize + nameSize, extraSize), values, name);
        }
        const std::uint64_t compressedSize = values[1];
        const std::uint64_t localOffset = values[2];
        at += length;

        if (localOffset > directoryOffset || directoryOffset - localOffset < kLocalSize) {
            refuseArchive("the local header of entry " + name + " lies in or past the central directory");
        }
        const auto local = static_cast<std::size_t>(localOffset);
        if (le::u32(archive, local) != kLocalSignature) {
            refuseArchive("entry " + name + " has no local header");
        }
        const std::uint64_t data = std::uint64_t{local} + kLocalSize + le::u16(archive, local + kLocalNameSize) +
                                   le::u16(archive, local + kLocalNameSize + 2);
        if (data > directoryOffset || compressedSize > directoryOffset - data) {
            refuseArchive("the data of entry " + name + " runs into the central directory or past the end");
        }
        spans.emplace_back(localOffset, data + compressedSize);
    }
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first < spans[i - 1].second) {
            refuseArchive("two entries share bytes at offset " + std::to_string(spans[i].first));
        }
    }
}

} // namespace

std::optional<std::uint64_t> zipEntryCount(ByteView archive)
{
    const std::optional<EndRecord> end = findEndRecord(archive);
    if (!end) {
        return std::nullopt;
    }
    // A ZIP64 record that is not there leaves the plain record's count.
    return end->zip64Missing ? end->plainEntries : end->entries;
}

struct ZipReader::Impl
{
    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl()
    {
        if (archive != nullptr) {
            zip_discard(archive);
        }
    }

    Bytes buffer; // what libzip reads; it outlives the archive handle
    zip_t* archive = nullptr;
    std::vector<std::string> names;
    std::vector<ZipEntryInfo> entries;
};

// One entry opened for reading through libzip, which inflates it and checks its CRC when the read reaches
// the entry's end; the size read is checked against the directory's here.
class ZipReader::EntryReader
{
public:
    EntryReader(const ZipReader& zip, std::size_t index)
    {
        require(zip.m_impl != nullptr && index < zip.m_impl->names.size(), ErrorCode::Range,
                "no archive entry at that index");
        m_name = &zip.m_impl->names[index];
        const ZipEntryInfo& info = zip.m_impl->entries[index];
        m_claimed = info.size;
        if (info.encrypted) {
            raise(ErrorCode::Corrupt, "archive entry " + *m_name + " cannot be opened: it is encrypted");
        }
        if (info.method != kMethodStored && info.method != kMethodDeflated) {
            raise(ErrorCode::Corrupt, "archive entry " + *m_name + " cannot be opened: compression method " +
                                          std::to_string(info.method) + " is not supported");
        }
        m_file = zip_fopen_index(zip.m_impl->archive, index, 0);
        if (m_file == nullptr) {
            raise(ErrorCode::Corrupt, "archive entry " + *m_name + " cannot be opened: " +
                                          zip_error_strerror(zip_get_error(zip.m_impl->archive)));
        }
    }
    ~EntryReader()
    {
        zip_fclose(m_file);
    }
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    // The size the directory gives: a hint for buffers, never a limit.
    std::uint64_t claimedSize() const
    {
        return m_claimed;
    }
    bool ended() const
    {
        return m_ended;
    }
    // Up to `size` more bytes into `out`; fewer only at the end.
    std::size_t read(std::byte* out, std::size_t size)
    {
        std::size_t filled = 0;
        while (filled < size && !m_ended) {
            const zip_int64_t n = zip_fread(m_file, out + filled, size - filled);
            if (n < 0) {
                zip_error_t* error = zip_file_get_error(m_file);
                if (zip_error_code_zip(error) == ZIP_ER_CRC) {
                    raise(ErrorCode::Corrupt, "archive entry " + *m_name + " fails its check");
                }
                raise(ErrorCode::Corrupt, "archive entry " + *m_name + " is damaged: " + zip_error_strerror(error));
            }
            filled += static_cast<std::size_t>(n);
            m_total += static_cast<std::uint64_t>(n);
            m_ended = n == 0;
        }
        // libzip checks the CRC at the end, but not the size of a deflated entry.
        if (m_ended && m_total != m_claimed) {
            raise(ErrorCode::Corrupt, "archive entry " + *m_name + " is damaged: it holds " + std::to_string(m_total) +
                                          " bytes, its directory entry says " + std::to_string(m_claimed));
        }
        return filled;
    }
    // Reads on to the entry's end, so that libzip checks it whole; nothing may be left.
    void finish()
    {
        std::byte next{};
        if (read(&next, 1) != 0) {
            raise(ErrorCode::Corrupt, "archive entry " + *m_name + " is damaged: it holds more bytes than read");
        }
    }

private:
    const std::string* m_name = nullptr;
    zip_file_t* m_file = nullptr;
    std::uint64_t m_claimed = 0;
    std::uint64_t m_total = 0;
    bool m_ended = false;
};

ZipReader::ZipReader() = default;
ZipReader::~ZipReader() = default;
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;

void ZipReader::open(Bytes archive)
{
    close();
    require(!archive.empty(), ErrorCode::Corrupt, "not a valid ZIP archive: no bytes");
    auto impl = std::make_unique<Impl>();
    impl->buffer = std::move(archive);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(impl->buffer.data(), impl->buffer.size(), 0, &error);
    if (source != nullptr) {
        impl->archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (impl->archive == nullptr) {
            zip_source_free(source);
        }
    }
    if (impl->archive == nullptr) {
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        refuseArchive(why);
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(impl->archive, 0);
    impl->names.reserve(static_cast<std::size_t>(count));
    impl->entries.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_stat_index(impl->archive, index, ZIP_FL_ENC_RAW, &stat) != 0 ||
            zip_file_get_external_attributes(impl->archive, index, 0, &system, &attributes) != 0) {
            refuseArchive("central directory entry " + std::to_string(i + 1) + " is damaged");
        }
        ZipEntryInfo& info = impl->entries.emplace_back();
        info.name = stat.name;
        info.size = stat.size;
        info.method = stat.comp_method;
        info.encrypted = stat.encryption_method != ZIP_EM_NONE;
        info.directory = !info.name.empty() && (info.name.back() == '/' || info.name.back() == '\\');
        if (system == ZIP_OPSYS_UNIX) {
            const std::uint32_t type = (attributes >> 16) & 0170000u;
            info.symlink = type == 0120000u;
            info.directory = info.directory || type == 0040000u;
        }
        // The MS-DOS directory bit is kept by every system's writer.
        info.directory = info.directory || (attributes & kDosDirectoryBit) != 0;
        impl->names.push_back(info.name);
    }
    checkEntryPlacement(impl->buffer, impl->names);
    m_impl = std::move(impl);
}

void ZipReader::close()
{
    m_impl.reset();
}

bool ZipReader::isOpen() const noexcept
{
    return m_impl != nullptr;
}

const std::vector<std::string>& ZipReader::names() const noexcept
{
    static const std::vector<std::string> none;
    return m_impl ? m_impl->names : none;
}

std::optional<std::size_t> ZipReader::find(std::string_view name) const
{
    // The first of several entries with the name in any case.
    const auto& all = names();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (equalsNoCase(all[i], name)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<Bytes> ZipReader::extract(std::string_view name, std::uint64_t cap) const
{
    const auto index = find(name);
    if (!index) {
        return std::nullopt;
    }
    return extractAt(*index, cap);
}

void ZipReader::refuseAsTooLarge(std::size_t index, std::uint64_t cap) const
{
    raise(ErrorCode::TooLarge,
          "archive entry " + m_impl->names[index] + " is larger than " + std::to_string(cap) + " bytes");
}

Bytes ZipReader::extractAt(std::size_t index, std::uint64_t cap) const
{
    bool more = false;
    Bytes out = extractPrefixAt(index, cap, more);
    if (more) {
        refuseAsTooLarge(index, cap);
    }
    return out;
}

// Reads on into `out` from `filled` to at most `limit` bytes in all, growing `out` as needed (a larger `out`
// is used up to the limit only). A full result asks for one byte more to tell whether the entry goes on past
// the limit (`more`).
void ZipReader::fillUpTo(EntryReader& entry, Bytes& out, std::size_t& filled, std::uint64_t limit, bool& more)
{
    while (true) {
        const auto room = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), limit));
        if (filled < room) {
            const std::size_t n = entry.read(out.data() + filled, room - filled);
            filled += n;
            if (entry.ended()) {
                return;
            }
            continue;
        }
        std::byte next{};
        if (entry.ended() || entry.read(&next, 1) == 0) {
            return;
        }
        if (filled >= limit) {
            more = true;
            return;
        }
        out.resize(static_cast<std::size_t>(
            std::min<std::uint64_t>(limit, std::max<std::uint64_t>(2 * out.size(), kChunkSize))));
        out[filled++] = next;
    }
}

Bytes ZipReader::extractPrefixAt(std::size_t index, std::uint64_t limit, bool& more) const
{
    return extractPrefixAt(
        index, 0, [limit](ByteView) { return limit; }, more);
}

Bytes ZipReader::extractPrefixAt(std::size_t index, std::size_t headSize,
                                 const std::function<std::uint64_t(ByteView head)>& limitAfterHead, bool& more) const
{
    Bytes out;
    out.resize(extractPrefixInto(index, headSize, limitAfterHead, out, more));
    return out;
}

std::size_t ZipReader::extractPrefixInto(std::size_t index, std::size_t headSize,
                                         const std::function<std::uint64_t(ByteView head)>& limitAfterHead,
                                         Bytes& buffer, bool& more) const
{
    EntryReader entry(*this, index);
    // Read straight into the buffer, sized for what the directory says (and one byte more, to see the end
    // in the same read); the limit holds whatever the directory claims.
    more = false;
    if (buffer.size() < headSize) {
        buffer.resize(headSize);
    }
    std::size_t filled = headSize == 0 ? 0 : entry.read(buffer.data(), headSize);
    std::uint64_t limit = headSize;
    if (filled == headSize) {
        limit = std::max<std::uint64_t>(limitAfterHead(ByteView(buffer.data(), filled)), filled);
        const auto first = static_cast<std::size_t>(std::min(limit, std::min(entry.claimedSize(), kFirstRead) + 1));
        if (buffer.size() < first) {
            buffer.resize(first);
        }
    }
    fillUpTo(entry, buffer, filled, limit, more);
    if (!more) {
        entry.finish();
    }
    return filled;
}

ZipEntryInfo ZipReader::entryInfo(std::size_t index) const
{
    require(m_impl != nullptr && index < m_impl->names.size(), ErrorCode::Range, "no archive entry at that index");
    return m_impl->entries[index];
}

void ZipReader::streamAt(std::size_t index, std::uint64_t cap, const std::function<void(ByteView)>& sink) const
{
    if (streamPrefixAt(index, cap, sink)) {
        refuseAsTooLarge(index, cap);
    }
}

bool ZipReader::streamPrefixAt(std::size_t index, std::uint64_t limit, const std::function<void(ByteView)>& sink) const
{
    EntryReader entry(*this, index);
    // Ask for one byte past the limit, so that an entry of exactly `limit` bytes is read to its end (and
    // checked) and a longer one is known to go on. The limit holds whatever the directory claims.
    const std::uint64_t expected = std::min(entry.claimedSize(), limit);
    const auto chunkSize = static_cast<std::size_t>(expected < kChunkSize ? expected + 1 : kChunkSize);
    Bytes chunk(chunkSize);
    std::uint64_t total = 0;
    while (!entry.ended()) {
        const std::uint64_t left = limit - total;
        const std::size_t want = left < chunkSize ? static_cast<std::size_t>(left) + 1 : chunkSize;
        const ByteView piece(chunk.data(), entry.read(chunk.data(), want));
        if (total + piece.size() > limit) {
            sink(piece.first(static_cast<std::size_t>(limit - total)));
            return true;
        }
        total += piece.size();
        if (!piece.empty()) {
            sink(piece);
        }
    }
    return false;
}

namespace {

// The program's clock as an MS-DOS date and time (two-second steps, years 1980 to 2107).
std::pair<std::uint16_t, std::uint16_t> dosStamp()
{
    const CivilDate day = civilDate(port<Clock>().today());
    const int minutes = port<Clock>().minutesOfDay();
    if (day.year < 1980 || day.year > 2107) {
        return {0, (1 << 5) | 1}; // 1 January 1980, midnight
    }
    const auto time = static_cast<std::uint16_t>((minutes / 60) << 11 | (minutes % 60) << 5);
    const auto date = static_cast<std::uint16_t>((day.year - 1980) << 9 | day.month << 5 | day.day);
    return {time, date};
}

// An archive of no entries: its end record alone (libzip writes nothing for it).
Bytes emptyArchive()
{
    Bytes out(kEndSize);
    le::putU32(out, 0, kEndSignature);
    return out;
}

} // namespace

// The archive being written: libzip writes it into a buffer source kept past the archive's closing.
struct ZipWriter::Impl
{
    Impl()
    {
        zip_error_t error;
        zip_error_init(&error);
        output = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (output != nullptr) {
            zip_source_keep(output);
            archive = zip_open_from_source(output, ZIP_TRUNCATE, &error);
        }
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        if (archive == nullptr) {
            if (output != nullptr) {
                zip_source_free(output);
                zip_source_free(output);
            }
            raise(ErrorCode::Io, "cannot start an archive: " + why);
        }
    }
    ~Impl()
    {
        if (archive != nullptr) {
            zip_discard(archive);
        }
        zip_source_free(output);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    [[noreturn]] void fail(const std::string& what) const
    {
        raise(ErrorCode::Io, what + ": " + zip_strerror(archive));
    }

    zip_source_t* output = nullptr;
    zip_t* archive = nullptr;
    std::size_t entries = 0;
};

ZipWriter::ZipWriter()
{
    const auto [time, date] = dosStamp();
    m_dosTime = time;
    m_dosDate = date;
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::add(std::string_view name, ByteView data, bool deflate)
{
    // Refused here what would need ZIP64, which libzip would write; the entries before stay.
    const auto refuse = [&](const std::string& why) {
        raise(ErrorCode::TooLarge, "cannot add " + std::string(name) + " to the archive: " + why);
    };
    if (name.size() > kMax16) {
        refuse("the name is longer than 65535 bytes");
    }
    if (data.size() > kMax32) {
        refuse("it is larger than 4 GiB");
    }
    if (!m_impl) {
        m_impl = std::make_unique<Impl>();
    }
    zip_t* archive = m_impl->archive;
    const std::string nameText(name);
    const zip_int64_t earlier = zip_name_locate(archive, nameText.c_str(), ZIP_FL_ENC_RAW);
    if (earlier < 0 && m_impl->entries >= kMax16) {
        refuse("the archive holds 65535 entries already");
    }
    // libzip reads the bytes when the archive is closed: it gets a copy of its own, which it frees.
    void* copy = nullptr;
    if (!data.empty()) {
        copy = std::malloc(data.size());
        if (copy == nullptr) {
            raise(ErrorCode::Io, "cannot add " + nameText + " to the archive: out of memory");
        }
        std::memcpy(copy, data.data(), data.size());
    }
    zip_source_t* source = zip_source_buffer(archive, copy, data.size(), 1);
    if (source == nullptr) {
        std::free(copy);
        m_impl->fail("cannot add " + nameText + " to the archive");
    }
    zip_int64_t index = earlier;
    if (earlier >= 0) {
        if (zip_file_replace(archive, static_cast<zip_uint64_t>(earlier), source, 0) != 0) {
            zip_source_free(source);
            m_impl->fail("cannot add " + nameText + " to the archive");
        }
    } else {
        index = zip_file_add(archive, nameText.c_str(), source, ZIP_FL_ENC_CP437);
        if (index < 0) {
            zip_source_free(source);
            m_impl->fail("cannot add " + nameText + " to the archive");
        }
        ++m_impl->entries;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, at, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, deflate ? 9 : 0) != 0 ||
        zip_file_set_dostime(archive, at, m_dosTime, m_dosDate, 0) != 0) {
        m_impl->fail("cannot add " + nameText + " to the archive");
    }
}

Bytes ZipWriter::finish()
{
    if (!m_impl || m_impl->entries == 0) {
        m_impl.reset();
        return emptyArchive();
    }
    const std::unique_ptr<Impl> impl = std::move(m_impl);
    if (zip_close(impl->archive) != 0) {
        impl->fail("cannot finish the archive");
    }
    impl->archive = nullptr;
    zip_stat_t stat;
    if (zip_source_stat(impl->output, &stat) != 0 || zip_source_open(impl->output) != 0) {
        raise(ErrorCode::Io, "cannot finish the archive: its bytes cannot be read back");
    }
    if (stat.size > kMax32) {
        zip_source_close(impl->output);
        raise(ErrorCode::TooLarge, "cannot finish the archive: it would be larger than 4 GiB");
    }
    Bytes out(static_cast<std::size_t>(stat.size));
    const zip_int64_t n = zip_source_read(impl->output, out.data(), out.size());
    zip_source_close(impl->output);
    if (n < 0 || static_cast<std::uint64_t>(n) != out.size()) {
        raise(ErrorCode::Io, "cannot finish the archive: its bytes cannot be read back");
    }
    return out;
}

} // namespace quil
