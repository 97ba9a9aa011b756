// SPDX-License-Identifier: MIT
#include "platform/VersionResource.h"

#include "core/AsciiCase.h"
#include "core/ByteReader.h"
#include "core/Bytes.h"
#include "core/Cp1252.h"
#include "core/Error.h"
#include "platform/InputFile.h"
#include "platform/ZipArchive.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace quil {
namespace {

// clang-format off
constexpr std::uint16_t kMzSignature      = 0x5A4D; // "MZ"
constexpr std::size_t   kPeOffsetField    = 0x3C;
constexpr std::uint32_t kPeSignature      = 0x00004550; // "PE\0\0"
constexpr std::size_t   kCoffSize         = 20;
// Offsets within the COFF header, which starts after the 4-byte PE signature; readResource adds
// that 4 itself.
constexpr std::size_t   kCoffSections     = 2;
constexpr std::size_t   kCoffOptionalSize = 16;
constexpr std::uint16_t kPe32Magic        = 0x10B;
constexpr std::uint16_t kPe32PlusMagic    = 0x20B;
// These four are offsets within the optional header. The PE32+ ones lie 16 bytes further on
// because some of its fields are wider.
constexpr std::size_t   kPe32DirCount     = 92;
constexpr std::size_t   kPe32Dirs         = 96;
constexpr std::size_t   kPe32PlusDirCount = 108;
constexpr std::size_t   kPe32PlusDirs     = 112;
constexpr std::uint32_t kResourceDir      = 2;
constexpr std::size_t   kSectionSize      = 40;
constexpr std::size_t   kMaxSections      = 96;
constexpr std::uint32_t kVersionType      = 16;
// Set in a directory entry's offset when it leads to another directory, clear when it leads to a
// data entry. It must be masked off before the offset is used.
constexpr std::uint32_t kSubdirectoryBit  = 0x80000000u;
constexpr std::size_t   kMaxVersionBlock  = 64 * 1024;
constexpr std::size_t   kFixedInfoSize    = 52;
// clang-format on

struct Section
{
    // The virtual address where the section starts; mapRva pairs it with the raw size and offset
    // to turn addresses in the image into positions in the file.
    std::uint32_t rva;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
};

// Maps [rva, rva + size) to a file offset when it lies wholly in one section's raw data.
std::optional<std::uint64_t> mapRva(const std::vector<Section>& sections, std::uint64_t rva, std::uint64_t size)
{
    for (const Section& s : sections) {
        // The order of the tests matters: each subtraction is done only once the test before it
        // has shown that it cannot go below zero. With a section at 0x1000, raw size 0x200 and raw
        // offset 0x400, address 0x1010 with size 16 maps to 0x410, while size 0x200 is refused
        // because only 0x1F0 bytes remain.
        if (rva >= s.rva && rva - s.rva <= s.rawSize && size <= s.rawSize - (rva - s.rva)) {
            return std::uint64_t{s.rawOffset} + (rva - s.rva);
        }
    }
    return std::nullopt;
}

struct DirEntry
{
    // The numeric ID the searches in readResource compare with; the type is looked up as 16 and
    // the name as 1.
    std::uint32_t name;
    std::uint32_t offset;
};

// The entries of the resource directory at `dirOffset` (relative to the resource root).
std::optional<std::vector<DirEntry>> readDirectory(const InputFile& file, const std::vector<Section>& sections,
                                                   std::uint32_t rootRva, std::uint64_t dirOffset)
{
    const std::uint64_t rva = std::uint64_t{rootRva} + dirOffset;
    const std::optional<std::uint64_t> at = mapRva(sections, rva, 16);
    const std::optional<Bytes> head = at ? file.read(*at, 16) : std::nullopt;
    if (!head) {
        return std::nullopt;
    }
    // The header counts named and ID entries separately, and both kinds follow it in one array.
    // Two 16-bit counts bound the array at 131070 entries of 8 bytes, and it must lie wholly in
    // one section before it is read.
    const std::uint64_t count = std::uint64_t{le::u16(*head, 12)} + le::u16(*head, 14);
    const std::optional<std::uint64_t> entriesAt = mapRva(sections, rva + 16, count * 8);
    const std::optional<Bytes> raw = entriesAt ? file.read(*entriesAt, count * 8) : std::nullopt;
    if (!raw) {
        return std::nullopt;
    }
    std::vector<DirEntry> out;
    ByteReader r(*raw);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint32_t name = r.u32();
        const std::uint32_t offset = r.u32();
        out.push_back({name, offset});
    }
    return out;
}

