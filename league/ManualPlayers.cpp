// SPDX-License-Identifier: MIT
// Manual players (ZELKDATA.PLM) and changed players (ZELKDATA.PLC).
#include "league/ManualPlayers.h"

#include "core/Error.h"
#include "core/Revision.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/HeaderCounts.h"
#include "league/PlayerTables.h"

#include <algorithm>
#include <bitset>

namespace quil {
namespace {

// Keeps two tables that fill from slot 1 without gaps, while their lengths live in the league
// header. The loaders fill the tables from archive members and bring the header counts into line
// with what was stored. The editing functions shift or append records and write the new count in
// the same call, and CopyManualPlayers carries the manual records over into the player database.
// Each function that writes a table or its count takes a new revision first.
constexpr std::int32_t kManualPlayerVersion = 1;
constexpr std::int32_t kChangedPlayerVersion = 1;
constexpr int kMaxPosition = 23;
constexpr std::uint16_t kManualDraftYear = 1988;

} // namespace

// Loops and table indexes rely on the clamp: a header count of 150 yields 99, the last slot.
int manualPlayerCount()
{
    return headerCountClamped(TLeagueHeader::kManualPlayerCount, kManualPlayerCapacity);
}

int changedPlayerCount()
{
    return headerCountClamped(TLeagueHeader::kChangedPlayerCount, kChangedPlayerCapacity);
}

void ClearManualPlayers()
{
    // The revision also moves when the tables were already empty, so a new value does not prove a
    // change.
    manualPlayers().Revision = newRevision();
    manualPlayers().ManualPlayers.reset();
    manualPlayers().ChangedPlayers.reset();
    league().LeagueHead.setCount(TLeagueHeader::kManualPlayerCount, 0);
    league().LeagueHead.setCount(TLeagueHeader::kChangedPlayerCount, 0);
}

void LoadManualPlayers(const ZipReader& zip, std::string_view member)
{
    manualPlayers().Revision = newRevision();
    ManualPlayerTables& M = manualPlayers();
    // The reset comes before the read because a file record shorter than the table's fills only
    // the front of its slot, and an absent member stores nothing at all.
    M.ManualPlayers.reset();
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = TManualPlayerRec::kSize;
    rule.capacity = kManualPlayerCapacity;
    rule.highestVersion = kManualPlayerVersion;
    rule.sizeError = "Corrupt File: Incorrect Manual Player File Size";
    rule.versionKind = "Manual Players";
    rule.outOfSynch = "Manual Player File is Out of Synch!\nZELK will attempt to fix it...";
    // With 120 records in the file, 99 are stored without a size error, and a header count other
    // than 99 then brings the out-of-synch warning and becomes 99.
    rule.quietOverflow = true;
    readMemberRecords(
        zip, rule,
        [&](std::size_t index, ByteView record) {
            // File records count from 0, table slots from 1.
            TManualPlayerRec& rec = M.ManualPlayers[static_cast<long long>(index) + 1];
            rec.overlay(record);
            clampTextLength(rec, TManualPlayerRec::kName, kPackedNameBytes);
        },
        headerCountAt(TLeagueHeader::kManualPlayerCount));
}

void LoadChangedPlayers(const ZipReader& zip, std::string_view member)
{
    manualPlayers().Revision = newRevision();
    ManualPlayerTables& M = manualPlayers();
    // Only this table is emptied, so the two members can load in either order.
    M.ChangedPlayers.reset();
    MemberRule rule;
    rule.member = member;
    rule.tableRecordSize = TChangedPlayerRec::kSize;
    rule.capacity = kChangedPlayerCapacity;
    rule.highestVersion = kChangedPlayerVersion;
    rule.sizeError = "Corrupt File: Incorrect Change Players File Size";
    rule.versionKind = "Change Players";
    rule.outOfSynch = "Changed Player File is Out of Synch!\nZELK will attempt to fix it...";
    rule.quietOverflow = true;
    readMemberRecords(
        zip, rule,
        [&](std::size_t index, ByteView record) {
            M.ChangedPlayers[static_cast<long long>(index) + 1].overlay(record);
        },
        headerCountAt(TLeagueHeader::kChangedPlayerCount));
}

void CopyManualPlayers(const std::function<void(int player)>& appendToIndex)
{
    PlayerUnitState& P = players();
    for (int p = kFirstManualPlayer; p <= kLastManualPlayer; ++p) {
        P.PlayerData[p] = TPlayerRec{};
    }
    // One bit per number, 800 at bit 0 and 898 at bit 98. When two records share a number the
    // later one overwrites the player data, but the number is handed on only once.
    std::bitset<kLastManualPlayer - kFirstManualPlayer + 1> listed;
    const ManualPlayerTables& M = manualPlayers();
    for (int k = 1; k <= manualPlayerCount(); ++k) {
        const TManualPlayerRec& rec = M.ManualPlayers[k];
        const int number = rec.number();
        if (number < kFirstManualPlayer || number > kLastManualPlayer) {
            continue; // would overwrite a database player or lie outside the table
        }
        const std::uint8_t proTeam = rec.proTeam() <= kMaxProTeam ? rec.proTeam() : 0;
        const std::uint8_t position = rec.position() <= kMaxPosition ? rec.position() : 0;
        TPlayerRec& data = P.PlayerData[number];
        data.setNumber(static_cast<std::int16_t>(number));
        std::copy_n(rec.packedName().begin(), kPackedNameField, data.packedName().begin());
        data.setDraftTeam(proTeam);
        data.setDraftYear(kManualDraftYear);
        data.setDeliveredPosition(position);
        // The pro team the player status gives a manual player from the same table: the status fields
        // keep their revision.
        P.PlayerFantasy[number].proTeam = proTeam;
        const auto bit = static_cast<std::size_t>(number - kFirstManualPlayer);
        if (!listed.test(bit)) {
            listed.set(bit);
            // An empty function is allowed: the database is still filled.
            if (appendToIndex) {
                appendToIndex(number);
            }
        }
    }
}

bool SetChangedPlayerPosition(int player, std::uint8_t position)
{
    manualPlayers().Revision = newRevision();
    ManualPlayerTables& M = manualPlayers();
    const int count = changedPlayerCount();
    for (int k = 1; k <= count; ++k) {
        if (M.ChangedPlayers[k].number() == player) {
            M.ChangedPlayers[k].setU8(TChangedPlayerRec::kPosition, position);
            return true;
        }
    }
    // Tested only after the search, so a player who already has a record can still be moved when
    // the table is full.
    if (count >= kChangedPlayerCapacity) {
        showWarning("You are at the Limit for Player Changes");
        return false;
    }
    TChangedPlayerRec rec;
    rec.setU16(TChangedPlayerRec::kNumber, static_cast<std::uint16_t>(player));
    rec.setU8(TChangedPlayerRec::kPosition, position);
    M.ChangedPlayers[count + 1] = rec;
    league().LeagueHead.setCount(TLeagueHeader::kChangedPlayerCount, count + 1);
    return true;
}

void DeleteManualPlayer(int index)
{
    manualPlayers().Revision = newRevision();
    const int count = manualPlayerCount();
    if (index < 1 || index > count) {
        throw RangeError("manual player " + std::to_string(index) + " outside 1.." + std::to_string(count));
    }
    auto& table = manualPlayers().ManualPlayers;
    // Slot n sits at begin() + n - 1. Deleting 2 of 5 moves slots 3..5 down to 2..4, then slot 5
    // is cleared. Deleting the last record moves nothing.
    std::move(table.begin() + index, table.begin() + count, table.begin() + (index - 1));
    table[count].clear();
    league().LeagueHead.setCount(TLeagueHeader::kManualPlayerCount, count - 1);
}

bool RemoveChangedPlayer(int player)
{
    manualPlayers().Revision = newRevision();
    const int count = changedPlayerCount();
    auto& table = manualPlayers().ChangedPlayers;
    for (int k = 1; k <= count; ++k) {
        // Stops at the first match, so a second record for the same player would stay.
        if (table[k].number() == player) {
            std::move(table.begin() + k, table.begin() + count, table.begin() + (k - 1));
            table[count].clear();
            league().LeagueHead.setCount(TLeagueHeader::kChangedPlayerCount, count - 1);
            return true;
        }
    }
    return false;
}

// Slots start at 1, which leaves 0 free to mean not found. The lowest matching slot wins.
int FindManualPlayer(int player)
{
    for (int k = 1; k <= manualPlayerCount(); ++k) {
        if (manualPlayers().ManualPlayers[k].number() == player) {
            return k;
        }
    }
    return 0;
}

} // namespace quil
