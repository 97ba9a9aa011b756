// SPDX-License-Identifier: MIT
#include "installer/FileHeader.h"

#include "core/AsciiCase.h"
#include "installer/Exceptions.h"
#include "platform/ZipArchive.h"

namespace quil {

// Keeps an archive's headers in the order they were added, beside an index from upper-cased source
// path to position. The index takes the path as it is during add, so a header needs its final path
// before it is added.
TFileHeader& TFileHeaders::GetFileHeaders(int index)
{
    if (index < 0 || index >= count()) {
        throw EDizaCompress(
            formatMessage("%d is an invalid TFileHeader index in TFileHeaders.GetFileHeaders", {index}));
    }
    return m_headers[static_cast<std::size_t>(index)];
}

const TFileHeader& TFileHeaders::GetFileHeaders(int index) const
{
    return const_cast<TFileHeaders*>(this)->GetFileHeaders(index);
}

int TFileHeaders::add(const TFileHeader& header)
{
    const std::string path = header.SourcePath();
    if (path.find_first_not_of(" \t\r\n") == std::string::npos) {
        throw EDizaCompress("Tried to add an invalid file header");
    }
    m_headers.push_back(header);
    const int index = count() - 1;
    // emplace leaves an existing key alone, so the first header wins: with "a.txt" at 0 and
    // "A.TXT" at 3, find returns 0 for either spelling.
    m_byPath.emplace(upperAscii(path), index);
    return index;
}

std::optional<int> TFileHeaders::find(std::string_view path) const
{
    const auto it = m_byPath.find(upperAscii(path));
    return it != m_byPath.end() ? std::optional<int>(it->second) : std::nullopt;
}

void TFileHeaders::clear()
{
    m_headers.clear();
    m_byPath.clear();
    layout = archive::kSingleFile;
}

} // namespace quil
