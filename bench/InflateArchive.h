// SPDX-License-Identifier: MIT
#pragma once

#include "owner/LeagueOpen.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"

#include <cstddef>
#include <string>

namespace quil::bench {

// Reads a league archive from its file and inflates every member, as the opening must at least: the floor
// that an opening is measured against. Returns the bytes inflated.
inline std::size_t inflateEveryMember(const std::string& path)
{
    ZipReader zip;
    zip.open(readFile(path, kLeagueArchiveCap));
    std::size_t total = 0;
    for (std::size_t i = 0; i < zip.names().size(); ++i) {
        total += zip.extractAt(i, kLeagueArchiveCap).size();
    }
    return total;
}

} // namespace quil::bench
