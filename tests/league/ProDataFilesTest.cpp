// SPDX-License-Identifier: MIT
#include "league/ProDataFiles.h"

#include "league/PackedName.h"
#include "league/PlayerTables.h"
#include "tests/league/ProDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace quil::test {
namespace {

namespace fs = std::filesystem;

using ProDataFiles = ProDataFolder;

// Writes data files into a test folder, loads them with LoadPlayerFiles or a single reader, and
// compares the global tables and the recorded messages with what the file rules demand. A main
// file starts its table over, an update file is merged into it, and derived transactions are then
// added and sorted by date. The merge and the sort are also compared with plain reference versions
// on random and crafted input. Counted tables use indexes from 1 up to their count.
std::string nameOf(int player)
{
    std::string text = UnpackName(players().PlayerData[player].packedName());
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST_F(ProDataFiles, eachMissingFileGivesItsMessageAndTheOthersStillLoad)
{
    struct Case
    {
        std::string file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"PLAYERS.Z99", "Unable to Open Player File: \r"},
        {"INJURY.Z99", "Unable to Open Player Injury File: \r"},
        {"TRANSACT.Z99", "Unable to Open Pro Transaction File: \r"},
        {"GAMEPLAY.Z99", "Unable to Open Games Played File: \r"},
        {"HUDDLE.Z99", "Unable to Open Huddle Ranking File: \r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A missing file leaves its old table in place, so without a reset the records of the case
        // before would hide the missing load.
        players().reset();
        recorder->clear();
        // The case before removed one of the files, so the whole set is written again before the
        // next one is taken away.
        writeMinimalFiles();
        fs::remove(dir / c.file);
        LoadPlayerFiles();
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].type, MessageType::Error);
        // A carriage return separates the message from the path of the file.
        EXPECT_EQ(recorder->messages[0].text, c.message + program().ProgramDir + c.file);
        EXPECT_EQ(players().PlayerData[1000].number(), c.file == "PLAYERS.Z99" ? 0 : 1000);
        EXPECT_EQ(players().InjuryCount, c.file == "INJURY.Z99" ? 0 : 1);
        EXPECT_EQ(players().GamesPlayedCount, c.file == "GAMEPLAY.Z99" ? 0 : 1);
        EXPECT_EQ(players().PlayerFantasy[1000].ranking1, c.file == "HUDDLE.Z99" ? 0 : 7);
        EXPECT_EQ(players().PlayerData[501].number(), 501); // team units in every case
    }
}

TEST_F(ProDataFiles, missingMainFileKeepsTheTableItHeld)
{
    writeMinimalFiles();
    LoadPlayerFiles();
    ASSERT_EQ(players().InjuryCount, 1);
    fs::remove(dir / "INJURY.Z99");
    // This record has status 1 and the main file's record has status 2. The count and the status
    // together show that the old record stayed and the update was not merged.
    write("INJURY!.Z99", injuryFile({{1000, dayNumber(1999, 9, 21), 1, 3}})); // skipped with its main file
    LoadPlayerFiles();
    EXPECT_EQ(players().InjuryCount, 1);
    EXPECT_EQ(players().Injuries[1].status(), 2);
}

TEST_F(ProDataFiles, spareCopyTakesTheMainFilesNameAndUpdateSparesAreDeleted)
{
    writeMinimalFiles();
    fs::remove(dir / "PLAYERS.Z99");
    write("Players.~99", playersFile({{.number = 1200, .name = "JONES,AL", .position = 3}}));
    // The base name of an update file ends in an exclamation mark and has at most eight
    // characters, so TRANSACT becomes TRANSAC! and GAMEPLAY becomes GAMEPLA!.
    for (const char* spare : {"PLAYERS!.~99", "injury!.~99", "TRANSAC!.~99", "GAMEPLA!.~99", "INJURY.~99"}) {
        write(spare, Bytes(3));
    }
    // A second spelling of a name used above. On a file system that tells case apart both files
    // exist, and both must go.
    write("gamepla!.~99", Bytes(3));
    LoadPlayerFiles();
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_TRUE(exists("PLAYERS.Z99"));
    EXPECT_FALSE(exists("Players.~99"));
    // The name comes from the renamed spare copy, which shows that it was also read in the same
    // load.
    EXPECT_EQ(nameOf(1200), "JONES,AL");
    for (const char* spare :
         {"PLAYERS!.~99", "injury!.~99", "TRANSAC!.~99", "GAMEPLA!.~99", "gamepla!.~99", "INJURY.~99"}) {
        EXPECT_FALSE(exists(spare)) << spare;
    }
    // A missing update file with a spare copy: the spare becomes the update file and is read.
    write("TRANSAC!.~99", transactionFile({{1000, 2, dayNumber(1999, 10, 1), 0, 1}}));
    LoadPlayerFiles();
    EXPECT_TRUE(exists("TRANSAC!.Z99"));
    EXPECT_FALSE(exists("TRANSAC!.~99"));
}

