// SPDX-License-Identifier: MIT
#include "platform/ZipArchive.h"

#include "core/Clock.h"
#include "core/Error.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

namespace quil {
namespace {

// clang-format off
// The records of a ZIP archive: signatures, fixed sizes and the offsets of the fields read or written.
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kLocalVersion = 4;         // u16: version needed to extract
constexpr std::size_t kLocalFlags = 6;           // u16
constexpr std::size_t kLocalMethod = 8;          // u16
constexpr std::size_t kLocalTime = 10;           // u16: MS-DOS time, then date (u16)
constexpr std::size_t kLocalCrc = 14;            // u32
constexpr std::size_t kLocalCompressed = 18;     // u32
constexpr std::size_t kLocalUncompressed = 22;   // u32
constexpr std::size_t kLocalNameSize = 26;       // u16, then the extra field's size (u16)

constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kCentralMadeBy = 4;        // u16: version (low byte) and system (high byte)
constexpr std::size_t kCentralVersion = 6;       // u16: version needed to extract
constexpr std::size_t kCentralFlags = 8;         // u16, then the fields of the local header to its CRC
constexpr std::size_t kCentralMethod = 10;       // u16
constexpr std::size_t kCentralTime = 12;         // u16: MS-DOS time, then date (u16)
constexpr std::size_t kCentralCrc = 16;          // u32
constexpr std::size_t kCentralCompressed = 20;   // u32
constexpr std::size_t kCentralUncompressed = 24; // u32
constexpr std::size_t kCentralNameSize = 28;     // u16, then the extra field's and the comment's (u16 each)
constexpr std::size_t kCentralDisk = 34;         // u16: disk of the local header
constexpr std::size_t kCentralExternal = 38;     // u32: the system's file attributes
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
constexpr std::uint16_t kAesExtraId = 0x9901;    // AES encryption: the real method at 5 (u16)
constexpr std::size_t kAesExtraSize = 7;

constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagBestCompression = 0x0002;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;
constexpr std::uint16_t kMethodAes = 99;
constexpr std::uint16_t kMadeByUnix = 0x033F;    // Unix, version 6.3
constexpr std::uint8_t kSystemUnix = 3;
constexpr std::uint32_t kUnixFileAttributes = 0100666u << 16;
constexpr std::uint32_t kDosDirectoryBit = 0x10;
// clang-format on

constexpr std::uint16_t kMax16 = 0xFFFF;
constexpr std::uint32_t kMax32 = 0xFFFFFFFF;
// zlib counts in unsigned int: larger buffers are handed over in pieces of this size.
constexpr std::size_t kZlibPiece = std::size_t{1} << 30;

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
    // One entry as the directory and its local header place it: where its data starts and what it gives.
    struct Entry
    {
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t localOffset = 0;
        std::size_t dataOffset = 0;
        std::uint32_t crc = 0;
        std::uint32_t externalAttributes = 0;
        std::uint16_t method = 0;
        std::uint8_t system = 0;
        bool encrypted = false;
    };

    Bytes buffer;
    std::vector<std::string> names;
    std::vector<Entry> entries;

