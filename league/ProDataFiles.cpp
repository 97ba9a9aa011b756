// SPDX-License-Identifier: MIT
#include "league/ProDataFiles.h"

#include "core/Error.h"
#include "core/Revision.h"
#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "league/UpdateMerge.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace quil {
namespace {

// The first day of a league year; no date outside the calendar's years.
DayNumber leagueYearStartOf(int year)
{
    const auto& starts = calendar().LeagueYearStart;
    // Draft and final years come straight from file records and can hold any 16-bit value, so the
    // year is checked before the lookup.
    return starts.contains(year) ? starts[year] : kNoDate;
}

// The names under which one data file may be found. A spare is a second copy that locate renames
// into place when the proper file is missing. The error text ends in a carriage return because the
// path is appended on a new line.
struct ProFile
{
    std::string_view main;
    std::string_view mainSpare;
    std::string_view update; // empty: no update file
    std::string_view updateSpare;
    std::string_view openError;
};

constexpr ProFile kPlayersFile{"PLAYERS.Z99", "PLAYERS.~99", "PLAYERS!.Z99", "PLAYERS!.~99",
                               "Unable to Open Player File: \r"};
constexpr ProFile kInjuryFile{"INJURY.Z99", "INJURY.~99", "INJURY!.Z99", "INJURY!.~99",
                              "Unable to Open Player Injury File: \r"};
constexpr ProFile kTransactFile{"TRANSACT.Z99", "TRANSACT.~99", "TRANSAC!.Z99", "TRANSAC!.~99",
                                "Unable to Open Pro Transaction File: \r"};
constexpr ProFile kGamePlayFile{"GAMEPLAY.Z99", "GAMEPLAY.~99", "GAMEPLA!.Z99", "GAMEPLA!.~99",
                                "Unable to Open Games Played File: \r"};
// Has no spare and no update file, so LoadPlayerFiles reads it directly and not through
// loadWithUpdate.
constexpr ProFile kHuddleFile{"HUDDLE.Z99", "", "", "", "Unable to Open Huddle Ranking File: \r"};

constexpr std::uint8_t kInjuredReserve = 5;
constexpr std::uint8_t kTypeDrafted = 8;
constexpr std::uint8_t kTypeRetired = 9;
constexpr std::uint8_t kSourceDrafted = 5;
constexpr std::uint8_t kSourceRetired = 6;
constexpr std::uint16_t kFinalSeasonSpecial = 9999;
constexpr unsigned kMaxRanking = 255;

// Accepts 0 as well, the "(None)" slot; a caller that must not touch that slot tests for it
// separately.
bool isPlayerNumber(int number)
{
    return number >= 0 && number <= kMaxPlayer;
}

// Each whole record after the header record.
template <typename Fn> void forEachRecord(ByteView bytes, std::size_t recordSize, Fn&& fn)
{
    // The first test keeps the unsigned subtraction from wrapping: with an empty file, off is
    // already past the end and the loop stops. An incomplete record at the end is ignored, so 268
    // bytes of 86-byte records give two calls after the header.
    for (std::size_t off = recordSize; off <= bytes.size() && bytes.size() - off >= recordSize; off += recordSize) {
        fn(bytes.subspan(off, recordSize));
    }
}

void warnSkipped(std::string_view fileName, int skipped)
{
    if (skipped > 0) {
        showWarning(std::string(fileName) + ": " + std::to_string(skipped) +
                    (skipped == 1 ? " record outside the table limits was skipped."
                                  : " records outside the table limits were skipped."));
    }
}

// The record at `index` (0 the first after the header) of a file holding more than `index` whole records.
template <typename Rec> Rec recordAt(ByteView bytes, std::size_t index)
{
    Rec rec;
    std::memcpy(rec.raw.data(), bytes.data() + (index + 1) * Rec::kSize, Rec::kSize);
    return rec;
}

// Whether a file record names a player of the database.
template <typename Rec> bool hasPlayerNumber(const Rec& rec)
{
    return isPlayerNumber(le::i16(rec.bytes(), Rec::kPlayer));
}

// Appends a file's records to a counted table, or (update) withdraws each stored record equal to an
// update record and adds the update record only when none was withdrawn (see UpdateMerge).
template <typename Rec, int Hi>
void mergeRecords(FixedTable<Rec, 1, Hi>& table, int& count, ByteView bytes, bool update, std::string_view fileName,
                  bool (*keep)(const Rec&))
{
    // Taken before any change and even when the file holds no records, so results cached under the
    // old revision are not reused.
    players().Revision = newRevision();
    // One record is the header. The zero test prevents an unsigned wrap: 24 bytes of 8-byte
    // records give 3 - 1 = 2, while 5 bytes give 0 and not a huge count.
    const std::size_t records = bytes.size() / Rec::kSize == 0 ? 0 : bytes.size() / Rec::kSize - 1;
    int skipped = 0;
    if (update) {
        UpdateMerge<Rec, Hi> merge(table, count);
        for (std::size_t i = 0; i < records; ++i) {
            const Rec rec = recordAt<Rec>(bytes, i);
            // The number is tested first, so a record naming no valid player never reaches the
            // merge. A record that the merge turns down counts as skipped too.
            if (!hasPlayerNumber(rec) || !merge.apply(rec)) {
                ++skipped;
            }
        }
    } else {
        // A main file replaces the earlier records. Slots beyond the new count are not cleared
        // here, so readers must stop at count.
        count = 0;
        for (std::size_t i = 0; i < records; ++i) {
            const Rec rec = recordAt<Rec>(bytes, i);
            if (!hasPlayerNumber(rec)) {
                // Only bad numbers and a full table count as skipped. A record refused by keep is
                // left out on purpose and raises no warning.
                ++skipped;
            } else if (keep == nullptr || keep(rec)) {
                if (count < Hi) {
                    // Slots start at 1, so the count is raised before it is used as the index; the
                    // test above keeps it from passing Hi.
                    table[++count] = rec;
                } else {
                    ++skipped;
                }
            }
        }
    }
    warnSkipped(fileName, skipped);
}

// Leaves injured-reserve reports out of the main file's records. mergeRecords does not apply this
// filter to an update file.
bool injuryKept(const TInjuryRec& rec)
{
    return rec.status() != kInjuredReserve;
}

// Builds the path for messages only; the files themselves are opened through the paths from locate
// and findRegular.
std::string displayPath(std::string_view name)
{
    std::string dir = program().ProgramDir;
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir + std::string(name);
}

// The folder is listed once for all the pro data files: `names` is its listing.
std::optional<fs::path> findRegular(const fs::path& dir, const FolderNames& names, std::string_view name)
{
    if (dir.empty()) { // no program folder: never fall back to the working folder
        return std::nullopt;
    }
    const fs::path p = names.find(name);
    // With an error code the check does not throw; a path that cannot be examined counts as not
    // found.
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) {
        return p;
    }
    return std::nullopt;
}

