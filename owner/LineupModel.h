// SPDX-License-Identifier: MIT
#pragma once

// The line-up window without widgets: its team list, labels and command states, the line-up commands,
// the drop rule and the reminders of its first activation. The window binds its widgets to these.

#include "core/DayNumber.h"
#include "core/UiPort.h"
#include "owner/StarterLists.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

inline constexpr std::string_view kLineupCaption = "Transactions & Starters";
inline constexpr std::string_view kStarterTableFullText =
    "The Starter table is full (12000 entries).\rThe line-up change was not added.";
inline constexpr std::string_view kStarterIdsUsedUpText =
    "No identifiers are left for new entries in this league.\rThe line-up change was not added.";
inline constexpr std::string_view kFutureTransactionsText =
    "You have already entered Transactions for a future Week.\rAny changes you make may affect these future "
    "Transactions.";
inline constexpr std::string_view kPreviousSeasonText =
    "Reminder:  You are viewing transations from a Previous Season!";
inline constexpr int kLineupHelpContext = 4100;
inline constexpr int kLineupReportType = 5;

enum class LineupCommand { Start, Bench, Backup, UnBackup, StartAll, BenchAll, Copy };

// The row a command leaves current: the moved player's row in the grid he went to.
struct LineupSelection
{
    LineupGrid grid = LineupGrid::Bench;
    int row = 0;

    friend bool operator==(const LineupSelection&, const LineupSelection&) = default;
};

struct LineupCommandStates
{
    bool start = false;    // and Backup: the bench is not empty
    bool bench = false;    // starters
    bool unBackup = false; // backups
    bool copy = false;     // week 2 on
    bool sendLineup = false;

    friend bool operator==(const LineupCommandStates&, const LineupCommandStates&) = default;
};

// The command a row dropped from one grid on another runs on the dragged player; nothing for a drop
// the window ignores (the same grid, starters and backups).
std::optional<LineupCommand> lineupDropCommand(LineupGrid source, LineupGrid target);

struct LineupReminder
{
    MessageType type;
    std::string text;

    friend bool operator==(const LineupReminder&, const LineupReminder&) = default;
};
// The reminders of the window's first activation, in order, for the calendar position and `today`.
std::vector<LineupReminder> lineupReminders(DayNumber today);

// "1999 Wk 5 (10/07/99)".
std::string lineupSeasonText();

// Appends one starter change for `team` (the id and the date come from AddStarter).
bool AddStarterChange(int team, int status, int player);

class LineupModel
{
public:
    // `ownerTeam`: the owner's team id (Send Lineup is enabled only there).
    explicit LineupModel(std::optional<int> ownerTeam);

    // The creation: the shown flags of the positions, the team order and list, and the first team.
    void create();

    const std::vector<std::string>& teamEntries() const
    {
        return m_teamEntries;
    }
    int teamIndex() const
    {
        return m_teamIndex;
    }
    // The team list's selection changed: CurrentTeam := that entry's id, then teamChange().
    void selectTeam(int index);
    // One entry back or on, never past the ends.
    void previousTeam();
    void nextTeam();
    // The roster of CurrentTeam as of LeagueDate, its lists and labels.
    void teamChange();

    const StarterLists& lists() const
    {
        return m_lists;
    }
    const LineupList& list(LineupGrid grid) const;
    std::string starterLabel() const;
    bool starterLabelBold() const
    {
        return m_lists.invalid;
    }
    std::string benchLabel() const;
    std::string backupLabel() const;
    LineupCommandStates states() const;
    // How many times teamChange() ran (the window resets its grids after each).
    int teamChanges() const
    {
        return m_teamChanges;
    }

    // Runs a command on the row of the grid it reads (the many-player commands ignore the row). Gives
    // the row to make current, or nothing when every grid goes back to row 0 or nothing happened.
    std::optional<LineupSelection> run(LineupCommand command, int row);

private:
    struct Change
    {
        int status;
        int player;
    };
    std::vector<Change> changesFor(LineupCommand command, int row);
    bool roomFor(std::size_t changes) const;

    std::optional<int> m_ownerTeam;
    std::vector<std::string> m_teamEntries;
    int m_teamIndex = 0;
    StarterLists m_lists;
    int m_teamChanges = 0;
};

} // namespace quil
