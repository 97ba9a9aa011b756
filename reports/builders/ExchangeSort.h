// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace quil {

// The reports' exchange sort, largest first: for each i, each later j swaps with i when key(j) is
// greater than key(i). Equal keys never swap directly, but the order it leaves them in is not stable,
// and reports show that order.
template <typename T, typename Key> void ExchangeSortDescending(std::vector<T>& items, Key key)
{
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            if (key(items[j]) > key(items[i])) {
                std::swap(items[i], items[j]);
            }
        }
    }
}

} // namespace quil
