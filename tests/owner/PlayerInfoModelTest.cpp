// SPDX-License-Identifier: MIT
// The Player Information window's rules: the shown texts, browsing and the edits, and the deletion of
// manual players with their replacement in every history table.
#include "tests/support/LineupFixture.h"

#include "league/Colleges.h"
#include "league/PlayerIndex.h"
#include "league/PlayerNameFormat.h"
#include "owner/MainWindowView.h"
#include "owner/PlayerInfoModel.h"
#include "owner/ReplacePlayer.h"
#include "scoring/ManualScores.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sys/stat.h>

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// Drives PlayerInfoModel, ShowPlayerInfo, ReplacePlayer and playerPictureBytes against a small
// league kept in the program's global tables. SetUp fills those tables, and the tests then act on
// a model or call a function directly and read the same tables back. Questions the model asks are
// answered through the recording UI, so a test queues its answers before the call that asks.
// Rosters and the player index are derived data: a test that changes their sources by hand has to
// rebuild them before looking.
constexpr int kProTeam = 5;

class PlayerInfoTest : public LineupTest
{
protected:
    // The order matters: the base league comes first, then players and manual records, then the
    // history rows naming them, and last the rosters computed from that history.
    void SetUp() override
    {
        LineupTest::SetUp();
        InitializeCollegeUnit();
        // Database players and manual records share one pro team, so whether a manual player has a
        // match is decided by name and position.
        for (int p = 1001; p <= 1009; ++p) {
            players().PlayerFantasy[p].proTeam = kProTeam;
        }
        // Two running backs with one name make manual player 802 ambiguous, which batchDelete must
        // leave alone.
        player(1006, "TWIN,TOM", kRB);
        player(1007, "TWIN,TOM", kRB);
        manual(1, 800, "RIVERS,OTTO", kRB);
        manual(2, 801, "ADAMS,AL", kQB); // one database player of that name, team and position: 1001
        manual(3, 802, "TWIN,TOM", kRB); // two
        manual(4, 803, "NOBODY,NED", kWR);
        // Later than the September rows below, so the roster rebuild at the end, which takes this
        // date, has them behind it.
        program().LeagueDate = day(1999, 10, 7);

        // 800 once in every table, and a trade whose number is 800.
        move(day(1999, 9, 20), 3, TransactionType::Pickup, 800);
        // For a trade the player field holds the trade's number. It equals 800 here to catch a
        // replacement that rewrites the field without looking at the transaction type.
        move(day(1999, 9, 21), 3, TransactionType::Trade, 800);
        tradeRow(800, 3, 2, 800);
        // references() reads the last starter row, so no other starter change may follow this one
        // in SetUp.
        starterChange(day(1999, 9, 25), 3, 800, 1);
        salaryEntry(day(1999, 9, 20), 3, 800, 2.5, 1);
        TManualScore& score = manualScores().ManualScores[1];
        score.setI16(TManualScore::kSeason, 1999);
        score.setU8(TManualScore::kWeek, 3);
        score.setI16(TManualScore::kPlayer, 800);
        league().LeagueHead.setCount(TLeagueHeader::kManualScoreCount, 1);
        // Team 2 drafts 800, which puts him on its roster. This must stay the last draft row,
        // because references() reads the end of the history.
        assign(1999, 2, 800, 3, 4);
        // One changed record for the player to be deleted and one for a bystander, so a test can
        // tell removing a record from clearing the table.
        changed(1, 800, kWR);
        changed(2, 1003, kRB);
        RebuildRosters(0, program().LeagueDate);
    }

public:
    // Writes slot k, counted from 1, and sets the table's count to k. Call it with rising k: a
    // lower k afterwards would cut off the later records.
    static void manual(int k, int number, const std::string& name, int position)
    {
        TManualPlayerRec& rec = manualPlayers().ManualPlayers[k];
        rec.setU16(TManualPlayerRec::kNumber, static_cast<std::uint16_t>(number));
        PackName(name, kPackedNameBytes, rec.bytes().subspan(TManualPlayerRec::kName, kPackedNameField));
        rec.setU8(TManualPlayerRec::kProTeam, kProTeam);
        rec.setU8(TManualPlayerRec::kPosition, static_cast<std::uint8_t>(position));
        league().LeagueHead.setCount(TLeagueHeader::kManualPlayerCount, k);
    }
    // Sets the count to k just as manual() does, so slots are filled in rising order. Writing the
    // last slot again replaces its record and keeps the count.
    static void changed(int k, int number, int position)
    {
        TChangedPlayerRec& rec = manualPlayers().ChangedPlayers[k];
        rec.setU16(TChangedPlayerRec::kNumber, static_cast<std::uint16_t>(number));
        rec.setU8(TChangedPlayerRec::kPosition, static_cast<std::uint8_t>(position));
        league().LeagueHead.setCount(TLeagueHeader::kChangedPlayerCount, k);
    }
    // Numbers in table order, so a deletion must close the gap: 800, 801, 802, 803 without 800
    // reads 801, 802, 803. Public, like the other readers, because the free function
    // expectReplacedBy calls it.
    static std::vector<int> manualNumbers()
    {
        std::vector<int> out;
        for (int k = 1; k <= manualPlayerCount(); ++k) {
            out.push_back(manualPlayers().ManualPlayers[k].number());
        }
        return out;
    }
    static std::vector<int> changedNumbers()
    {
        std::vector<int> out;
        for (int k = 1; k <= changedPlayerCount(); ++k) {
            out.push_back(manualPlayers().ChangedPlayers[k].number());
        }
        return out;
    }
    // Linear search of the index, whose places start at 1, so 0 can mean that the player is not
    // listed. Look the place up again after the index may have changed.
    static int placeOf(int player)
    {
        for (int i = 1; i <= rosterState().PlayerIndexCount; ++i) {
            if (rosterState().PlayerIndex[i] == player) {
                return i;
            }
        }
        return 0;
    }
    // Every reference to a player in the history tables, in the order ReplacePlayer rewrites them.
    static std::vector<int> references()
    {
        // SetUp's row for 800 is in slot 1 of four tables, but is the last row of the starters and
        // of the draft history.
        return {transactions().Transactions[1].player(),          transactions().Trades[1].player(),
                transactions().Starters[starterCount()].player(), salaries().Salaries[1].player(),
                manualScores().ManualScores[1].player(),          draft().DraftHistory[draft().historyCount()].player};
    }

public:
    // Keeps the messages shown and takes answers from buttonAnswers in order. With none queued, a
    // question is answered Yes.
    ScopedRecordingUi ui;
};

