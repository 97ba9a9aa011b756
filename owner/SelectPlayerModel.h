// SPDX-License-Identifier: MIT
#pragma once

// The Select Player dialog without widgets: the players of the index in name order, narrowed to one pro
// team, and the search on the start of the stored name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

inline constexpr std::string_view kSelectPlayerCaption = "Select Player";
inline constexpr std::string_view kAllTeamsText = "(All Teams)";
// The search takes this many characters of the find field.
inline constexpr std::size_t kFindTextLength = 30;
// The list's columns: name, position code, pro team nickname.
inline constexpr int kSelectPlayerColumns = 3;

// What a change of the find text asks of the list: the row to select (none: the selection stays) and the
// row to scroll to the top (none: the list keeps the selected row visible itself).
struct FindAnswer
{
    std::optional<int> selectedRow;
    std::optional<int> firstVisibleRow;

    friend bool operator==(const FindAnswer&, const FindAnswer&) = default;
};

class SelectPlayerModel
{
public:
    // Sorts the index by name (unless it is in that order) and lists the remembered team's players.
    SelectPlayerModel();

    // The pro-team drop-down: "(All Teams)", then the full names of pro teams 1..31 (index = filter).
    static std::vector<std::string> teamEntries();
    int teamFilter() const
    {
        return m_filter;
    }

    int rowCount() const
    {
        return static_cast<int>(m_names.size());
    }
    int playerOf(int row) const;
    // The text of a cell: the 24-character unpacked name, the position's code, the pro team's nickname.
    std::string cell(int row, int column) const;
    const std::vector<std::string>& names() const
    {
        return m_names;
    }

    std::optional<int> selectedRow() const
    {
        return m_selected;
    }
    // The person selected a row (the list's own navigation).
    void select(int row);

    // The find field changed; `firstVisible` is the list's first visible row.
    FindAnswer findChanged(std::string_view text, int firstVisible);
    // Clear (and Escape in the find field): the search text is emptied, the selection stays.
    void clearFind();
    // A new pro-team choice: the list of that team, its first row selected; the search is not applied.
    void teamChanged(int index);

    // The answer of OK: the selected row's player, nothing on an empty list.
    std::optional<int> accept() const;

private:
    void FilterPlayerList();

    int m_filter = 0;
    std::vector<std::string> m_names; // the rows' unpacked names, made once per list
    std::optional<int> m_selected;
};

// Asks the person for a player through the main window: the player, or nothing when cancelled.
std::optional<int> SelectPlayer();

} // namespace quil
