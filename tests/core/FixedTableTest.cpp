// SPDX-License-Identifier: MIT
#include "core/FixedTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace quil {
namespace {

// A record as the readers keep them: raw bytes, zero when empty.
struct Raw
{
    std::array<std::uint8_t, 10> raw{};
    bool operator==(const Raw&) const = default;
};

// A record whose empty state is not all zero bytes.
struct Defaulted
{
    int count = 7;
    double share = 0.5;
    bool operator==(const Defaulted&) const = default;
};

template <typename Table> bool allEmpty(const Table& table)
{
    using T = std::remove_cvref_t<decltype(*table.begin())>;
    return std::all_of(table.begin(), table.end(), [](const T& item) { return item == T{}; });
}

// Every way of writing a table, then a reset: each slot is back to its value-initialised state, whatever the
// slots' type and size and however far the writes reached.
template <typename T, int Lo, int Hi> void writeAndReset(const T& value)
{
    auto table = std::make_unique<FixedTable<T, Lo, Hi>>();
    EXPECT_TRUE(allEmpty(*table));
    (*table)[Lo] = value;
    (*table)[Hi] = value;
    const FixedTable<T, Lo, Hi> copy = *table;
    EXPECT_EQ(copy[Hi], value);
    table->reset();
    EXPECT_TRUE(allEmpty(*table));
    EXPECT_EQ(copy[Lo], value); // a copy keeps its own slots
    table->reset();             // twice: nothing written since
    EXPECT_TRUE(allEmpty(*table));

    *(table->begin() + (Hi - Lo) / 2) = value; // through a writable iterator
    table->reset();
    EXPECT_TRUE(allEmpty(*table));
    table->fill(value);
    EXPECT_EQ((*table)[Hi], value);
    table->reset();
    EXPECT_TRUE(allEmpty(*table));
}

TEST(FixedTable, resetsEveryWrittenSlotWhateverItsStorage)
{
    Raw raw;
    raw.raw.fill(0xAB);
    writeAndReset<Raw, 1, 20000>(raw);
    writeAndReset<Raw, 0, 30>(raw);
    writeAndReset<double, 1, 64>(2.5);
    writeAndReset<Defaulted, 1, 5000>(Defaulted{1, 2.0});
    writeAndReset<std::string, 0, 50>(std::string(40, 'x'));
}

TEST(FixedTable, resetsTablesOfTables)
{
    FixedTable<FixedTable<Raw, 1, 4000>, 1, 17> weeks;
    Raw raw;
    raw.raw.fill(1);
    weeks[3][4000] = raw;
    weeks[17][1] = raw;
    weeks.reset();
    for (int week = 1; week <= 17; ++week) {
        EXPECT_TRUE(allEmpty(std::as_const(weeks)[week])) << week;
    }
    for (auto& week : weeks) { // writable iteration over the outer table, writes into inner ones
        week[2] = raw;
    }
    weeks.reset();
    EXPECT_TRUE(allEmpty(std::as_const(weeks)[9]));
}

// A table made after another of its size was freed reads as empty, and freeing one leaves another's slots
// alone.
TEST(FixedTable, largeTablesReadEmptyAfterTheirMemoryIsReused)
{
    Raw raw;
    raw.raw.fill(0x5A);
    using Large = FixedTable<Raw, 1, 9000>;
    auto first = std::make_unique<Large>();
    auto neighbour = std::make_unique<Large>();
    first->fill(raw);
    neighbour->fill(raw);
    first.reset();
    auto again = std::make_unique<Large>();
    EXPECT_TRUE(allEmpty(*again));
    EXPECT_TRUE(std::all_of(neighbour->begin(), neighbour->end(), [&](const Raw& r) { return r == raw; }));
}

} // namespace
} // namespace quil