std::string abbreviation()
{
    std::string a = ProTeamName(kProTeam, kAbbreviation, false);
    // Cuts trailing blanks. For a name of blanks alone the search gives npos, npos + 1 wraps to 0,
    // and the whole text is erased.
    a.erase(a.find_last_not_of(' ') + 1);
    return a;
}

// A view whose player picker answers from a list.
struct PickingView : MainWindowView
{
    // Used up from the front. An empty entry stands for a picker closed without a choice, and so
    // does an exhausted list.
    std::vector<std::optional<int>> picks;
    std::optional<int> selectPlayer() override
    {
        if (picks.empty()) {
            return std::nullopt;
        }
        // A copy, because erasing the front element would leave a reference to it invalid.
        auto p = picks.front();
        picks.erase(picks.begin());
        return p;
    }
};

TEST_F(PlayerInfoTest, showsTheTextsOfAPlayer)
{
    // One case: set fills in the fields it needs on a blanked record, and check looks at the texts
    // shown for the given day.
    struct Row
    {
        const char* what;
        void (*set)(TPlayerRec&);
        DayNumber today;
        void (*check)(const PlayerInfoTexts&);
    };
    // The day before a 29 February birthday counts as passed in a common year: born in 1972, the
    // player is 26 on this day and 27 on 1 March.
    const DayNumber feb28 = day(1999, 2, 28);
    const Row rows[] = {
        {"height 74", [](TPlayerRec& r) { r.setU8(TPlayerRec::kHeight, 74); }, feb28,
         [](const PlayerInfoTexts& t) {
             EXPECT_TRUE(t.heightVisible);
             // 74 inches are 6 * 12 + 2.
             EXPECT_EQ(t.height, "6' 2\"");
         }},
        {"height 72, no weight, no birth date",
         [](TPlayerRec& r) {
             r.setU8(TPlayerRec::kHeight, 72);
             r.setI32(TPlayerRec::kBirthDate, -1);
         },
         feb28,
         [](const PlayerInfoTexts& t) {
             EXPECT_EQ(t.height, "6' 0\"");
             EXPECT_FALSE(t.weightVisible);
             EXPECT_FALSE(t.birthVisible);
         }},
        {"height 0, weight 115", [](TPlayerRec& r) { r.setU8(TPlayerRec::kWeight, 115); }, feb28,
         [](const PlayerInfoTexts& t) {
             EXPECT_FALSE(t.heightVisible);
             // The stored weight is 100 below the shown one: 115 + 100 = 215. A stored 0 hides the
             // weight instead of showing 100.
             EXPECT_EQ(t.weight, "215");
         }},
        {"leap-day birthday before it comes",
         [](TPlayerRec& r) { r.setI32(TPlayerRec::kBirthDate, dayNumber(1972, 2, 29)); }, feb28,
         [](const PlayerInfoTexts& t) {
             EXPECT_EQ(t.birthDate, "02/29/72");
             EXPECT_EQ(t.age, "26");
         }},
        {"leap-day birthday passed", [](TPlayerRec& r) { r.setI32(TPlayerRec::kBirthDate, dayNumber(1972, 2, 29)); },
         day(1999, 3, 1), [](const PlayerInfoTexts& t) { EXPECT_EQ(t.age, "27"); }},
        {"born after today", [](TPlayerRec& r) { r.setI32(TPlayerRec::kBirthDate, dayNumber(2001, 1, 1)); }, feb28,
         [](const PlayerInfoTexts& t) { EXPECT_EQ(t.age, "0"); }},
        {"drafted without a pick",
         [](TPlayerRec& r) {
             // The pick stays 0, which hides the pick alone and not the rest of the draft line.
             r.setDraftYear(1995);
             r.setDraftRound(2);
             r.setDraftTeam(3);
         },
         feb28,
         [](const PlayerInfoTexts& t) {
             EXPECT_TRUE(t.draftVisible);
             EXPECT_EQ(t.draftYear, "1995");
             EXPECT_EQ(t.draftRound, "2");
             EXPECT_FALSE(t.draftPickVisible);
             EXPECT_EQ(t.draftTeam, ProTeamName(3, kFullName, false));
         }},
        {"never drafted",
         [](TPlayerRec& r) {
             // Round and pick without a year or team do not count as a draft, so the whole line is
             // hidden.
             r.setDraftRound(2);
             r.setDraftPick(7);
         },
         feb28, [](const PlayerInfoTexts& t) { EXPECT_FALSE(t.draftVisible); }},
        {"college (3, 5)",
         [](TPlayerRec& r) {
             r.setU8(TPlayerRec::kCollege1, 3);
             r.setU8(TPlayerRec::kCollege2, 5);
         },
         feb28,
         [](const PlayerInfoTexts& t) {
             EXPECT_TRUE(t.collegeVisible);
             EXPECT_EQ(t.college, CollegeName(3, 5));
         }},
        {"college (3, 0)", [](TPlayerRec& r) { r.setU8(TPlayerRec::kCollege1, 3); }, feb28,
         [](const PlayerInfoTexts& t) { EXPECT_FALSE(t.collegeVisible); }},
        {"college (25, 99)",
         [](TPlayerRec& r) {
             r.setU8(TPlayerRec::kCollege1, 25);
             r.setU8(TPlayerRec::kCollege2, 99);
         },
         feb28, [](const PlayerInfoTexts& t) { EXPECT_FALSE(t.collegeVisible); }},
    };
    // Without this, the college case could pass by comparing two empty names.
    ASSERT_FALSE(CollegeName(3, 5).empty());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        player(1008, "SPECS,SAM", kWR);
        TPlayerRec& rec = players().PlayerData[1008];
        // Clears the bytes from the height through the two at the pick's offset, so a case sees
        // only what its own set function wrote.
        for (std::size_t off = TPlayerRec::kHeight; off < TPlayerRec::kDraftPick + 2; ++off) {
            rec.setU8(off, 0);
        }
        row.set(rec);
        const PlayerInfoTexts t = ShowPlayerInfo(1008, row.today);
        EXPECT_EQ(t.caption, "Player ID: 1008");
        // Only manual players can be renamed; 800, checked after the loop, is one.
        EXPECT_FALSE(t.nameEnabled);
        row.check(t);
    }
    EXPECT_TRUE(ShowPlayerInfo(800, 0).nameEnabled);
}