    void readDirectory();
    static void readExtraFields(ByteView extra, Entry& entry, const std::string& name, bool diskSaturated);
};

// The extra fields of a central entry: the ZIP64 sizes and offset where the plain fields are saturated,
// and the real method of an AES-encrypted entry. A damaged tail of extra fields is passed over.
void ZipReader::Impl::readExtraFields(ByteView extra, Entry& entry, const std::string& name, bool diskSaturated)
{
    const bool needZip64 =
        entry.size == kMax32 || entry.compressedSize == kMax32 || entry.localOffset == kMax32 || diskSaturated;
    bool zip64Read = false;
    bool aesRead = false;
    for (std::size_t at = 0; extra.size() - at >= 4;) {
        const std::uint16_t id = le::u16(extra, at);
        const std::size_t size = le::u16(extra, at + 2);
        if (size > extra.size() - at - 4) {
            break;
        }
        const ByteView field = extra.subspan(at + 4, size);
        if (id == kZip64ExtraId && needZip64 && !zip64Read) {
            // The u64 values in order, each present only where its plain field is saturated.
            std::size_t next = 0;
            const auto take = [&](std::uint64_t& value) {
                if (value == kMax32) {
                    if (field.size() - next < 8) {
                        refuseArchive("the ZIP64 field of entry " + name + " is short");
                    }
                    value = u64(field, next);
                    next += 8;
                }
            };
            take(entry.size);
            take(entry.compressedSize);
            take(entry.localOffset);
            zip64Read = true;
        } else if (id == kAesExtraId && entry.method == kMethodAes && size >= kAesExtraSize && !aesRead) {
            entry.method = le::u16(field, 5);
            entry.encrypted = true;
            aesRead = true;
        }
        at += 4 + size;
    }
    if (needZip64 && !zip64Read) {
        refuseArchive("entry " + name + " has no ZIP64 field for its sizes");
    }
    if (entry.method == kMethodAes && !aesRead) {
        refuseArchive("entry " + name + " is marked AES-encrypted without its AES field");
    }
}

// Reads the central directory once, then checks every entry's local header and places its data: every
// entry lies within the archive before the directory, and no two entries share bytes.
void ZipReader::Impl::readDirectory()
{
    const ByteView archive(buffer);
    const std::optional<EndRecord> end = findEndRecord(archive);
    if (!end) {
        refuseArchive("no end of central directory record");
    }
    if (end->zip64Missing) {
        refuseArchive("its ZIP64 end record is missing or lies outside the archive");
    }
    if (end->multiDisk) {
        refuseArchive("it spans several disks");
    }
    if (end->directoryOffset > end->directoryLimit || end->directorySize > end->directoryLimit - end->directoryOffset) {
        refuseArchive("the central directory lies outside the archive");
    }
    if (end->entries > end->directorySize / kCentralSize) {
        refuseArchive("a central directory of " + std::to_string(end->directorySize) + " bytes cannot hold " +
                      std::to_string(end->entries) + " entries");
    }
    const auto directoryOffset = static_cast<std::size_t>(end->directoryOffset);
    const ByteView directory = archive.subspan(directoryOffset, static_cast<std::size_t>(end->directorySize));
    const auto count = static_cast<std::size_t>(end->entries);
    names.reserve(count);
    entries.reserve(count);

    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto damaged = [&] { refuseArchive("central directory entry " + std::to_string(i + 1) + " is damaged"); };
        if (directory.size() - at < kCentralSize || le::u32(directory, at) != kCentralSignature) {
            damaged();
        }
        const std::size_t nameSize = le::u16(directory, at + kCentralNameSize);
        const std::size_t extraSize = le::u16(directory, at + kCentralNameSize + 2);
        const std::size_t commentSize = le::u16(directory, at + kCentralNameSize + 4);
        const std::size_t length = kCentralSize + nameSize + extraSize + commentSize;
        if (length > directory.size() - at) {
            damaged();
        }
        const auto* name = reinterpret_cast<const char*>(directory.data() + at + kCentralSize);
        const std::string& entryName = names.emplace_back(name, nameSize);
        Entry& entry = entries.emplace_back();
        entry.system = static_cast<std::uint8_t>(le::u16(directory, at + kCentralMadeBy) >> 8);
        entry.encrypted = (le::u16(directory, at + kCentralFlags) & kFlagEncrypted) != 0;
        entry.method = le::u16(directory, at + kCentralMethod);
        entry.crc = le::u32(directory, at + kCentralCrc);
        entry.compressedSize = le::u32(directory, at + kCentralCompressed);
        entry.size = le::u32(directory, at + kCentralUncompressed);
        entry.externalAttributes = le::u32(directory, at + kCentralExternal);
        entry.localOffset = le::u32(directory, at + kCentralOffset);
        readExtraFields(directory.subspan(at + kCentralSize + nameSize, extraSize), entry, entryName,
                        le::u16(directory, at + kCentralDisk) == kMax16);
        at += length;
    }

    // Each entry's span from its local header to the end of its data, to find entries that share bytes.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    spans.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries[i];
        const std::string& name = names[i];
        if (entry.localOffset > directoryOffset || directoryOffset - entry.localOffset < kLocalSize) {
            refuseArchive("the local header of entry " + name + " lies in or past the central directory");
        }
        const auto local = static_cast<std::size_t>(entry.localOffset);
        if (le::u32(archive, local) != kLocalSignature) {
            refuseArchive("entry " + name + " has no local header");
        }
        const std::uint64_t data = std::uint64_t{local} + kLocalSize + le::u16(archive, local + kLocalNameSize) +
                                   le::u16(archive, local + kLocalNameSize + 2);
        if (data > directoryOffset || entry.compressedSize > directoryOffset - data) {
            refuseArchive("the data of entry " + name + " runs into the central directory or past the end");
        }
        entry.dataOffset = static_cast<std::size_t>(data);
        spans.emplace_back(entry.localOffset, data + entry.compressedSize);
    }
    if (!std::is_sorted(spans.begin(), spans.end())) {
        std::sort(spans.begin(), spans.end());
    }
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first < spans[i - 1].second) {
            refuseArchive("two entries share bytes at offset " + std::to_string(spans[i].first));
        }
    }
}