// The file, or its spare copy renamed to the file's name; null when neither exists.
std::optional<fs::path> locate(const fs::path& dir, const FolderNames& names, std::string_view name,
                               std::string_view spare)
{
    if (auto found = findRegular(dir, names, name)) {
        return found;
    }
    if (spare.empty()) {
        return std::nullopt;
    }
    const auto spareFound = findRegular(dir, names, spare);
    if (!spareFound) {
        return std::nullopt;
    }
    // The folder listing was made before this rename, so the new path is built here and not looked
    // up in names.
    const fs::path target = dir / std::string(name);
    std::error_code ec;
    fs::rename(*spareFound, target, ec);
    // A failed rename looks like a missing file to the caller, which reports it for a main file
    // and passes over it for an update.
    if (ec) {
        return std::nullopt;
    }
    return target;
}

// Deletes every case variant of a spare copy.
void deleteSpare(const fs::path& dir, const FolderNames& names, std::string_view spare)
{
    if (dir.empty()) {
        return;
    }
    for (const fs::path& p : names.findAll(spare)) {
        std::error_code ec;
        // symlink_status does not follow links, so a link to a folder is itself removed while a
        // real folder stays. The listing may still name a spare that locate has renamed; removing
        // a path that no longer exists does nothing.
        if (!fs::is_directory(fs::symlink_status(p, ec))) {
            fs::remove(p, ec);
        }
    }
}

