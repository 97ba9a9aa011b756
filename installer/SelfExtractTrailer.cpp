// SPDX-License-Identifier: MIT
#include "installer/SelfExtractTrailer.h"

#include "installer/Exceptions.h"
#include "installer/InstallerState.h"
#include "platform/InputFile.h"

#include <algorithm>

namespace quil {

// Decodes the fixed-size trailer at the end of a self-extracting setup and accepts it only when
// its signature and byte ranges fit the file. The parser works on bytes already in memory and
// answers a bad trailer with nullopt. The reader maps the Windows path, fetches the file's tail,
// hands it to the parser and turns a refusal at any of these steps into the same IEInstall.
std::optional<SelfExtractInfo> parseSelfExtractTrailer(ByteView trailer, std::uint64_t fileSize)
{
    using namespace selfextract;
    if (trailer.size() != kTrailerSize || fileSize < kTrailerSize) {
        return std::nullopt;
    }
    if (!std::equal(kSignature.begin(), kSignature.end(), trailer.begin(),
                    [](std::uint8_t want, std::byte got) { return want == std::to_integer<std::uint8_t>(got); })) {
        return std::nullopt;
    }
    SelfExtractInfo info{le::i32(trailer, kSetupStart), le::i32(trailer, kSetupEnd), le::i32(trailer, kFilesStart),
                         le::i32(trailer, kFilesEnd)};
    // End positions name a last byte, so they too must lie before the trailer: in a 1056-byte file
    // the limit is 1000 and 999 the highest position accepted.
    const auto limit = static_cast<std::int64_t>(fileSize - kTrailerSize);
    auto inFile = [limit](std::int32_t position) { return position >= 0 && position < limit; };
    if (!(info.setupStart > 0 && info.setupStart <= info.setupEnd) || !inFile(info.setupStart) ||
        !inFile(info.setupEnd)) {
        return std::nullopt;
    }
    // One nonzero field is enough to be tested here, so a half-filled pair fails: a start of 0 is
    // not above setupEnd, and an end of 0 is below its start.
    if (info.hasFiles() && !(info.setupEnd < info.filesStart && info.filesStart <= info.filesEnd &&
                             inFile(info.filesStart) && inFile(info.filesEnd))) {
        return std::nullopt;
    }
    return info;
}

SelfExtractInfo ReadSelfExtractInfo(const std::string& path, bool needFiles)
{
    auto fail = [&path]() -> SelfExtractInfo {
        throw IEInstall("Could not read the extraction info from the archive file %s when trying to find the "
                        "correct offset into the self extracting file",
                        {path});
    };
    const auto native = installer().drives.toNative(path);
    if (!native) {
        return fail();
    }
    const std::optional<InputFile> file = InputFile::open(*native);
    if (!file || file->size() < selfextract::kTrailerSize) {
        return fail();
    }
    std::optional<Bytes> trailer;
    try {
        trailer = file->read(file->size() - selfextract::kTrailerSize, selfextract::kTrailerSize);
    } catch (const std::exception&) {
        return fail();
    }
    if (!trailer) {
        return fail();
    }
    const auto info = parseSelfExtractTrailer(*trailer, file->size());
    if (!info || (needFiles && !info->hasFiles())) {
        return fail();
    }
    return *info;
}

} // namespace quil
