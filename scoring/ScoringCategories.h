// SPDX-License-Identifier: MIT
#pragma once

#include "core/FixedTable.h"

#include <array>
#include <cstdint>
#include <string>

namespace quil {

// What a scoring category's value measures.
enum class CategoryKind : std::uint8_t {
    Count = 0,
    TouchdownCount = 1,
    Yards = 2,
    Percentage = 3,
    Points = 4,
    Attempts = 5,
};

// One entry of `ScoringCategories`: 1..102 the scoring categories, 186..199 display group headers.
struct TScoringCategory
{
    std::string name; // at most 32 characters
    CategoryKind kind = CategoryKind::Count;
    bool fractional = false;
};

inline constexpr int kFirstCategory = 1;
inline constexpr int kLastCategory = 200;
inline constexpr int kScoringCategoryCount = 102;
inline constexpr int kCategoryOrderCount = 116;
// The display place of a category the display order does not hold: after all others.
inline constexpr int kPlaceAfterAll = kCategoryOrderCount + 1;

using ScoringCategoryTable = FixedTable<TScoringCategory, kFirstCategory, kLastCategory>;

// The fixed catalogue, filled once.
const ScoringCategoryTable& ScoringCategories();

// The display order of the categories and headers, with its count.
struct CategoryOrder
{
    std::array<std::int16_t, kCategoryOrderCount> ids;
    int count;
};
const CategoryOrder& ScoringCategoryOrder();

// 1-based place of a category in the display order; kPlaceAfterAll when it is not there.
int DisplayPlace(int category);

} // namespace quil