TEST_F(ProDataFiles, namesAreFoundWithoutRegardToCaseAndTheExactSpellingWins)
{
    writeMinimalFiles();
    fs::remove(dir / "PLAYERS.Z99");
    write("players.z99", playersFile({{.number = 1300, .name = "LOWER,CASE"}}));
    LoadPlayerFiles();
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(nameOf(1300), "LOWER,CASE");

    write("PLAYERS.Z99", playersFile({{.number = 1301, .name = "EXACT,NAME"}}));
    // Clears player 1300 from the load before. Both spellings may now be in the folder, and a 0 at
    // 1300 shows that only the exact one was read.
    players().reset();
    LoadPlayerFiles();
    EXPECT_EQ(nameOf(1301), "EXACT,NAME");
    EXPECT_EQ(players().PlayerData[1300].number(), 0);
}

TEST_F(ProDataFiles, zeroHeaderRejectsTheMainFileButAppliesTheUpdateAndKeepsTheSpare)
{
    writeMinimalFiles();
    // The 0 after the records is the header word, and a zero there makes the loader refuse the
    // main file.
    write("PLAYERS.Z99", playersFile({{.number = 1000, .name = "MAIN,RECORD"}}, 0));
    write("PLAYERS.~99", playersFile({{.number = 1000, .name = "GOOD,COPY"}}));
    write("PLAYERS!.Z99", playersFile({{.number = 1001, .name = "UPDATE,RECORD"}}));
    LoadPlayerFiles();
    ASSERT_EQ(texts(), std::vector<std::string>{"Invalid Player Database"});
    EXPECT_EQ(recorder->messages[0].type, MessageType::Error);
    // Player 1000 is in both the refused main file and the spare copy, so an empty record shows
    // that neither was used.
    EXPECT_EQ(players().PlayerData[1000].number(), 0);
    EXPECT_EQ(nameOf(1001), "UPDATE,RECORD");
    EXPECT_EQ(nameOf(501), "BUFFALO DEFENSE");
    EXPECT_TRUE(exists("PLAYERS.~99"));
}

TEST_F(ProDataFiles, playerRecordsReplaceByNumberAndKeepTheirUnusedBytes)
{
    writeMinimalFiles();
    // These bytes go to offsets 2 to 5 and the 42 below to offsets 44 to 85. No accessor covers
    // them, so they are compared raw after loading.
    Bytes low = {std::byte{0xA1}, std::byte{0xA2}, std::byte{0xA3}, std::byte{0xA4}};
    Bytes high(42);
    for (std::size_t i = 0; i < high.size(); ++i) {
        high[i] = static_cast<std::byte>(0xC0 + i);
    }
    // Numbers 7000 and -5 lie outside the table and make up the 2 skipped records of the warning.
    // Number 0 marks an empty record and is passed over without being counted. The 40 bytes at the
    // end are less than one record and are ignored.
    write("PLAYERS.Z99",
          playersFile({{.number = 1000, .name = "MAIN,ONE", .position = 4, .deliveredPosition = 9},
                       {.number = 0, .name = "EMPTY,SLOT", .position = 3},
                       {.number = 1001, .name = "MAIN,TWO", .position = 3, .unused2to5 = low, .unused44to85 = high},
                       {.number = 7000, .name = "TOO,HIGH"},
                       {.number = -5, .name = "BELOW,ZERO"}},
                      1, 40));
    write("PLAYERS!.Z99", playersFile({{.number = 1000, .name = "UPDATED,ONE", .position = 5},
                                       {.number = 1002, .name = "NEW,THREE", .position = 6}}));
    players().PlayerData[1500].setNumber(1500); // absent from the files: kept
    LoadPlayerFiles();
    EXPECT_EQ(texts(), std::vector<std::string>{"PLAYERS.Z99: 2 records outside the table limits were skipped."});
    EXPECT_EQ(recorder->messages[0].type, MessageType::Warning);
    EXPECT_EQ(nameOf(1000), "UPDATED,ONE");
    // The main record was delivered with 9, but the update replaced the whole record, so the
    // delivered position now equals the update's position 5.
    EXPECT_EQ(players().PlayerData[1000].deliveredPosition(), 5);
    EXPECT_EQ(nameOf(1002), "NEW,THREE");
    EXPECT_EQ(players().PlayerData[1500].number(), 1500);
    EXPECT_EQ(players().PlayerData[0].number(), 0);
    EXPECT_EQ(UnpackName(players().PlayerData[0].packedName()), ""); // number 0 never lands in slot 0

    const TPlayerRec& two = players().PlayerData[1001];
    EXPECT_EQ(two.position(), 3);
    EXPECT_EQ(two.deliveredPosition(), 3);
    EXPECT_TRUE(std::equal(low.begin(), low.end(), two.raw.begin() + 2));
    EXPECT_TRUE(std::equal(high.begin(), high.end(), two.raw.begin() + 44));
}