// The file's bytes, read into `buffer` (valid until its next use).
std::optional<ByteView> readProFile(const fs::path& path, std::string_view name, std::string_view openError,
                                    std::size_t recordSize, ReadBuffer& buffer)
{
    try {
        // The extra record in the size makes room for the header.
        return readFileInto(path, recordSize * (kMaxProFileRecords + 1), buffer);
    } catch (const QuilError& e) {
        // A read error is shown here and turned into an empty result, so one bad file does not
        // stop the loading of the others.
        showError(std::string(openError) + displayPath(name) + "\r" + e.what());
        return std::nullopt;
    }
}

// The common scheme of a file with an update file. `readMain` gives false when the main file was
// rejected, which keeps its spare copy.
template <typename ReadMain, typename ReadUpdate>
bool loadWithUpdate(const fs::path& dir, const FolderNames& names, const ProFile& file, std::size_t recordSize,
                    ReadBuffer& buffer, ReadMain&& readMain, ReadUpdate&& readUpdate)
{
    // Without a readable main file the function returns early, leaving the update file and both
    // spares untouched.
    const auto mainPath = locate(dir, names, file.main, file.mainSpare);
    if (!mainPath) {
        showError(std::string(file.openError) + displayPath(file.main));
        return false;
    }
    const auto bytes = readProFile(*mainPath, file.main, file.openError, recordSize, buffer);
    if (!bytes) {
        return false;
    }
    // The spare goes only once the main file has been accepted. A rejected main file does not stop
    // the update from being read.
    if (readMain(*bytes)) {
        deleteSpare(dir, names, file.mainSpare);
    }
    if (const auto updatePath = locate(dir, names, file.update, file.updateSpare)) {
        // Reuses the buffer, which ends the life of the main file's bytes; readMain must be
        // finished with them by now.
        if (const auto update = readProFile(*updatePath, file.update, file.openError, recordSize, buffer)) {
            readUpdate(*update);
        }
    }
    deleteSpare(dir, names, file.updateSpare);
    return true;
}

// Writes the fields at the same offsets as a file record, so the usual accessors work on it. The
// derived mark is what lets the next DeriveProTransactions find the record and drop it. When the
// table is full, the record is only counted in skipped.
void appendDerived(int& skipped, std::int16_t player, std::uint8_t type, DayNumber date, std::uint8_t team,
                   std::uint8_t source)
{
    PlayerUnitState& s = players();
    if (s.ProTransactionCount >= kMaxProTransactions) {
        ++skipped;
        return;
    }
    TProTransactionRec rec;
    le::putI16(rec.raw, TProTransactionRec::kPlayer, player);
    le::putU8(rec.raw, TProTransactionRec::kType, type);
    le::putI32(rec.raw, TProTransactionRec::kDate, date);
    le::putU8(rec.raw, TProTransactionRec::kTeam, team);
    le::putU8(rec.raw, TProTransactionRec::kSource, source);
    rec.derived = true;
    s.ProTransactions[++s.ProTransactionCount] = rec;
}

// Sorts slots 1..count by date, equal dates keeping their order.
void sortByDate(FixedTable<TProTransactionRec, 1, kMaxProTransactions>& table, int count)
{
    // begin() is slot 1. Derived records are appended after the file's, so the stable sort puts
    // file records first among those of the same date.
    std::stable_sort(table.begin(), table.begin() + count,
                     [](const TProTransactionRec& a, const TProTransactionRec& b) { return a.date() < b.date(); });
}

} // namespace

// Gives false only for a main file that is too short or has 0 in its first two bytes, and then
// leaves the player records as they were. Skipped records still count as success.
bool ReadPlayersBytes(ByteView bytes, bool update, std::string_view fileName)
{
    PlayerUnitState& s = players();
    s.Revision = newRevision();
    // The size is tested first so that the two header bytes exist when they are read. An update
    // file is not tested: if it is too short, the loop below simply finds no records.
    if (!update && (bytes.size() < TPlayerRec::kSize || le::i16(bytes, 0) == 0)) {
        showError("Invalid Player Database");
        return false;
    }
    int skipped = 0;
    forEachRecord(bytes, TPlayerRec::kSize, [&](ByteView raw) {
        const int number = le::i16(raw, TPlayerRec::kNumber);
        // An empty record is passed over without counting as skipped, which also protects slot 0
        // and its "(None)" name.
        if (number == 0) {
            return;
        }
        if (!isPlayerNumber(number)) {
            ++skipped;
            return;
        }
        TPlayerRec& rec = s.PlayerData[number];
        // The whole record is replaced, so the last one read for a number wins; this is how an
        // update overrides the main file.
        std::memcpy(rec.raw.data(), raw.data(), TPlayerRec::kSize);
        // Saves the position as the file gave it, since the position field can be changed later.
        // The file's own byte at that offset is overwritten.
        rec.setDeliveredPosition(rec.position());
    });
    warnSkipped(fileName, skipped);
    return true;
}