TEST_F(PlayerInfoTest, listsTheOwningTeamsBySlotWithTheRosterOfTheSlotsId)
{
    // A team is shown as its number, name and owner. A player without a team gives one "(none)"
    // row, not an empty list.
    EXPECT_THAT(ShowPlayerInfo(1001, 0).fanTeams, ElementsAre("12. Bears (Pat Ortiz)"));
    EXPECT_THAT(ShowPlayerInfo(1009, 0).fanTeams, ElementsAre("(none)"));

    // Slots 2 and 4 hold the player; slot 4's team has id 1 and slot 1's id 4.
    assign(1999, 2, 1009, 0, 0);
    assign(1999, 1, 1009, 0, 0);
    // The ids of slots 1 and 4 are swapped. Code that took the slot for the id would list the
    // Hawks instead of the Wolves.
    fantasyTeam(1, 4, 2, "Hawks", "Kim Lee");
    fantasyTeam(4, 1, 4, "Wolves", "Ada Moss");
    RebuildRosters(0, program().LeagueDate);
    // Slot order, not number order: 7 is in slot 2 and comes before 4 in slot 4.
    EXPECT_THAT(ShowPlayerInfo(1009, 0).fanTeams, ElementsAre("7. Lions (Sam Hale)", "4. Wolves (Ada Moss)"));
}