// The three counted files with an update file: each one's reader and its table's records as bytes.
struct CountedKind
{
    std::string name;
    std::size_t size;
    std::size_t capacity;
    // The flag chooses the mode: false starts the table over from a main file, true merges an
    // update file into it.
    std::function<void(ByteView, bool)> read;
    // Gives copies of the rows, so a result stays as it was when the table is read again.
    std::function<std::vector<Bytes>()> table;
};

std::vector<CountedKind> countedKinds()
{
    auto rows = [](auto& table, int count) {
        std::vector<Bytes> out;
        // Row 0 is not part of a table's content, so the copy runs from 1 up to and including the
        // count.
        for (int i = 1; i <= count; ++i) {
            out.emplace_back(table[i].raw.begin(), table[i].raw.end());
        }
        return out;
    };
    // The table functions capture the row copier by value, because they are called after this
    // function has returned. The table and its count are looked up at each call and so are always
    // current.
    return {
        {"INJURY", 8, kMaxInjuries, [](ByteView b, bool u) { ReadInjuryBytes(b, u, "INJURY"); },
         [=] { return rows(players().Injuries, players().InjuryCount); }},
        {"TRANSACT", 9, kMaxProTransactions, [](ByteView b, bool u) { ReadTransactionBytes(b, u, "TRANSACT"); },
         [=] { return rows(players().ProTransactions, players().ProTransactionCount); }},
        {"GAMEPLAY", 6, kMaxGamesPlayed, [](ByteView b, bool u) { ReadGamesPlayedBytes(b, u, "GAMEPLAY"); },
         [=] { return rows(players().GamesPlayed, players().GamesPlayedCount); }},
    };
}

