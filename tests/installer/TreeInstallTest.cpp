// SPDX-License-Identifier: MIT
// The tree over real files: progress while a directory installs, and an install from a self-extracting
// setup.
#include "installer/DizaCompress.h"
#include "installer/HeadlessApplication.h"
#include "installer/SelfExtractTrailer.h"
#include "tests/installer/FileInstallFixture.h"

#include <gmock/gmock.h>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using TreeInstall = FileInstallTest;

// Installs an empty, a middle and a large file, and records the total percentage reported at both
// the install and the directory level, so that each series can be checked by itself.
TEST_F(TreeInstall, progressOfEveryLevelClimbsToAHundred)
{
    // The last argument of each member matches the number given to addFile below. The fixed seeds
    // let the large file be generated again for the final comparison.
    makeArchive({member("EMPTY.DAT", {}, 0), member("MIDDLE.DAT", randomBytes(70'000, 1), 1),
                 member("LARGE.DAT", randomBytes(200'000, 2), 2)});
    addFile("EMPTY.DAT", 0);
    addFile("MIDDLE.DAT", 1);
    addFile("LARGE.DAT", 2);
    std::vector<int> installPercents;
    std::vector<int> directoryPercents;
    install.OnStatus = [&](TInstallContainer&, int, int total) { installPercents.push_back(total); };
    directory.OnStatus = [&](TInstallContainer&, int, int total) { directoryPercents.push_back(total); };

    // The qualified name calls TInstallObject's version directly, with no virtual dispatch.
    install.TInstallObject::Install();

    for (const auto* percents : {&installPercents, &directoryPercents}) {
        // Stops the test here if nothing was reported, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(percents->empty());
        // Equal neighbours pass, so a percentage may repeat but may not fall.
        EXPECT_TRUE(std::is_sorted(percents->begin(), percents->end()));
        EXPECT_EQ(percents->back(), 100);
    }
    // The files hold 270,000 bytes, about 66 steps of 4,096, so the bound leaves some slack.
    EXPECT_GT(installPercents.size(), 60U); // a step every 4 KB of output
    // Up to three reports may come without a processed event.
    EXPECT_GE(recording->eventsProcessed, static_cast<int>(installPercents.size()) - 3);
    EXPECT_EQ(readBytes(target("LARGE.DAT")), randomBytes(200'000, 2));
}

TEST_F(TreeInstall, aSelfExtractingSetupGivesTheArchiveItsOffset)
{
    makeArchive({member("DATA.DAT", toBytes("inside the setup"), 0)});
    addFile("DATA.DAT", 0);
    // The setup: loader bytes, setup.1, files.1, then the trailer naming both ranges.
    const Bytes files = readBytes(native("dist/files.1"));
    const Bytes loader = randomBytes(300, 3);
    const Bytes setup = randomBytes(100, 4);
    Bytes exe = loader;
    exe.insert(exe.end(), setup.begin(), setup.end());
    exe.insert(exe.end(), files.begin(), files.end());
    Bytes trailer(selfextract::kTrailerSize);
    for (std::size_t i = 0; i < selfextract::kSignatureSize; ++i) {
        trailer[i] = static_cast<std::byte>(selfextract::kSignature[i]);
    }
    // Both ends are inclusive: 300 loader bytes fill 0 to 299, setup.1 takes 300 to 399, and
    // files.1 starts at 400.
    const std::int32_t positions[] = {300, 399, 400, static_cast<std::int32_t>(400 + files.size() - 1)};
    for (std::size_t p = 0; p < 4; ++p) {
        for (std::size_t b = 0; b < 4; ++b) {
            // Writes each position low byte first from byte 16 on; 399 (0x18F) becomes 8F 01 00 00
            // at bytes 20 to 23.
            trailer[16 + 4 * p + b] =
                static_cast<std::byte>((static_cast<std::uint32_t>(positions[p]) >> (8 * b)) & 0xFF);
        }
    }
    exe.insert(exe.end(), trailer.begin(), trailer.end());
    // With the separate archive gone, the data can only come from inside Setup.exe.
    fs::remove(native("dist/files.1"));
    writeBytes(native("dist/Setup.exe"), exe);

    installer().commandLine = {"-sC:\\dist", "-eSetup.exe"};
    form().endLoading();
    dynamic_cast<HeadlessApplication&>(*installer().application).activate();

    EXPECT_TRUE(recording->texts().empty());
    // 300 loader bytes plus 100 setup bytes come before the archive.
    EXPECT_EQ(installer().archive->Offset, 400);
    EXPECT_EQ(textOf(target("DATA.DAT")), "inside the setup");
    EXPECT_EQ(install.exitCode, 0);
}

} // namespace
} // namespace quil::test
