// SPDX-License-Identifier: MIT
#include "tools/BuildDump.h"

#include "core/Bytes.h"
#include "installer/RemoteFileList.h"
#include "installer/SelfExtract.h"
#include "installer/SelfExtractTrailer.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"

#include <algorithm>
#include <stdexcept>

namespace quil {

// Writes two kinds of installer data as JSON: the fixed-size trailer at the end of a
// self-extracting file, and the records of a remote list of files. Both functions add fields to an
// object the caller has already opened. Input that cannot be read or decoded raises an exception
// before the first field is written.
void dumpTrailer(JsonWriter& j, const std::filesystem::path& file)
{
    const std::optional<InputFile> in = InputFile::open(file);
    // The size is tested before the subtraction below, which would drop under zero for a shorter
    // file.
    if (!in || in->size() < selfextract::kTrailerSize) {
        throw std::runtime_error("no trailer can be read from " + file.string());
    }
    const std::optional<Bytes> trailer = in->read(in->size() - selfextract::kTrailerSize, selfextract::kTrailerSize);
    if (!trailer) {
        throw std::runtime_error("no trailer can be read from " + file.string());
    }
    const ByteView bytes(*trailer);
    // std::byte does not compare with an integer, so the signature's bytes are converted first.
    const bool signature = std::equal(selfextract::kSignature.begin(), selfextract::kSignature.end(), bytes.begin(),
                                      [](std::uint8_t a, std::byte b) { return std::byte{a} == b; });
    j.field("size", static_cast<std::int64_t>(in->size()));
    j.field("signature", signature);
    j.field("setup_start", le::i32(bytes, selfextract::kSetupStart));
    j.field("setup_end", le::i32(bytes, selfextract::kSetupEnd));
    j.field("files_start", le::i32(bytes, selfextract::kFilesStart));
    j.field("files_end", le::i32(bytes, selfextract::kFilesEnd));
    j.field("reserved_zero",
            std::all_of(bytes.begin() + 32, bytes.end(), [](std::byte b) { return b == std::byte{0}; }));
    // A trailer that fails these checks is reported as false and not thrown, so its raw fields
    // still appear.
    j.field("sound", readSetupTrailer(file).has_value());
}

void dumpFileList(JsonWriter& j, const std::filesystem::path& file)
{
    const std::optional<std::vector<TRemoteFileInfo>> records = decodeRemoteFileList(readFile(file, 256ULL << 20));
    if (!records) {
        throw std::runtime_error("Cannot read the remote list of files: " + file.string());
    }
    // An empty list gives a count of 0 and an empty array.
    j.field("count", static_cast<std::int64_t>(records->size()));
    j.key("records");
    j.beginArray();
    for (const TRemoteFileInfo& record : *records) {
        j.beginObject();
        j.field("name", record.name);
        j.field("size", static_cast<std::int64_t>(record.size));
        j.field("date", record.date);
        j.field("version", record.version);
        j.endObject();
    }
    j.endArray();
}

} // namespace quil