// A counted file of `records`: a header record, then the records.
Bytes counted(const CountedKind& kind, const std::vector<Bytes>& records)
{
    // The header record is all zeros. These three readers accept that, unlike the player file,
    // whose zero header is refused.
    Bytes out(kind.size);
    for (const Bytes& r : records) {
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// The add-and-withdraw rule, over each counted file's reader.
TEST_F(ProDataFiles, updateRecordsWithdrawEqualRecordsOrAreAppended)
{
    for (const CountedKind& k : countedKinds()) {
        SCOPED_TRACE(k.name);
        auto rec = [&](int player, int tag) {
            Bytes r(k.size);
            le::putI16(r, 0, static_cast<std::int16_t>(player));
            // The tag goes in the next-to-last byte, which is offset 6, 7 or 4 for the three
            // record sizes 8, 9 and 6.
            r[k.size - 2] = static_cast<std::byte>(tag); // a status, team or week byte, never 5 in INJURY's status
            r[2] = std::byte{1};
            return r;
        };
        const auto fileOf = [&](const std::vector<Bytes>& records) { return counted(k, records); };
        const Bytes a = rec(1000, 1), b = rec(1001, 2), c = rec(1002, 3), d = rec(1003, 4), e = rec(1004, 1);
        k.read(fileOf({a, b, c, b, d}), false);
        // B is stored twice and one update record withdraws both copies. E is not stored, so it is
        // appended.
        k.read(fileOf({b, e}), true);
        // Scanning from the last: the second B takes D in its place, then the first B takes D again.
        EXPECT_EQ(k.table(), (std::vector<Bytes>{a, d, c, e}));
        // A main file restarts the table.
        k.read(fileOf({c}), false);
        EXPECT_EQ(k.table(), std::vector<Bytes>{c});
    }
    EXPECT_TRUE(recorder->messages.empty());
}

// The record-by-record rule as it was first written: each update record compared with every stored record.
std::vector<Bytes> mergeOneByOne(std::vector<Bytes> table, const std::vector<Bytes>& update, std::size_t capacity,
                                 int& skipped)
{
    for (const Bytes& rec : update) {
        // A record outside the table is skipped before any comparison, so it can neither withdraw
        // nor add anything.
        if (le::i16(rec, 0) < 0 || le::i16(rec, 0) > kMaxPlayer) {
            ++skipped;
            continue;
        }
        bool removed = false;
        // Going from the end to the front means that the record moved into a gap has already been
        // compared. With the table x, y, y and the update y, the last two rows fall away one after
        // the other and x remains.
        for (std::size_t i = table.size(); i >= 1; --i) {
            if (i <= table.size() && table[i - 1] == rec) {
                table[i - 1] = table.back();
                table.pop_back();
                removed = true;
            }
        }
        // An update record either withdraws or adds, never both. If it comes twice and is not
        // stored, the first adds it and the second takes it out again.
        if (!removed) {
            // Capacity is tested for each record as it comes, so a withdrawal earlier in the
            // update makes room for a later addition.
            if (table.size() < capacity) {
                table.push_back(rec);
            } else {
                ++skipped;
            }
        }
    }
    return table;
}

// Reads `main`, then merges `update`, and expects the table the one-by-one rule leaves and one warning when
// it skipped any record.
void expectMergeAsOneByOne(const CountedKind& k, const std::vector<Bytes>& main, const std::vector<Bytes>& update,
                           RecordingUi& ui)
{
    ui.clear();
    k.read(counted(k, main), false);
    int skipped = 0;
    // The reference starts from the table as the reader left it after the main file, so the main
    // file's own skipped records affect both sides alike.
    const std::vector<Bytes> want = mergeOneByOne(k.table(), update, k.capacity, skipped);
    // Drops any warning from the main file, so that the last check counts only what the merge
    // reports.
    ui.clear();
    k.read(counted(k, update), true);
    const std::vector<Bytes> got = k.table();
    // Stops on a different size, since the full comparison below would only say that the tables
    // differ.
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want); // thousands of records: no listing
    // However many records were skipped, the merge gives a single warning.
    EXPECT_EQ(ui.messages.size(), skipped > 0 ? 1u : 0u);
}

// The indexed merge leaves each table exactly as the one-by-one rule does: random main and update files over
// a few distinct records (so that most records repeat), some players out of range, tables filled to capacity.
TEST_F(ProDataFiles, updateMergeMatchesTheRecordByRecordRuleOnRandomFiles)
{
    // A fixed seed repeats the same files on each run. The output of this engine is set by the C++
    // standard, and the remainders are taken from it directly, so the values do not depend on the
    // library.
    std::mt19937 random(20261217);
    for (const CountedKind& k : countedKinds()) {
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(k.name + " round " + std::to_string(round));
            // Between 1 and 12 base records, so even a file of 60 records repeats most of them.
            const int distinct = 1 + static_cast<int>(random() % 12);
            auto rec = [&] {
                Bytes r(k.size);
                const int n = static_cast<int>(random() % static_cast<unsigned>(distinct));
                // The base number is split over player and third byte: 7 gives player 1003 and
                // byte 2. About one record in 40 gets player 6001, just past the last valid
                // number, to exercise the skip count.
                le::putI16(r, 0, static_cast<std::int16_t>(random() % 40 == 0 ? 6001 : 1000 + n % 4));
                r[2] = static_cast<std::byte>(n / 4 + 1); // INJURY's status byte stays 0, never injured reserve
                // The last byte too: records that differ only there (a transaction's ninth byte) stay apart.
                r[k.size - 1] = static_cast<std::byte>(random() % 2);
                return r;
            };
            // Half the rounds fill the table to within a few records of its capacity.
            const std::size_t mainSize = round % 2 == 0 ? random() % 60 : k.capacity - random() % 20;
            std::vector<Bytes> main, update;
            for (std::size_t i = 0; i < mainSize; ++i) {
                main.push_back(rec());
            }
            for (std::size_t i = random() % 80; i > 0; --i) {
                update.push_back(rec());
            }
            expectMergeAsOneByOne(k, main, update, recorder.get());
        }
    }
}

// The same over many distinct records, so that the index holds long runs whose records move back when one
// leaves, and withdrawals move records all over the table: main files with repeats, updates mixing
// withdrawals of stored records, repeats and new records.
TEST_F(ProDataFiles, updateMergeMatchesTheRecordByRecordRuleOnManyDistinctRecords)
{
    std::mt19937 random(20261218);
    for (const CountedKind& k : countedKinds()) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(k.name + " round " + std::to_string(round));
            std::vector<Bytes> pool(3000);
            for (Bytes& r : pool) {
                r.resize(k.size);
                for (std::byte& b : r) {
                    b = static_cast<std::byte>(random() % 4); // small values: records near one another
                }
                // Player numbers spread over 0 to 5999, with about one record in 200 out of range
                // at 6001.
                le::putI16(r, 0, static_cast<std::int16_t>(random() % 200 == 0 ? 6001 : random() % 6000));
                if (k.name == "INJURY") {
                    r[6] = std::byte{1}; // never injured reserve
                }
            }
            const auto draw = [&](const std::vector<Bytes>& from) { return from[random() % from.size()]; };
            std::vector<Bytes> main, update;
            // 1500 draws from 3000 records, with repeats allowed, so some records are stored more
            // than once and many not at all.
            for (int i = 0; i < 1500; ++i) {
                main.push_back(draw(pool));
            }
            for (int i = 0; i < 1500; ++i) {
                // About a third of the update withdraws from the main file, a third comes from the
                // whole pool, and a third repeats an earlier update record and so reverses what
                // that one did.
                const unsigned pick = random() % 3;
                // The first update record has no earlier one to repeat. Drawing from an empty list
                // would divide by zero, so it comes from the pool.
                update.push_back(pick == 0        ? draw(main)
                                 : pick == 1      ? draw(pool)
                                 : update.empty() ? draw(pool)
                                                  : draw(update));
            }
            expectMergeAsOneByOne(k, main, update, recorder.get());
        }
    }
}