namespace {

constexpr std::uint64_t kChunkSize = 64 * 1024;
constexpr std::uint64_t kFirstRead = 4 * 1024 * 1024; // the most a directory's claim sizes at once

} // namespace

// One entry opened for reading: its bytes copied or inflated straight from the archive's buffer, counted
// and summed as they go, then checked against the directory at the end.
class ZipReader::EntryReader
{
public:
    EntryReader(const ZipReader& zip, std::size_t index)
    {
        require(zip.m_impl != nullptr && index < zip.m_impl->names.size(), ErrorCode::Range,
                "no archive entry at that index");
        m_name = &zip.m_impl->names[index];
        m_entry = &zip.m_impl->entries[index];
        if (m_entry->encrypted) {
            raise(ErrorCode::Corrupt, "archive entry " + *m_name + " cannot be opened: it is encrypted");
        }
        if (m_entry->method != kMethodStored && m_entry->method != kMethodDeflated) {
            raise(ErrorCode::Corrupt, "archive entry " + *m_name + " cannot be opened: compression method " +
                                          std::to_string(m_entry->method) + " is not supported");
        }
        m_input = ByteView(zip.m_impl->buffer)
                      .subspan(m_entry->dataOffset, static_cast<std::size_t>(m_entry->compressedSize));
        if (m_entry->method == kMethodDeflated) {
            if (inflateInit2(&m_stream, -MAX_WBITS) != Z_OK) {
                raise(ErrorCode::Io, "archive entry " + *m_name + " cannot be opened: out of memory");
            }
            m_inflating = true;
        }
    }
    ~EntryReader()
    {
        if (m_inflating) {
            inflateEnd(&m_stream);
        }
    }
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    // The size the directory gives: a hint for buffers, never a limit.
    std::uint64_t claimedSize() const
    {
        return m_entry->size;
    }
    // Whether the entry is known to have no more bytes.
    bool ended() const
    {
        return m_ended;
    }
    // Up to `size` more bytes into `out`; 0 only at the end.
    std::size_t read(std::byte* out, std::size_t size)
    {
        if (!m_inflating) {
            const ByteView piece = takeStored(size);
            if (!piece.empty()) {
                std::memcpy(out, piece.data(), piece.size());
            }
            return piece.size();
        }
        return inflateInto(out, size);
    }
    bool inflating() const
    {
        return m_inflating;
    }
    // Up to `size` next bytes: a view of the archive for a stored entry, else inflated into `scratch` (of
    // `size` bytes); empty at the end.
    ByteView next(std::size_t size, std::byte* scratch)
    {
        if (!m_inflating) {
            return takeStored(size);
        }
        return ByteView(scratch, inflateInto(scratch, size));
    }
    // After the last byte: the entry's size and CRC against the directory's.
    void finish()
    {
        if (m_total != m_entry->size) {
            raise(ErrorCode::Corrupt, "archive entry " + *m_name + " is damaged: it holds " + std::to_string(m_total) +
                                          " bytes, its directory entry says " + std::to_string(m_entry->size));
        }
        if (m_crc != m_entry->crc) {
            raise(ErrorCode::Corrupt, "archive entry " + *m_name + " fails its check");
        }
    }

private:
    ByteView takeStored(std::size_t size)
    {
        const ByteView piece = m_input.first(std::min(size, m_input.size()));
        m_input = m_input.subspan(piece.size());
        m_ended = m_input.empty();
        account(piece);
        return piece;
    }

