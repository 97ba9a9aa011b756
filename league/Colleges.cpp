// SPDX-License-Identifier: MIT
#include "league/Colleges.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

namespace quil {
namespace {

// Colleges per conference, conferences 1..25.
constexpr std::array<int, 25> kConferenceSizes = {9, 8, 11, 12, 6, 7, 12, 10, 12, 16, 10, 12, 9,
                                                  7, 8, 9,  8,  5, 8, 7,  6,  9,  8,  9,  16};
// Ties the conference sizes to the table size. It does not count the names: an array with too few
// initializers still compiles, and a name missing in the middle would shift every later college by
// one and leave the last one blank.
static_assert(std::accumulate(kConferenceSizes.begin(), kConferenceSizes.end(), 0) == kCollegeCount);

// The colleges in conference order, numbers ascending within each conference.
// clang-format off
constexpr std::array<std::string_view, kCollegeCount> kCollegeNames = {
    // 1
    "Clemson", "Duke", "Florida State", "Georgia Tech", "Maryland", "North Carolina", "North Carolina St.", "Virginia", "Wake Forest",
    // 2
    "Boston College", "Miami (Fla.)", "Pittsburgh", "Rutgers", "Syracuse", "Temple", "Virginia Tech", "West Virginia",
    // 3
    "Illinois", "Indiana", "Iowa", "Michigan", "Michigan State", "Minnesota", "Northwestern", "Ohio State", "Penn State", "Purdue", "Wisconsin",
    // 4
    "Colorado", "Iowa State", "Kansas", "Kansas State", "Missouri", "Nebraska", "Baylor", "Oklahoma", "Oklahoma State", "Texas", "Texas A&M", "Texas Tech",
    // 5
    "Boise State", "Idaho", "Nevada", "New Mexico State", "North Texas", "Utah State",
    // 6
    "Cincinnati", "East Carolina", "Houston", "Louisville", "Memphis", "Southern Mississippi", "Tulane",
    // 7
    "Akron", "Bowling Green", "Kent", "Marshall", "Miami (Ohio)", "Ohio", "Ball State", "Central Michigan", "Eastern Michigan", "Northern Illinois", "Toledo", "Western Michigan",
    // 8
    "Arizona", "Arizona State", "California", "Oregon", "Oregon State", "Stanford", "UCLA", "USC", "Washington", "Washington State",
    // 9
    "Florida", "Georgia", "Kentucky", "South Carolina", "Tennessee", "Vanderbilt", "Alabama", "Arkansas", "Auburn", "LSU", "Mississippi", "Mississippi State",
    // 10
    "Air Force", "Colorado State", "Fresno State", "Hawaii", "Nevada Las Vegas", "San Diego State", "San Jose State", "Wyoming", "BYU", "New Mexico", "Rice", "SMU", "TCU", "Tulsa", "Utah", "UTEP",
    // 11
    "Alabama", "Arkansas State", "Army", "Birmingham", "Central Florida", "Louisiana Tech", "Navy", "Northeast Louisiana", "Notre Dame", "SW Louisiana",
    // 12
    "Boston U.", "Connecticut", "Maine", "Massachusetts", "New Hampshire", "Rhode Island", "Delaware", "James Madison", "Northeastern", "Richmond", "Villanova", "William & Mary",
    // 13
    "Cal State Northridge", "Cal State Sacramento", "Eastern Washington", "Idaho State", "Montana", "Montana State", "Northern Arizona", "Portland State", "Weber State",
    // 14
    "Illinois State", "Indiana State", "Northern Iowa", "Southern Illinois", "SW Missouri St", "Western Illinois", "Youngstown St",
    // 15
    "Brown", "Columbia", "Cornell", "Dartmouth", "Harvard", "Pennsylvania", "Princeton", "Yale",
    // 16
    "Canisius", "Duquesne", "Fairfield", "Georgetown", "Iona", "Marist", "St. John's", "St. Peters", "Siena",
    // 17
    "Bethune Cookman", "Delaware State", "Florida A&M", "Hampton", "Howard", "Morgan State", "North Carolina A&T", "South Carolina St",
    // 18
    "Central Connecticut", "Monmouth NJ", "Robert Morris", "St. Francis (Pa)", "Wagner",
    // 19
    "Eastern Illinois", "Eastern Kentucky", "Middle Tennessee State", "Murray State", "SE Missouri St", "Tennessee Martin", "Tennessee State", "Tennessee Tech",
    // 20
    "Bucknell", "Colgate", "Fordham", "Holy Cross", "Lafayette", "Lehigh", "Towson State",
    // 21
    "Butler", "Dayton", "Drake", "Evansville", "San Diego", "Valparaiso",
    // 22
    "Appalachian State", "The Citadel", "East Tennessee St", "Furman", "Georgia Southern", "Tennessee Chattanooga", "VMI", "Western Carolina", "Wofford",
    // 23
    "Jacksonville St", "McNeese State", "Nicholls State", "Northwestern St", "Sam Houston State", "Stephen F. Austin", "SW Texas State", "Troy State",
    // 24
    "Alabama State", "Alcorn State", "Arkansas Pine Bluff", "Grambling", "Jackson State", "Mississippi Valley St", "Prairie View", "Southern", "Texas Southern",
    // 25
    "Austin Peay", "Buffalo", "Cal Poly S.L.O.", "Charleston Southern", "Davidson", "Elon College", "Hofstra", "Lasalle", "Liberty", "Morehead State", "Norfolk State", "Samford", "South Florida", "Southern Utah", "St. Mary's (Cal)", "Western Kentucky",
};
// clang-format on

} // namespace

// Numbers the colleges by running one entry counter through all conferences. Conference 1 has 9
// colleges, so entry 10 is conference 2, number 1, Boston College. The final sort moves the
// records, and from then on a table index no longer equals the id: Air Force, built as entry 88,
// ends up at entry 1.
void InitializeCollegeUnit()
{
    auto& table = colleges().Colleges;
    table.reset();
    int entry = 1;
    for (std::size_t c = 0; c < kConferenceSizes.size(); ++c) {
        for (int n = 1; n <= kConferenceSizes[c]; ++n, ++entry) {
            TCollegeRec& rec = table[entry];
            // All three numbers fit a byte, since the highest id is 234. The id records the built
            // order, which is what lets SortColleges(0) restore it after a sort by name.
            rec.id = static_cast<std::uint8_t>(entry);
            rec.conference = static_cast<std::uint8_t>(c + 1);
            rec.number = static_cast<std::uint8_t>(n);
            // The name list counts from 0 and the table from 1.
            rec.name = kCollegeNames[static_cast<std::size_t>(entry - 1)];
        }
    }
    // Sorting has to wait until the loop is done, because the loop addresses records by their
    // built position.
    SortColleges(1);
}

// Reorders the shared table in place, so an index obtained from FindCollege before the call may
// name another college afterwards. A conference and number pair stays valid in either order.
void SortColleges(int mode)
{
    auto& table = colleges().Colleges;
    // Entry 0 is left out of both sorts because FindCollege uses index 0 to mean that nothing was
    // found.
    const auto first = table.begin() + 1; // entry 0 stays in place
    if (mode == 0) {
        // Ids are unique after the build, so this order does not depend on how the table was
        // sorted before.
        std::stable_sort(first, table.end(), [](const TCollegeRec& a, const TCollegeRec& b) { return a.id < b.id; });
    } else {
        // std::string compares bytes as unsigned characters, a shorter text first on a common prefix.
        std::stable_sort(first, table.end(),
                         [](const TCollegeRec& a, const TCollegeRec& b) { return a.name < b.name; });
    }
}

// Searches entry by entry and therefore works in either sort order. The build gives each pair to a
// single college, so the first match is the one wanted. The pair matters because names repeat:
// Alabama is both conference 9, number 7 and conference 11, number 1. A pair such as 0, 0 matches
// nothing and gives 0.
int FindCollege(int conference, int number)
{
    const auto& table = colleges().Colleges;
    for (int i = 1; i <= kCollegeCount; ++i) {
        if (table[i].conference == conference && table[i].number == number) {
            return i;
        }
    }
    return 0;
}

// Returns a copy of the name, which stays correct when the table is sorted again later.
std::string CollegeName(int conference, int number)
{
    const int entry = FindCollege(conference, number);
    return entry == 0 ? std::string() : colleges().Colleges[entry].name;
}

} // namespace quil
