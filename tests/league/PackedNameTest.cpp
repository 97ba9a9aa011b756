// SPDX-License-Identifier: MIT
#include "league/PackedName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace quil {
namespace {

// Checks the packed form of player names: one length byte, then 18 bytes holding 24 characters of
// 6 bits each. Fixed cases compare the packed bytes as hex and the text after unpacking, and
// others try lengths that do not fit the buffers. A random test checks that comparing packed names
// orders them as their capitalised texts, and the last two tie the packer to a file of vectors and
// the script that produces it. Most tests go through pack(), which always asks for the full field.
std::array<std::byte, kPackedNameField> pack(std::string_view text)
{
    std::array<std::byte, kPackedNameField> field{};
    PackName(text, kPackedNameBytes, field);
    return field;
}

std::string hex(std::span<const std::byte> bytes)
{
    std::string out;
    // Two hex digits and the terminating null that snprintf writes.
    char buf[3];
    for (std::byte b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", std::to_integer<unsigned>(b));
        out += buf;
    }
    return out;
}

struct PackCase
{
    std::string source;
    std::string field; // length byte then the 18 packed bytes, hex
    std::string unpacked;
};

// Hand-computed: "ABC" has codes 33 34 35: 100001 100010 100011 -> 10000110 00101000 11000000.
TEST(PackedName, packsAndUnpacksByTheTable)
{
    // A blank has code 0, so an empty name packs to 18 zero bytes and unpacks to 24 blanks, not to
    // an empty string.
    const std::string blanks24(24, ' ');
    const std::vector<PackCase> cases = {
        {"ABC",
         "12"
         "8628C0" +
             std::string(30, '0'),
         "ABC" + std::string(21, ' ')},
        {"abc",
         "12"
         "8628C0" +
             std::string(30, '0'),
         "ABC" + std::string(21, ' ')},
        {"(None)",
         "12"
         "22EBEE9490" +
             std::string(26, '0'),
         "(NONE)" + std::string(18, ' ')},
        {"", "12" + std::string(36, '0'), blanks24},
        {"ABCDEFGHIJKLMNOPQRSTUVW",
         "12"
         "8628E49669E8A6AAECB6EBF0C72CF4D76DC0",
         "ABCDEFGHIJKLMNOPQRSTUVW "},
        {"ABCDEFGHIJKLMNOPQRSTUVWX",
         "12"
         "8628E49669E8A6AAECB6EBF0C72CF4D76DF8",
         "ABCDEFGHIJKLMNOPQRSTUVWX"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         "12"
         "8628E49669E8A6AAECB6EBF0C72CF4D76DF8",
         "ABCDEFGHIJKLMNOPQRSTUVWX"},
        // "`", "{", "~" and a two-byte UTF-8 character each become exactly one blank.
        {"A`B",
         "12"
         "840880" +
             std::string(30, '0'),
         "A B" + std::string(21, ' ')},
        {"A{B",
         "12"
         "840880" +
             std::string(30, '0'),
         "A B" + std::string(21, ' ')},
        {"A~B",
         "12"
         "840880" +
             std::string(30, '0'),
         "A B" + std::string(21, ' ')},
        {"A\xC3\xA9"
         "B",
         "12"
         "840880" +
             std::string(30, '0'),
         "A B" + std::string(21, ' ')},
        {"A\xE2\x82\xAC"
         "B",
         "12"
         "840880" +
             std::string(30, '0'),
         "A B" + std::string(21, ' ')},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.source);
        const auto field = pack(c.source);
        // A code is the capital letter's ASCII value less 32. "A B" gives 33, 0, 34, or 100001
        // 000000 100010, which is 84 08 80 in bytes. The leading "12" is the length byte, 18 in
        // hex.
        EXPECT_EQ(hex(field), c.field);
        EXPECT_EQ(UnpackName(field), c.unpacked);
    }
}

