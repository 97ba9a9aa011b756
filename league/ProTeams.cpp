// SPDX-License-Identifier: MIT
#include "league/ProTeams.h"

namespace quil {
namespace {

// The fixed texts of one team. A row holds no id: its place in kTeams gives it, row 0 being id 1.
// Reordering rows would renumber the teams and break the ids 5 and 17 tested in ProTeamName.
struct TeamText
{
    const char* fullName;
    const char* abbreviation;
    const char* division;
};

// clang-format off
constexpr TeamText kTeams[31] = {
    {"Buffalo Bills", "BUF", "AFC EAST"},         {"Indianapolis Colts", "IND", "AFC EAST"},
    {"Miami Dolphins", "MIA", "AFC EAST"},        {"New England Patriots", "NE ", "AFC EAST"},
    {"New York Jets", "NYJ", "AFC EAST"},         {"Cincinnati Bengals", "CIN", "AFC CENTRAL"},
    {"Cleveland Browns", "CLE", "AFC CENTRAL"},   {"Tennessee Titans", "TEN", "AFC CENTRAL"},
    {"Jacksonville Jaguars", "JAX", "AFC CENTRAL"}, {"Pittsburgh Steelers", "PIT", "AFC CENTRAL"},
    {"Denver Broncos", "DEN", "AFC WEST"},        {"Kansas City Chiefs", "KC ", "AFC WEST"},
    {"Oakland Raiders", "OAK", "AFC WEST"},       {"San Diego Chargers", "SD ", "AFC WEST"},
    {"Seattle Seahawks", "SEA", "AFC WEST"},      {"Dallas Cowboys", "DAL", "NFC EAST"},
    {"New York Giants", "NYG", "NFC EAST"},       {"Philadelphia Eagles", "PHI", "NFC EAST"},
    {"Arizona Cardinals", "ARI", "NFC EAST"},     {"Washington Redskins", "WAS", "NFC EAST"},
    {"Chicago Bears", "CHI", "NFC CENTRAL"},      {"Detroit Lions", "DET", "NFC CENTRAL"},
    {"Green Bay Packers", "GB ", "NFC CENTRAL"},  {"Minnesota Vikings", "MIN", "NFC CENTRAL"},
    {"Tampa Bay Buccaneers", "TB ", "NFC CENTRAL"}, {"Atlanta Falcons", "ATL", "NFC WEST"},
    {"Carolina Panthers", "CAR", "NFC WEST"},     {"St. Louis Rams", "STL", "NFC WEST"},
    {"New Orleans Saints", "NO ", "NFC WEST"},    {"San Francisco 49ers", "SF ", "NFC WEST"},
    {"Baltimore Ravens", "BAL", "AFC CENTRAL"},
};
// clang-format on

std::string trimRight(std::string text)
{
    // The empty test must come first, since back() needs at least one character; a text of blanks
    // alone ends up empty.
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

} // namespace

// Starts from a reset table and fills entry 0 by hand, because "(none)" has no city to split off;
// the other entries come from kTeams.
void BuildProTeamTable()
{
    auto& table = proTeams().ProTeamTable;
    table.reset();
    TProTeamRec& none = table[0];
    none.id = 0;
    none.spare2 = 1;
    none.fullName = "(none)  ";
    none.abbreviation = "---";
    none.nickname = "(none)    ";
    none.city = "";
    none.division = "None";
    for (int id = 1; id <= 31; ++id) {
        const TeamText& t = kTeams[id - 1];
        TProTeamRec& rec = table[id];
        rec.id = static_cast<std::uint8_t>(id);
        rec.fullName = t.fullName;
        rec.abbreviation = t.abbreviation;
        rec.division = t.division;
        // The last blank separates city from nickname: "Tampa Bay Buccaneers" splits at index 9
        // into "Tampa Bay" and "Buccaneers". This relies on each nickname in kTeams being a single
        // word.
        const std::size_t blank = rec.fullName.rfind(' ');
        rec.city = rec.fullName.substr(0, blank);
        rec.nickname = rec.fullName.substr(blank + 1);
    }
}

int ProTeamNameWidth(int form)
{
    switch (form) {
    case kFullName:
        return 22;
    case kCity:
        return 13;
    case kNickname:
        return 12;
    default:
        return 3;
    }
}

std::string ProTeamName(int team, int form, bool pad)
{
    const TProTeamRec& rec = proTeams().ProTeamTable[team];
    std::string text;
    switch (form) {
    case kFullName:
        text = rec.fullName;
        break;
    case kCity:
        // Both New York teams have the city "New York", so ids 5 and 17 get texts that tell them
        // apart.
        text = team == 5 ? "NY Jets" : team == 17 ? "NY Giants" : rec.city;
        break;
    case kNickname:
        // Entry 0 stores its nickname with trailing blanks; trimming them here leaves the padding
        // to `pad` alone.
        text = trimRight(rec.nickname);
        break;
    case kAbbreviation:
        text = rec.abbreviation;
        break;
    // An unknown form leaves the text empty; with `pad` it becomes four blanks, as its width is 3.
    default:
        break;
    }
    const auto width = static_cast<std::size_t>(ProTeamNameWidth(form));
    // Padding fills the column plus one separating blank: "Miami" as a city (width 13) gets 9
    // blanks, 14 characters in all. The size test keeps the unsigned subtraction from wrapping; a
    // longer text is returned uncut.
    if (pad && text.size() <= width) {
        text.append(width + 1 - text.size(), ' ');
    }
    return text;
}

} // namespace quil
