// SPDX-License-Identifier: MIT
// The statistics editors' forms against the records and entries they come from and go to.
#include "scoring/IndStatsForm.h"
#include "scoring/TeamStatsForm.h"

#include "core/Bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quil {
namespace {

// The editor's controls and their places in the 169-byte record, written from the record's layout and
// not from the code's field names: control, offset, 16-bit yardage.
struct Place
{
    // Must match a control name in kTeamFormFields exactly, as formIndex looks it up by string
    // comparison.
    std::string control;
    std::size_t offset;
    // True for a signed little-endian value that fills offset and offset + 1, false for a single
    // unsigned byte.
    bool word;
};
// The rows name 27 single bytes and 8 words. Bytes 0, 1 and 4 and those from 46 on belong to no
// control here.
const std::vector<Place> kPlaces = {
    {"sfOpponent", 2, false},
    {"sfPointsFor", 3, false},
    {"sfFirstDowns", 5, false},
    {"sfFirstDownRush", 6, false},
    {"sfFirstDownPass", 7, false},
    {"sfFirstDownPenalty", 8, false},
    {"sfRushAtt", 9, false},
    {"sfRushYards", 30, true},
    {"sfPassAtt", 10, false},
    {"sfPassComp", 11, false},
    {"sfPassInt", 12, false},
    {"sfPassYards", 32, true},
    {"sfSacked", 13, false},
    {"sfSackedYards", 34, true},
    {"sfFumbles", 14, false},
    {"sfFumblesLost", 15, false},
    {"sfPuntReturns", 16, false},
    {"sfPuntReturnYards", 36, true},
    {"sfKickoffReturns", 17, false},
    {"sfKickoffReturnYards", 38, true},
    {"sfIntReturns", 18, false},
    {"sfIntReturnYards", 40, true},
    {"sfPunts", 19, false},
    {"sfPuntYards", 42, true},
    {"sfBlockedFGs", 20, false},
    {"sfBlockedPunts", 21, false},
    {"sfBlockedXPs", 22, false},
    {"sfThirdDownMade", 23, false},
    {"sfThirdDownAttempt", 24, false},
    {"sfFourthDownMade", 25, false},
    {"sfFourthDownAttempt", 26, false},
    {"sfMin", 27, false},
    {"sfSec", 28, false},
    {"sfPenalties", 29, false},
    {"sfPenaltyYards", 44, true},
};

// Finds the position of a control in kTeamFormFields, which is also the index of its number in
// form.values. It uses EXPECT because the fatal ASSERT macros cannot be used in a function that
// returns a value.
std::size_t formIndex(const std::string& control)
{
    const auto it = std::find_if(kTeamFormFields.begin(), kTeamFormFields.end(),
                                 [&control](const TeamFormField& f) { return control == f.control; });
    EXPECT_NE(it, kTeamFormFields.end()) << control;
    return static_cast<std::size_t>(it - kTeamFormFields.begin());
}

TEST(TeamStatsForm, writesEveryControlAtItsOffsetAndKeepsTheRest)
{
    // Equal sizes, together with a successful lookup of each distinct name in kPlaces, show that
    // both tables list the same controls.
    ASSERT_EQ(kPlaces.size(), kTeamFormFields.size());
    TTeamWeekStats record;
    // Markers go into bytes that no control owns, so that applyTo is caught if it clears or shifts
    // them. The loop fills 139 to 168, the end of the record, with 1 to 30.
    record.setU8(0, 9);
    record.setU8(1, 4);
    record.setI16(46, 777);
    for (std::size_t i = 0; i < 30; ++i) {
        record.setU8(139 + i, static_cast<std::uint8_t>(i + 1));
    }
    TeamStatsForm form;
    int byteValue = 0;
    int wordValue = 0;
    for (const Place& p : kPlaces) {
        // Each control gets a number of its own, 1 to 27 for bytes and -1001 to -1008 for words,
        // so two swapped offsets cannot cancel out. The negative words also check the sign and
        // both halves of the value.
        form.values[formIndex(p.control)] = p.word ? -1000 - ++wordValue : ++byteValue;
    }
    form.applyTo(record);

    // The counters restart so that the second walk over kPlaces produces the same numbers in the
    // same order.
    byteValue = 0;
    wordValue = 0;
    for (const Place& p : kPlaces) {
        if (p.word) {
            EXPECT_EQ(le::i16(record.bytes(), p.offset), -1000 - ++wordValue) << p.control;
        } else {
            EXPECT_EQ(le::u8(record.bytes(), p.offset), ++byteValue) << p.control;
        }
    }
    EXPECT_EQ(record.u8(0), 9);
    EXPECT_EQ(record.u8(1), 4);
    EXPECT_EQ(record.i16(46), 777);
    for (std::size_t i = 0; i < 30; ++i) {
        EXPECT_EQ(record.u8(139 + i), i + 1);
    }
    EXPECT_EQ(TeamStatsForm::fromRecord(record), form);
}

TEST(TeamStatsForm, closesGapsInThePlaysAndKeepsValuesNoControlNames)
{
    struct Case
    {
        std::vector<int> types;
        std::vector<int> stored;
    };
    // In the first case types 1, 0, 12, 0, 13 must be stored as 1, 12, 13 with a count of 3. The
    // second has nothing but empty rows and must give a count of 0.
    for (const Case& c : {Case{{1, 0, 12, 0, 13}, {1, 12, 13}}, Case{{0, 0, 0}, {}}}) {
        TTeamWeekStats record;
        for (int k = 1; k <= 15; ++k) {
            record.setPlay(k, {7, 1, 30, 2, 3}); // stale plays that must not stay past the count
        }
        TeamStatsForm form;
        for (std::size_t i = 0; i < c.types.size(); ++i) {
            form.plays[i] = {c.types[i], 1, static_cast<int>(i) * 10 - 5, 14, 59};
        }
        form.applyTo(record);
        ASSERT_EQ(record.u8(TTeamWeekStats::PlayCount), c.stored.size());
        for (int k = 1; k <= 15; ++k) {
            const std::size_t i = static_cast<std::size_t>(k - 1);
            // Slots past the stored count must hold type 0, which proves that the stale type 7
            // plays were wiped.
            EXPECT_EQ(record.play(k).scoreType, i < c.stored.size() ? c.stored[i] : 0) << k;
        }
    }

    // An opponent of 40 and a play of type 20 come back as stored.
    TTeamWeekStats odd;
    odd.setU8(TTeamWeekStats::Opponent, 40);
    odd.setPlay(1, {20, 9, -12, 1, 2});
    odd.setU8(TTeamWeekStats::PlayCount, 1);
    // The copy starts out equal to odd, so a form that turned 40 or 20 into something else would
    // show up as a changed byte.
    TTeamWeekStats copy = odd;
    TeamStatsForm::fromRecord(odd).applyTo(copy);
    // Compared on its own because a mismatch prints both values, while the whole-record check
    // below prints just true or false.
    EXPECT_EQ(copy.bytes()[2], odd.bytes()[2]);
    EXPECT_TRUE(std::equal(copy.bytes().begin(), copy.bytes().end(), odd.bytes().begin()));
}

// Takes the kind before the value, although the struct holds the value first. The casts are needed
// because braces reject narrowing from int.
TIndStatEntry entry(int player, int kind, int value, int a = 0, int b = 0, int c = 0)
{
    return {static_cast<std::int16_t>(player), static_cast<std::int16_t>(value), static_cast<std::uint8_t>(kind),
            static_cast<std::uint8_t>(a),      static_cast<std::uint8_t>(b),     static_cast<std::uint8_t>(c)};
}

TEST(IndStatsForm, readsAndWritesEachKind)
{
    struct Case
    {
        const char* name;
        std::vector<TIndStatEntry> week;
        std::vector<TIndStatEntry> after;
    };
    // The form is built for player 7, so the line of player 8 in laterPassingWins must not count,
    // and of the two passing lines of player 7 the last one stays. Kinds 6 and 20 leave the form
    // without anything to write.
    const std::vector<Case> cases = {
        {"passing", {entry(7, 2, 287, 30, 20, 1)}, {entry(7, 2, 287, 30, 20, 1)}},
        {"laterPassingWins",
         {entry(7, 2, 100, 9), entry(8, 2, 5, 1), entry(7, 2, 287, 30, 20, 1)},
         {entry(7, 2, 287, 30, 20, 1)}},
        {"halfSacks", {entry(7, 8, 15, 4, 1, 3)}, {entry(7, 8, 15, 4, 1, 3)}},
        {"longestIsSigned", {entry(7, 3, -3, 2, 251)}, {entry(7, 3, -3, 2, 251)}},
        {"otherKindsIgnored", {entry(7, 6, 1, 1), entry(7, 20, 2, 2)}, {}},
    };
    for (const Case& c : cases) {
        const IndStatsForm form = formFromEntries(7, c.week);
        EXPECT_EQ(entriesFromForm(7, form), c.after) << c.name;
    }
    // Sacks and their yards are stored in halves: a count of 3 reads as 1.5 and 15 yards as 7.5.
    const IndStatsForm sacks = formFromEntries(7, std::vector{entry(7, 8, 15, 0, 0, 3)});
    EXPECT_EQ(sacks.sacks, 1.5);
    EXPECT_EQ(sacks.sackYards, 7.5);
    // The byte 251 is read as signed: 251 - 256 = -5.
    EXPECT_EQ(formFromEntries(7, std::vector{entry(7, 3, 0, 1, 251)}).rushLong, -5);
    IndStatsForm quarter;
    // A quarter cannot be stored: 1.25 sacks are 2.5 halves, and 2 is written.
    quarter.sacks = 1.25;
    EXPECT_EQ(entriesFromForm(7, quarter), std::vector{entry(7, 8, 0, 0, 0, 2)});
}

TEST(IndStatsForm, keepsEveryScoringPlayAndAppendsInTheFixedOrder)
{
    std::vector<TIndStatEntry> week;
    for (int k = 0; k < 16; ++k) {
        // The value and the last byte change with k, so a lost or reordered play would be noticed.
        week.push_back(entry(9, 1, 20 + k, k < 9 ? ExtraPoint : FieldGoal, 1, k));
    }
    const IndStatsForm kicker = formFromEntries(9, week);
    ASSERT_EQ(kicker.plays.size(), 16u);
    EXPECT_EQ(entriesFromForm(9, kicker), week);
    // An empty week still gives 15 rows, and the 16 plays above show that the list grows past
    // them.
    EXPECT_EQ(formFromEntries(9, {}).plays.size(), 15u);

    // One of every kind (fumble recoveries empty: left out) in the reverse order.
    const std::vector<TIndStatEntry> every = {
        entry(4, 14, 1, 1), entry(4, 13, 1, 1), entry(4, 12, 1, 1), entry(4, 10, 0, 1), entry(4, 15, 0, 1),
        entry(4, 9, 1, 1),  entry(4, 8, 1, 1),  entry(4, 4, 1, 1),  entry(4, 3, 1, 1),  entry(4, 16, 1, 1),
        entry(4, 2, 1, 1),  entry(4, 1, 1, 1),  entry(4, 11, 0, 0),
    };
    std::vector<int> kinds;
    for (const TIndStatEntry& e : entriesFromForm(4, formFromEntries(4, every))) {
        kinds.push_back(e.kind);
    }
    // The order is not numeric: 16 follows 2, and 15 stands between 9 and 10. Kind 11 is missing
    // because its entry is all zeros, so 13 lines go in and 12 come out.
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 16, 3, 4, 8, 9, 15, 10, 12, 13, 14}));
}

} // namespace
} // namespace quil
