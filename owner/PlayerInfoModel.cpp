// SPDX-License-Identifier: MIT
#include "owner/PlayerInfoModel.h"

#include "core/AsciiCase.h"
#include "core/Clock.h"
#include "core/Error.h"
#include "core/Revision.h"
#include "core/UiPort.h"
#include "league/Colleges.h"
#include "league/LeagueData.h"
#include "league/PackedName.h"
#include "league/PlayerIndex.h"
#include "league/PlayerNameFormat.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProTeams.h"
#include "league/RosterState.h"
#include "owner/MainWindowView.h"
#include "owner/ReplacePlayer.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace quil {
namespace {

// Turns stored player records into display texts and carries the edits and deletions made while
// browsing them. Browsing walks a 1-based position through the shared player index, and each step
// first stores pending edits, then loads the next player over them. Edits go straight into the
// shared tables, while a snapshot of the changed-player records taken at construction lets
// finish() put those back. Deleting a manual player must therefore also drop him from the
// snapshot, and it rebuilds the index before anything is shown again.
constexpr int kLastPosition = 22;
constexpr int kLastProTeam = 31;
constexpr int kInchesPerFoot = 12;
constexpr int kWeightBase = 100;

std::string trimmed(std::string text)
{
    // A text of only spaces gives npos, and npos + 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string storedName(int player)
{
    return trimmed(UnpackName(players().PlayerData[player].packedName()));
}

std::string proTeamText(int team, int form)
{
    // A number outside 0..31 gives an empty text instead of reaching the team lookup.
    return team >= 0 && team <= kLastProTeam ? trimmed(ProTeamName(team, form, false)) : std::string();
}

bool isManualNumber(int player)
{
    return player >= kFirstManualPlayer && player <= kLastManualPlayer;
}

std::string maintenanceRow(int position, std::string_view name, int proTeam)
{
    // An unknown position leaves the code empty but keeps the separating space, so the name still
    // follows.
    const std::string code = position >= 0 && position <= kTotalsPosition ? positionById(position).code : "";
    return code + " " + std::string(name) + " " + proTeamText(proTeam, kAbbreviation);
}

bool rosterHolds(const TRosterRec& roster, int player)
{
    // The stored count is bounded by the slot capacity too, so a count that is too large cannot
    // read past the slots.
    for (int k = 0; k < roster.count && k < kRosterSlots; ++k) {
        if (roster.slots[static_cast<std::size_t>(k)].player == player) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> owningTeams(int player)
{
    std::vector<std::string> out;
    const LeagueData& L = league();
    for (int slot = 1; slot <= L.CurrentFanSeason.teamsInUse(); ++slot) {
        const TFantasyTeam& team = L.FantasyTeams[slot];
        // Rosters are kept by team id, which need not be the slot.
        const int id = team.id();
        if (id < 1 || id > kMaxTeams || !rosterHolds(rosterState().Rosters[id], player)) {
            continue;
        }
        out.push_back(std::to_string(team.number()) + ". " + team.name() + " (" + team.ownerName() + ")");
    }
    if (out.empty()) {
        out.emplace_back(kNoOwnerText);
    }
    return out;
}

} // namespace

int ageOn(DayNumber birth, DayNumber today)
{
    // The year difference is one too high until the birthday has come. Born 15 September 1970, on
    // 14 September 1999: 29, and (9, 14) sorts before (9, 15), so 28. A birth date after today
    // ends at 0.
    const CivilDate b = civilDate(birth);
    const CivilDate t = civilDate(today);
    int years = t.year - b.year;
    if (std::tie(t.month, t.day) < std::tie(b.month, b.day)) {
        --years;
    }
    return std::max(years, 0);
}

PlayerInfoTexts ShowPlayerInfo(int player, DayNumber today)
{
    const TPlayerRec& data = players().PlayerData[player];
    const TPlayerFantasyRec& fantasy = players().PlayerFantasy[player];
    PlayerInfoTexts t;
    t.player = player;
    t.caption = "Player ID: " + std::to_string(player);
    t.nameEnabled = isManualNumber(player);
    t.name = storedName(player);
    // Values beyond the drop-down's last entry fall back to entry 0, so the index always fits the
    // list.
    t.position = fantasy.position <= kLastPosition ? fantasy.position : 0;
    t.proTeam = fantasy.proTeam <= kLastProTeam ? fantasy.proTeam : 0;
    t.division = t.proTeam == 0 ? std::string() : trimmed(proTeams().ProTeamTable[t.proTeam].division);

    // The draft year decides for the whole group: without it, round, pick and team stay hidden
    // even if they are stored.
    if (data.draftYear() != 0) {
        t.draftVisible = true;
        t.draftYear = std::to_string(data.draftYear());
        t.draftRoundVisible = data.draftRound() != 0;
        t.draftRound = t.draftRoundVisible ? std::to_string(data.draftRound()) : "";
        t.draftPickVisible = data.draftPick() != 0;
        t.draftPick = t.draftPickVisible ? std::to_string(data.draftPick()) : "";
        t.draftTeam = proTeamText(data.draftTeam(), kFullName);
    }
    // Both college bytes must be set, and a pair that yields no name keeps the field hidden as
    // well.
    if (data.college1() != 0 && data.college2() != 0) {
        t.college = CollegeName(data.college1(), data.college2());
        t.collegeVisible = !t.college.empty();
    }
    if (data.birthDate() > 0) {
        t.birthVisible = true;
        t.birthDate = formatDate(data.birthDate(), "mm/dd/yy");
        t.age = std::to_string(ageOn(data.birthDate(), today));
    }
    if (data.height() != 0) {
        t.heightVisible = true;
        // Height is kept in inches: 74 gives 74 / 12 = 6 and 74 % 12 = 2, shown as 6' 2".
        t.height = std::to_string(data.height() / kInchesPerFoot) + "' " +
                   std::to_string(data.height() % kInchesPerFoot) + "\"";
    }
    if (data.weightLess100() != 0) {
        t.weightVisible = true;
        // The record holds the weight less 100, so a stored 115 is shown as 215; a stored 0 counts
        // as no weight.
        t.weight = std::to_string(data.weightLess100() + kWeightBase);
    }
    t.fanTeams = owningTeams(player);
    return t;
}

std::optional<Bytes> playerPictureBytes(const std::filesystem::path& folder, int player)
{
    try {
        // Only QuilError becomes "no picture"; any other exception still reaches the caller.
        return readFile(findFileNoCase(folder, std::to_string(player) + ".BMP"), kPlayerPictureCap);
    } catch (const QuilError&) {
        return std::nullopt; // missing, too large, or no regular file: no picture, no message
    }
}

PlayerInfoModel::PlayerInfoModel()
{
    // The index must be built and sorted first: the replacement list copies its order, and
    // showAt(1) at the end reads its first entry.
    BuildPlayerIndex(true);
    SortPlayerIndex(static_cast<int>(PlayerSort::Name), true, false);
    const RosterState& R = rosterState();
    m_replacements.reserve(static_cast<std::size_t>(R.PlayerIndexCount) + 1);
    // Row 0 is player 0, which stands for deleting without a replacement.
    m_replacements.push_back(0);
    for (int i = 1; i <= R.PlayerIndexCount; ++i) {
        const int player = R.PlayerIndex[i];
        // Manual players are left out, so deletions made later never leave a deleted number in
        // this list.
        if (!isManualNumber(player)) {
            m_replacements.push_back(player);
        }
    }
    // Table and count are taken together before any edit can happen; finish() restores them as a
    // pair.
    m_changedSnapshot = manualPlayers().ChangedPlayers;
    m_changedCountSnapshot = changedPlayerCount();
    showAt(1);
}

void PlayerInfoModel::show(int player)
{
    // Loading a player also resets the edit fields to his stored values, so edits not yet saved
    // are lost here. Callers that move on run savePlayerEdits() first. The browse position is left
    // alone.
    m_shown = ShowPlayerInfo(player, port<Clock>().today());
    m_nameText = m_shown.name;
    m_positionIndex = m_shown.position;
}

void PlayerInfoModel::showAt(int position)
{
    const int count = rosterState().PlayerIndexCount;
    // The upper bound is at least 1 because std::clamp needs low <= high; an empty index gives
    // position 1 and shows player 0.
    m_browsePosition = std::clamp(position, 1, std::max(count, 1));
    show(count == 0 ? 0 : rosterState().PlayerIndex[m_browsePosition]);
}

void PlayerInfoModel::savePlayerEdits()
{
    const int player = m_shown.player;
    // Only players found in the manual table can be renamed; for the others the name text is
    // ignored.
    if (const int index = FindManualPlayer(player); index != 0) {
        const std::string text = upperAscii(std::string_view(m_nameText).substr(0, kNameChars));
        std::array<std::byte, kPackedNameField> packed{};
        PackName(text, kPackedNameBytes, packed);
        TManualPlayerRec& rec = manualPlayers().ManualPlayers[index];
        // The packed forms are compared, so typing the same name in lower case changes nothing and
        // makes no new revision.
        if (!std::equal(packed.begin(), packed.end(), rec.packedName().begin())) {
            manualPlayers().Revision = newRevision();
            std::copy(packed.begin(), packed.end(), rec.bytes().begin() + TManualPlayerRec::kName);
            // Shown from the player database at once, not only after the next index build.
            std::copy(packed.begin(), packed.end(), players().PlayerData[player].packedName().begin());
        }
    }
    // The name is already stored at this point, so answering No below refuses only the position.
    if (m_positionIndex == players().PlayerFantasy[player].position) {
        return;
    }
    if (!confirm(kSavePositionChangeText)) {
        return;
    }
    const auto position = static_cast<std::uint8_t>(m_positionIndex);
    // The changed-player record comes first; if it cannot be made, the player tables and the shown
    // position keep their old values.
    if (!SetChangedPlayerPosition(player, position)) {
        return;
    }
    // Both tables carry the position and are read by different code here: replaceRows() uses
    // PlayerData, ShowPlayerInfo() uses PlayerFantasy, so they must change together.
    players().PlayerData[player].setPosition(position);
    players().PlayerFantasy[player].position = position;
    m_shown.position = m_positionIndex;
    m_positionsChanged = true;
}

void PlayerInfoModel::prevPlayer()
{
    savePlayerEdits();
    const int count = rosterState().PlayerIndexCount;
    // Going back from the first player wraps to the last. With an empty index this passes 0, which
    // showAt() clamps.
    showAt(m_browsePosition <= 1 ? count : m_browsePosition - 1);
}

void PlayerInfoModel::nextPlayer()
{
    savePlayerEdits();
    const int count = rosterState().PlayerIndexCount;
    showAt(m_browsePosition >= count ? 1 : m_browsePosition + 1);
}

bool PlayerInfoModel::findPlayer()
{
    // Edits are stored before the picker opens, so they stay even when it is cancelled.
    savePlayerEdits();
    const std::optional<int> picked = mainWindowView().selectPlayer();
    if (!picked) {
        return false;
    }
    const RosterState& R = rosterState();
    // The browse position follows the picked player so that previous and next continue from him.
    // If he is not in the index, he is shown anyway and the old position stays.
    for (int i = 1; i <= R.PlayerIndexCount; ++i) {
        if (R.PlayerIndex[i] == *picked) {
            m_browsePosition = i;
            break;
        }
    }
    show(*picked);
    return true;
}

void PlayerInfoModel::positionChosen(int index)
{
    // Saving right away brings up the question at the moment of choice instead of on the next
    // move.
    m_positionIndex = index;
    savePlayerEdits();
}

std::vector<std::string> PlayerInfoModel::deleteRows() const
{
    std::vector<std::string> rows;
    // Manual records count from 1 and rows from 0, so row n is record n + 1; deletePlayer() relies
    // on this.
    for (int k = 1; k <= manualPlayerCount(); ++k) {
        const TManualPlayerRec& rec = manualPlayers().ManualPlayers[k];
        rows.push_back(maintenanceRow(rec.position(), trimmed(rec.name()), rec.proTeam()));
    }
    return rows;
}

std::vector<std::string> PlayerInfoModel::replaceRows() const
{
    std::vector<std::string> rows;
    rows.reserve(m_replacements.size());
    // Rows keep the order of m_replacements, so a selected row number indexes that list directly.
    for (const int player : m_replacements) {
        rows.push_back(maintenanceRow(players().PlayerData[player].position(), storedName(player),
                                      players().PlayerFantasy[player].proTeam));
    }
    return rows;
}

bool PlayerInfoModel::maintenanceEnabled() const
{
    return manualPlayerCount() > 0;
}

void PlayerInfoModel::afterDeletion()
{
    // Both are read before showAt() overwrites them.
    const int shown = m_shown.player;
    const int place = m_browsePosition;
    BuildPlayerIndex(true);
    SortPlayerIndex(static_cast<int>(PlayerSort::Name), true, false);
    const RosterState& R = rosterState();
    for (int i = 1; i <= R.PlayerIndexCount; ++i) {
        if (R.PlayerIndex[i] == shown) {
            showAt(i);
            return;
        }
    }
    // The shown player is gone, so the same place now holds the one who followed him. If he was
    // last, say 812 of 812, the clamp lands on 811.
    showAt(place);
}

bool PlayerInfoModel::deletePlayer(int deleteRow, int replaceRow)
{
    // A list without a selection, given as a negative row, ends here without a message.
    if (deleteRow < 0 || deleteRow >= manualPlayerCount() || replaceRow < 0 ||
        replaceRow >= static_cast<int>(m_replacements.size())) {
        return false;
    }
    const int deleted = manualPlayers().ManualPlayers[deleteRow + 1].number();
    const int replacement = m_replacements[static_cast<std::size_t>(replaceRow)];
    if (isManualNumber(replacement)) {
        showInformation(kReplaceManualWithManualText);
        return false;
    }
    std::string question =
        "This will Delete the Manually Added Player\n" + trimmed(manualPlayers().ManualPlayers[deleteRow + 1].name());
    if (replacement != 0) {
        question += " and replace all\noccurences of that Player with " + storedName(replacement);
    }
    question += "\nAre you Sure?";
    if (ui().messageBox(MessageType::Information, question, Buttons::YesNo) != Button::Yes) {
        return false;
    }
    // Taken out of the snapshot too, or finish() could bring back a changed-player record for a
    // number that no longer exists.
    removeFromSnapshot(deleted);
    ReplacePlayer(deleted, replacement);
    showInformation(kPlayersUpdatedText);
    afterDeletion();
    return true;
}

void PlayerInfoModel::removeFromSnapshot(int player)
{
    for (int k = 1; k <= m_changedCountSnapshot; ++k) {
        if (m_changedSnapshot[k].number() == player) {
            // begin() is entry 1, so begin() + k is the entry after k. With 5 records and k = 2,
            // entries 3..5 move to 2..4, entry 5 is cleared and the count becomes 4.
            std::move(m_changedSnapshot.begin() + k, m_changedSnapshot.begin() + m_changedCountSnapshot,
                      m_changedSnapshot.begin() + (k - 1));
            m_changedSnapshot[m_changedCountSnapshot].clear();
            --m_changedCountSnapshot;
            return;
        }
    }
}

std::optional<int> PlayerInfoModel::batchDelete()
{
    if (ui().messageBox(MessageType::Confirmation, kBatchDeleteQuestion, Buttons::YesNoCancel) != Button::Yes) {
        return std::nullopt;
    }
    BusyCursor busy;
    // The candidates by style-2 name, current pro team and counted position, formatted once. A deletion
    // changes none of these, so one pass deletes what restarting after every deletion would.
    using Key = std::tuple<std::string, int, int>;
    std::map<Key, std::vector<int>> candidates;
    for (const int player : m_replacements) {
        const TPlayerFantasyRec& f = players().PlayerFantasy[player];
        candidates[{FormatPlayerName(player, 2, false), f.proTeam, f.position}].push_back(player);
    }
    // The loop below works on copies, because ReplacePlayer() changes the manual table while the
    // deletions run.
    std::vector<TManualPlayerRec> manual;
    for (int k = 1; k <= manualPlayerCount(); ++k) {
        manual.push_back(manualPlayers().ManualPlayers[k]);
    }
    int deletions = 0;
    for (const TManualPlayerRec& rec : manual) {
        if (!isManualNumber(rec.number())) {
            continue;
        }
        const auto found = candidates.find({FormatPlayerName(rec.number(), 2, false), rec.proTeam(), rec.position()});
        // Exactly one match is required. Two database players with the same name, team and
        // position leave it open who should take over, so the manual player stays.
        if (found == candidates.end() || found->second.size() != 1) {
            continue;
        }
        removeFromSnapshot(rec.number());
        ReplacePlayer(rec.number(), found->second.front());
        ++deletions;
    }
    showInformation(std::to_string(deletions) + std::string(kBatchDeletedText));
    afterDeletion();
    // A confirmed run without matches returns 0, which differs from the empty result of an
    // unconfirmed one.
    return deletions;
}

void PlayerInfoModel::finish(bool ok)
{
    // The changed records are kept only when the window closes with OK and a position was really
    // stored. In every other case table and count go back together, less the players deleted
    // meanwhile.
    if (!ok || !m_positionsChanged) {
        manualPlayers().Revision = newRevision();
        manualPlayers().ChangedPlayers = m_changedSnapshot;
        league().LeagueHead.setCount(TLeagueHeader::kChangedPlayerCount, m_changedCountSnapshot);
    }
    BuildPlayerIndex(false);
}

} // namespace quil
