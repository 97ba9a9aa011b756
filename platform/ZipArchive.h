// SPDX-License-Identifier: MIT
#pragma once

#include "core/AsciiCase.h"
#include "core/Bytes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

// What an archive's directory says about one entry. Sizes are as stated, not trusted.
struct ZipEntryInfo
{
    std::string name;
    std::uint64_t size = 0;
    std::uint16_t method = 0;
    bool encrypted = false;
    bool directory = false; // a name ending in '/', or directory attributes
    bool symlink = false;   // Unix attributes of a symbolic link
};

// Reads a ZIP archive held wholly in memory, through libzip. Member names are matched exactly but without
// regard to case. Every extraction is capped in size and a whole read checked against the directory's CRC
// and size; a bad archive or member throws QuilError(Corrupt) and a member over the cap QuilError(TooLarge).
// Entries whose bytes overlap are refused when the archive is opened. Stored and deflated members are read;
// others, and encrypted ones, are listed but refused when read.
class ZipReader
{
public:
    ZipReader();
    ~ZipReader();
    ZipReader(ZipReader&&) noexcept;
    ZipReader& operator=(ZipReader&&) noexcept;

    // Takes the whole archive; reads its directory.
    void open(Bytes archive);
    void close();
    bool isOpen() const noexcept;

    // Entry names as stored, in directory order.
    const std::vector<std::string>& names() const noexcept;
    std::optional<std::size_t> find(std::string_view name) const;

    // Null when no entry has that name.
    std::optional<Bytes> extract(std::string_view name, std::uint64_t cap) const;
    Bytes extractAt(std::size_t index, std::uint64_t cap) const;
    // At most `limit` bytes from the start of an entry, inflating no further; `more` tells whether the
    // entry goes on past them. A read that reaches the entry's end checks its CRC.
    Bytes extractPrefixAt(std::size_t index, std::uint64_t limit, bool& more) const;
    // The same with a limit taken from the entry's first bytes, inflating nothing twice: `limitAfterHead`
    // sees the first `headSize` bytes (it is not called when the entry is shorter; the read then ends with
    // it) and gives the limit of the whole read, the head included (a limit within the head stops there).
    Bytes extractPrefixAt(std::size_t index, std::size_t headSize,
                          const std::function<std::uint64_t(ByteView head)>& limitAfterHead, bool& more) const;
    // The same into the front of `buffer`, which grows as needed and never shrinks (a buffer kept from one
    // entry to the next is neither allocated nor cleared again); gives the number of bytes read.
    std::size_t extractPrefixInto(std::size_t index, std::size_t headSize,
                                  const std::function<std::uint64_t(ByteView head)>& limitAfterHead, Bytes& buffer,
                                  bool& more) const;

    ZipEntryInfo entryInfo(std::size_t index) const;
    // Streams an entry's bytes to `sink` in chunks of up to 64 KB: the cap is enforced while streaming
    // (whatever the directory claims) and the CRC is checked at the end, so a sink must be ready to see
    // its work thrown away when this throws.
    void streamAt(std::size_t index, std::uint64_t cap, const std::function<void(ByteView)>& sink) const;
    // The same without the error: streams at most `limit` bytes and tells whether the entry goes on.
    bool streamPrefixAt(std::size_t index, std::uint64_t limit, const std::function<void(ByteView)>& sink) const;

private:
    struct Impl;
    class EntryReader;
    static void fillUpTo(EntryReader& entry, Bytes& out, std::size_t& filled, std::uint64_t limit, bool& more);
    [[noreturn]] void refuseAsTooLarge(std::size_t index, std::uint64_t cap) const;
    std::unique_ptr<Impl> m_impl;
};

// Writes a ZIP archive into memory through libzip (deflate by default, at the best compression). Used by
// the fixture writers and the report archive. An entry added under the exact name of an earlier one
// replaces it in its place. Entries are dated with the program's clock (local day and time of day).
// Nothing needing ZIP64 is written: an entry over 4 GiB or past the 65535th is refused with
// QuilError(TooLarge) when added (the entries before stay), an archive coming to more than 4 GiB when
// finished.
class ZipWriter
{
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Takes a copy of the bytes; they are compressed when the archive is finished.
    void add(std::string_view name, ByteView data, bool deflate = true);
    // The whole archive; the writer starts afresh.
    Bytes finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::uint16_t m_dosTime = 0;
    std::uint16_t m_dosDate = 0;
};

// The number of entries an archive's end record states (the ZIP64 end record's when the plain one points to
// it), read without reading the directory; null when no end record is found. A count to refuse an archive
// by before its directory is read, never to trust.
std::optional<std::uint64_t> zipEntryCount(ByteView archive);

} // namespace quil