TEST_F(PlayerInfoTest, browsingWrapsAroundTheIndexAndFindsThroughThePicker)
{
    PlayerInfoModel model;
    const int count = rosterState().PlayerIndexCount;
    // Keeps the first and last places well apart, so the wrap-around below is a real jump.
    ASSERT_GT(count, 10);
    EXPECT_EQ(model.browsePosition(), 1);
    model.prevPlayer();
    EXPECT_EQ(model.browsePosition(), count);
    EXPECT_EQ(model.browsePlayer(), rosterState().PlayerIndex[count]);
    model.nextPlayer();
    EXPECT_EQ(model.browsePosition(), 1);
    EXPECT_EQ(model.browsePlayer(), rosterState().PlayerIndex[1]);

    // The headless picker answers nothing; a view's pick is shown at his place.
    EXPECT_FALSE(model.findPlayer());
    PickingView view;
    view.picks = {1005};
    // Declared after the view, so it is destroyed first and the port never refers to a dead view.
    ScopedPort<MainWindowView> installed(view);
    EXPECT_TRUE(model.findPlayer());
    EXPECT_EQ(model.browsePlayer(), 1005);
    EXPECT_EQ(model.browsePosition(), placeOf(1005));
    model.finish(true);
}

TEST_F(PlayerInfoTest, aManualNameIsStoredInBothTablesWhenMovingOn)
{
    PlayerInfoModel model;
    model.showAt(placeOf(800));
    ASSERT_TRUE(model.shown().nameEnabled);
    // The text is typed in lower case and stored in capitals. It is written only when the model
    // moves to another player.
    model.setNameText("rivers,otis");
    model.nextPlayer();
    // Compares just the 11 characters of RIVERS,OTIS, so whatever follows in the fixed-size name
    // field does not matter.
    EXPECT_EQ(manualPlayers().ManualPlayers[1].name().substr(0, 11), "RIVERS,OTIS");
    EXPECT_EQ(FormatPlayerName(800, 0, false), "RIVERS,OTIS");
    model.showAt(placeOf(800));
    EXPECT_EQ(model.shown().name, "RIVERS,OTIS");
    EXPECT_TRUE(ui->messages.empty());
    model.finish(false); // a rename survives Cancel
    EXPECT_EQ(FormatPlayerName(800, 0, false), "RIVERS,OTIS");
}