void ReadInjuryBytes(ByteView bytes, bool update, std::string_view fileName)
{
    PlayerUnitState& s = players();
    mergeRecords(s.Injuries, s.InjuryCount, bytes, update, fileName, &injuryKept);
}

void ReadTransactionBytes(ByteView bytes, bool update, std::string_view fileName)
{
    PlayerUnitState& s = players();
    // The record type is spelled out because it cannot be deduced from a nullptr argument;
    // ReadInjuryBytes passes a real function and needs no such help.
    mergeRecords<TProTransactionRec>(s.ProTransactions, s.ProTransactionCount, bytes, update, fileName, nullptr);
}

void ReadGamesPlayedBytes(ByteView bytes, bool update, std::string_view fileName)
{
    PlayerUnitState& s = players();
    mergeRecords<TGamePlayedRec>(s.GamesPlayed, s.GamesPlayedCount, bytes, update, fileName, nullptr);
}

// Rankings go into PlayerFantasy but raise Revision, not StatusRevision, because they count as pro
// data. A player who is not in the file keeps the rankings already there.
void ReadRankingBytes(ByteView bytes, std::string_view fileName)
{
    PlayerUnitState& s = players();
    s.Revision = newRevision();
    const std::size_t records = bytes.size() / TRankingRec::kSize == 0 ? 0 : bytes.size() / TRankingRec::kSize - 1;
    int skipped = 0;
    for (std::size_t i = 0; i < records; ++i) {
        const ByteView raw = bytes.subspan((i + 1) * TRankingRec::kSize, TRankingRec::kSize);
        const int player = le::i16(raw, TRankingRec::kPlayer);
        const std::uint32_t r1 = le::u32(raw, TRankingRec::kRanking1);
        const std::uint32_t r2 = le::u32(raw, TRankingRec::kRanking2);
        // Tested before the values are narrowed to one byte: 256 would otherwise become 0, which
        // means unranked.
        if (!isPlayerNumber(player) || r1 > kMaxRanking || r2 > kMaxRanking) {
            ++skipped;
            continue;
        }
        TPlayerFantasyRec& f = s.PlayerFantasy[player];
        f.ranking1 = static_cast<std::uint8_t>(r1);
        f.ranking2 = static_cast<std::uint8_t>(r2);
    }
    warnSkipped(fileName, skipped);
}

