// SPDX-License-Identifier: MIT
#include "platform/SafeExtract.h"

#include "core/Error.h"
#include "platform/ZipArchive.h"

#include <utility>

namespace fs = std::filesystem;

namespace quil {
std::optional<std::string> safeBaseName(std::string_view entryName)
{
    const std::size_t slash = entryName.find_last_of("/\\");
    const std::string_view base = slash == std::string_view::npos ? entryName : entryName.substr(slash + 1);
    if (base.empty() || base == "." || base == "..") {
        return std::nullopt;
    }
    for (char c : base) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ':' || u < 0x20 || u == 0x7F) {
            return std::nullopt;
        }
    }
    return std::string(base);
}

bool isPlainFileEntry(const ZipReader& zip, std::size_t index)
{
    const ZipEntryInfo info = zip.entryInfo(index);
    return !info.directory && !info.symlink;
}

StagedEntry::StagedEntry(fs::path folder, std::string baseName, OutputFile temp, std::uint64_t size)
    : m_folder(std::move(folder)), m_baseName(std::move(baseName)), m_temp(std::move(temp)), m_size(size)
{
}

void StagedEntry::discard() noexcept
{
    m_temp.discard();
}

fs::path StagedEntry::targetPath() const
{
    const fs::path exact = m_folder / m_baseName;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(exact, ec))) {
        return exact;
    }
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (equalsNoCase(it->path().filename().string(), m_baseName) && it->path() != m_temp.path()) {
            return it->path();
        }
    }
    return exact;
}

fs::path StagedEntry::commit()
{
    return m_temp.commit(targetPath());
}

StagedEntry stageEntry(const ZipReader& zip, std::size_t index, const fs::path& folder, std::uint64_t cap)
{
    const ZipEntryInfo info = zip.entryInfo(index);
    const std::optional<std::string> base = safeBaseName(info.name);
    require(base.has_value(), ErrorCode::BadValue, "archive entry name \"" + info.name + "\" names no file");
    require(!info.directory && !info.symlink, ErrorCode::BadValue, "archive entry " + info.name + " is no plain file");

    // The temporary file's name is never that of a pro data file or a league archive.
    StagedEntry staged(folder, *base, OutputFile::temporaryBeside(folder / *base, ".quil-extract-"), 0);
    std::uint64_t size = 0;
    zip.streamAt(index, cap, [&](ByteView chunk) {
        if (staged.m_temp.write(chunk) != chunk.size()) {
            raise(ErrorCode::Io, "cannot write " + staged.tempPath().string() + ": the disk is full");
        }
        size += chunk.size();
    });
    staged.m_temp.sync();
    staged.m_temp.close();
    // A directory that misstates an entry's size is a damaged archive, even when the bytes check out.
    require(size == info.size, ErrorCode::Corrupt,
            "the entry holds " + std::to_string(size) + " bytes, the archive says " + std::to_string(info.size));
    staged.m_size = size;
    return staged;
}

fs::path extractEntrySafely(const ZipReader& zip, std::size_t index, const fs::path& folder, std::uint64_t cap)
{
    StagedEntry staged = stageEntry(zip, index, folder, cap);
    return staged.commit();
}

} // namespace quil
