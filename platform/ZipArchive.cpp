// SPDX-License-Identifier: MIT
#include "platform/ZipArchive.h"

#include "core/Error.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace quil {
namespace {

std::string zipErrorText(zip_error_t* error)
{
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// The end records of a ZIP archive: signatures, sizes and the offsets of the fields read here.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEndEntries = 10; // u16: entries in the whole directory
constexpr std::size_t kMaxCommentSize = 65535;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64LocatorOffset = 8; // u64: where the ZIP64 end record starts
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kZip64EndEntries = 32; // u64: entries in the whole directory

} // namespace

std::optional<std::uint64_t> zipEntryCount(ByteView archive)
{
    if (archive.size() < kEndSize) {
        return std::nullopt;
    }
    // The end record is the last 22 bytes, or sits before a comment of at most 65535 bytes.
    const std::size_t lowest = archive.size() - kEndSize - std::min(archive.size() - kEndSize, kMaxCommentSize);
    for (std::size_t at = archive.size() - kEndSize + 1; at-- > lowest;) {
        if (le::u32(archive, at) != kEndSignature) {
            continue;
        }
        const std::uint16_t entries = le::u16(archive, at + kEndEntries);
        if (entries != 0xFFFF || at < kZip64LocatorSize) {
            return entries;
        }
        const std::size_t locator = at - kZip64LocatorSize;
        if (le::u32(archive, locator) != kZip64LocatorSignature) {
            return entries;
        }
        const std::uint64_t end64 = le::u32(archive, locator + kZip64LocatorOffset) |
                                    std::uint64_t{le::u32(archive, locator + kZip64LocatorOffset + 4)} << 32;
        if (end64 > archive.size() || archive.size() - end64 < kZip64EndSize ||
            le::u32(archive, static_cast<std::size_t>(end64)) != kZip64EndSignature) {
            return entries;
        }
        const auto field = static_cast<std::size_t>(end64) + kZip64EndEntries;
        return le::u32(archive, field) | std::uint64_t{le::u32(archive, field + 4)} << 32;
    }
    return std::nullopt;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

struct ZipReader::Impl
{
    Bytes buffer;
    zip_t* archive = nullptr;
    std::vector<std::string> names;

    ~Impl()
    {
        if (archive != nullptr) {
            zip_discard(archive);
        }
    }
};

namespace {

constexpr std::uint64_t kChunkSize = 64 * 1024;
constexpr std::uint64_t kFirstRead = 4 * 1024 * 1024; // the most a directory's claim sizes at once

} // namespace

// One entry opened for reading: its bytes as inflated, then the check of its CRC at the end.
class ZipReader::EntryReader
{
public:
    EntryReader(const ZipReader& zip, std::size_t index)
    {
        require(zip.m_impl != nullptr && index < zip.m_impl->names.size(), ErrorCode::Range,
                "no archive entry at that index");
        m_name = &zip.m_impl->names[index];
        m_file = zip_fopen_index(zip.m_impl->archive, index, 0);
        if (m_file == nullptr) {
            raise(ErrorCode::Corrupt,
                  "archive entry " + *m_name + " cannot be opened: " + zip_strerror(zip.m_impl->archive));
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.m_impl->archive, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0) {
            m_claimed = st.size;
        }
    }
    ~EntryReader()
    {
        if (m_file != nullptr) {
            zip_fclose(m_file);
        }
    }
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    // The size the directory gives: a hint for buffers, never a limit.
    std::uint64_t claimedSize() const
    {
        return m_claimed;
    }
    // Up to `size` more bytes into `out`; 0 at the end.
    std::size_t read(std::byte* out, std::size_t size)
    {
        const zip_int64_t n = zip_fread(m_file, out, size);
        if (n < 0) {
            raise(ErrorCode::Corrupt, "archive entry " + *m_name + " is damaged: " + zip_file_strerror(m_file));
        }
        return static_cast<std::size_t>(n);
    }
    // After the last byte: the entry's check.
    void finish()
    {
        zip_file_t* file = std::exchange(m_file, nullptr);
        if (zip_fclose(file) != 0) {
            raise(ErrorCode::Corrupt, "archive entry " + *m_name + " fails its check");
        }
    }

private:
    const std::string* m_name = nullptr;
    zip_file_t* m_file = nullptr;
    std::uint64_t m_claimed = 0;
};

ZipReader::ZipReader() = default;
ZipReader::~ZipReader() = default;
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;

void ZipReader::open(Bytes archive)
{
    close();
    // libzip takes zero bytes for an empty archive; no ZIP is shorter than its 22-byte end record.
    require(!archive.empty(), ErrorCode::Corrupt, "not a valid ZIP archive: no bytes");
    auto impl = std::make_unique<Impl>();
    impl->buffer = std::move(archive);

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(impl->buffer.data(), impl->buffer.size(), 0, &error);
    if (source == nullptr) {
        raise(ErrorCode::Corrupt, "cannot read the archive: " + zipErrorText(&error));
    }
    impl->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (impl->archive == nullptr) {
        zip_source_free(source);
        raise(ErrorCode::Corrupt, "not a valid ZIP archive: " + zipErrorText(&error));
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(impl->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(impl->archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        impl->names.emplace_back(name != nullptr ? name : "");
    }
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

Bytes ZipReader::extractPrefixAt(std::size_t index, std::uint64_t limit, bool& more) const
{
    EntryReader entry(*this, index);
    // Inflated straight into the result, sized for what the directory says (one byte more, to see an entry
    // that goes on); the limit holds whatever the directory claims, and a longer entry grows the result.
    const std::uint64_t want = limit == UINT64_MAX ? limit : limit + 1;
    Bytes out(static_cast<std::size_t>(std::min(want, std::min(entry.claimedSize(), kFirstRead) + 1)));
    std::size_t filled = 0;
    while (true) {
        if (filled == out.size()) {
            if (out.size() >= want) {
                break;
            }
            out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(want, std::uint64_t{out.size()} * 2)));
        }
        const std::size_t n = entry.read(out.data() + filled, out.size() - filled);
        if (n == 0) {
            break;
        }
        filled += n;
    }
    more = filled > limit;
    if (more) {
        out.resize(static_cast<std::size_t>(limit));
        return out;
    }
    out.resize(filled);
    entry.finish();
    return out;
}

ZipEntryInfo ZipReader::entryInfo(std::size_t index) const
{
    require(m_impl != nullptr && index < m_impl->names.size(), ErrorCode::Range, "no archive entry at that index");
    ZipEntryInfo info;
    info.name = m_impl->names[index];
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_impl->archive, index, 0, &st) != 0) {
        raise(ErrorCode::Corrupt, "archive entry " + info.name + " cannot be read");
    }
    info.size = (st.valid & ZIP_STAT_SIZE) != 0 ? st.size : 0;
    info.method = (st.valid & ZIP_STAT_COMP_METHOD) != 0 ? st.comp_method : 0;
    info.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE;
    info.directory = !info.name.empty() && (info.name.back() == '/' || info.name.back() == '\\');
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(m_impl->archive, index, 0, &system, &attributes) == 0) {
        if (system == ZIP_OPSYS_UNIX) {
            const std::uint32_t type = (attributes >> 16) & 0170000u;
            info.symlink = type == 0120000u;
            info.directory = info.directory || type == 0040000u;
        }
        // The MS-DOS directory bit is kept by every system's writer.
        info.directory = info.directory || (attributes & 0x10u) != 0;
    }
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
    const std::size_t chunkSize =
        static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, std::min(entry.claimedSize(), limit) + 1));
    const std::unique_ptr<std::byte[]> chunk(new std::byte[chunkSize]);
    std::uint64_t total = 0;
    while (true) {
        const std::uint64_t left = limit - total;
        const std::size_t want = left < chunkSize ? static_cast<std::size_t>(left) + 1 : chunkSize;
        const std::size_t got = entry.read(chunk.get(), want);
        if (got == 0) {
            break;
        }
        if (total + got > limit) {
            sink(ByteView(chunk.get(), static_cast<std::size_t>(limit - total)));
            return true;
        }
        total += got;
        sink(ByteView(chunk.get(), got));
    }
    entry.finish();
    return false;
}

