// SPDX-License-Identifier: MIT
#pragma once

#include "core/FixedTable.h"

#include <cstdint>
#include <string>

namespace quil {

// one pro team. Texts are kept as stored, padding included.
struct TProTeamRec
{
    std::uint8_t id = 0;
    std::uint8_t spare1 = 0;  // no use beyond the table itself
    std::uint8_t spare2 = 0;  // 1 in entry 0, else 0
    std::string fullName;     // at most 22 characters
    std::string abbreviation; // at most 3; two-letter ones end with a blank
    std::string nickname;     // at most 12
    std::string city;         // at most 13
    std::string division;     // at most 11
};

inline constexpr std::size_t kProTeamFullNameMax = 22;
inline constexpr std::size_t kProTeamAbbreviationMax = 3;
inline constexpr std::size_t kProTeamNicknameMax = 12;
inline constexpr std::size_t kProTeamCityMax = 13;
inline constexpr std::size_t kProTeamDivisionMax = 11;

struct ProTeamsState
{
    FixedTable<TProTeamRec, 0, 31> ProTeamTable; // entry 0 = no pro team

    void reset()
    {
        ProTeamTable.reset();
    }
};

ProTeamsState& proTeams();

// Fills ProTeamTable with the 31 teams and entry 0.
void BuildProTeamTable();

// Name forms: 0 full name, 1 city, 2 nickname, 3 abbreviation.
enum ProTeamNameForm : int { kFullName = 0, kCity = 1, kNickname = 2, kAbbreviation = 3 };

// A pro team's name in a form; `pad` appends blanks up to width + 1 characters. A team outside 0..31
// throws RangeError.
std::string ProTeamName(int team, int form, bool pad);
// The column width of a name form: 22, 13, 12, else 3.
int ProTeamNameWidth(int form);

} // namespace quil
