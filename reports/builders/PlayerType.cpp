// SPDX-License-Identifier: MIT
#include "reports/builders/PlayerType.h"

#include "league/PlayerTables.h"

namespace quil {
namespace {

// Derives the availability sign and the player filter from the one atOwnerLimit flag, so the two
// agree as long as the flags were set beforehand.
bool taken(int player)
{
    return players().PlayerFantasy[player].atOwnerLimit != 0;
}

} // namespace

std::string AvailabilitySign(int player)
{
    return taken(player) ? " " : "*";
}

// An unknown type lets no player through, whereas PlayerTypeLine() gives it the same text as type
// 0.
bool PassesPlayerType(int type, int player)
{
    switch (type) {
    case 0:
        return true;
    case 1:
        return taken(player);
    case 2:
        return !taken(player);
    default:
        return false;
    }
}

std::string PlayerTypeLine(int type)
{
    switch (type) {
    case 1:
        return "(Active Fantasy Players Only)";
    case 2:
        return "(Free Agent Fantasy Players Only)";
    default:
        return " * indicates the player is available";
    }
}

} // namespace quil