// UTF-16 text from `pos` to its NUL or `end`; `next` gets the position after the NUL (or `end`).
std::string utf16At(ByteView block, std::size_t pos, std::size_t end, std::size_t& next)
{
    std::string out;
    while (pos + 2 <= end) {
        const std::uint16_t unit = le::u16(block, pos);
        pos += 2;
        if (unit == 0) {
            next = pos;
            return out;
        }
        // A high surrogate is joined with the next unit only when that is a low surrogate.
        // Otherwise the next unit is not consumed and gets decoded on its own in the next round.
        if (unit >= 0xD800 && unit <= 0xDBFF && pos + 2 <= end) {
            const std::uint16_t low = le::u16(block, pos);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                pos += 2;
                // For the units D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
                appendUtf8(out, 0x10000 + ((std::uint32_t{unit} - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        // A surrogate without its partner has no valid UTF-8 form, so U+FFFD stands in for it.
        appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
    }
    next = end;
    return out;
}

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8. Positions count from the start of the
// version data, so the root block is at 0.
std::size_t align4(std::size_t pos)
{
    return (pos + 3) & ~std::size_t{3};
}

// One block of the version data: length, value length, type, key, value, children.
struct Block
{
    std::string key;
    std::size_t valueStart = 0;
    std::size_t valueLength = 0; // as stored: bytes for binary values, characters for text
    std::uint16_t type = 0;
    std::size_t childrenStart = 0;
    std::size_t end = 0;
};

// Reads the block at `pos` and keeps it inside its parent: the end never passes `parentEnd`, and
// the value and children never start past that end. The nested walks rely on this.
std::optional<Block> readBlock(ByteView data, std::size_t pos, std::size_t parentEnd)
{
    if (pos + 6 > parentEnd) {
        return std::nullopt;
    }
    Block b;
    const std::size_t length = le::u16(data, pos);
    // The length covers the 6-byte header too. Refusing anything smaller also guarantees that
    // forEachChild moves forward with each block.
    if (length < 6 || length > parentEnd - pos) {
        return std::nullopt;
    }
    b.end = pos + length;
    b.valueLength = le::u16(data, pos + 2);
    b.type = le::u16(data, pos + 4);
    std::size_t afterKey = 0;
    b.key = utf16At(data, pos + 6, b.end, afterKey);
    // Padding after the key can round past the end of a block that has no value, hence the clamp.
    b.valueStart = std::min(align4(afterKey), b.end);
    // Type 1 marks text, whose length counts 16-bit characters. A text value of length 5 at
    // position 40 takes 10 bytes, so the children start at 50 rounded up to 52.
    const std::size_t valueBytes = b.type == 1 ? b.valueLength * 2 : b.valueLength;
    b.childrenStart = std::min(align4(b.valueStart + std::min(valueBytes, b.end - b.valueStart)), b.end);
    return b;
}

// Calls `each` for every child of `parent`; false on an inconsistent child.
template <typename Each> bool forEachChild(ByteView data, const Block& parent, Each each)
{
    std::size_t pos = parent.childrenStart;
    while (pos + 6 <= parent.end) {
        if (le::u16(data, pos) == 0) {
            return true; // padding to the end
        }
        const std::optional<Block> child = readBlock(data, pos, parent.end);
        if (!child || !each(*child)) {
            return false;
        }
        // A block's length leaves out the padding after it, so a child ending at 30 is followed by
        // one at 32.
        pos = align4(child->end);
    }
    return true;
}

std::optional<VersionResourceData> parseVersionBlock(ByteView data)
{
    const std::optional<Block> root = readBlock(data, 0, data.size());
    // The root must hold binary data of exactly the fixed part's size, and that size must fit in
    // the block before the subspan below is taken.
    if (!root || root->type != 0 || root->valueLength != kFixedInfoSize ||
        root->valueStart + kFixedInfoSize > root->end) {
        return std::nullopt;
    }
    VersionResourceData out;
    ByteReader fixed(data.subspan(root->valueStart, kFixedInfoSize));
    FixedFileInfo& f = out.fixed;
    // The list follows the stored order, and its 13 fields of 4 bytes make up the 52 read;
    // reordering it would put values in the wrong fields.
    for (std::uint32_t* field :
         {&f.signature, &f.structVersion, &f.fileVersionMS, &f.fileVersionLS, &f.productVersionMS, &f.productVersionLS,
          &f.fileFlagsMask, &f.fileFlags, &f.fileOS, &f.fileType, &f.fileSubtype, &f.fileDateMS, &f.fileDateLS}) {
        *field = fixed.u32();
    }
    if (f.signature != FixedFileInfo::kSignature) {
        return std::nullopt;
    }
    // A false from a nested walk passes up through the enclosing callbacks and discards the whole
    // result, including tables already added. Children with other keys are skipped.
    const bool consistent = forEachChild(data, *root, [&](const Block& child) {
        if (equalsNoCase(child.key, "StringFileInfo")) {
            return forEachChild(data, child, [&](const Block& table) {
                VersionResourceData::StringTable t{table.key, {}};
                const bool ok = forEachChild(data, table, [&](const Block& entry) {
                    std::size_t next = 0;
                    // The text runs to its NUL or the end of the entry; the entry's declared value
                    // length is not consulted.
                    t.strings.emplace_back(entry.key, utf16At(data, entry.valueStart, entry.end, next));
                    return true;
                });
                out.stringTables.push_back(std::move(t));
                return ok;
            });
        }
        if (equalsNoCase(child.key, "VarFileInfo")) {
            return forEachChild(data, child, [&](const Block& var) {
                if (equalsNoCase(var.key, "Translation")) {
                    // The declared length is cut to what the block holds. Six bytes would give one
                    // translation and a translationBytes of 6, since the loop takes only whole
                    // entries of 4.
                    const std::size_t bytes = std::min(var.valueLength, var.end - var.valueStart);
                    out.translationBytes = bytes;
                    for (std::size_t p = 0; p + 4 <= bytes; p += 4) {
                        out.translations.push_back(le::u32(data, var.valueStart + p));
                    }
                }
                return true;
            });
        }
        return true;
    });
    if (!consistent) {
        return std::nullopt;
    }
    return out;
}

// Follows the offsets from the DOS header through the PE headers and section table to the three
// levels of resource directories, and from there to the version block. Each step supplies the
// position for the next, so a failed check ends the search with none.
std::optional<VersionResourceData> readResource(const InputFile& file)
{
    const std::optional<Bytes> dos = file.read(0, 64);
    if (!dos || le::u16(*dos, 0) != kMzSignature) {
        return std::nullopt;
    }
    // Held in 64 bits, so that adding header sizes to a large 32-bit offset cannot wrap around.
    const std::uint64_t pe = le::u32(*dos, kPeOffsetField);
    const std::optional<Bytes> coff = file.read(pe, 4 + kCoffSize);
    if (!coff || le::u32(*coff, 0) != kPeSignature) {
        return std::nullopt;
    }
    const std::size_t sectionCount = le::u16(*coff, 4 + kCoffSections);
    const std::size_t optionalSize = le::u16(*coff, 4 + kCoffOptionalSize);
    if (sectionCount > kMaxSections) {
        return std::nullopt;
    }
    // The optional header starts 24 bytes after the signature's position: 4 for the signature and
    // 20 for the COFF header.
    const std::optional<Bytes> opt = file.read(pe + 24, optionalSize);
    if (!opt || optionalSize < 2) {
        return std::nullopt;
    }
    const std::uint16_t magic = le::u16(*opt, 0);
    std::size_t countAt = 0;
    std::size_t dirsAt = 0;
    if (magic == kPe32Magic) {
        countAt = kPe32DirCount;
        dirsAt = kPe32Dirs;
    } else if (magic == kPe32PlusMagic) {
        countAt = kPe32PlusDirCount;
        dirsAt = kPe32PlusDirs;
    } else {
        return std::nullopt;
    }
    const std::size_t resourceAt = dirsAt + kResourceDir * 8;
    // The header must be long enough for the resource entry and also declare more than 2
    // directories. For PE32 the entry is at 96 + 16 = 112, so at least 120 bytes are needed.
    if (optionalSize < resourceAt + 8 || le::u32(*opt, countAt) <= kResourceDir) {
        return std::nullopt;
    }
    const std::uint32_t rootRva = le::u32(*opt, resourceAt);
    if (rootRva == 0 || le::u32(*opt, resourceAt + 4) == 0) {
        return std::nullopt;
    }
    // The section table follows the optional header at its declared size, not at a size assumed
    // from the magic.
    const std::optional<Bytes> table = file.read(pe + 24 + optionalSize, sectionCount * kSectionSize);
    if (!table) {
        return std::nullopt;
    }
    std::vector<Section> sections;
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t at = i * kSectionSize;
        sections.push_back({le::u32(*table, at + 12), le::u32(*table, at + 16), le::u32(*table, at + 20)});
    }

    // Type 16, then name ID 1 (else the first), then the first language: a data entry.
    const auto types = readDirectory(file, sections, rootRva, 0);
    if (!types) {
        return std::nullopt;
    }
    const auto type =
        std::find_if(types->begin(), types->end(), [](const DirEntry& e) { return e.name == kVersionType; });
    if (type == types->end() || (type->offset & kSubdirectoryBit) == 0) {
        return std::nullopt;
    }
    // Directory offsets count from the resource root, not from the parent directory.
    const auto names = readDirectory(file, sections, rootRva, type->offset & ~kSubdirectoryBit);
    if (!names || names->empty()) {
        return std::nullopt;
    }
    auto name = std::find_if(names->begin(), names->end(), [](const DirEntry& e) { return e.name == 1; });
    if (name == names->end()) {
        name = names->begin();
    }
    if ((name->offset & kSubdirectoryBit) == 0) {
        return std::nullopt;
    }
    const auto languages = readDirectory(file, sections, rootRva, name->offset & ~kSubdirectoryBit);
    // The third level must lead to a data entry, so here the subdirectory bit has to be clear, the
    // reverse of the two levels above.
    if (!languages || languages->empty() || (languages->front().offset & kSubdirectoryBit) != 0) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> entryAt =
        mapRva(sections, std::uint64_t{rootRva} + languages->front().offset, 16);
    const std::optional<Bytes> entry = entryAt ? file.read(*entryAt, 16) : std::nullopt;
    if (!entry) {
        return std::nullopt;
    }
    const std::uint32_t dataRva = le::u32(*entry, 0);
    const std::uint32_t dataSize = le::u32(*entry, 4);
    if (dataSize == 0 || dataSize > kMaxVersionBlock) {
        return std::nullopt;
    }
    // Unlike the directory offsets, the address in the data entry is relative to the image, so the
    // root's address is not added.
    const std::optional<std::uint64_t> dataAt = mapRva(sections, dataRva, dataSize);
    const std::optional<Bytes> data = dataAt ? file.read(*dataAt, dataSize) : std::nullopt;
    if (!data) {
        return std::nullopt;
    }
    return parseVersionBlock(*data);
}

} // namespace

// Splits what follows the prefix at its first backslash: "\StringFileInfo\040904E4\FileVersion"
// gives table "040904E4" and name "FileVersion". If a matching table lacks the name, the search
// goes on to later tables with the same key, and the first match wins.
std::optional<std::string> VersionResourceData::lookup(std::string_view path) const
{
    constexpr std::string_view kPrefix = "\\StringFileInfo\\";
    if (path.size() < kPrefix.size() || !equalsNoCase(path.substr(0, kPrefix.size()), kPrefix)) {
        return std::nullopt;
    }
    const std::string_view rest = path.substr(kPrefix.size());
    const std::size_t slash = rest.find('\\');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view tableKey = rest.substr(0, slash);
    const std::string_view name = rest.substr(slash + 1);
    for (const StringTable& t : stringTables) {
        if (!equalsNoCase(t.key, tableKey)) {
            continue;
        }
        for (const auto& [key, value] : t.strings) {
            if (equalsNoCase(key, name)) {
                return value;
            }
        }
    }
    return std::nullopt;
}

// Turns a QuilError thrown while parsing into none, so callers handle an unreadable file and an
// inconsistent one the same way.
std::optional<VersionResourceData> readVersionResource(const fs::path& file)
{
    const std::optional<InputFile> pe = InputFile::open(file);
    if (!pe) {
        return std::nullopt;
    }
    try {
        return readResource(*pe);
    } catch (const QuilError&) {
        return std::nullopt; // a field past its block: inconsistent
    }
}

} // namespace quil