TEST_F(PlayerInfoTest, aPositionChangeIsAskedForAndUndoneByCancel)
{
    {
        PlayerInfoModel model;
        model.showAt(placeOf(1002));
        // No: nothing stored, and the question returns on Next.
        ui->buttonAnswers = {Button::No, Button::No};
        model.positionChosen(kWR);
        EXPECT_EQ(players().PlayerFantasy[1002].position, kRB);
        model.nextPlayer();
        ASSERT_EQ(ui->messages.size(), 2u);
        EXPECT_EQ(ui->messages[1].text, kSavePositionChangeText);

        model.showAt(placeOf(1002));
        ui->buttonAnswers = {Button::Yes};
        model.positionChosen(kWR);
        // Yes writes the position to both player tables and appends a changed record at the end of
        // that table.
        EXPECT_EQ(players().PlayerFantasy[1002].position, kWR);
        EXPECT_EQ(players().PlayerData[1002].position(), kWR);
        EXPECT_THAT(changedNumbers(), ElementsAre(800, 1003, 1002));
        model.finish(false);
    }
    // Cancel takes back the appended record and the position, although both had already been
    // stored.
    EXPECT_THAT(changedNumbers(), ElementsAre(800, 1003));
    EXPECT_EQ(players().PlayerFantasy[1002].position, kRB);

    PlayerInfoModel model;
    model.showAt(placeOf(1002));
    model.positionChosen(kWR); // the headless answer is Yes
    model.finish(true);
    EXPECT_THAT(changedNumbers(), ElementsAre(800, 1003, 1002));
    EXPECT_EQ(players().PlayerFantasy[1002].position, kWR);
}

TEST_F(PlayerInfoTest, aFullChangedTableRefusesANewPlayerButNotAChangedOne)
{
    for (int k = 1; k <= kChangedPlayerCapacity; ++k) {
        changed(k, 2000 + k, kWR);
    }
    // Overwrites the last filler, so the table stays full but now holds 1003. The fillers start at
    // 2001 and cannot collide with 1002 or 1003.
    changed(kChangedPlayerCapacity, 1003, kRB);
    PlayerInfoModel model;
    model.showAt(placeOf(1002));
    // 1002 has no record yet and would need a new slot, so the change is refused and his position
    // stays as it was.
    model.positionChosen(kWR);
    EXPECT_EQ(ui->messages.back().text, "You are at the Limit for Player Changes");
    EXPECT_EQ(players().PlayerFantasy[1002].position, kRB);
    EXPECT_FALSE(model.positionsChanged());

    model.showAt(placeOf(1003));
    // 1003 reuses the record he already has, so the full table is no obstacle and the count does
    // not move.
    model.positionChosen(kWR);
    EXPECT_EQ(players().PlayerFantasy[1003].position, kWR);
    EXPECT_EQ(changedPlayerCount(), kChangedPlayerCapacity);
    model.finish(true);
}

// ReplacePlayer(800, r): every reference becomes r but a trade's number, 800's records go, and the
// index built afterwards has no nameless 800.
void expectReplacedBy(int r)
{
    EXPECT_THAT(PlayerInfoTest::references(), ElementsAre(r, r, r, r, r, r));
    EXPECT_EQ(transactions().Transactions[2].player(), 800);
    EXPECT_THAT(PlayerInfoTest::manualNumbers(), ElementsAre(801, 802, 803));
    EXPECT_THAT(PlayerInfoTest::changedNumbers(), ElementsAre(1003));
    BuildPlayerIndex(false);
    EXPECT_EQ(PlayerInfoTest::placeOf(800), 0);
    // Rosters are not rebuilt by hand here, so the replacement itself has to take 800 off team 2.
    EXPECT_EQ(FindRosterSlot(800, 2), 0);
}

TEST_F(PlayerInfoTest, replacingAPlayerByNobodyLeavesEmptyReferences)
{
    // Player 0 means nobody: the history rows stay in place and hold 0.
    ReplacePlayer(800, 0);
    expectReplacedBy(0);
}

TEST_F(PlayerInfoTest, replacingAPlayerByADatabasePlayerPutsHimOnTheRosters)
{
    // Precondition: if 800 were not on the roster, finding 1009 there later would not show that he
    // took the place over.
    ASSERT_NE(FindRosterSlot(800, 2), 0); // drafted by team 2
    ReplacePlayer(800, 1009);
    expectReplacedBy(1009);
    EXPECT_NE(FindRosterSlot(1009, 2), 0);
}