    std::size_t inflateInto(std::byte* out, std::size_t size)
    {
        std::size_t filled = 0;
        while (filled < size && !m_ended) {
            if (m_stream.avail_in == 0 && !m_input.empty()) {
                const std::size_t piece = std::min(m_input.size(), kZlibPiece);
                m_stream.next_in = reinterpret_cast<const Bytef*>(m_input.data());
                m_stream.avail_in = static_cast<uInt>(piece);
                m_input = m_input.subspan(piece);
            }
            const std::size_t room = std::min(size - filled, kZlibPiece);
            m_stream.next_out = reinterpret_cast<Bytef*>(out + filled);
            m_stream.avail_out = static_cast<uInt>(room);
            // Z_FINISH: a member inflated in one call needs no sliding window.
            const int status = inflate(&m_stream, Z_FINISH);
            filled += room - m_stream.avail_out;
            if (status == Z_STREAM_END) {
                m_ended = true;
            } else if (status == Z_BUF_ERROR && m_stream.avail_out > 0 && (m_stream.avail_in > 0 || m_input.empty())) {
                raise(ErrorCode::Corrupt, "archive entry " + *m_name + " is damaged: its compressed data ends early");
            } else if (status != Z_OK && status != Z_BUF_ERROR) {
                raise(ErrorCode::Corrupt, "archive entry " + *m_name + " is damaged: " +
                                              (m_stream.msg != nullptr ? m_stream.msg : "inflate failed"));
            }
        }
        account(ByteView(out, filled));
        return filled;
    }

