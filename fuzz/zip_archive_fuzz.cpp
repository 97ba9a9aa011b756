// SPDX-License-Identifier: MIT
// The ZIP reader over arbitrary bytes: the end records, the directory and every entry read three ways
// (whole, as a prefix, streamed), which must agree; what reads whole is written again and reads back the
// same (a name met again replacing the earlier entry, as the writer does). Seeds: fuzz/corpus/zip_archive (the owner
// archives, the sample league and its report archive).
#include "core/AsciiCase.h"
#include "core/Error.h"
#include "platform/ZipArchive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kCap = 1 << 20;
constexpr std::uint64_t kPrefix = 100;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

std::optional<quil::Bytes> whole(const quil::ZipReader& zip, std::size_t index)
{
    try {
        return zip.extractAt(index, kCap);
    } catch (const quil::QuilError&) {
        return std::nullopt;
    }
}

std::optional<quil::Bytes> streamed(const quil::ZipReader& zip, std::size_t index)
{
    quil::Bytes out;
    try {
        zip.streamAt(index, kCap, [&](quil::ByteView piece) { out.insert(out.end(), piece.begin(), piece.end()); });
        return out;
    } catch (const quil::QuilError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quil;
    const auto* first = reinterpret_cast<const std::byte*>(data);
    const Bytes archive(first, first + size);
    (void)zipEntryCount(archive);

    ZipReader zip;
    try {
        zip.open(archive);
    } catch (const QuilError&) {
        check(!zip.isOpen());
        return 0;
    }
    ZipWriter again;
    std::vector<std::pair<std::string, Bytes>> readable;
    for (std::size_t i = 0; i < zip.names().size(); ++i) {
        const ZipEntryInfo info = zip.entryInfo(i);
        check(info.name == zip.names()[i]);
        const auto found = zip.find(info.name);
        check(found && *found <= i && equalsNoCase(zip.names()[*found], info.name));

        const std::optional<Bytes> bytes = whole(zip, i);
        check(bytes == streamed(zip, i));
        try {
            bool more = false;
            const Bytes head = zip.extractPrefixAt(i, kPrefix, more);
            check(head.size() <= kPrefix);
            if (bytes) {
                check(more == (bytes->size() > kPrefix));
                check(std::equal(head.begin(), head.end(), bytes->begin()));
            }
        } catch (const QuilError&) {
            check(!bytes); // what reads whole reads in part
        }
        try {
            // A limit from the head (its first byte sets it), read on into a buffer kept from the last entry.
            thread_local Bytes buffer;
            bool more = false;
            const std::size_t n = zip.extractPrefixInto(
                i, 4, [](ByteView head) { return std::to_integer<std::uint64_t>(head[0]) * 16; }, buffer, more);
            check(n <= buffer.size());
            if (bytes) {
                check(std::equal(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n), bytes->begin()));
                const std::size_t limit =
                    bytes->size() < 4 ? 4 : std::max<std::size_t>(4, std::to_integer<std::size_t>((*bytes)[0]) * 16);
                check(n == std::min(bytes->size(), limit) && more == (bytes->size() > limit));
            }
        } catch (const QuilError&) {
            check(!bytes);
        }
        if (bytes && readable.size() < 0xFFFF) {
            check(bytes->size() == info.size);
            again.add(info.name, *bytes, i % 2 == 0);
            // A name written again replaces the earlier entry in its place.
            const auto same = std::find_if(readable.begin(), readable.end(),
                                           [&](const auto& entry) { return entry.first == info.name; });
            if (same != readable.end()) {
                same->second = *bytes;
            } else {
                readable.emplace_back(info.name, *bytes);
            }
        }
    }
    ZipReader back;
    back.open(again.finish());
    check(back.names().size() == readable.size());
    for (std::size_t i = 0; i < readable.size(); ++i) {
        check(back.names()[i] == readable[i].first);
        check(back.extractAt(i, kCap) == readable[i].second);
    }
    return 0;
}
