// SPDX-License-Identifier: MIT
#include "scoring/StatCategories.h"

namespace quil {
namespace {

// clang-format off
constexpr std::array<TStatCategory, kStatCategoryCount> kCategories = {{
    {"Fantasy Points", "ZFL~Pts"}, // 1
    {"Fantasy Starter Points", "Strt~Pts"}, // 2
    {"NFL Points", "NFL~Pts"}, // 3
    {"Number of Passing TDs", "Pass~TDs"}, // 4
    {"Passing Yards", "Pass~Yrds"}, // 5
    {"Average Passing Yardage", "Pass~Avg"}, // 6
    {"Pass Completions", "Pass~Cmp"}, // 7
    {"Pass Attempts", "Pass~Att"}, // 8
    {"Pass Completion Percentage", "Pass~Pct"}, // 9
    {"Pass Interceptions (thrown)", "Pass~Int"}, // 10
    {"Number of Rushing TDs", "Rush~TDs"}, // 11
    {"Rushing Yards", "Rush~Yds"}, // 12
    {"Average Rushing Yardage", "Rush~Avg"}, // 13
    {"Rush Attempts", "Rush~Att"}, // 14
    {"Number of Receiving TDs", "Rec~TD"}, // 15
    {"Receiving Yards", "Rec~Yds"}, // 16
    {"Average Receiving Yardage", "Rec~Avg"}, // 17
    {"Receptions", "Num~Rec"}, // 18
    {"Total Yards", "Tot~Yrds"}, // 19
    {"Average Yardage", "Avg~Yds"}, // 20
    {"Total Return Yards", "Ret~Yds"}, // 21
    {"Average Return Yardage", "Avg~Ret"}, // 22
    {"2 Point Conversions (Pass)", "2Pt~Pass"}, // 23
    {"2 Point Conversions (Rush)", "2Pt~Rush"}, // 24
    {"2 Point Conversions (Rec)", "2Pt~Rec"}, // 25
    {"Field Goals Made", "Make~FG"}, // 26
    {"Field Goals Missed", "Miss~FG"}, // 27
    {"Field Goal Percentage", "FG ~Pct"}, // 28
    {"Extra Points Made", "Make~XP"}, // 29
    {"Extra Points Missed", "Miss~XP"}, // 30
    {"Extra Point Percentage", "XP ~Pct"}, // 31
    {"Number of Punts", "~Punt"}, // 32
    {"Punt Yards", "Punt~Yds"}, // 33
    {"Average Punt Yardage", "Avg~Punt"}, // 34
    {"Number of Punt Return TDs", "PR~TD"}, // 35
    {"Punt Return Yards", "PR~Yds"}, // 36
    {"Average Punt Return Yardage", "Avg~PR"}, // 37
    {"Number of Kickoff Return TDs", "KR~TD"}, // 38
    {"Kickoff Return Yards", "KR~Yds"}, // 39
    {"Average Kickoff Return Yardage", "Avg~KR"}, // 40
    {"Fumbles", "~Fum"}, // 41
    {"Fumbles Lost", "Fum~Lost"}, // 42
    {"Fumble Recoveries", "Fum~Rec"}, // 43
    {"Number of Fumble Recovery TDs", "FR~TD"}, // 44
    {"Interceptions", "~Int"}, // 45
    {"Interception Return Yards", "Int~Yds"}, // 46
    {"Number of Interception Return TDs", "Int~TD"}, // 47
    {"Blocked Field Goals", "Blk~FG"}, // 48
    {"Number of Blocked Field Goal TDs", "BlFG~TD"}, // 49
    {"Blocked Punts", "Blk~Punt"}, // 50
    {"Number of Blocked Punt TDs", "BlPu~TD"}, // 51
    {"Tackles", "~Tack"}, // 52
    {"Assisted Tackles", "~Asst"}, // 53
    {"Sacks", "~Sack"}, // 54
    {"Safeties", "~Saf"}, // 55
    {"First Downs", "1st~Down"}, // 56
    {"Sacks Allowed", "Sack~Allw"}, // 57
    {"2 Point Conversions Made", "Make~Conv"}, // 58
    {"2 Point Conversions Missed", "Miss~Conv"}, // 59
    {"Points Allowed", "Pts~Allw"}, // 60
    {"Total Yards Allowed", "Yrds~Allw"}, // 61
    {"Passing Yards Allowed", "Pass~YrdA"}, // 62
    {"Rushing Yards Allowed", "Rush~YrdA"}, // 63
    {"TDs Allowed", "TDs~Allw"}, // 64
    {"First Downs Allowed", "1stD~Allw"}, // 65
    {"Forced Punts", "Forc~Punt"}, // 66
    {"Fumble Recovery Yardage", "FR~Yds"}, // 67
    {"Field Goal Yardage", "FG ~Yds"}, // 68
    {"Number of Punt Returns", "PR~Att"}, // 69
    {"Number of Kickoff Returns", "KR~Att"}, // 70
    {"Games Played", "Num~Game"}, // 71
    {"Average Fantasy Pts/Game", "Avg~PPG"}, // 72
    {"Punts Inside 20", "Punt~In20"}, // 73
}};

// Each id from 1 to 73 stands here exactly once, so a walk over the order reaches the whole
// catalogue without repeats. Ids above 66 sit beside related ones instead of at the end: 68
// follows 28 with the field goals, 73 follows 34 with the punts. A new category needs its id here
// as well as a row in the list above; the size is fixed by kStatCategoryCount, and a forgotten
// entry would be filled with 0, which is no valid id.
constexpr StatCategoryDisplayOrder kOrder = {
    1, 2, 3, 71, 72, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
    68, 29, 30, 31, 32, 33, 34, 73, 35, 36, 37, 69, 38, 39, 40, 70, 41, 42, 43, 67, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53,
    54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66,
};
// clang-format on

StatCategoryTable buildCatalogue()
{
    // The table is indexed from 1 and has 150 places, so ids 74 to 150 keep default entries whose
    // name and header are empty.
    StatCategoryTable table;
    for (int id = 1; id <= kStatCategoryCount; ++id) {
        // Row order alone gives a category its id: the list counts from 0 and the table from 1, so
        // id 73 takes row 72. A row inserted in the middle would renumber all that follow it.
        table[id] = kCategories[static_cast<std::size_t>(id - 1)];
    }
    return table;
}

} // namespace

const StatCategoryTable& StatCategories()
{
    // Built on the first call and reused afterwards; the language guarantees a single
    // initialisation even if several threads make that first call together.
    static const StatCategoryTable table = buildCatalogue();
    return table;
}

// The entries are ids to look up in StatCategories(), not positions in it: the fourth one is 71,
// Games Played.
const StatCategoryDisplayOrder& StatCategoryOrder()
{
    return kOrder;
}

} // namespace quil