// Crafted files (as bench/UpdateMergeBench.cpp times them at full size): a main file whose every other record
// is one record, withdrawn at once with every copy moving the table's last record; and records alike but in
// their last two bytes, withdrawn last first. Then as many new records.
TEST_F(ProDataFiles, updateMergeMatchesTheRecordByRecordRuleOnCraftedRecords)
{
    for (const CountedKind& k : countedKinds()) {
        SCOPED_TRACE(k.name);
        // The number is split over the last two bytes, high part first: 1199 is 0x04AF and gives
        // 04 and AF. Records of one kind are therefore equal in all the bytes before these.
        auto rec = [&](int n, int kind) {
            Bytes r(k.size);
            le::putI16(r, 0, 1000);
            r[2] = static_cast<std::byte>(kind);
            r[k.size - 2] = static_cast<std::byte>(n >> 8); // below 5: never injured reserve in INJURY's status
            r[k.size - 1] = static_cast<std::byte>(n & 0xFF);
            return r;
        };
        constexpr int kRecords = 1200;
        std::vector<Bytes> main, update;
        // The even places hold 600 copies of one record, and the odd places hold 600 different
        // ones.
        for (int i = 0; i < kRecords; ++i) {
            main.push_back(i % 2 == 0 ? rec(0, 9) : rec(i, 1));
        }
        update.push_back(rec(0, 9));
        // Runs through 1199, 1197 and so on down to 1. Together with the record above, this
        // withdraws the whole main file and leaves the table empty.
        for (int i = kRecords - 1; i >= 0; i -= 2) {
            update.push_back(rec(i, 1));
        }
        // Kind 2 does not occur in the main file, so these 600 records are additions to the
        // emptied table.
        for (int i = 0; i < kRecords / 2; ++i) {
            update.push_back(rec(i, 2));
        }
        expectMergeAsOneByOne(k, main, update, recorder.get());

        main.clear();
        update.clear();
        for (int i = 0; i < kRecords; ++i) {
            main.push_back(rec(i, 1));
        }
        // Takes out 1199, 1196 and so on down to 2, which is 400 of the 1200 records. The rows
        // moved into the gaps come from the end of the table, and 800 remain before the new ones
        // are added.
        for (int i = kRecords - 1; i >= 0; i -= 3) {
            update.push_back(rec(i, 1));
        }
        for (int i = 0; i < kRecords / 2; ++i) {
            update.push_back(rec(i, 2));
        }
        expectMergeAsOneByOne(k, main, update, recorder.get());
    }
}

TEST_F(ProDataFiles, mainInjuryOnInjuredReserveNeverReachesTheTable)
{
    writeMinimalFiles();
    // Only the record with status 5 is dropped. Status 4 stays and moves up to row 1, since a
    // dropped record leaves no gap.
    write("INJURY.Z99", injuryFile({{1000, dayNumber(1999, 9, 14), 5, 23}, {1001, dayNumber(1999, 9, 14), 4, 3}}));
    write("INJURY!.Z99", injuryFile({{1002, dayNumber(1999, 9, 21), 5, 3}}));
    LoadPlayerFiles();
    ASSERT_EQ(players().InjuryCount, 2);
    EXPECT_EQ(players().Injuries[1].player(), 1001);
    EXPECT_EQ(players().Injuries[2].player(), 1002); // the update file keeps status 5
}

TEST_F(ProDataFiles, tablesSkipRecordsBeyondTheirCapacityWithOneWarning)
{
    writeMinimalFiles();
    // A main file keeps equal records side by side; the withdrawal rule is for updates only. Of
    // these 5002, 2 are beyond the capacity of 5000, and player 6001 below is the third skipped
    // record.
    std::vector<InjurySpec> many(5002, InjurySpec{1000, dayNumber(1999, 9, 14), 1, 2});
    many.push_back({6001, dayNumber(1999, 9, 14), 1, 2});
    write("INJURY.Z99", injuryFile(many, 5));
    LoadPlayerFiles();
    EXPECT_EQ(players().InjuryCount, 5000);
    EXPECT_EQ(texts(), std::vector<std::string>{"INJURY.Z99: 3 records outside the table limits were skipped."});
}

TEST_F(ProDataFiles, derivedTransactionsNearCapacityAreSkippedWithOneWarning)
{
    writeMinimalFiles();
    // 14900 file records leave room for 100 of the 248 team units' draft records.
    std::vector<TransactionSpec> many(14900, TransactionSpec{1000, 1, dayNumber(1999, 9, 1), 4, 1});
    write("TRANSACT.Z99", transactionFile(many));
    LoadPlayerFiles();
    // The table ends exactly full: 100 of the 248 derived records fit, and the other 148 appear as
    // one number in the warning.
    EXPECT_EQ(players().ProTransactionCount, 15000);
    EXPECT_EQ(texts(),
              std::vector<std::string>{"Pro transactions: 148 derived records outside the table limits were skipped."});
}