TEST(PackedName, clampsLengthsToTheField)
{
    // A stored length byte of 255 reads no further than the 18 bytes of the field.
    auto field = pack("SMITH,JOHN");
    field[0] = std::byte{255};
    std::array<char, kNameChars> out{};
    EXPECT_EQ(UnpackName(field, out), kNameChars);
    EXPECT_EQ(std::string(out.data(), out.size()), "SMITH,JOHN" + std::string(14, ' '));

    // A shorter field: floor(8 * 3 / 6) = 4 characters.
    std::array<std::byte, 4> three{std::byte{3}, std::byte{0x86}, std::byte{0x28}, std::byte{0xC0}};
    // "ABC" fills 18 of the 24 bits in three bytes. The six zero bits left over decode as a fourth
    // character, a blank.
    EXPECT_EQ(UnpackName(three), "ABC ");

    // A length beyond the destination never writes past it.
    std::array<std::byte, 8> small{};
    small.fill(std::byte{0xEE});
    // Asks for 200 bytes with room for five. One goes to the length, so four hold data and the
    // length byte must say 4. Those 32 bits take five letters and the first two bits of "F", hence
    // the final 96.
    PackName("ABCDEFGHIJKL", 200, std::span<std::byte>(small).first(5));
    EXPECT_EQ(std::to_integer<int>(small[0]), 4);
    EXPECT_EQ(hex(std::span<const std::byte>(small).subspan(1, 4)), "8628E496");
    // The byte just behind the span keeps its fill value, which shows that the packer stopped at
    // the end.
    EXPECT_EQ(std::to_integer<int>(small[5]), 0xEE);
}

// The plain-text model of a packed name: ASCII capitals, padded with blanks to 24 characters.
// Without the padding, a name and the same name with trailing blanks would compare as different,
// though they pack alike.
std::string capitalisedPadded(const std::string& s)
{
    std::string out;
    for (char c : s) {
        out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    out.resize(kNameChars, ' ');
    return out;
}

// The order holds because the codes rise with the ASCII values and the first character takes the
// highest bits. The fixed seed makes a failure repeatable.
TEST(PackedName, packedBytesOrderAsCapitalisedTexts)
{
    std::mt19937 rng(4242);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ,.-'";
    auto randomName = [&] {
        std::string s;
        // Lengths run from 0 to 25, so empty names and names one character too long both occur.
        const int len = static_cast<int>(rng() % 26);
        for (int i = 0; i < len; ++i) {
            s += alphabet[rng() % alphabet.size()];
        }
        return s;
    };
    for (int i = 0; i < 3000; ++i) {
        const std::string a = randomName();
        // Every fifth pair compares a name with its own first half. Two independent random names
        // would rarely share so long a beginning.
        const std::string b = i % 5 == 0 ? a.substr(0, a.size() / 2) : randomName();
        const int packed = ComparePackedNames(pack(a), pack(b));
        const int text = capitalisedPadded(a.substr(0, 24)).compare(capitalisedPadded(b.substr(0, 24)));
        // Reduces both results to -1, 0 or 1, since a comparison promises a sign but no particular
        // size.
        EXPECT_EQ((packed > 0) - (packed < 0), (text > 0) - (text < 0)) << '"' << a << "\" vs \"" << b << '"';
    }
}

// The committed vectors come from an independent bit-string packer (pack_reference.py).
TEST(PackedName, matchesTheReferencePackerVectors)
{
    std::ifstream in(std::string(QUIL_TESTDATA_DIR) + "/league/packed_name_vectors.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        // Each line is the name, a tab and the field in hex. The first tab separates them, so a
        // name in the file cannot contain one.
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos);
        EXPECT_EQ(hex(pack(line.substr(0, tab))), line.substr(tab + 1)) << line.substr(0, tab);
        ++count;
    }
    // An empty file would skip the loop and pass without having compared anything.
    EXPECT_GT(count, 0);
}

TEST(PackedName, referencePackerReproducesTheCommittedVectors)
{
    const std::string dir = std::string(QUIL_TESTDATA_DIR) + "/league/";
    if (std::FILE* probe = std::fopen("/usr/bin/python3", "r")) {
        std::fclose(probe);
    } else {
        GTEST_SKIP() << "no /usr/bin/python3";
    }
    const std::string command = "/usr/bin/python3 '" + dir + "pack_reference.py' '" + dir + "packed_name_sources.txt'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[4096];
    // Reads until fread returns 0. The output has to be drained before pclose, which waits for the
    // script to exit; a full pipe would keep the script from finishing.
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) {
        output.append(buf, n);
    }
    // A failing script is reported here by its exit status, before its partial output is compared.
    ASSERT_EQ(pclose(pipe), 0);
    std::ifstream in(dir + "packed_name_vectors.txt");
    std::stringstream committed;
    committed << in.rdbuf();
    // Compares the whole text, so line order and the final newline count too.
    EXPECT_EQ(output, committed.str());
}

} // namespace
} // namespace quil
