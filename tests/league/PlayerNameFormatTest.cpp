// SPDX-License-Identifier: MIT
#include "league/PlayerNameFormat.h"

#include "league/PackedName.h"
#include "league/PlayerTables.h"

#include <gtest/gtest.h>

namespace quil {
namespace {

// Packs a name into a player's record, formats it by player number and compares the text. Both
// tests work on the global player table that players() returns, so a format call sees whatever was
// last written to that record. The cases fix the text for the ten styles, the malformed names and
// the numbers just outside the table.
void setName(int player, std::string_view name)
{
    PackName(name, kPackedNameBytes, players().PlayerData[player].packedName());
}

struct FormatCase
{
    std::string stored;
    int style;
    std::string expected;
};

TEST(FormatPlayerName, givesEveryStyle)
{
    // An odd style is the mixed-case form of the even style before it. Styles 0 and 1 keep the
    // stored order, 2 and 3 put the first name in front, 4 to 7 cut it to an initial, and 8 and 9
    // leave it out. A name without a comma comes back whole.
    const std::vector<FormatCase> cases = {
        {"MCDONALD-SMITH,JOHN", 5, "McDonald-Smith,J"},
        {"SMITH,J.J.", 3, "J.J. Smith"},
        {"SMITH, JOHN", 0, "SMITH, JOHN"},
        {"SMITH, JOHN", 1, "Smith, John"},
        {"SMITH, JOHN", 5, "Smith,J"},
        {"BUFFALO DEFENSE", 1, "Buffalo Defense"},
        {"BUFFALO DEFENSE", 0, "BUFFALO DEFENSE"},
        {"NY JETS TEAMUNIT", 9, "Ny Jets Teamunit"},
        {"SAN FRAN SPEC TM", 8, "SAN FRAN SPEC TM"},
        // All ten styles of one name.
        {"O'HALLORAN,DESMOND", 0, "O'HALLORAN,DESMOND"},
        {"O'HALLORAN,DESMOND", 1, "O'halloran,Desmond"},
        {"O'HALLORAN,DESMOND", 2, "DESMOND O'HALLORAN"},
        {"O'HALLORAN,DESMOND", 3, "Desmond O'halloran"},
        {"O'HALLORAN,DESMOND", 4, "O'HALLORAN,D"},
        {"O'HALLORAN,DESMOND", 5, "O'halloran,D"},
        {"O'HALLORAN,DESMOND", 6, "D.O'HALLORAN"},
        {"O'HALLORAN,DESMOND", 7, "D.O'halloran"},
        {"O'HALLORAN,DESMOND", 8, "O'HALLORAN"},
        {"O'HALLORAN,DESMOND", 9, "O'halloran"},
        // Short and malformed names.
        {"MC,AL", 1, "Mc,Al"},
        {"SMITH,", 1, "Smith,"},
        {"SMITH,", 6, ".SMITH"},
        {"SMITH-,JOHN", 1, "Smith-,John"},
        {",", 7, "."},
        {"", 3, ""},
        {"SMITH,JOHN", 10, ""},
        {"SMITH,JOHN", -1, ""},
        // 24 characters come back whole; a longer result is cut to 24.
        {"ABCDEFGHIJKL,MNOPQRSTUVW", 0, "ABCDEFGHIJKL,MNOPQRSTUVW"},
        {"ABCDEFGHIJKL,MNOPQRSTUVW", 2, "MNOPQRSTUVW ABCDEFGHIJKL"},
        {"ABCDEFGHIJKLM,NOPQRSTUVW", 3, "Nopqrstuvw Abcdefghijklm"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.stored + " style " + std::to_string(c.style));
        setName(1000, c.stored);
        EXPECT_EQ(FormatPlayerName(1000, c.style, false), c.expected);
        const std::string padded = FormatPlayerName(1000, c.style, true);
        // An expected text longer than 24 characters would make this unsigned subtraction wrap, so
        // the cases must stay within that width.
        EXPECT_EQ(padded, c.expected + std::string(24 - c.expected.size(), ' '));
    }
}

TEST(FormatPlayerName, checksThePlayerNumber)
{
    EXPECT_THROW(FormatPlayerName(6001, 0, false), RangeError);
    EXPECT_THROW(FormatPlayerName(-1, 0, false), RangeError);
    // The length byte claims 255 bytes where the packed name has 18, and the result must still fit
    // in 24 characters.
    players().PlayerData[6000].packedName()[0] = std::byte{0xFF}; // a corrupt length byte
    EXPECT_LE(FormatPlayerName(6000, 3, true).size(), 24u);
}

} // namespace
} // namespace quil