struct Derived
{
    int player;
    int type;
    DayNumber date;
    int team;
    int source;
    // Compares field by field, which lets whole vectors of these be compared in the tests.
    bool operator==(const Derived&) const = default;
};

// Collects one player's transactions in table order, so a comparison with the result also checks
// the order by date.
std::vector<Derived> transactionsOf(int player)
{
    std::vector<Derived> out;
    const PlayerUnitState& s = players();
    for (int i = 1; i <= s.ProTransactionCount; ++i) {
        const TProTransactionRec& r = s.ProTransactions[i];
        if (r.player() == player) {
            out.push_back({r.player(), r.type(), r.date(), r.team(), r.source()});
        }
    }
    return out;
}

TEST_F(ProDataFiles, draftAndRetirementGiveDerivedTransactions)
{
    writeMinimalFiles();
    // Without the transaction file, whatever the table holds after the load was derived from
    // player records.
    fs::remove(dir / "TRANSACT.Z99");
    write("PLAYERS.Z99",
          playersFile({
              {.number = 1000, .name = "DRAFTED,NINETYFIVE", .draftTeam = 7, .draftYear = 1995},
              {.number = 1001, .name = "RETIRED,NINETYSEVEN", .finalSeason = 1997, .draftTeam = 3, .draftYear = 1990},
              {.number = 1002, .name = "SPECIAL,DRAFTED", .finalSeason = 9999, .draftTeam = 2, .draftYear = 1995},
              {.number = 1003, .name = "SPECIAL,UNDRAFTED", .finalSeason = 9999},
              {.number = 1004, .name = "OUT,OFRANGE", .finalSeason = 2002, .draftTeam = 2, .draftYear = 2005},
          }));
    // These records have a draft year and a team, which would give a draft transaction for other
    // players. Numbers 800 to 898 must be left out.
    for (int p = 800; p <= 898; ++p) { // the previous league's manual players
        players().PlayerData[p].setNumber(static_cast<std::int16_t>(p));
        players().PlayerData[p].setDraftYear(1988);
        players().PlayerData[p].setDraftTeam(4);
    }
    LoadPlayerFiles();
    ASSERT_EQ(texts(), std::vector<std::string>{"Unable to Open Pro Transaction File: \r" + program().ProgramDir +
                                                "TRANSACT.Z99"});
    // A draft year gives type 8 with source 5, dated in the April of that year and with the
    // drafting team.
    EXPECT_EQ(transactionsOf(1000), (std::vector<Derived>{{1000, 8, dayNumber(1995, 4, 22), 7, 5}}));
    // A final season gives type 9 with source 6 and no team. It is dated in the year after the
    // season, so 1997 gives 11 April 1998.
    EXPECT_EQ(transactionsOf(1001),
              (std::vector<Derived>{{1001, 8, dayNumber(1990, 4, 22), 3, 5}, {1001, 9, dayNumber(1998, 4, 11), 0, 6}}));
    // Final season 9999 does not count as a year. The type 9 record comes a week after the draft
    // instead, on 29 April 1995, and a player without a draft gets none.
    EXPECT_EQ(transactionsOf(1002),
              (std::vector<Derived>{{1002, 8, dayNumber(1995, 4, 22), 2, 5}, {1002, 9, dayNumber(1995, 4, 29), 0, 6}}));
    EXPECT_TRUE(transactionsOf(1003).empty());
    EXPECT_TRUE(transactionsOf(1004).empty()); // neither 2005 nor 2003 has a league year
    EXPECT_EQ(players().PlayerData[1004].number(), 1004);
    // Team units have draft year 1970 and get a fixed date of 1 April, which puts them ahead of
    // the players' records here.
    EXPECT_EQ(transactionsOf(501), (std::vector<Derived>{{501, 8, dayNumber(1970, 4, 1), 1, 5}}));
    for (int p = 800; p <= 898; ++p) {
        EXPECT_TRUE(transactionsOf(p).empty()) << p;
    }
    const int count = players().ProTransactionCount;
    // The five are one for player 1000 and two each for 1001 and 1002.
    EXPECT_EQ(count, 248 + 5);

    // Loading again without TRANSACT.Z99 replaces the derivation instead of adding to it.
    std::vector<Derived> before;
    for (int i = 1; i <= count; ++i) {
        const auto& r = players().ProTransactions[i];
        before.push_back({r.player(), r.type(), r.date(), r.team(), r.source()});
    }
    // There is no reset before this load, so derived records left from the first one would raise
    // the count.
    LoadPlayerFiles();
    ASSERT_EQ(players().ProTransactionCount, count);
    for (int i = 1; i <= count; ++i) {
        const auto& r = players().ProTransactions[i];
        EXPECT_EQ((Derived{r.player(), r.type(), r.date(), r.team(), r.source()}),
                  before[static_cast<std::size_t>(i - 1)]);
    }
}