ZipWriter::ZipWriter() = default;
ZipWriter::~ZipWriter() = default;

void ZipWriter::add(std::string_view name, ByteView data, bool deflate)
{
    m_entries.push_back({std::string(name), Bytes(data.begin(), data.end()), deflate});
}

Bytes ZipWriter::finish()
{
    if (m_entries.empty()) {
        // libzip writes nothing for an archive without entries; an empty ZIP is its end record alone.
        Bytes end(22);
        le::putU32(end, 0, 0x06054b50);
        return end;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    require(target != nullptr, ErrorCode::Io, "cannot create an archive in memory");
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_source_free(target);
        raise(ErrorCode::Io, "cannot create an archive: " + zipErrorText(&error));
    }
    zip_error_fini(&error);
    zip_source_keep(target);
    for (const Entry& e : m_entries) {
        zip_source_t* src = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
        const zip_int64_t index =
            src != nullptr ? zip_file_add(archive, e.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_RAW) : -1;
        if (index < 0) {
            if (src != nullptr) {
                zip_source_free(src);
            }
            zip_discard(archive);
            zip_source_free(target);
            raise(ErrorCode::Io, "cannot add " + e.name + " to the archive");
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 0);
    }
    if (zip_close(archive) != 0) {
        const std::string why = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(target);
        raise(ErrorCode::Io, "cannot write the archive: " + why);
    }
    Bytes out;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(target, &st) == 0 && zip_source_open(target) == 0) {
        out.resize(st.size);
        const zip_int64_t n = zip_source_read(target, out.data(), out.size());
        zip_source_close(target);
        out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    zip_source_free(target);
    m_entries.clear();
    return out;
}

} // namespace quil
