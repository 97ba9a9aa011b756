// SPDX-License-Identifier: MIT
#pragma once

#include "core/FixedTable.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace quil {

inline constexpr int kStatCategoryCount = 73;     // ids 1..73
inline constexpr int kStatCategoryCapacity = 150; // entries of the catalogue
inline constexpr std::size_t kStatCategoryNameLength = 33;
inline constexpr std::size_t kStatCategoryHeaderLength = 10;

// A statistic a Player Stats column can show. In the header "~" separates the column heading's two lines.
struct TStatCategory
{
    std::string_view name;
    std::string_view header;
};

using StatCategoryTable = FixedTable<TStatCategory, 1, kStatCategoryCapacity>;
using StatCategoryDisplayOrder = std::array<std::uint8_t, kStatCategoryCount>;

// The catalogue: ids 1..73 filled, the rest empty. Made once, never changed.
const StatCategoryTable& StatCategories();
// The order the category selection offers them in.
const StatCategoryDisplayOrder& StatCategoryOrder();

} // namespace quil