// Rebuilds the drafted and retired records from the player database. Earlier derived records are
// dropped first, so repeated calls do not pile up duplicates. It needs the players, the team units
// and the file transactions in place.
void DeriveProTransactions()
{
    PlayerUnitState& s = players();
    s.Revision = newRevision();
    // Drop the previous derivation, keeping the file records in their order.
    int kept = 0;
    for (int i = 1; i <= s.ProTransactionCount; ++i) {
        if (!s.ProTransactions[i].derived) {
            // Closes the gaps: with file records in slots 1 and 3 and a derived one in 2, slot 3
            // moves to 2 and kept ends at 2.
            if (kept + 1 != i) {
                s.ProTransactions[kept + 1] = s.ProTransactions[i];
            }
            ++kept;
        }
    }
    // Clears the slots left behind by the move, so that no old record remains beyond the new
    // count.
    for (int i = kept + 1; i <= s.ProTransactionCount; ++i) {
        s.ProTransactions[i] = TProTransactionRec{};
    }
    s.ProTransactionCount = kept;

    int skipped = 0;
    for (int p = kFirstTeamUnit; p <= kMaxPlayer; ++p) {
        // Manual players are copied in as part of the league's view and are not pro data, so they
        // give no transactions.
        if (p >= kFirstManualPlayer && p <= kLastManualPlayer) {
            continue;
        }
        const TPlayerRec& rec = s.PlayerData[p];
        const int draftYear = rec.draftYear();
        const int finalSeason = rec.finalSeason();
        const auto number = static_cast<std::int16_t>(p);
        if (draftYear != 0) {
            const DayNumber start = leagueYearStartOf(draftYear);
            // A draft year the calendar does not cover gives no drafted record, and this is not
            // counted as skipped.
            if (start != kNoDate) {
                appendDerived(skipped, number, kTypeDrafted, start, rec.draftTeam(), kSourceDrafted);
            }
        }
        // With 9999 there is no real final season to take a date from, so the draft year has to
        // supply it; if that is 0 as well, no record is made.
        if (finalSeason != 0 && (finalSeason != kFinalSeasonSpecial || draftYear != 0)) {
            DayNumber date = kNoDate;
            if (finalSeason == kFinalSeasonSpecial) {
                const DayNumber start = leagueYearStartOf(draftYear);
                // Seven days after the drafted record's date, so the retirement sorts behind it.
                date = start == kNoDate ? kNoDate : start + 7;
            } else {
                // One week before the next league year: a final season of 2001 gives the start of
                // 2002 less 7 days. The season was widened to int, so adding 1 cannot wrap.
                const DayNumber next = leagueYearStartOf(finalSeason + 1);
                date = next == kNoDate ? kNoDate : next - 7;
            }
            if (date != kNoDate) {
                appendDerived(skipped, number, kTypeRetired, date, 0, kSourceRetired);
            }
        }
    }
    if (skipped > 0) {
        showWarning("Pro transactions: " + std::to_string(skipped) +
                    " derived records outside the table limits were skipped.");
    }
    // Sorts file and derived records together, which puts the whole table in date order.
    if (s.ProTransactionCount >= 2) {
        sortByDate(s.ProTransactions, s.ProTransactionCount);
    }
}

// Loads the files in an order the later steps depend on. A file that cannot be read is reported
// and the rest still load. One buffer serves them all, so each reader must copy what it needs
// before the next file is read.
void LoadPlayerFiles()
{
    const fs::path dir(program().ProgramDir);
    const FolderNames names(dir);
    ReadBuffer buffer; // every file in turn

    loadWithUpdate(
        dir, names, kPlayersFile, TPlayerRec::kSize, buffer,
        [](ByteView b) { return ReadPlayersBytes(b, false, kPlayersFile.main); },
        [](ByteView b) { ReadPlayersBytes(b, true, kPlayersFile.update); });
    // Comes after the player file and its update so that the built units replace any records with
    // the same numbers. It runs even if the player file failed to load.
    BuildTeamUnits();

    loadWithUpdate(
        dir, names, kInjuryFile, TInjuryRec::kSize, buffer,
        [](ByteView b) {
            ReadInjuryBytes(b, false, kInjuryFile.main);
            return true;
        },
        [](ByteView b) { ReadInjuryBytes(b, true, kInjuryFile.update); });

    loadWithUpdate(
        dir, names, kTransactFile, TProTransactionRec::kSize, buffer,
        [](ByteView b) {
            ReadTransactionBytes(b, false, kTransactFile.main);
            return true;
        },
        [](ByteView b) { ReadTransactionBytes(b, true, kTransactFile.update); });
    // Has to follow the transaction file, because reading its main file sets the count back to 0
    // and would lose the derived records. It also uses the draft years that BuildTeamUnits has
    // just set.
    DeriveProTransactions();

    loadWithUpdate(
        dir, names, kGamePlayFile, TGamePlayedRec::kSize, buffer,
        [](ByteView b) {
            ReadGamesPlayedBytes(b, false, kGamePlayFile.main);
            return true;
        },
        [](ByteView b) { ReadGamesPlayedBytes(b, true, kGamePlayFile.update); });

    if (const auto path = findRegular(dir, names, kHuddleFile.main)) {
        if (const auto bytes =
                readProFile(*path, kHuddleFile.main, kHuddleFile.openError, TRankingRec::kSize, buffer)) {
            ReadRankingBytes(*bytes, kHuddleFile.main);
        }
    } else {
        // Reports only a missing file; a read failure has already been shown by readProFile.
        showError(std::string(kHuddleFile.openError) + displayPath(kHuddleFile.main));
    }
}

} // namespace quil
