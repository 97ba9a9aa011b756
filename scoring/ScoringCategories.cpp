// SPDX-License-Identifier: MIT
#include "scoring/ScoringCategories.h"

#include <algorithm>
#include <initializer_list>

namespace quil {
namespace {

// clang-format off
constexpr const char* kNames[kScoringCategoryCount] = {
    "Number of Passing TDs", "Length of Passing TD", "Passing Yardage", "Average Yards per Pass",
    "Pass Attempts", "Pass Completions", "Pass Completion Percentage", "Pass Interception (thrown)",
    "Pass Rating*", "Number of Rushing TDs", "Length of Rushing TD", "Rushing Yardage",
    "Average Yards per Rush", "Number of Rushes", "Number of Receiving TDs", "Length of Receiving TD",
    "Receiving Yardage", "Average Yards per Reception", "Number of Receptions", "Total Yardage",
    "Average Yards per Touch", "2 Pt Conversion (Pass)", "2 Pt Conversion (Rush)", "2 Pt Conversion (Receive)",
    "Number of Field Goals Made", "Field Goal Distance", "Number of Missed Field Goals", "Missed Field Goal Distance",
    "Field Goal Percentage", "Make an Extra Point", "Miss an Extra Point", "Extra Point Percentage",
    "Number of Punts", "Punt Yardage", "Average Yards per Punt", "Number of Punt Return TDs",
    "Length of Punt Return TD", "Punt Return Yardage", "Average Yards per Punt Return", "Number of Kickoff Return TDs",
    "Length of Kickoff Return TD", "Kickoff Return Yardage", "Average Yards per Kickoff Return", "Fumble",
    "Fumble Lost", "Fumble Recovery", "Number of Fumble Recovery TDs", "Length of Fumble Recovery TD",
    "Interception (Return)", "Interception Return Yardage", "Number of Intercept Return TDs",
    "Length of Interception Return TD", "Number of Blocked FGs", "Number of Blocked FG TDs", "Length of Blocked FG TD",
    "Number of Blocked Punts", "Number of Blocked Punt TDs", "Length of Blocked Punt TD", "Tackle",
    "Assist", "Sack (by Defense)", "Safety", "Points Scored",
    "Point Differential in Score", "First Downs", "Sacks Allowed", "Make a 2 Pt Conversion",
    "Miss a 2 Pt Conversion", "Total Return Yardage", "Average Return Yardage", "Points Against",
    "Total Yards Against", "Passing Yards Against", "Rushing Yards Against", "Number of TDs Allowed",
    "Number of 1st Downs Allowed", "Forced Punts", "Penalties", "Penalty Yards",
    "Fumble Recovery Yardage", "Sack Yardage", "Pass Incompletions", "QB Sacked",
    "Punt Returns", "Kickoff Returns", "Total Touches", "Prevent a 2 Point Conversion",
    "Total Touchdowns", "Offensive Points Only", "Allow a 2 Point Conversion", "QB Sacked Yardage",
    "Punts Inside the 20", "Number of Blocked XPs", "Length of TD Allowed", "Number of Spec Teams TDs Allowed",
    "Forced Fumbles", "Passes Defensed", "Number of Rushing TDs Allowed", "Length of Rushing TD Allowed",
    "Number of Passing TDs Allowed", "Length of Passing TD Allowed", "Prevent 4th Down Conversion",
};

// These lists hold catalogue ids, so id n is the one named by kNames[n - 1]: 36 is "Number of Punt
// Return TDs". The five kind lists share no id, and an id found in none of them keeps the default
// CategoryKind::Count.
constexpr std::initializer_list<int> kTouchdownCounts = {1, 10, 15, 36, 40, 47, 51, 54, 57, 75, 88, 95, 98, 100};
// Touchdown lengths and per-play averages are measured in yards too, so 2 and 4 stand here beside
// the plain yardage totals.
constexpr std::initializer_list<int> kYards = {2, 3, 4, 11, 12, 13, 16, 17, 18, 20, 21, 26, 28, 34, 35, 37, 38, 39,
                                               41, 42, 43, 48, 50, 52, 55, 58, 69, 70, 72, 73, 74, 79, 80, 81, 94,
                                               99, 101};
constexpr std::initializer_list<int> kPercentages = {7, 29, 32};
constexpr std::initializer_list<int> kPoints = {63, 64, 71, 89};
constexpr std::initializer_list<int> kAttempts = {5, 14, 19};
// Being fractional is separate from the kind: 4 is also in kYards and 7 in kPercentages, while 61
// is in no kind list and so is a Count that may be fractional.
constexpr std::initializer_list<int> kFractional = {4, 7, 13, 18, 21, 29, 32, 35, 39, 43, 61, 70};

// A group title that shares the id space of the categories, which lets one list of ids mix titles
// and categories.
struct Header
{
    int id;
    const char* name;
};
constexpr Header kHeaders[] = {
    {186, "----- Team Defense -----"}, {187, "----- Team Offense -----"}, {188, "----- Tackles -----"},
    {189, "----- Blocked Kicks -----"}, {190, "----- Interceptions -----"}, {191, "----- Fumbles -----"},
    {192, "----- Kicking -----"}, {193, "----- Punting -----"}, {194, "----- Field Goals -----"},
    {195, "----- 2 Pt. Conversions -----"}, {196, "----- Total Yardage -----"}, {197, "----- Receiving -----"},
    {198, "------ Rushing ------"}, {199, "------ Passing ------"},
};

// Each header id stands directly before the categories of its group, as 197 does before 15 to 19.
// The 102 categories and 14 headers appear once each, which gives the 116 of kCategoryOrderCount.
// An id added to the catalogue but not here would sort behind everything else.
constexpr CategoryOrder kOrder = {{
    199, 1, 2, 3, 4, 5, 6, 7, 82, 8, 83, 91, 9, 198, 10, 11, 12, 13, 14, 197, 15, 16, 17, 18, 19, 196, 20, 21, 88,
    86, 69, 70, 195, 22, 23, 24, 194, 25, 26, 27, 28, 29, 30, 31, 32, 193, 33, 34, 35, 92, 84, 36, 37, 38, 39, 192,
    85, 40, 41, 42, 43, 191, 44, 45, 46, 80, 47, 48, 96, 190, 49, 50, 51, 52, 97, 189, 53, 54, 55, 56, 57, 58, 93,
    188, 59, 60, 61, 81, 62, 187, 63, 64, 89, 65, 66, 67, 68, 186, 71, 72, 73, 74, 75, 94, 98, 99, 100, 101, 95,
    76, 87, 90, 77, 102, 78, 79,
}, kCategoryOrderCount};
// clang-format on

ScoringCategoryTable buildCatalogue()
{
    ScoringCategoryTable table;
    for (int id = 1; id <= kScoringCategoryCount; ++id) {
        // The table starts at 1 and the array at 0, hence the shift: id 1 takes kNames[0].
        table[id].name = kNames[id - 1];
    }
    // Touches the kind alone. If an id were put in two lists, the later call would decide.
    const auto setKind = [&table](std::initializer_list<int> ids, CategoryKind kind) {
        for (int id : ids) {
            table[id].kind = kind;
        }
    };
    setKind(kTouchdownCounts, CategoryKind::TouchdownCount);
    setKind(kYards, CategoryKind::Yards);
    setKind(kPercentages, CategoryKind::Percentage);
    setKind(kPoints, CategoryKind::Points);
    setKind(kAttempts, CategoryKind::Attempts);
    for (int id : kFractional) {
        table[id].fractional = true;
    }
    // Headers get a name only and keep the default kind. Ids 103 to 185 and 200 stay as default
    // entries with an empty name.
    for (const Header& h : kHeaders) {
        table[h.id].name = h.name;
    }
    return table;
}

// Place of every id 0..200, computed once.
std::array<int, kLastCategory + 1> buildPlaces()
{
    std::array<int, kLastCategory + 1> places;
    // Ids missing from the order, among them 0 and 103, must already hold the fallback place,
    // since the loop below writes listed ids only.
    places.fill(kPlaceAfterAll);
    // Runs backwards so that an id listed twice would end with its earliest place. Index 0 holds
    // 199, which gets place 1; index 8 holds 82, which gets place 9 and so comes before category 8
    // at place 10.
    for (int i = kOrder.count - 1; i >= 0; --i) {
        places[static_cast<std::size_t>(kOrder.ids[static_cast<std::size_t>(i)])] = i + 1;
    }
    return places;
}

} // namespace

const ScoringCategoryTable& ScoringCategories()
{
    // Built on the first call and kept until the program ends, so the returned reference can be
    // held. C++ guarantees that the initialisation of a local static runs once, even with several
    // threads.
    static const ScoringCategoryTable table = buildCatalogue();
    return table;
}

const CategoryOrder& ScoringCategoryOrder()
{
    return kOrder;
}

int DisplayPlace(int category)
{
    static const std::array<int, kLastCategory + 1> places = buildPlaces();
    // The check must come before the array access, because rule data can carry any 16-bit
    // category. DisplayPlace(-1) and DisplayPlace(201) both give 117.
    if (category < 0 || category > kLastCategory) {
        return kPlaceAfterAll;
    }
    return places[static_cast<std::size_t>(category)];
}

} // namespace quil
