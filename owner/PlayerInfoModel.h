// SPDX-License-Identifier: MIT
#pragma once

// The "Player Information" window without widgets: browsing the player index, the shown player's texts,
// the name and position edits, and deleting manual players with a replacement.

#include "core/Bytes.h"
#include "core/DayNumber.h"
#include "core/FixedTable.h"
#include "league/ManualPlayers.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

inline constexpr std::string_view kPlayerInfoCaption = "Player Information";
inline constexpr std::string_view kSavePositionChangeText = "Do you want to Save the Player Position Change?";
inline constexpr std::string_view kReplaceManualWithManualText =
    "You can't Replace a Manually Added Player\nwith Another Manually Added Player";
inline constexpr std::string_view kPlayersUpdatedText =
    "All Draft and Keeper Picks, Player Trades and Transactions,\nStarters, and Manual Score Entries have been "
    "Updated.";
inline constexpr std::string_view kBatchDeleteQuestion = "This will delete all Manually Added Players\rthat have "
                                                         "the same name as another player\rin the Player "
                                                         "Database.  Are you Sure?";
inline constexpr std::string_view kBatchDeletedText = " Manually Added Players were Deleted.";
inline constexpr std::string_view kNoOwnerText = "(none)";
inline constexpr int kPlayerInfoHelpContext = 6100;
// The picture file: a regular file of at most this size; anything else shows no picture.
inline constexpr std::uint64_t kPlayerPictureCap = 8ull << 20;

// What the window shows of one player. A field that is not visible has an empty text.
struct PlayerInfoTexts
{
    int player = 0;
    std::string caption; // "Player ID: N"
    std::string name;
    bool nameEnabled = false;
    int position = 0; // the drop-down's index: 0 "(none)", else the position
    int proTeam = 0;  // the drop-down's index: 0 "(none)", else the pro team
    std::string division;
    bool draftVisible = false;
    std::string draftYear;
    std::string draftRound;
    bool draftRoundVisible = false;
    std::string draftPick;
    bool draftPickVisible = false;
    std::string draftTeam;
    bool collegeVisible = false;
    std::string college;
    bool birthVisible = false;
    std::string birthDate; // "mm/dd/yy"
    std::string age;
    bool heightVisible = false;
    std::string height; // 6' 2"
    bool weightVisible = false;
    std::string weight;
    std::vector<std::string> fanTeams; // "(none)" alone when no team holds him

    friend bool operator==(const PlayerInfoTexts&, const PlayerInfoTexts&) = default;
};

// The texts of player `player` (0..6000) as of `today`, the owning teams from the rosters as last replayed.
PlayerInfoTexts ShowPlayerInfo(int player, DayNumber today);

// Whole years from `birth` to `today`, never below 0.
int ageOn(DayNumber birth, DayNumber today);

// The picture file of `player` in `folder` ("1234.BMP", found without regard to case): its bytes when it
// is a regular file of at most kPlayerPictureCap, else nothing.
std::optional<Bytes> playerPictureBytes(const std::filesystem::path& folder, int player);

// One run of the window. Made by BrowsePlayers' opening steps (the index of every position by name, the
// replacement list, the snapshot of the changed players); finish() does its closing steps.
class PlayerInfoModel
{
public:
    PlayerInfoModel();

    int browsePosition() const
    {
        return m_browsePosition;
    }
    int browsePlayer() const
    {
        return m_shown.player;
    }
    const PlayerInfoTexts& shown() const
    {
        return m_shown;
    }
    bool positionsChanged() const
    {
        return m_positionsChanged;
    }
    const std::vector<int>& replacementList() const
    {
        return m_replacements;
    }

    // The edits the window holds for the shown player.
    void setNameText(std::string_view text)
    {
        m_nameText = text;
    }
    void setPositionIndex(int index)
    {
        m_positionIndex = index;
    }
    int positionIndex() const
    {
        return m_positionIndex;
    }

    // Stores the shown player's name edit and, after the question, his position change.
    void savePlayerEdits();
    void prevPlayer();
    void nextPlayer();
    // Through the main-window view's player picker; true when a player was picked.
    bool findPlayer();
    // The owner chose a position in the drop-down.
    void positionChosen(int index);
    // Shows the player at `position` of the index (clamped to it).
    void showAt(int position);

    // Rows of the two maintenance lists.
    std::vector<std::string> deleteRows() const;
    std::vector<std::string> replaceRows() const;
    bool maintenanceEnabled() const;
    // Delete Player with the rows selected on the left and the right (0-based); true when one was deleted.
    bool deletePlayer(int deleteRow, int replaceRow);
    // Batch Delete: the number of players deleted, or nothing when not confirmed.
    std::optional<int> batchDelete();

    // Closing: unless OK after a stored position change, the changed players return to the snapshot;
    // then the index of the players in use.
    void finish(bool ok);

private:
    void show(int player);
    void afterDeletion();
    // A deleted player's changed-player record must not come back with the snapshot.
    void removeFromSnapshot(int player);

    int m_browsePosition = 1;
    PlayerInfoTexts m_shown;
    std::string m_nameText;
    int m_positionIndex = 0;
    bool m_positionsChanged = false;
    std::vector<int> m_replacements;
    FixedTable<TChangedPlayerRec, 1, kChangedPlayerCapacity> m_changedSnapshot;
    int m_changedCountSnapshot = 0;
};

} // namespace quil
