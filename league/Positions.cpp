// SPDX-License-Identifier: MIT
#include "league/Positions.h"

#include <algorithm>
#include <vector>

namespace quil {
namespace {

// Holds the reference data of the 24 positions and copies it into the shared Positions table,
// which can then be sorted by id or by display order. The index in kPositions is the position id,
// and that array never changes, so positionDisplayOrder gives the same answer however the shared
// table is sorted. BuildPositions has to run before SortPositions.
struct PositionText
{
    // No two entries share an order, so the sort has one possible result. Fullback, id 14, has
    // order 4 and lands between Running Back (3) and Wide Receiver (5).
    std::uint8_t order;
    const char* name;
    const char* code;
};

// clang-format off
constexpr PositionText kPositions[24] = {
    {0, "Unassigned", "? "},          {1, "Head Coach", "HC"},        {2, "Quarterback", "QB"},
    {3, "Running Back", "RB"},        {5, "Wide Receiver", "WR"},     {6, "Tight End", "TE"},
    {7, "Kicker", "K "},              {8, "Punter", "P "},            {9, "Team Offense", "Off"},
    {10, "Special Teams", "ST"},      {11, "Team Defense", "Def"},    {13, "Defensive Lineman", "DL"},
    {16, "Linebacker", "LB"},         {17, "Defensive Back", "DB"},   {4, "Fullback", "FB"},
    {18, "Cornerback", "CB"},         {19, "Safety", "S"},            {14, "Defensive Tackle", "DT"},
    {15, "Defensive End", "DE"},      {20, "Center (Off Line)", "C"}, {21, "Guard (Off Line)", "G"},
    {22, "Tackle (Off Line)", "T"},   {12, "Team Unit", "TU"},        {23, "Totals", "T:"},
};
// clang-format on

} // namespace

std::uint8_t positionDisplayOrder(int id)
{
    return id >= 0 && id <= 23 ? kPositions[id].order : 0;
}

void BuildPositions()
{
    auto& table = positions().Positions;
    // Also clears the usage values that other code has set.
    table.reset();
    for (int id = 0; id <= 23; ++id) {
        TPositionRec& rec = table[id];
        rec.id = static_cast<std::uint8_t>(id);
        rec.displayOrder = kPositions[id].order;
        rec.name = kPositions[id].name;
        rec.code = kPositions[id].code;
    }
}

void SortPositions(bool byId)
{
    auto& table = positions().Positions;
    std::vector<TPositionRec> entries;
    // Stops at 22 so that the Totals entry keeps its slot at the end.
    for (int i = 0; i <= 22; ++i) {
        entries.push_back(table[i]);
    }
    std::sort(entries.begin(), entries.end(), [byId](const TPositionRec& a, const TPositionRec& b) {
        return byId ? a.id < b.id : a.displayOrder < b.displayOrder;
    });
    for (int i = 0; i <= 22; ++i) {
        table[i] = entries[static_cast<std::size_t>(i)];
    }
}

} // namespace quil
