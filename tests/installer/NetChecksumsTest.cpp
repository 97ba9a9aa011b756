// SPDX-License-Identifier: MIT
// The checksum list of a net distribution: its keys, its reader and its writer.
#include "tests/installer/InstallerFixture.h"

#include "installer/NetChecksums.h"

namespace quil::test {
namespace {

// Checks the text form of the checksum list and the keys its entries are found by. A key joins
// host, folder and file name; the writer puts out digest, two blanks, key and line feed, and the
// reader must give back the same map or refuse the text as a whole. The digests are merely
// well-formed ones, 64 lower-case hex digits.
const std::string kDigestA(64, 'a');
const std::string kDigestB = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

TEST(NetChecksums, keyMirrorsTheLocationWithSlashes)
{
    TLoginInformation login;
    login.Hostname = "127.0.0.1:8080";
    // The host's colon is dropped, and without a folder the protocol's root name takes its place.
    EXPECT_EQ(netFileKey(login, "Group1.1"), "127.0.0.18080/HTTP Root directory/Group1.1");
    login.Protocol = TInternetProtocol::ipFTP;
    login.Directory = "pub\\files";
    // Backslashes are dropped too and not turned into slashes, so pub\files becomes pubfiles.
    EXPECT_EQ(netFileKey(login, "filelist.lst"), "127.0.0.18080/pubfiles/filelist.lst");
    login.Directory = " ";
    EXPECT_EQ(netFileKey(login, "G.1"), "127.0.0.18080/FTP Root directory/G.1");
}

TEST(NetChecksums, writerSortsAndReaderGivesTheSameMap)
{
    const NetChecksumMap sums{{"h/HTTP Root directory/b.1", kDigestB}, {"h/HTTP Root directory/a b.1", kDigestA}};
    const std::string text = formatNetChecksums(sums);
    // "a b.1" sorts before "b.1", so the lines come out in the other order than the map was
    // written above.
    EXPECT_EQ(text, kDigestA + "  h/HTTP Root directory/a b.1\n" + kDigestB + "  h/HTTP Root directory/b.1\n");
    EXPECT_EQ(parseNetChecksums(text), sums);
    // Empty text is a valid list without entries, which is not the same as a refused one.
    EXPECT_EQ(parseNetChecksums(""), NetChecksumMap{});
    EXPECT_THROW(formatNetChecksums({{"k", "ABC"}}), std::invalid_argument);
    EXPECT_THROW(formatNetChecksums({{"a\nb", kDigestA}}), std::invalid_argument);
}

TEST(NetChecksums, anyBadLineRefusesTheWholeList)
{
    const std::string good = kDigestA + "  k/a.1\n";
    const std::string upper = "0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef";
    // Each text starts with a good line, so a refusal also shows that the good part is not kept.
    for (const std::string& text : {
             good + kDigestB + "  k/a.1\n",           // a key given twice
             good + kDigestB + "  k/b.1",             // no LF at the end
             good + "\n",                             // an empty line
             good + kDigestB + " k/b.1\n",            // one blank
             good + kDigestB + "  \n",                // no key
             good + kDigestB + "  k/b\r.1\n",         // a control character
             good + upper + "  k/b.1\n",              // capitals
             good + kDigestB.substr(1) + "  k/b.1\n", // 63 digits
             good + kDigestB + "0  k/b.1\n",          // 65 digits
             good + "g" + kDigestB.substr(1) + "  k/b.1\n",
         }) {
        EXPECT_EQ(parseNetChecksums(text), std::nullopt) << text;
    }
    // The size bound counts the text, not the lines.
    std::string big;
    // The lines are well-formed and their keys differ, so the size is the only reason left to
    // refuse.
    for (int i = 0; big.size() <= kNetChecksumsMaxBytes; ++i) {
        big += kDigestA + "  k/" + std::to_string(i) + "\n";
    }
    EXPECT_EQ(parseNetChecksums(big), std::nullopt);
}

TEST(NetChecksums, fileThatIsMissingOrTooLongCountsAsAbsent)
{
    TempDir dir;
    EXPECT_EQ(readNetChecksumsFile(dir.path() / "netfiles.sha256"), std::nullopt);
    writeText(dir.path() / "netfiles.sha256", kDigestA + "  k/a.1\n");
    EXPECT_EQ(readNetChecksumsFile(dir.path() / "netfiles.sha256"), (NetChecksumMap{{"k/a.1", kDigestA}}));
    writeText(dir.path() / "big", std::string(kNetChecksumsMaxBytes + 1, 'a'));
    EXPECT_EQ(readNetChecksumsFile(dir.path() / "big"), std::nullopt);
}

} // namespace
} // namespace quil::test
