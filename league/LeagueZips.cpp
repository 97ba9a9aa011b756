// SPDX-License-Identifier: MIT
#include "league/LeagueOpen.h"

#include "platform/ZipArchive.h"

namespace quil {

// Function-local statics build each reader on first use and keep both independent.
ZipReader& LeagueZip()
{
    static ZipReader zip;
    return zip;
}

ZipReader& ImportZip()
{
    static ZipReader zip;
    return zip;
}

} // namespace quil
