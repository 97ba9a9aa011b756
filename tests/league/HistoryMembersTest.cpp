// SPDX-License-Identifier: MIT
// The reading rule over every history member, and one hand-computed record per layout.
#include "tests/league/LeagueLoading.h"

#include "league/Kitty.h"
#include "league/ManualPlayers.h"
#include "league/PlayerTables.h"
#include "league/Salaries.h"
#include "league/Transactions.h"
#include "tests/support/HistoryFixtures.h"

#include <gmock/gmock.h>

#include <functional>

namespace quil::test {
namespace {

// Runs one reading rule over eight history members and pins each record layout to bytes worked out
// by hand. A table describes every member by its sizes, limits and messages, and a second table
// lists ways an archive can differ from the norm; the main test loads each combination and
// compares messages, stored records and the count in the league header. The golden tests compare
// the fixture writers and the record accessors with the same bytes. The last tests load whole
// sample data and check that unusual bytes survive or are clamped. Loads go into shared state, and
// recorded messages have to be cleared between them.
struct HistoryMember
{
    const char* member;
    // Bytes in one full record of the current layout. The test cases make files with longer and
    // shorter records from it.
    int layoutSize;
    // Records beyond this number are dropped without a message.
    int capacity;
    // A higher version gives a warning, but the records are still read.
    std::int32_t maxVersion;
    std::size_t countOffset; // 0: the member header keeps the count (PSL)
    const char* sizeError;
    const char* versionWarning;
    const char* outOfSynch;
    // Reads how many records the program holds after a load. It is a function because the number
    // changes with every case.
    std::function<int()> stored;
};

// The message texts are compared exactly, including the differences between members, such as
// "Synch.!" beside "Synch!". Changing a text in the program means changing it here as well.
std::vector<HistoryMember> historyMembers()
{
    return {
        {"ZELKDATA.TRA", 24, 5000, 2, TLeagueHeader::kTransactionCount,
         "Corrupt File: Incorrect Transactions File Size",
         "Version Mismatch: This League File (Transactions) was created with a Newer version of ZELK.",
         "Number of Transactions is Out of Synch!\nZELK will attempt to fix it...", transactionCount},
        {"ZELKDATA.TRD", 21, 500, 2, TLeagueHeader::kTradeCount, "Corrupt File: Incorrect Trades File Size",
         "Version Mismatch: This League File (Trades) was created with a Newer version of ZELK.",
         "Number of Trades is Out of Synch!\nZELK will attempt to fix it...", tradeCount},
        {"ZELKDATA.STA", 17, 12000, 2, TLeagueHeader::kStarterCount, "Corrupt File: Incorrect Starters File Size",
         "Version Mismatch: This League File (Starters) was created with a Newer version of ZELK.",
         "Number of Starter Records is Out of Synch!\nZELK will attempt to fix it...", starterCount},
        {"ZELKDATA.KIT", 62, 2000, 1, TLeagueHeader::kKittyCount, "Corrupt File: Incorrect Kitty File Size",
         "Version Mismatch: This League File (Kitty) was created with a Newer version of ZELK.",
         "Number of Kitty Transactions is Out of Synch.!\nZELK will attempt to fix it...", kittyCount},
        {"ZELKDATA.SAL", 62, 3000, 1, TLeagueHeader::kSalaryCount, "Corrupt File: Incorrect Salary File Size",
         "Version Mismatch: This League File (Salary) was created with a Newer version of ZELK.",
         "Number of Salary Transactions is Out of Synch.!\nZELK will attempt to fix it...", salaryCount},
        {"ZELKDATA.PSL", 10, 6001, 1, 0, "Corrupt File: Incorrect PreDefined Salary File Size",
         "Version Mismatch: This League File (PreDefined Salaries) was created with a Newer version of ZELK.",
         "Number of PreDefined Salary Transactions is Out of Synch.!\nZELK will attempt to fix it...",
         [] { return salaries().PredefinedSalaryCount; }},
        {"ZELKDATA.PLM", 23, 99, 1, TLeagueHeader::kManualPlayerCount,
         "Corrupt File: Incorrect Manual Player File Size",
         "Version Mismatch: This League File (Manual Players) was created with a Newer version of ZELK.",
         "Manual Player File is Out of Synch!\nZELK will attempt to fix it...", manualPlayerCount},
        {"ZELKDATA.PLC", 23, 199, 1, TLeagueHeader::kChangedPlayerCount,
         "Corrupt File: Incorrect Change Players File Size",
         "Version Mismatch: This League File (Change Players) was created with a Newer version of ZELK.",
         "Changed Player File is Out of Synch!\nZELK will attempt to fix it...", changedPlayerCount},
    };
}

// A member of `records` zero records with the given header fields and trailing bytes.
Bytes zeroRecords(int records, std::int32_t version, std::int32_t recordSize, std::size_t trailing,
                  std::optional<std::int32_t> at8 = std::nullopt)
{
    // Without a separate value, the header states the true number of records. A case passes its
    // own to make the two disagree.
    MemberBuilder b = MemberBuilder::rawHeader(version, recordSize, at8.value_or(records));
    // A negative record size counts as 0 here; converted to an unsigned size it would ask for an
    // enormous buffer. Such a member is then a header with no record bytes.
    b.zeros(static_cast<std::size_t>(std::max(recordSize, 0)) * static_cast<std::size_t>(records) + trailing);
    return b.bytes();
}

// One way of writing a member, relative to its layout, and what loading it must give. The deltas
// let the same ten cases serve members of different sizes and versions.
struct Case
{
    const char* name;
    int records;
    int versionDelta; // added to the highest version
    int sizeDelta;    // added to the layout's record size
    // Bytes after the last whole record. With half of a 24-byte record, two records make 48 + 12 =
    // 60 bytes: both are stored and the size error is still shown.
    std::size_t trailing;
    int headerCount; // -1: the number of records
    bool absent;
    // Replaces the computed record size. The cases with 0 and -4 need it because a delta would
    // give a different size for each member.
    std::optional<std::int32_t> fixedSize;
    // Expected.
    int stored;
    // No case expects more than one of these messages.
    bool sizeError, versionWarning, outOfSynch;
};

class HistoryMembersTest : public LeagueTest
{
};

TEST_F(HistoryMembersTest, readingRuleOverEveryMember)
{
    for (const HistoryMember& m : historyMembers()) {
        // Predefined salaries need a whole salary in every record: shorter records are a corrupt member.
        const bool wholeSalaries = m.countOffset == 0;
        // The expected results depend on the member in two cases. An absent member disagrees with
        // the header's count of 5 and gives a warning, except for PSL, whose count would have been
        // in the absent member itself. Records four bytes short are accepted with their missing
        // end, except for PSL, where 6 of 10 bytes hold the player and only half of the 8-byte
        // salary.
        const std::vector<Case> cases = {
            {"exact", 3, 0, 0, 0, -1, false, {}, 3, false, false, false},
            {"two and a half records",
             2,
             0,
             0,
             static_cast<std::size_t>(m.layoutSize / 2),
             -1,
             false,
             {},
             2,
             true,
             false,
             false},
            {"newer version", 3, 1, 0, 0, -1, false, {}, 3, false, true, false},
            {"count differs", 3, 0, 0, 0, 7, false, {}, 3, false, false, true},
            {"absent", 0, 0, 0, 0, 5, true, {}, 0, false, false, m.countOffset != 0},
            {"longer records", 3, 0, 4, 0, -1, false, {}, 3, false, false, false},
            {"shorter records", 3, 0, -4, 0, -1, false, {}, wholeSalaries ? 0 : 3, wholeSalaries, false, false},
            {"record size 0", 3, 0, 0, 0, 0, false, 0, 0, true, false, false},
            {"record size -4", 3, 0, 0, 0, 0, false, -4, 0, true, false, false},
            {"capacity + 1", m.capacity + 1, 0, 0, 0, m.capacity, false, {}, m.capacity, false, false, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.member) + ": " + c.name);
            LeagueHeaderDesc h;
            // In the case of capacity + 1 the header states the capacity itself, so the stored
            // number agrees with it and no warning is due: for TRA, 5001 records with a count of
            // 5000.
            const int headerCount = c.headerCount < 0 ? c.records : c.headerCount;
            if (m.countOffset != 0) {
                // Only the count of the member under test is set. The other members are absent,
                // and a count for one of them would add a warning of its own.
                h.historyCounts[m.countOffset] = headerCount;
            }
            LeagueArchiveBuilder archive;
            archive.member("ZELKDATA.LEG", leagueHeaderMember(h));
            if (!c.absent) {
                const std::int32_t size = c.fixedSize.value_or(m.layoutSize + c.sizeDelta);
                archive.member(m.member,
                               zeroRecords(c.records, m.maxVersion + c.versionDelta, size, c.trailing, headerCount));
            }
            // Messages of the previous case would otherwise be counted with this one.
            ui.get().clear();
            ASSERT_TRUE(loadMembers(archive).completed);
            std::vector<RecordingUi::Message> expected;
            if (c.sizeError) {
                expected.push_back({MessageType::Error, m.sizeError});
            }
            if (c.versionWarning) {
                expected.push_back({MessageType::Warning, m.versionWarning});
            }
            if (c.outOfSynch) {
                expected.push_back({MessageType::Warning, m.outOfSynch});
            }
            const auto got = messages();
            // Stops on a difference in length, because the loop below indexes both lists.
            ASSERT_EQ(got.size(), expected.size()) << ::testing::PrintToString(texts());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].type, expected[i].type);
                EXPECT_EQ(got[i].text, expected[i].text);
            }
            EXPECT_EQ(m.stored(), c.stored);
            if (m.countOffset != 0) {
                // The header's count must follow what was stored, also when the load warned. A
                // header that said 7 for three records says 3 afterwards.
                EXPECT_EQ(league().LeagueHead.count(m.countOffset), c.stored);
            }
        }
    }
}

