// SPDX-License-Identifier: MIT
#pragma once

// The Stats Checker without widgets: every indexed player's points of the week, grouped by pro team and
// position, and the breakdown of how each clicked player's points came about.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

inline constexpr std::string_view kStatsCheckerCaption = "Stats Checker";
inline constexpr int kStatsCheckerHelpContext = 7200;
// The breakdown list never holds more lines; reaching it drops the oldest ten.
inline constexpr int kBreakdownCapacity = 100;
inline constexpr int kBreakdownDrop = 10;
inline constexpr std::size_t kBreakdownLineLength = 40;

// The text appended to an event's value, by scoring category (1..102; 0 and the rest empty).
std::string_view statsCategoryText(int category);

struct StatsOutlineNode
{
    enum class Kind { Team, Position, Player };
    Kind kind = Kind::Team;
    std::string text;
    int player = 0;  // player nodes only
    int parent = -1; // the node above, -1 for a team node
};

struct BreakdownLine
{
    bool header = false;
    std::string text;
};

// What a click asks of the view: toggle the node (team and position nodes), the line to select and the
// line to scroll to the top.
struct StatsClickAnswer
{
    bool toggle = false;
    std::optional<int> selectedLine;
    std::optional<int> firstVisibleLine;
};

class StatsCheckerModel
{
public:
    // "1999 Week #5".
    std::string seasonText() const;

    // Sorts the index by pro team, position and name, flags the players with events and makes the
    // outline, one pass each.
    void BuildStatsOutline();
    const std::vector<StatsOutlineNode>& nodes() const
    {
        return m_nodes;
    }

    // A click on an outline node.
    StatsClickAnswer click(int node);

    const std::vector<BreakdownLine>& lines() const
    {
        return m_lines;
    }
    int headerSlot() const
    {
        return m_headerSlot;
    }

    // The header line made from a player node's text.
    static std::string headerText(std::string_view nodeText);
    // An event's line: its description, padded, and its points.
    static std::string eventLine(int category, double value, double points);
    // Points in the outline's format.
    static std::string pointsText(double points);

private:
    void addLine(bool header, std::string text);
    void AddBreakdownLines(int player);

    std::vector<StatsOutlineNode> m_nodes;
    std::vector<BreakdownLine> m_lines;
    int m_headerSlot = 0;
    // The first event of each player (by number) in the week's events; -1 none.
    std::vector<int> m_firstEvent;
};

} // namespace quil
