// SPDX-License-Identifier: MIT
#include "league/Colleges.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quil {
namespace {

// Exercises the global college table in both of its orders. Each test starts with
// InitializeCollegeUnit, which leaves entries 1 to kCollegeCount sorted by name and entry 0 blank;
// SortColleges(0) then puts the same table in id order. Because that sort changes shared state,
// names() copies the strings out, so one order can still be compared after the table has moved to
// the other. The last test hands the id order to the system's sort tool and expects the name order
// back.
std::vector<std::string> names()
{
    std::vector<std::string> out;
    for (int i = 1; i <= kCollegeCount; ++i) {
        out.push_back(colleges().Colleges[i].name);
    }
    return out;
}

TEST(Colleges, loadSortsByNameAndLooksUpPairs)
{
    InitializeCollegeUnit();
    const auto& table = colleges().Colleges;
    EXPECT_EQ(table[0].id, 0);
    EXPECT_EQ(table[0].name, "");
    EXPECT_EQ(table[1].name, "Air Force");
    EXPECT_EQ(table[234].name, "Youngstown St");
    EXPECT_EQ(CollegeName(24, 8), "Southern");
    EXPECT_EQ(CollegeName(9, 7), "Alabama");
    EXPECT_EQ(CollegeName(11, 1), "Alabama");
    EXPECT_LT(FindCollege(9, 7), FindCollege(11, 1)); // equal names keep their built order
    EXPECT_EQ(CollegeName(4, 11), "Texas A&M");
    EXPECT_EQ(CollegeName(25, 16), "Western Kentucky");
    EXPECT_EQ(FindCollege(0, 0), 0);
    EXPECT_EQ(CollegeName(0, 0), "");
    // None of these pairs is in the table, and two of them lie outside the conferences 1 to 25.
    // The lookup answers index 0, the blank entry, instead of failing.
    EXPECT_EQ(FindCollege(5, 7), 0);
    EXPECT_EQ(FindCollege(26, 1), 0);
    EXPECT_EQ(FindCollege(-1, 300), 0);
    for (int i = 1; i <= kCollegeCount; ++i) {
        EXPECT_LE(table[i].name.size(), 22u);
        EXPECT_FALSE(table[i].name.empty());
    }
}

TEST(Colleges, sortingByIdRestoresTheBuiltOrder)
{
    InitializeCollegeUnit();
    SortColleges(0);
    const auto& table = colleges().Colleges;
    int entry = 1;
    int lastConference = 0;
    int lastNumber = 0;
    for (int i = 1; i <= kCollegeCount; ++i, ++entry) {
        EXPECT_EQ(table[i].id, entry);
        // The pair must advance like a two-part counter: after conference 4, number 11 comes
        // either 4, 12 or 5, 1. A gap or a repeat fails here.
        const bool next = table[i].conference == lastConference
                              ? table[i].number == lastNumber + 1
                              : table[i].conference == lastConference + 1 && table[i].number == 1;
        EXPECT_TRUE(next) << i;
        lastConference = table[i].conference;
        lastNumber = table[i].number;
    }
    EXPECT_EQ(lastConference, 25);
    EXPECT_EQ(table[1].name, "Clemson");
    EXPECT_EQ(table[234].name, "Western Kentucky");
}

// The name order equals a byte-order stable sort by the system's own sort tool.
TEST(Colleges, nameOrderMatchesAByteOrderStableSort)
{
    InitializeCollegeUnit();
    const std::vector<std::string> sorted = names();
    // The name order has to be copied before this call, which sorts the same table again.
    SortColleges(0);
    const std::vector<std::string> built = names();

    const auto path = std::filesystem::temp_directory_path() / ("quil-colleges-" + std::to_string(::getpid()));
    {
        // The inner block closes the stream, so the file is complete before sort opens it.
        std::ofstream out(path);
        for (const std::string& n : built) {
            out << n << '\n';
        }
    }
    // LC_ALL=C makes sort compare raw bytes. A language locale could ignore case and put "Sam
    // Houston State" before "SW Texas State".
    const std::string command = "LC_ALL=C sort -s '" + path.string() + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) {
        output.append(buf, n);
    }
    ASSERT_EQ(pclose(pipe), 0);
    std::filesystem::remove(path);

    std::string expected;
    for (const std::string& n : sorted) {
        expected += n + '\n';
    }
    EXPECT_EQ(output, expected);
    // Capitals sort before small letters.
    const auto at = [&](const std::string& n) { return std::find(sorted.begin(), sorted.end(), n) - sorted.begin(); };
    EXPECT_LT(at("SW Texas State"), at("Sam Houston State"));
}

} // namespace
} // namespace quil