Bytes hexBytes(std::initializer_list<unsigned> values)
{
    Bytes out;
    for (unsigned v : values) {
        out.push_back(static_cast<std::byte>(v));
    }
    return out;
}

// Builds a record the way a test can control byte by byte, so the accessors are checked without
// the loader or a fixture writer taking part.
template <typename Rec> Rec recordFrom(const Bytes& bytes)
{
    Rec r;
    r.overlay(bytes);
    return r;
}

// clang-format off
TEST_F(HistoryMembersTest, goldenTransactionTradeStarterBytes)
{
    const Bytes tra = hexBytes({
        0x2A, 0x00, 0x00, 0x00,  // +0 id 42
        0xCC, 0x90, 0x02, 0x00,  // +4 date 168140
        0x00, 0x00,              // +8 unused
        0x05, 0x00,              // +10 team 5
        0x07,                    // +12 type 7 (trade)
        0x03, 0x00,              // +13 trade number 3
        0x0B, 0x00, 0x00, 0x00,  // +15 kitty link 11
        0x0D, 0x00, 0x00, 0x00,  // +19 salary link 13
        0x00});                  // +23 rejected
    // The date bytes CC 90 02 00 are 0x000290CC, which is 168140.
    EXPECT_EQ(transactionRecord({42, civilDate(168140), 5, 7, 3, 11, 13}), tra);
    const auto t = recordFrom<TTransactionRec>(tra);
    EXPECT_EQ(t.id(), 42);
    EXPECT_EQ(t.date(), 168140);
    EXPECT_EQ(t.team(), 5);
    EXPECT_EQ(t.type(), 7);
    // In a trade the field at +13 holds the trade number, so player() returns 3 here and must not
    // be taken as a player without looking at the type.
    EXPECT_EQ(t.player(), 3);
    EXPECT_EQ(t.kittyLink(), 11);
    EXPECT_EQ(t.salaryLink(), 13);

    const Bytes trd = hexBytes({
        0x03, 0x00,              // +0 trade number 3
        0x04, 0x00,              // +2 from team 4
        0x01, 0x00,              // +4 to team 1
        0x18, 0x00, 0x00, 0x00,  // +6 kitty link 24
        0x19, 0x00, 0x00, 0x00,  // +10 kitty link 25
        0x00, 0x00,              // +14 player 0: a draft pick
        0x65, 0x00,              // +16 pick year 101
        0x02,                    // +18 round 2
        0x04,                    // +19 pick 4
        0x00});                  // +20 rejected
    EXPECT_EQ(tradeRecord({3, 4, 1, 24, 25, 0, 101, 2, 4}), trd);
    const auto r = recordFrom<TTradeRec>(trd);
    EXPECT_EQ(r.tradeNumber(), 3);
    EXPECT_EQ(r.fromTeam(), 4);
    EXPECT_EQ(r.toTeam(), 1);
    EXPECT_EQ(r.kittyLink2(), 25);
    // The accessor gives the stored number, 101. Turning such a value into a calendar year happens
    // during loading, not here.
    EXPECT_EQ(r.pickYear(), 101);
    EXPECT_EQ(r.pickNumber(), 4);

    const Bytes sta = hexBytes({
        0x09, 0x00, 0x00, 0x00,  // +0 id 9
        0xCC, 0x90, 0x02, 0x00,  // +4 date 168140
        0x0C, 0x00,              // +8 team 12
        0x02,                    // +10 status 2 (first backup)
        0xE9, 0x03,              // +11 player 1001
        0x00, 0x00, 0x00, 0x00});// +13 unused
    EXPECT_EQ(starterRecord({9, civilDate(168140), 12, 2, 1001}), sta);
    const auto s = recordFrom<TStarterRec>(sta);
    EXPECT_EQ(s.team(), 12);
    EXPECT_EQ(s.status(), 2);
    EXPECT_EQ(s.player(), 1001);
}

