// SPDX-License-Identifier: MIT
// Placeholder until the league opening lands.
#include "league/LeagueOpen.h"

#include "platform/ZipArchive.h"

namespace quil {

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
bool OpenLeague()
{
    return false;
}
void OpenLeagueFile(const char*)
{
}
bool OpenLeagueDialog()
{
    return false;
}
void NewLeague()
{
}

} // namespace quil