TEST_F(ProDataFiles, fileTransactionsSortStablyByDateAmongDerivedOnes)
{
    writeMinimalFiles();
    const DayNumber day = dayNumber(1999, 10, 5);
    // The release stands before the signing of the same day, and a sort that changed their order
    // would leave the player without a team. The record of the day before stands last in the file
    // and has to move ahead of both.
    write("TRANSACT.Z99", transactionFile({
                              {1000, 2, day, 0, 1},                   // release
                              {1000, 1, day, 12, 1},                  // signing the same day
                              {1001, 8, dayNumber(1980, 1, 1), 3, 5}, // a file record with a derived source
                              {1000, 7, day - 1, 9, 1},
                          }));
    LoadPlayerFiles();
    LoadPlayerFiles(); // the file records are read again, the derived ones made again
    const PlayerUnitState& s = players();
    ASSERT_EQ(s.ProTransactionCount, 4 + 248);
    for (int i = 2; i <= s.ProTransactionCount; ++i) {
        EXPECT_LE(s.ProTransactions[i - 1].date(), s.ProTransactions[i].date());
    }
    // This file record has source 5 like the derived draft records, yet it must still be there
    // exactly once after the second load.
    EXPECT_EQ(transactionsOf(1001), (std::vector<Derived>{{1001, 8, dayNumber(1980, 1, 1), 3, 5}}));
    const std::vector<Derived> own = transactionsOf(1000);
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0].type, 7);
    EXPECT_EQ(own[1].type, 2);
    EXPECT_EQ(own[2].type, 1);
    // The signing has the latest date in the table and follows the release in the file, so it has
    // to be the very last row.
    EXPECT_EQ(s.ProTransactions[s.ProTransactionCount].type(), 1);
}

// The date sort against a stable comparison sort on random tables: dates over the whole range (every byte
// varying, negative ones too) and dates crowded on a few days (most bytes equal), each record tagged by its
// file position so that equal dates show their order.
TEST_F(ProDataFiles, dateSortMatchesAStableSortOnRandomDates)
{
    std::mt19937 random(20261218);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const bool wide = round % 2 == 0;
        std::vector<TransactionSpec> file;
        // The first two rounds have 1 to 5 records to cover tiny tables, the others 3000 to 4999.
        const int size = round < 2 ? 1 + static_cast<int>(random() % 5) : 3000 + static_cast<int>(random() % 2000);
        for (int i = 0; i < size; ++i) {
            // The engine gives 32-bit unsigned values, and converting them to a signed day number
            // makes about half of them negative. A sort that took the bytes as unsigned would put
            // those last.
            const auto date =
                wide ? static_cast<DayNumber>(random()) : dayNumber(1999, 9, 1) + static_cast<DayNumber>(random() % 5);
            // With fewer than 5000 records the player number alone tells the file position, so two
            // records of equal date can be told apart.
            file.push_back({1 + i % 5000, 1 + i % 3, date, (i / 5000) % 128, i % 256});
        }
        players().reset(); // no player records: no derived transactions
        ReadTransactionBytes(transactionFile(file), false, "TRANSACT.Z99");
        // The derivation also sorts the table by date. With no player records there is nothing to
        // add, so only the sort shows.
        DeriveProTransactions();
        std::stable_sort(file.begin(), file.end(),
                         [](const TransactionSpec& a, const TransactionSpec& b) { return a.date < b.date; });
        const PlayerUnitState& st = players();
        ASSERT_EQ(st.ProTransactionCount, size);
        std::vector<Derived> got, want;
        for (int i = 1; i <= size; ++i) {
            const TProTransactionRec& r = st.ProTransactions[i];
            got.push_back({r.player(), r.type(), r.date(), r.team(), r.source()});
            const TransactionSpec& w = file[static_cast<std::size_t>(i - 1)];
            want.push_back({w.player, w.type, w.date, w.team, w.source});
        }
        EXPECT_TRUE(got == want); // thousands of records: no listing
    }
}

TEST_F(ProDataFiles, rankingsAreStoredAndCheckedAgainstTheirBounds)
{
    writeMinimalFiles();
    players().PlayerFantasy[1500].ranking1 = 44; // not named: kept
    // Ranking 300 is above the limit of 255 and player 7000 is outside the table, which makes the
    // 2 skipped records. Exactly 255 is still stored. The 7 bytes at the end are less than one
    // record.
    write("HUDDLE.Z99", rankingFile({{1000, 3, 4}, {1001, 300, 1}, {7000, 1, 1}, {1002, 255, 0}}, 7));
    LoadPlayerFiles();
    EXPECT_EQ(texts(), std::vector<std::string>{"HUDDLE.Z99: 2 records outside the table limits were skipped."});
    const auto& f = players().PlayerFantasy;
    EXPECT_EQ(f[1000].ranking1, 3);
    EXPECT_EQ(f[1000].ranking2, 4);
    EXPECT_EQ(f[1001].ranking1, 0);
    EXPECT_EQ(f[1002].ranking1, 255);
    EXPECT_EQ(f[1500].ranking1, 44);
}