TEST_F(PlayerInfoTest, deletePlayerAsksThenReplacesAndKeepsBrowsing)
{
    PlayerInfoModel model;
    const auto& list = model.replacementList();
    // deletePlayer takes rows, not player numbers: the first picks from the manual players, the
    // second from this replacement list. A failed search gives the list's size, which the next
    // check catches.
    const int row1004 = static_cast<int>(std::find(list.begin(), list.end(), 1004) - list.begin());
    ASSERT_LT(row1004, static_cast<int>(list.size()));
    // The first row is nobody, so a player can be deleted without a successor. Manual numbers are
    // not offered as replacements.
    EXPECT_EQ(list.front(), 0);
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](int p) { return p >= 800 && p <= 898; }), 0);

    // No: nothing changes.
    ui->buttonAnswers = {Button::No};
    model.showAt(placeOf(800));
    EXPECT_FALSE(model.deletePlayer(0, row1004));
    EXPECT_EQ(ui->messages.back().text, "This will Delete the Manually Added Player\nRIVERS,OTTO and replace all\n"
                                        "occurences of that Player with CRUZ,CY\nAre you Sure?");
    EXPECT_EQ(ui->messages.back().type, MessageType::Information);
    EXPECT_EQ(manualPlayerCount(), 4);

    const int place = model.browsePosition();
    // No answer is queued any more, so the question gets Yes.
    EXPECT_TRUE(model.deletePlayer(0, row1004));
    EXPECT_EQ(ui->messages.back().text, kPlayersUpdatedText);
    EXPECT_THAT(references(), ElementsAre(1004, 1004, 1004, 1004, 1004, 1004));
    // The player now at the deleted one's place is shown.
    EXPECT_EQ(model.browsePosition(), place);
    EXPECT_EQ(model.browsePlayer(), rosterState().PlayerIndex[place]);
    EXPECT_THAT(model.deleteRows(), ElementsAre("QB ADAMS,AL " + abbreviation(), "RB TWIN,TOM " + abbreviation(),
                                                "WR NOBODY,NED " + abbreviation()));

    // Cancel does not bring the deleted player's changed record back.
    model.finish(false);
    EXPECT_THAT(changedNumbers(), ElementsAre(1003));
}

TEST_F(PlayerInfoTest, batchDeleteReplacesEveryManualPlayerWithExactlyOneMatch)
{
    PlayerInfoModel model;
    ui->buttonAnswers = {Button::Cancel};
    // Cancel ends the batch before anything is deleted, so the four manual players remain.
    EXPECT_FALSE(model.batchDelete());
    EXPECT_EQ(manualPlayerCount(), 4);

    // Only 801 goes: ADAMS,AL matches 1001 alone. TWIN,TOM matches both 1006 and 1007, and the
    // other two names match nobody.
    EXPECT_EQ(model.batchDelete(), 1);
    EXPECT_EQ(ui->messages.back().text, "1 Manually Added Players were Deleted.");
    EXPECT_THAT(manualNumbers(), ElementsAre(800, 802, 803));
    EXPECT_TRUE(model.maintenanceEnabled());
    model.finish(true);

    // Empties the tables, so the new model has no manual players to delete and its maintenance
    // part is disabled.
    ResetProgramState();
    PlayerInfoModel empty;
    EXPECT_FALSE(empty.maintenanceEnabled());
    EXPECT_TRUE(empty.deleteRows().empty());
    empty.finish(false);
}

TEST_F(PlayerInfoTest, thePictureIsAFileOfTheFolderFoundWithoutCaseAndBounded)
{
    TempDir dir;
    const auto write = [&](const std::string& name, std::size_t size) {
        std::ofstream(dir.path() / name, std::ios::binary) << std::string(size, 'B');
    };
    EXPECT_FALSE(playerPictureBytes(dir.path(), 1234));
    write("1234.bmp", 10);
    EXPECT_EQ(playerPictureBytes(dir.path(), 1234)->size(), 10u);
    // One byte over the cap is refused outright, not cut down to the cap.
    write("1235.BMP", kPlayerPictureCap + 1);
    EXPECT_FALSE(playerPictureBytes(dir.path(), 1235));
    std::filesystem::create_directory(dir.path() / "1236.BMP");
    EXPECT_FALSE(playerPictureBytes(dir.path(), 1236));
    // Opening a FIFO for reading normally waits for a writer, so the file's kind has to be checked
    // before the open or this test would hang.
    ASSERT_EQ(mkfifo((dir.path() / "1237.BMP").c_str(), 0600), 0);
    EXPECT_FALSE(playerPictureBytes(dir.path(), 1237));
}

} // namespace
} // namespace quil::test