TEST_F(HistoryMembersTest, goldenMoneyAndPlayerBytes)
{
    Bytes kit = hexBytes({
        0x0C, 0x00, 0x00, 0x00,  // +0 id 12
        0x01,                    // +4 kind
        0x03, 0x00,              // +5 team 3
        0x01,                    // +7 direction: the team is paid
        0x00,                    // +8 settled: owed
        0xCC, 0x90, 0x02, 0x00,  // +9 date 168140
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x40,  // +13 amount 50.0
        0x03, 'W', 'i', 'n'});   // +21 description "Win"
    // The text field is one length byte and 40 characters, so it ends at 21 + 1 + 40 = 62. The
    // resize fills the rest with zeros, which the writer must do as well.
    kit.resize(62);
    EXPECT_EQ(kittyRecord({12, 1, 3, 1, 0, civilDate(168140), 50.0, "Win"}), kit);
    const auto k = recordFrom<TKittyRec>(kit);
    EXPECT_EQ(k.team(), 3);
    EXPECT_EQ(k.direction(), 1);
    // An exact comparison is right because 50.0 and the other amounts here have exact binary
    // forms.
    EXPECT_EQ(k.amount(), 50.0);
    EXPECT_EQ(k.description(), "Win");

    Bytes sal = hexBytes({
        0x0D, 0x00, 0x00, 0x00,  // +0 id 13
        0xB1, 0x04,              // +4 player 1201
        0x02, 0x00,              // +6 team 2
        0xCC, 0x90, 0x02, 0x00,  // +8 date 168140
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,  // +12 amount 1.5
        0x02,                    // +20 contract 2
        0x02, 'F', 'A'});        // +21 description "FA"
    // As with the kitty record, the description starts at +21 and zero padding brings the record
    // to 62 bytes.
    sal.resize(62);
    EXPECT_EQ(salaryRecord({13, 1201, 2, civilDate(168140), 1.5, 2, "FA"}), sal);
    const auto s = recordFrom<TSalaryRec>(sal);
    EXPECT_EQ(s.player(), 1201);
    EXPECT_EQ(s.team(), 2);
    EXPECT_EQ(s.amount(), 1.5);
    EXPECT_EQ(s.contract(), 2);

    const Bytes psl = hexBytes({
        0xE9, 0x03,                                        // +0 player 1001
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x28, 0x40});  // +2 salary 12.0
    EXPECT_EQ(predefinedSalaryRecord({1001, 12.0}), psl);

    // Packed "AB": A = 33, B = 34, six bits each from the top: 100001 100010 0000 -> 0x86 0x20.
    Bytes plm = hexBytes({
        0x20, 0x03,              // +0 number 800
        0x12, 0x86, 0x20});      // +2 packed name, length 18
    // The length 18 counts packed bytes, not characters: 18 bytes hold 24 characters of six bits.
    // Together with the length byte the field takes +2 to +20.
    plm.resize(23);
    plm[21] = std::byte{5};      // +21 pro team 5
    plm[22] = std::byte{14};     // +22 position 14
    EXPECT_EQ(manualPlayerRecord({800, "AB", 5, 14}), plm);
    const auto m = recordFrom<TManualPlayerRec>(plm);
    EXPECT_EQ(m.number(), 800);
    // The name is packed at its full width, so the unpacked text can run on past the letters; only
    // the first two characters are compared.
    EXPECT_EQ(m.name().substr(0, 2), "AB");
    EXPECT_EQ(m.proTeam(), 5);
    EXPECT_EQ(m.position(), 14);

    Bytes plc(23);
    plc[0] = std::byte{0xE9};    // +0 player 1001
    plc[1] = std::byte{0x03};
    plc[22] = std::byte{3};      // +22 position 3
    // The bytes between the player and the position stay zero, as this layout does not use them.
    EXPECT_EQ(changedPlayerRecord({1001, 3}), plc);
    EXPECT_EQ(recordFrom<TChangedPlayerRec>(plc).position(), 3);
}
// clang-format on