TEST_F(ProDataFiles, entriesThatAreNotFilesCountAsMissing)
{
    writeMinimalFiles();
    fs::remove(dir / "HUDDLE.Z99");
    fs::create_directory(dir / "HUDDLE.Z99"); // a folder where the file should be
    fs::remove(dir / "INJURY.Z99");
    // The link points to a name that does not exist, so an entry is in the folder but there is no
    // file to read.
    fs::create_symlink(dir / "nowhere", dir / "INJURY.Z99");
    LoadPlayerFiles();
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(texts()[0], "Unable to Open Player Injury File: \r" + program().ProgramDir + "INJURY.Z99");
    EXPECT_EQ(texts()[1], "Unable to Open Huddle Ranking File: \r" + program().ProgramDir + "HUDDLE.Z99");
    EXPECT_EQ(players().GamesPlayedCount, 1);
}

TEST_F(ProDataFiles, oversizeFileIsReportedUnreadAndLoadingGoesOn)
{
    writeMinimalFiles();
    players().PlayerFantasy[1000].ranking1 = 12;
    // One record more than the limit is enough to have the whole file refused.
    std::vector<RankingSpec> many(kMaxProFileRecords + 1, RankingSpec{1000, 1, 1});
    write("HUDDLE.Z99", rankingFile(many));
    LoadPlayerFiles();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].type, MessageType::Error);
    // Here the path is followed by another carriage return and a reason, which the message for a
    // missing file does not have. Only the fixed part is compared.
    const std::string prefix = "Unable to Open Huddle Ranking File: \r" + program().ProgramDir + "HUDDLE.Z99\r";
    EXPECT_EQ(texts()[0].substr(0, prefix.size()), prefix);
    // The file names player 1000 with ranking 1, so the old value 12 shows that nothing of it was
    // stored.
    EXPECT_EQ(players().PlayerFantasy[1000].ranking1, 12);
    EXPECT_EQ(players().GamesPlayedCount, 1);
}

TEST_F(ProDataFiles, withoutAProgramFolderNothingIsReadOrTouched)
{
    const fs::path cwd = fs::current_path();
    // The test folder becomes the current one, so a loader that fell back to relative paths would
    // find the files and fail the checks below.
    fs::current_path(dir);
    writeMinimalFiles();
    write("PLAYERS!.~99", Bytes(3));
    program().ProgramDir.clear();
    LoadPlayerFiles();
    // The old folder is restored before the checks, so that a failing one cannot leave later tests
    // in the wrong place.
    fs::current_path(cwd);
    EXPECT_EQ(recorder->messages.size(), 5u);
    EXPECT_EQ(texts()[0], "Unable to Open Player File: \rPLAYERS.Z99");
    EXPECT_EQ(players().PlayerData[1000].number(), 0);
    // Team units do not come from a file, so they are built even when nothing could be read.
    EXPECT_EQ(players().PlayerData[501].number(), 501);
    EXPECT_TRUE(exists("PLAYERS!.~99"));
}

TEST_F(ProDataFiles, sampleDatabaseLoadsTwiceWithTheSameTables)
{
    const ProData sample = sampleProData();
    sample.writeTo(dir);
    InitializePlayerUnit();
    // The text after the check is evaluated only when it fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(recorder->messages.empty()) << texts().front();
    const PlayerUnitState& s = players();
    EXPECT_EQ(s.InjuryCount, 40); // 41 reports, one on injured reserve dropped, one withdrawn, one added
    EXPECT_EQ(s.GamesPlayedCount, static_cast<int>(sample.gamesPlayed.size()) + 1);
    const int transactions = s.ProTransactionCount;
    // The strict comparison shows that player records gave transactions of their own, besides the
    // 248 of the team units.
    EXPECT_GT(transactions, static_cast<int>(sample.transactions.size()) + 248);
    // The position comes from the update file, whose record replaced the one in the main file.
    EXPECT_EQ(s.PlayerData[sample.playerUpdates[1].number].position(), 14);

    // The files are written afresh, since loading may rename or delete some of them. The tables
    // are not reset, so equal counts show that a second load replaces their content and does not
    // add to it.
    sample.writeTo(dir);
    LoadPlayerFiles();
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(s.ProTransactionCount, transactions);
    EXPECT_EQ(s.InjuryCount, 40);
}

} // namespace
} // namespace quil::test
