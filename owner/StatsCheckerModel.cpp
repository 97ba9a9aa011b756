// SPDX-License-Identifier: MIT
#include "owner/StatsCheckerModel.h"

#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/PackedName.h"
#include "league/PlayerIndex.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProTeams.h"
#include "league/ProgramState.h"
#include "league/RosterState.h"
#include "reports/ReportWidths.h"
#include "scoring/ManualScores.h"
#include "scoring/PointsEngine.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/WeekPoints.h"

#include <algorithm>
#include <cmath>

namespace quil {
namespace {

// Builds an outline of teams, positions and players for the current week, and a breakdown of the
// scoring events behind a clicked player's points. BuildStatsOutline sorts the player index, notes
// where each player's events begin and creates the nodes; click then takes a node's index and
// appends a header and that player's event lines. The noted places are indexes into the points
// engine's event list, so the outline has to be built before clicks and again whenever that list
// changes. Breakdown lines pile up over several clicks until the capacity is reached, when the
// oldest are dropped.
constexpr std::array<std::string_view, 103> kCategoryTexts = {
    "",
    " Passing TDs",
    "yd Passing TD",
    " Passing Yards",
    " Avg Passing Yds",
    " Pass Attempts",
    " Completions",
    " Comp Pct",
    " Pass Ints",
    " Passer Rating",
    " Rushing TDs",
    "yd Rushing TD",
    " Rushing Yards",
    " Avg Rushing Yds",
    " Rushes",
    " Receiving TDs",
    "yd Receiving TD",
    " Receiving Yards",
    " Avg Receiving Yds",
    " Receptions",
    " Total Yards",
    " Avg Total Yds",
    " Conv Pass",
    " Conv Rush",
    " Conv Rec",
    " Field Goals Made",
    "yd Field Goal",
    " Field Goals Missed",
    "yd Field Goal Miss",
    " Field Goal Pct",
    " Extra Points",
    " Missed Extra Points",
    " Extra Point Pct",
    " Punts",
    " Punting Yards",
    " Avg Punting Yds",
    " Punt Return TDs",
    "yd Punt Return TD",
    " Punt Return Yds",
    " Avg Punt Return Yds",
    " Kickoff Return TDs",
    "yd Kickoff Return TD",
    " Kickoff Return Yds",
    "Avg Kick Return Yds",
    " Fumbles",
    " Lost Fumbles",
    " Fumble Recoveries",
    " Fumble Recovery TDs",
    "yd Fumble Recovery TD",
    " Interception Returns",
    " Interception Return Yds",
    " Interception Return TDs",
    "yd Interception Return TD",
    " Blocked Field Goals",
    " Blocked Field Goal TDs",
    "yd Blocked Field Goal TD",
    " Blocked Punts",
    " Blocked Punt TDs",
    "yd Blocked Punt TD",
    " Tackles",
    " Assisted Tackles",
    " Sacks",
    " Safeties",
    " NFL Team Points",
    " Margin of Victory",
    " First Downs",
    " Sacks Allowed",
    " Two Point Conversions Made",
    " Two Point Conversions Missed",
    " Total Return Yards",
    " Avg Return Yds",
    " Points Against",
    " Total Yards Against",
    " Passing Yards Against",
    " Rushing Yards Against",
    " TDs Against",
    " First Downs Against",
    " Forced Punts",
    " Penalties",
    " Penalty Yards",
    " Fumble Recovery Yds",
    " Sack Yardage",
    " Incompletions",
    " Quarterback Sacked",
    " Punt Returns",
    " Kickoff Returns",
    " Total Touches",
    " Prevented 2 Pt. Attempts",
    " Total TDs",
    " Offensive Points",
    " Allowed 2 Pt. Attempts",
    " QB Sacked Yardage",
    " Punts Inside the 20",
    " Blocked XPs",
    "yd TD Against",
    " Special Teams TDs Against",
    " Forced Fumbles",
    " Passes Defensed",
    " Rushing TDs Against",
    "yd Rushing TD Against",
    " Passing TDs Against",
    "yd Passing TD Against",
    " Prevented 4th Down Conversions",
};

// Categories whose value is an average or a rate: two decimals.
constexpr std::array<int, 12> kFractionalCategories = {4, 7, 13, 18, 21, 29, 32, 35, 39, 43, 61, 70};

constexpr std::string_view kManualScoreEntryText = " Manual Score Entry";
// Descriptions are padded to this width so that the points of the event lines start in the same
// column.
constexpr std::size_t kDescriptionWidth = 27;
constexpr std::size_t kHeaderGap = 7;
constexpr int kScrollAfter = 20;
constexpr int kScrollContext = 10;

// Only shortens: a plain resize would fill a shorter text with null characters.
void cut(std::string& text)
{
    if (text.size() > kBreakdownLineLength) {
        text.resize(kBreakdownLineLength);
    }
}

std::string description(int category, double value)
{
    if (category == 0) {
        // For category 0 the value is the number of a manual score, so 3.0 picks entry 3. The
        // range is tested while it is still a double, before the cast; a number out of range or an
        // entry without a description gets the general text.
        const double number = std::trunc(value);
        if (number >= 1 && number <= manualScoreCount()) {
            std::string text = manualScores().ManualScores[static_cast<int>(number)].description();
            if (!text.empty()) {
                return text;
            }
        }
        return std::string(kManualScoreEntryText);
    }
    if (category < 1 || category >= static_cast<int>(kCategoryTexts.size())) {
        // An unknown category has no description, but eventLine still pads the line and shows its
        // points.
        return {};
    }
    const bool fractional = std::ranges::find(kFractionalCategories, category) != kFractionalCategories.end();
    // Texts starting with "yd" have no leading blank, so the number joins them: category 2 with a
    // value of 25 reads "25yd Passing TD", while category 3 reads "25 Passing Yards".
    return (fractional ? FloatToStrW(5, 2, value) : FloatToStrW(3, 0, value)) +
           std::string(statsCategoryText(category));
}

} // namespace

// The view points into a constant table and stays valid for the whole run. A category outside
// 0..102 gives an empty view, as does 0, whose entry is empty.
std::string_view statsCategoryText(int category)
{
    return category >= 0 && category < static_cast<int>(kCategoryTexts.size())
               ? kCategoryTexts[static_cast<std::size_t>(category)]
               : std::string_view();
}

std::string StatsCheckerModel::seasonText() const
{
    return std::to_string(program().StatsSeason) + " Week #" + std::to_string(program().CurrentWeek);
}

std::string StatsCheckerModel::pointsText(double points)
{
    const TScoringSettings& s = scoringDefinitions().ScoringSettings;
    const int width = s.narrowPlayerWidth();
    if (s.decimalsAllowed()) {
        const int decimals = s.decimals();
        // The field widens by the number of decimals, so a width of 4 with 2 decimals asks for 6
        // characters.
        return FloatToStrW(width + decimals, decimals, points);
    }
    return FloatToStrW(width, 0, points);
}

void StatsCheckerModel::BuildStatsOutline()
{
    // The loop below opens a new node whenever the team or position changes, so the index must be
    // grouped by both; unsorted players would give repeated team and position nodes.
    SortPlayerIndex(static_cast<int>(PlayerSort::ProTeamPositionName), true, true);
    PlayerUnitState& p = players();
    // The work flags live in the shared player table, so old values are cleared before this pass
    // sets its own.
    for (int player = kFirstTeamUnit; player <= kMaxPlayer; ++player) {
        p.PlayerFantasy[player].workFlag = 0;
    }
    // The events are sorted by player: one pass flags the players and finds each one's first event.
    m_firstEvent.assign(kMaxPlayer + 1, -1);
    const auto& events = pointsEngine().ScoringEvents;
    for (std::size_t n = 0; n < events.size(); ++n) {
        const int player = events[n].player;
        if (player < 0 || player > kMaxPlayer) {
            continue;
        }
        p.PlayerFantasy[player].workFlag = 1;
        // Only the first index is kept: for events 5, 6 and 7 of one player it stays 5, and
        // AddBreakdownLines walks on from there. A player without events keeps -1.
        if (m_firstEvent[static_cast<std::size_t>(player)] < 0) {
            m_firstEvent[static_cast<std::size_t>(player)] = static_cast<int>(n);
        }
    }

    m_nodes.clear();
    m_lines.clear();
    m_lines.reserve(kBreakdownCapacity);
    m_headerSlot = 0;
    const RosterState& r = rosterState();
    const int season = program().StatsSeason;
    const int week = program().CurrentWeek;
    int team = -1;
    int position = -1;
    int teamNode = -1;
    int positionNode = -1;
    // A node a player, and a few for the teams and positions.
    m_nodes.reserve(static_cast<std::size_t>(std::max(r.PlayerIndexCount, 0)) * 5 / 4);
    // The player index counts from 1, so its last entry is at PlayerIndexCount itself.
    for (int i = 1; i <= r.PlayerIndexCount; ++i) {
        const int player = r.PlayerIndex[i];
        const int playerTeam = p.PlayerFantasy[player].proTeam;
        const int playerPosition = p.PlayerData[player].position();
        // The node test makes the first player open a team whatever his team number is, even if it
        // equals the starting value.
        if (teamNode < 0 || playerTeam != team) {
            team = playerTeam;
            // Forces a new position node under the new team; without it, a team starting with the
            // position the previous team ended with would hang its players under the previous
            // team's node.
            position = -1;
            // The size before the push is the new node's index. Parents are stored as indexes,
            // which stay right when the vector grows and moves its nodes.
            teamNode = static_cast<int>(m_nodes.size());
            // A team number above the table's range is shown as the number in parentheses, such as
            // "(40)", instead of being looked up.
            m_nodes.push_back(
                {StatsOutlineNode::Kind::Team,
                 team <= kMaxProTeam ? proTeams().ProTeamTable[team].fullName : "(" + std::to_string(team) + ")", 0,
                 -1});
        }
        if (playerPosition != position) {
            position = playerPosition;
            positionNode = static_cast<int>(m_nodes.size());
            m_nodes.push_back({StatsOutlineNode::Kind::Position,
                               position <= kTotalsPosition ? positionById(position).code : std::string(), 0, teamNode});
        }
        std::string text = UnpackName(p.PlayerData[player].packedName());
        // Only players with at least one event get points after the name, so a scoreless total
        // from real events differs from having no events.
        if (p.PlayerFantasy[player].workFlag != 0) {
            text += pointsText(WeekPoints(season, week, player));
        }
        m_nodes.push_back({StatsOutlineNode::Kind::Player, std::move(text), player, positionNode});
    }
}

std::string StatsCheckerModel::headerText(std::string_view nodeText)
{
    std::string text(nodeText.substr(0, kBreakdownLineLength));
    std::size_t at = 0;
    // Searches backwards for the last blank, starting at the last character but one, so a blank at
    // the very end is not considered. Texts shorter than two characters skip the search.
    for (std::size_t i = text.size() >= 2 ? text.size() - 1 : 0; i-- > 0;) {
        if (text[i] == ' ') {
            at = i;
            break;
        }
    }
    // Widens the gap before the last word, which moves the points to the right: "Smith  12" has
    // its last blank at index 6 and ends up with nine blanks before the 12. Without a blank the
    // whole text is indented by seven.
    text.insert(at, kHeaderGap, ' ');
    cut(text);
    return text;
}

std::string StatsCheckerModel::eventLine(int category, double value, double points)
{
    std::string text = description(category, value);
    // A 20-character description gets 7 blanks; one longer than 27 is kept whole and pushes its
    // points to the right.
    if (text.size() < kDescriptionWidth) {
        text.resize(kDescriptionWidth, ' ');
    }
    text += pointsText(points);
    cut(text);
    return text;
}

void StatsCheckerModel::addLine(bool header, std::string text)
{
    if (header) {
        // Taken before the push, when the size equals the index the header is about to get.
        m_headerSlot = static_cast<int>(m_lines.size());
    }
    m_lines.push_back({header, std::move(text)});
    if (static_cast<int>(m_lines.size()) >= kBreakdownCapacity) {
        m_lines.erase(m_lines.begin(), m_lines.begin() + kBreakdownDrop);
        // Moves the header's index along with the lines. It turns negative when the header was
        // among the dropped lines, which click checks before selecting it.
        m_headerSlot -= kBreakdownDrop;
        ui().beep();
    }
}

void StatsCheckerModel::AddBreakdownLines(int player)
{
    // Also covers a call before the first build, when the table of first events is still empty.
    if (player < 0 || player >= static_cast<int>(m_firstEvent.size())) {
        return;
    }
    const auto& events = pointsEngine().ScoringEvents;
    const int first = m_firstEvent[static_cast<std::size_t>(player)];
    if (first < 0) {
        return;
    }
    // Relies on the events being sorted by player: the run ends at the first event of another
    // player or at the end of the list.
    for (std::size_t n = static_cast<std::size_t>(first); n < events.size() && events[n].player == player; ++n) {
        addLine(false, eventLine(events[n].category, events[n].value, events[n].points));
    }
}

StatsClickAnswer StatsCheckerModel::click(int node)
{
    if (node < 0 || node >= static_cast<int>(m_nodes.size())) {
        return {};
    }
    const StatsOutlineNode& n = m_nodes[static_cast<std::size_t>(node)];
    // Team and position nodes add no lines and leave the selection and scroll position unset.
    if (n.kind != StatsOutlineNode::Kind::Player) {
        return {true, std::nullopt, std::nullopt};
    }
    // The header goes in first, so that its index is recorded before the event lines can trigger a
    // drop that shifts it.
    addLine(true, headerText(n.text));
    AddBreakdownLines(n.player);
    StatsClickAnswer answer;
    // A player whose own lines dropped his header selects nothing.
    if (m_headerSlot >= 0) {
        answer.selectedLine = m_headerSlot;
    }
    if (m_headerSlot > kScrollAfter) {
        answer.firstVisibleLine = m_headerSlot - kScrollContext;
    }
    return answer;
}

} // namespace quil