TEST_F(HistoryMembersTest, sampleHistoryLoadsWithoutMessages)
{
    LeagueArchiveBuilder archive;
    addSampleLeagueMembers(archive);
    ASSERT_TRUE(loadMembers(archive).completed);
    // The sample's header counts, record sizes and versions must all agree, since each
    // disagreement would leave a message.
    EXPECT_THAT(texts(), ::testing::IsEmpty());
    EXPECT_EQ(transactionCount(), 14);
    EXPECT_EQ(tradeCount(), 3);
    EXPECT_EQ(transactions().Trades[3].pickYear(), 2000); // stored as 100
    EXPECT_EQ(DraftPickText(3), "Yr: 2000, Rd: 2, Pk: 4");
    EXPECT_EQ(kittyCount(), 33);
    EXPECT_EQ(manualPlayerCount(), 2);
    // Loading also carries the predefined salary over to the player's own entry, beyond storing
    // the record.
    EXPECT_EQ(players().PlayerFantasy[1001].predefinedSalary, 12.0);
}

TEST_F(HistoryMembersTest, unusedBytesAreKeptAndLengthBytesClamped)
{
    LeagueHeaderDesc h;
    // Each count matches the single record written below; without them the load would warn and the
    // check for no messages would fail.
    h.historyCounts = {{TLeagueHeader::kStarterCount, 1},
                       {TLeagueHeader::kKittyCount, 1},
                       {TLeagueHeader::kManualPlayerCount, 1},
                       {TLeagueHeader::kChangedPlayerCount, 1}};
    Bytes kit = kittyRecord({1, 9, 1, 0, 0, {1999, 9, 1}, 5.0, "x"});
    // Changed after the writer has run, because the writer produces a length that fits its text.
    kit[21] = std::byte{200}; // length byte beyond the field
    Bytes plm = manualPlayerRecord({800, "AB", 1, 1});
    // A packed name has room for 18 bytes, so 99 would read far past the field.
    plm[2] = std::byte{99};
    LeagueArchiveBuilder archive;
    archive.member("ZELKDATA.LEG", leagueHeaderMember(h));
    archive.member("ZELKDATA.STA", startersMember({{1, {1999, 9, 11}, 1, 1, 1001, 0xDEADBEEF}}));
    archive.member("ZELKDATA.KIT", MemberBuilder::withHeader(1, 62).record(kit).bytes());
    archive.member("ZELKDATA.PLM", MemberBuilder::withHeader(1, 23).record(plm).bytes());
    archive.member("ZELKDATA.PLC", changedPlayersMember({{1001, 3, 0x5A}}));
    ASSERT_TRUE(loadMembers(archive).completed);
    EXPECT_THAT(texts(), ::testing::IsEmpty());
    // Read straight from the record's bytes, as the value has no meaning to the program and need
    // only survive the load.
    EXPECT_EQ(le::u32(transactions().Starters[1].bytes(), TStarterRec::kUnused13), 0xDEADBEEFu);
    // The stored byte itself is lowered from 200 to 40, so later readers of the record find a
    // length within the field.
    EXPECT_EQ(kitty().Kitty[1].u8(TKittyRec::kDescription), 40);
    // The kind is kept as stored; loading does not limit it.
    EXPECT_EQ(kitty().Kitty[1].kind(), 9);
    EXPECT_EQ(manualPlayers().ManualPlayers[1].u8(TManualPlayerRec::kName), 18);
    EXPECT_EQ(manualPlayers().ChangedPlayers[1].u8(TChangedPlayerRec::kUnused2 + 19), 0x5A);
}

} // namespace
} // namespace quil::test