    void account(ByteView bytes)
    {
        m_total += bytes.size();
        m_crc = static_cast<std::uint32_t>(crc32_z(m_crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    }

    const std::string* m_name = nullptr;
    const Impl::Entry* m_entry = nullptr;
    ByteView m_input;
    z_stream m_stream{};
    bool m_inflating = false;
    bool m_ended = false;
    std::uint64_t m_total = 0;
    std::uint32_t m_crc = 0;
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
    impl->readDirectory();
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

Bytes ZipReader::extractAt(std::size_t index, std::uint64_t cap) const
{
    bool more = false;
    Bytes out = extractPrefixAt(index, cap, more);
    if (more) {
        raise(ErrorCode::TooLarge,
              "archive entry " + m_impl->names[index] + " is larger than " + std::to_string(cap) + " bytes");
    }
    return out;
}

namespace {

// The first size of a result read up to `limit`: what the directory claims and one byte more, so that an
// entry as long as it claims is inflated in one call and ends in it (zlib then keeps no window of its
// output); a longer entry grows the result.
std::size_t firstReadSize(std::uint64_t claimed, std::uint64_t limit)
{
    return static_cast<std::size_t>(std::min(limit, std::min(claimed, kFirstRead) + 1));
}

} // namespace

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
            if (n == 0) {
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
        if (filled >= out.size()) {
            out.resize(static_cast<std::size_t>(
                std::min<std::uint64_t>(limit, std::max<std::uint64_t>(2 * out.size(), kChunkSize))));
        }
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
    // Inflated straight into the buffer, sized for what the directory says; the limit holds whatever the
    // directory claims.
    more = false;
    if (buffer.size() < headSize) {
        buffer.resize(headSize);
    }
    std::size_t filled = headSize == 0 ? 0 : entry.read(buffer.data(), headSize);
    std::uint64_t limit = headSize;
    if (filled == headSize) {
        limit = std::max<std::uint64_t>(limitAfterHead(ByteView(buffer.data(), filled)), filled);
        const std::size_t first = firstReadSize(entry.claimedSize(), limit);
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
    const Impl::Entry& entry = m_impl->entries[index];
    ZipEntryInfo info;
    info.name = m_impl->names[index];
    info.size = entry.size;
    info.method = entry.method;
    info.encrypted = entry.encrypted;
    info.directory = !info.name.empty() && (info.name.back() == '/' || info.name.back() == '\\');
    if (entry.system == kSystemUnix) {
        const std::uint32_t type = (entry.externalAttributes >> 16) & 0170000u;
        info.symlink = type == 0120000u;
        info.directory = info.directory || type == 0040000u;
    }
    // The MS-DOS directory bit is kept by every system's writer.
    info.directory = info.directory || (entry.externalAttributes & kDosDirectoryBit) != 0;
    return info;
}

void ZipReader::streamAt(std::size_t index, std::uint64_t cap, const std::function<void(ByteView)>& sink) const
{
    if (streamPrefixAt(index, cap, sink)) {
        raise(ErrorCode::TooLarge,
              "archive entry " + m_impl->names[index] + " is larger than " + std::to_string(cap) + " bytes");
    }
}

bool ZipReader::streamPrefixAt(std::size_t index, std::uint64_t limit, const std::function<void(ByteView)>& sink) const
{
    EntryReader entry(*this, index);
    // Ask for one byte past the limit, so that an entry of exactly `limit` bytes is read to its end (and its
    // CRC checked) and a longer one is known to go on. The limit holds whatever the entry's header claims.
    // Stored bytes are handed on from the archive itself; the scratch chunk is for inflating.
    const std::uint64_t expected = std::min(entry.claimedSize(), limit);
    const auto chunkSize = static_cast<std::size_t>(expected < kChunkSize ? expected + 1 : kChunkSize);
    const std::unique_ptr<std::byte[]> chunk(entry.inflating() ? new std::byte[chunkSize] : nullptr);
    std::uint64_t total = 0;
    while (true) {
        const std::uint64_t left = limit - total;
        const std::size_t want = left < chunkSize ? static_cast<std::size_t>(left) + 1 : chunkSize;
        const ByteView piece = entry.next(want, chunk.get());
        if (piece.empty()) {
            break;
        }
        if (total + piece.size() > limit) {
            sink(piece.first(static_cast<std::size_t>(limit - total)));
            return true;
        }
        total += piece.size();
        sink(piece);
    }
    entry.finish();
    return false;
}

namespace {

// Version 2.0 for deflate, 1.0 for stored entries.
std::uint16_t versionNeeded(bool deflate)
{
    return deflate ? 20 : 10;
}

// The program's clock as an MS-DOS date and time (two-second steps, years 1980 to 2107).
std::pair<std::uint16_t, std::uint16_t> dosStamp()
{
    const CivilDate day = civilDate(Clock::today());
    const int minutes = Clock::minutesOfDay();
    if (day.year < 1980 || day.year > 2107) {
        return {0, (1 << 5) | 1}; // 1 January 1980, midnight
    }
    const auto time = static_cast<std::uint16_t>((minutes / 60) << 11 | (minutes % 60) << 5);
    const auto date = static_cast<std::uint16_t>((day.year - 1980) << 9 | day.month << 5 | day.day);
    return {time, date};
}

// Deflates `data` (raw, best compression, the most memory: the bytes the archives have always had) onto the
// end of `out`; returns the compressed size.
std::size_t deflateOnto(Bytes& out, ByteView data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) {
        raise(ErrorCode::Io, "cannot compress: out of memory");
    }
    const std::size_t start = out.size();
    const std::size_t bound = deflateBound(&stream, static_cast<uLong>(data.size()));
    int status = Z_OK;
    try {
        out.resize(start + bound);
        stream.next_in = reinterpret_cast<const Bytef*>(data.data());
        stream.avail_in = static_cast<uInt>(data.size()); // at most 4 GiB: checked by the caller
        while (status == Z_OK) {
            const std::size_t done = static_cast<std::size_t>(stream.total_out);
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + start + done);
            stream.avail_out = static_cast<uInt>(std::min(bound - done, kZlibPiece));
            status = deflate(&stream, Z_FINISH);
        }
    } catch (...) {
        deflateEnd(&stream);
        throw;
    }
    const auto produced = static_cast<std::size_t>(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) {
        raise(ErrorCode::Io, "cannot compress: zlib status " + std::to_string(status));
    }
    out.resize(start + produced);
    return produced;
}

} // namespace

ZipWriter::ZipWriter()
{
    const auto [time, date] = dosStamp();
    m_dosTime = time;
    m_dosDate = date;
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::add(std::string_view name, ByteView data, bool deflate)
{
    const auto refuse = [&](const std::string& why) {
        raise(ErrorCode::TooLarge, "cannot add " + std::string(name) + " to the archive: " + why);
    };
    if (name.size() > kMax16) {
        refuse("the name is longer than 65535 bytes");
    }
    const auto earlier = m_indexByName.find(std::string(name));
    if (earlier == m_indexByName.end() && m_entries.size() >= kMax16) {
        refuse("the archive holds 65535 entries already");
    }
    if (data.size() > kMax32) {
        refuse("it is larger than 4 GiB");
    }
    const std::size_t start = m_out.size();
    if (start > kMax32) {
        refuse("the archive is larger than 4 GiB");
    }
    const auto crc = static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
    if (m_entries.size() == m_entries.capacity()) {
        m_entries.reserve(std::max<std::size_t>(16, 2 * m_entries.size())); // room for this entry, grown geometrically
    }
    try {
        std::array<std::byte, kLocalSize> header{};
        le::putU32(header, 0, kLocalSignature);
        le::putU16(header, kLocalVersion, versionNeeded(deflate));
        le::putU16(header, kLocalFlags, deflate ? kFlagBestCompression : 0);
        le::putU16(header, kLocalMethod, deflate ? kMethodDeflated : kMethodStored);
        le::putU16(header, kLocalTime, m_dosTime);
        le::putU16(header, kLocalTime + 2, m_dosDate);
        le::putU32(header, kLocalCrc, crc);
        le::putU32(header, kLocalUncompressed, static_cast<std::uint32_t>(data.size())); // compressed: below
        le::putU16(header, kLocalNameSize, static_cast<std::uint16_t>(name.size()));
        m_out.insert(m_out.end(), header.begin(), header.end());
        const auto* chars = reinterpret_cast<const std::byte*>(name.data());
        m_out.insert(m_out.end(), chars, chars + name.size());
        std::size_t compressed = data.size();
        if (deflate) {
            compressed = deflateOnto(m_out, data);
        } else {
            m_out.insert(m_out.end(), data.begin(), data.end());
        }
        if (compressed > kMax32 || m_out.size() > kMax32) {
            refuse("the archive would be larger than 4 GiB");
        }
        le::putU32(m_out, start + kLocalCompressed, static_cast<std::uint32_t>(compressed));
        Entry added{static_cast<std::uint32_t>(start),       crc,
                    static_cast<std::uint32_t>(compressed),  static_cast<std::uint32_t>(data.size()),
                    static_cast<std::uint16_t>(name.size()), deflate};
        if (earlier == m_indexByName.end()) {
            m_indexByName.emplace(name, m_entries.size());
            m_entries.push_back(added); // room reserved above
            return;
        }
        // The earlier entry's bytes go; the new one takes its place in the directory.
        Entry& replaced = m_entries[earlier->second];
        const std::uint32_t from = replaced.offset;
        const std::uint32_t length =
            static_cast<std::uint32_t>(kLocalSize) + replaced.nameSize + replaced.compressedSize;
        m_out.erase(m_out.begin() + from, m_out.begin() + from + length);
        for (Entry& e : m_entries) {
            e.offset -= e.offset > from ? length : 0;
        }
        added.offset -= length;
        replaced = added;
    } catch (...) {
        m_out.resize(start); // the archive as it was before this entry
        throw;
    }
}

Bytes ZipWriter::finish()
{
    Bytes out = std::move(m_out);
    m_out.clear();
    const std::vector<Entry> entries = std::move(m_entries);
    m_entries.clear();
    m_indexByName.clear();
    const std::size_t directoryOffset = out.size();
    std::size_t directoryBytes = kEndSize;
    for (const Entry& e : entries) {
        directoryBytes += kCentralSize + e.nameSize;
    }
    out.reserve(out.size() + directoryBytes);
    for (const Entry& e : entries) {
        std::array<std::byte, kCentralSize> header{};
        le::putU32(header, 0, kCentralSignature);
        le::putU16(header, kCentralMadeBy, kMadeByUnix);
        le::putU16(header, kCentralVersion, versionNeeded(e.deflate));
        le::putU16(header, kCentralFlags, e.deflate ? kFlagBestCompression : 0);
        le::putU16(header, kCentralMethod, e.deflate ? kMethodDeflated : kMethodStored);
        le::putU16(header, kCentralTime, m_dosTime);
        le::putU16(header, kCentralTime + 2, m_dosDate);
        le::putU32(header, kCentralCrc, e.crc);
        le::putU32(header, kCentralCompressed, e.compressedSize);
        le::putU32(header, kCentralUncompressed, e.size);
        le::putU16(header, kCentralNameSize, e.nameSize);
        le::putU32(header, kCentralExternal, kUnixFileAttributes);
        le::putU32(header, kCentralOffset, e.offset);
        out.insert(out.end(), header.begin(), header.end());
        // The name as the local header holds it.
        const std::size_t at = out.size();
        out.resize(at + e.nameSize);
        std::memcpy(out.data() + at, out.data() + e.offset + kLocalSize, e.nameSize);
    }
    const std::size_t directorySize = out.size() - directoryOffset;
    if (out.size() > kMax32) {
        raise(ErrorCode::TooLarge, "cannot finish the archive: its directory ends past 4 GiB");
    }
    std::array<std::byte, kEndSize> end{};
    le::putU32(end, 0, kEndSignature);
    le::putU16(end, kEndDiskEntries, static_cast<std::uint16_t>(entries.size()));
    le::putU16(end, kEndEntries, static_cast<std::uint16_t>(entries.size()));
    le::putU32(end, kEndDirectorySize, static_cast<std::uint32_t>(directorySize));
    le::putU32(end, kEndDirectoryOffset, static_cast<std::uint32_t>(directoryOffset));
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

} // namespace quil
