// SPDX-License-Identifier: MIT
// The version reader, checked against python3-pefile's reading, and the overwrite decisions.
#include "tests/installer/InstallerFixture.h"

#include "core/SerialDate.h"
#include "installer/OverwriteDecision.h"
#include "installer/VersionInfo.h"
#include "platform/ProgramDir.h"
#include "platform/VersionResource.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

// Checks how version resources are read from program files and how an install decides between
// replacing and keeping a target. Files go through the platform reader, whose result is compared
// with a Python script's, or through the installer's shared TVersionResource, which turns codes
// and string tables into texts. That object keeps its file, language and character set between
// calls, so a test sets all it depends on. The decision tests then feed versions and dates from
// such files, and from plain ones, into the overwrite rules.
fs::path pe(const std::string& name)
{
    return fs::path(QUIL_PE_DIR) / name;
}

// Eight digits and the closing zero fit the buffer with room to spare, as a 32-bit value has no
// more hex digits.
std::string hex8(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

// Our reading as the flat lines peinfo.py prints.
std::map<std::string, std::string> ourReading(const fs::path& file)
{
    std::map<std::string, std::string> out;
    const std::optional<VersionResourceData> data = readVersionResource(file);
    // Written before the early return, so a file without a resource still gives one line to
    // compare and never an empty map.
    out["resource"] = data ? "1" : "0";
    if (!data) {
        return out;
    }
    const FixedFileInfo& f = data->fixed;
    out["fixed.signature"] = std::to_string(f.signature);
    out["fixed.fileVersionMS"] = std::to_string(f.fileVersionMS);
    out["fixed.fileVersionLS"] = std::to_string(f.fileVersionLS);
    out["fixed.productVersionMS"] = std::to_string(f.productVersionMS);
    out["fixed.productVersionLS"] = std::to_string(f.productVersionLS);
    out["fixed.fileOS"] = std::to_string(f.fileOS);
    out["fixed.fileType"] = std::to_string(f.fileType);
    out["fixed.fileSubtype"] = std::to_string(f.fileSubtype);
    std::string translations;
    for (std::uint32_t t : data->translations) {
        // A translation holds the language in its low word and the code page in its high word.
        // Swapping them gives the spelling of the string table keys: 0x04B00409 becomes 040904B0.
        translations += (translations.empty() ? "" : ";") + hex8((t & 0xFFFF) << 16 | t >> 16);
    }
    out["translations"] = translations;
    for (const auto& table : data->stringTables) {
        for (const auto& [key, value] : table.strings) {
            // The table's own key is part of the name, so the same string in two languages stays
            // two entries.
            out["table." + table.key + "." + key] = value;
        }
    }
    return out;
}

class VersionTest : public InstallerTest
{
protected:
    TVersionResource& versions = *installer().versionResource;

    // The result is dereferenced unchecked, so the file must lie below a folder that is mapped to
    // a drive.
    std::string onZ(const fs::path& file) const
    {
        return *installer().drives.toWindows(file);
    }
    // The output name depends on the source name alone. A second patch of the same file overwrites
    // the first, so each copy has to be read before the next is made.
    fs::path patched(const std::string& name, const std::string& assignments)
    {
        const fs::path out = dir.path() / (name + "-patched.dll");
        runCommand(script("pewriter.py") + " patch " + quoted(pe(name)) + " " + quoted(out) + " " + assignments);
        return out;
    }
};

TEST_F(VersionTest, everyFixtureReadsAsPefileReadsIt)
{
    // The list mixes both PE formats, files with one and with several languages, and two files
    // without a version resource, for which both readers must agree on the absence.
    for (const char* name : {"full64.dll", "full32.dll", "german64.dll", "german32.dll", "unicode64.dll",
                             "unicode32.dll", "rcdata64.dll", "norsrc64.dll"}) {
        const std::map<std::string, std::string> theirs =
            parseFlat(runCommand(script("peinfo.py") + " " + quoted(pe(name)) + " --flat"));
        // Our map holds at least the resource line, so an empty one here means the script gave
        // nothing to compare. Stopping names the file at once.
        ASSERT_FALSE(theirs.empty()) << name;
        EXPECT_EQ(ourReading(pe(name)), theirs) << name;
    }
}

TEST_F(VersionTest, readsTheDefaultTableOfPe32AndPe32Plus)
{
    for (const char* name : {"full64.dll", "full32.dll"}) {
        versions.setFileName(onZ(pe(name)));
        // Stops here when nothing was read, since the field checks below would then fail one by
        // one for the same reason.
        ASSERT_TRUE(versions.hasResource()) << name;
        const TVersionInfo& v = versions.VersionInfo();
        EXPECT_EQ(v.FileVersion, "1.10.3.42");
        EXPECT_EQ(v.ProductVersion, "2.0 beta");
        EXPECT_EQ(v.Comment, "Follows the league week by week");
        EXPECT_EQ(v.CompanyName, "Brackwater Software");
        EXPECT_EQ(v.FileDescription, "Owner program");
        EXPECT_EQ(v.InternalName, "Quil99");
        EXPECT_EQ(v.LegalCopyright, "Copyright 1999 Brackwater Software");
        EXPECT_EQ(v.LegalTradeMarks, "Rosterkeep");
        EXPECT_EQ(v.OriginalFileName, "Quil99.exe");
        EXPECT_EQ(v.PrivateBuild, "private");
        EXPECT_EQ(v.ProductName, "ZELK Rosterkeep");
        EXPECT_EQ(v.SpecialBuild, "special");
        EXPECT_EQ(v.FileOS, "Windows NT with 32 bit Windows");
        EXPECT_EQ(v.FileType, "Application");
        EXPECT_EQ(v.FileSubType, "");
        EXPECT_EQ(versions.primaryLanguage(), 9); // 0x409 & 0x3FF
    }
}

TEST_F(VersionTest, languageAndCharacterSetChooseTheTable)
{
    versions.setFileName(onZ(pe("german64.dll")));
    EXPECT_EQ(versions.VersionInfo().ProductName, "Rosterkeep");
    EXPECT_FALSE(versions.primaryLanguage().has_value()); // two translations
    // No new setFileName follows: changing the language or character set must take effect on the
    // file already chosen.
    versions.setLanguage(TLanguage::lnGerman);
    EXPECT_EQ(versions.VersionInfo().ProductName, "Kaderbuch");
    EXPECT_EQ(versions.VersionInfo().FileVersion, "3.1.0.7");
    // The file has no German table for this character set, so the name comes back empty and does
    // not fall back to another table.
    versions.setCharacterSet(TCharacterSet::csUnicode);
    EXPECT_EQ(versions.VersionInfo().ProductName, "");

    // Here the choice is made before the file is set, the reverse of the order above, and must
    // hold for the new file.
    versions.setLanguage(TLanguage::lnUSEnglish);
    versions.setCharacterSet(TCharacterSet::csMultilingual);
    versions.setFileName(onZ(pe("unicode64.dll")));
    // One string that is not found leaves the rest usable: the version and the type texts are
    // still filled in.
    EXPECT_EQ(versions.VersionInfo().CompanyName, "");
    EXPECT_EQ(versions.VersionInfo().FileVersion, "5.0.2195.1");
    EXPECT_EQ(versions.VersionInfo().FileType, "Device Driver");
    EXPECT_EQ(versions.VersionInfo().FileSubType, "Network");
    // An identifier is the sublanguage shifted left by ten bits plus the primary language: Swiss
    // French is 4 * 1024 + 12 = 4108, Arabic 1 * 1024 + 1 = 1025.
    EXPECT_EQ(languageId(TLanguage::lnArabic), 1025);
    EXPECT_EQ(languageId(TLanguage::lnUrdu), 1056);
    EXPECT_EQ(languageId(TLanguage::lnSwissFrench), 4108);
    EXPECT_EQ(codePage(TCharacterSet::csArabic), 1256);
}

TEST_F(VersionTest, codesOfTheFixedInformationBecomeTheirTexts)
{
    // The high word of fileOS names the system and the low word the windowing on top of it, so
    // 0x10004 is MS-Dos with 32 bit Windows. Only drivers (3) and fonts (4) have subtypes: a code
    // outside their lists, such as 11 for a driver or 0 for a font, gives Unknown, while the other
    // types give an empty text.
    const struct
    {
        const char* patch;
        const char* os;
        const char* type;
        const char* subtype;
    } rows[] = {
        {"fileOS=1 fileType=2", "Windows 3.0 or later", "Dynamic-Link Library", ""},
        {"fileOS=0x10000 fileType=3 fileSubtype=1", "MS-Dos", "Device Driver", "Printer"},
        {"fileOS=0x30003 fileType=3 fileSubtype=10", "32 bit OS/2 with Presentation Manager", "Device Driver",
         "Communications"},
        {"fileOS=0x40000 fileType=3 fileSubtype=11", "Windows NT", "Device Driver", "Unknown"},
        {"fileOS=5 fileType=4 fileSubtype=3", "Unknown", "Font", "TrueType"},
        {"fileOS=0x20002 fileType=4 fileSubtype=0", "16 bit OS/2 with Presentation Manager", "Font", "Unknown"},
        {"fileOS=0x10004 fileType=5", "32 bit Windows with MS-Dos", "Virtual Device Driver", ""},
        {"fileOS=0x30000 fileType=7", "32 bit OS/2", "Static-Link Library", ""},
        {"fileOS=0x20000 fileType=6", "16 bit OS/2", "Unknown", ""},
    };
    for (const auto& r : rows) {
        // Every row is written to the same path, so setFileName has to read the file afresh even
        // though the name has not changed.
        versions.setFileName(onZ(patched("full64.dll", r.patch)));
        EXPECT_EQ(versions.VersionInfo().FileOS, r.os) << r.patch;
        EXPECT_EQ(versions.VersionInfo().FileType, r.type) << r.patch;
        EXPECT_EQ(versions.VersionInfo().FileSubType, r.subtype) << r.patch;
    }
    // The remaining known codes, in decimal: 65537 is 0x10001, 131074 is 0x20002, 196608 is
    // 0x30000 and 262148 is 0x40004. It is enough here that each has a text.
    for (std::uint32_t code : {2u, 3u, 4u, 65537u, 131074u, 196608u, 262148u}) {
        EXPECT_NE(fileOSText(code), "Unknown") << code;
    }
    for (std::uint32_t sub = 1; sub <= 10; ++sub) {
        EXPECT_NE(fileSubTypeText(3, sub), "Unknown") << sub;
    }
    EXPECT_EQ(fileSubTypeText(4, 2), "Vector");
    EXPECT_EQ(fileSubTypeText(4, 1), "Raster");
}

TEST_F(VersionTest, filesWithoutAResourceGiveEmptyStrings)
{
    // Starts with the right two letters but is 24 bytes long, shorter than the 64-byte DOS header
    // the reader has to get through first.
    writeText(dir.path() / "text.txt", "MZ but no program at all");
    writeText(dir.path() / "empty.dll", "");
    // Besides files of the wrong kind, the list ends with a path that does not exist and with a
    // folder. Both must count as having no resource and must not raise.
    for (const fs::path& file : {pe("norsrc64.dll"), pe("rcdata64.dll"), runningExecutable(), dir.path() / "text.txt",
                                 dir.path() / "empty.dll", dir.path() / "missing.dll", dir.path()}) {
        versions.setFileName(onZ(file));
        EXPECT_FALSE(versions.hasResource()) << file;
        EXPECT_EQ(versions.VersionInfo(), TVersionInfo{}) << file;
    }
    // The default file is the installer's own (this test program: no resource).
    TVersionResource own(installer().drives);
    EXPECT_TRUE(own.isOwnFile());
    EXPECT_FALSE(own.hasResource());
}

TEST_F(VersionTest, hostileFilesNeverCrashTheReader)
{
    // A sample of each kind of damage; the fuzz target covers the rest.
    const Bytes good = readBytes(pe("full32.dll"));
    // The undamaged file must be readable, or the cases below would prove nothing: a reader that
    // rejects every file would pass them.
    ASSERT_TRUE(readVersionResource(pe("full32.dll")));
    const fs::path file = dir.path() / "hostile.dll";
    std::vector<Bytes> cases;
    // Cuts the file off at every 61st byte, beginning with an empty file and stopping short of the
    // whole one.
    for (std::size_t n = 0; n < good.size(); n += 61) {
        cases.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // A step of 37 is one more than a multiple of four, so successive positions fall on each
    // alignment in turn. Each position gives two cases: one byte inverted, and four bytes of 0xFF,
    // which turn a 32-bit size or offset into its largest value.
    for (std::size_t i = 0; i < good.size(); i += 37) {
        Bytes flipped = good;
        flipped[i] ^= std::byte{0xFF};
        cases.push_back(flipped);
        Bytes big = good;
        // The second bound keeps the overwrite inside the file when fewer than four bytes are
        // left.
        for (std::size_t k = i; k < i + 4 && k < big.size(); ++k) {
            big[k] = std::byte{0xFF};
        }
        cases.push_back(big);
    }
    for (const Bytes& bytes : cases) {
        writeBytes(file, bytes);
        const std::optional<VersionResourceData> got = readVersionResource(file);
        // Damage may miss the version resource, so a result is allowed. If there is one, its
        // signature must have been checked.
        if (got) {
            EXPECT_EQ(got->fixed.signature, FixedFileInfo::kSignature);
        }
    }
}

TEST_F(VersionTest, aLargeFileIsReadWithoutItsPadding)
{
    const fs::path big = dir.path() / "big.dll";
    runCommand(script("pewriter.py") + " pad " + quoted(pe("full64.dll")) + " " + quoted(big) + " 100000000");
    // Makes sure the script really produced the large file, as a short one would pass the version
    // check just as well.
    ASSERT_EQ(fs::file_size(big), 100000000u);
    versions.setFileName(onZ(big));
    EXPECT_EQ(versions.VersionInfo().FileVersion, "1.10.3.42");
}

TEST(CompareVersions, fieldByField)
{
    // The result is 1 when the left version is higher, 2 when the right one is and 0 when they are
    // equal. Fields compare as numbers where both are numbers, so 10 beats 9 and 01 equals 1, but
    // as text otherwise, which puts 10 before 9a. With equal fields the longer version wins, as
    // 1.0.0 does over 1.0. An empty field ends the comparison, so 1..2 equals 1..3.
    const struct
    {
        const char* a;
        const char* b;
        int expected;
    } rows[] = {{"1.10", "1.9", 1},
                {"1.0", "1.0.0", 2},
                {"2.0a", "2.0b", 2},
                {"", "", 0},
                {"1", "", 1},
                {"01", "1", 0},
                {"10", "9a", 2},
                {"1..2", "1..3", 0},
                {"-1", "0", 2},
                {"4294967296", "5", 2},
                {"2147483647", "2147483646", 1}};
    for (const auto& r : rows) {
        EXPECT_EQ(CompareVersions(r.a, r.b), r.expected) << r.a << " vs " << r.b;
    }
}

class DecisionTest : public InstallerTest
{
protected:
    TVersionResource& versions = *installer().versionResource;
    std::int64_t base = 946728000; // 2000-01-01 12:00:00 UTC
};

TEST_F(DecisionTest, byInfoAndByNameFollowTheTable)
{
    using T = TOverwriteType;
    using D = Decision;
    // Targets: a versioned program (1.10.3.42), a file without version, a folder, an unreadable file.
    fs::copy_file(pe("full64.dll"), native("prog.dll"));
    writeText(native("plain.txt"), "x");
    fs::create_directory(native("folder"));
    writeText(native("locked.txt"), "x");
    // Without read permission the file exists but its contents cannot be opened. Its owner can
    // still set its time below.
    fs::permissions(native("locked.txt"), fs::perms::none);
    const bool root = ::geteuid() == 0; // root reads any file
    // All three files get the same time, so a row's date alone decides whether the source is
    // older, equal or newer.
    for (const char* f : {"prog.dll", "plain.txt", "locked.txt"}) {
        setFileTime(native(f), base);
    }
    // Serial dates count in days, so one second is 1/86400. The offsets are made on whole seconds
    // before the conversion to keep them exact.
    const double same = toSerialDate(base);
    const double later = toSerialDate(base + 1);
    const double earlier = toSerialDate(base - 1);

    const struct
    {
        const char* version;
        double date;
        const char* target;
        T mode;
        D expected;
    } rows[] = {
        {"1.0", same, "missing", T::owAlways, D::Replace},
        {"1.0", same, "prog.dll", T::owAlways, D::Replace},
        {"1.0", same, "missing", T::owNever, D::Replace},
        {"1.0", same, "", T::owNever, D::Replace},
        {"1.0", same, "prog.dll", T::owNever, D::Keep},
        {"", same, "missing", T::owVersion, D::Replace},
        {"", same, "", T::owVersion, D::Replace},
        {"", same, "plain.txt", T::owVersion, D::Equal},
        {"1.10.3.41", same, "prog.dll", T::owVersion, D::Keep},
        {"1.10.3.42", same, "prog.dll", T::owVersion, D::Equal},
        {"1.10.3.43", same, "prog.dll", T::owVersion, D::Replace},
        {"1.0", same, "missing", T::owDate, D::Error},
        {"1.0", later, "prog.dll", T::owDate, D::Replace},
        {"1.0", same, "prog.dll", T::owDate, D::Equal},
        {"1.0", earlier, "prog.dll", T::owDate, D::Keep},
        {"1.0", same + 0.4 / 86400, "prog.dll", T::owDate, D::Equal},
        {"1.0", same, "folder", T::owDate, D::Error},
        {"1.0", same, "missing", T::owVersionDate, D::Replace},
        {"1.10.3.43", earlier, "prog.dll", T::owVersionDate, D::Replace},
        {"1.10.3.42", earlier, "prog.dll", T::owVersionDate, D::Keep},
        {"1.10.3.42", later, "prog.dll", T::owVersionDate, D::Replace},
        {"", same, "plain.txt", T::owVersionDate, D::Equal},
        {"", same, "folder", T::owVersionDate, D::Error},
    };
    for (const auto& r : rows) {
        // An empty name is passed on as it is, so those rows test a blank target and not a path on
        // the drive.
        const std::string target = *r.target == '\0' ? std::string() : onC(r.target);
        EXPECT_EQ(IsFileNewerByInfo(versions, r.version, target, r.mode, r.date), r.expected)
            << r.target << " mode " << static_cast<int>(r.mode) << " version " << r.version;
    }
    if (!root) {
        EXPECT_EQ(IsFileNewerByInfo(versions, "", onC("locked.txt"), T::owDate, same), D::Error);
    }

    // By name: the source's version and date come from the file.
    fs::copy_file(pe("full32.dll"), native("source.dll"));
    // The source has the same version as prog.dll but is ten seconds newer. The version alone
    // therefore says Equal, while the date, alone or as the tie-break, says Replace.
    setFileTime(native("source.dll"), base + 10);
    writeText(native("source.txt"), "y");
    setFileTime(native("source.txt"), base);
    EXPECT_EQ(IsFileNewerByName(versions, onC("source.dll"), onC("prog.dll"), T::owVersion), D::Equal);
    EXPECT_EQ(IsFileNewerByName(versions, onC("source.dll"), onC("prog.dll"), T::owDate), D::Replace);
    EXPECT_EQ(IsFileNewerByName(versions, onC("source.dll"), onC("prog.dll"), T::owVersionDate), D::Replace);
    // A source without a version loses to a target that has one, and against a target that has
    // none either it is equal.
    EXPECT_EQ(IsFileNewerByName(versions, onC("source.txt"), onC("prog.dll"), T::owVersion), D::Keep);
    EXPECT_EQ(IsFileNewerByName(versions, onC("source.txt"), onC("plain.txt"), T::owVersion), D::Equal);
    EXPECT_EQ(IsFileNewerByName(versions, onC("source.txt"), onC("plain.txt"), T::owDate), D::Equal);
    // Without a source file there is no date to compare, so the result is Error even though the
    // target exists.
    EXPECT_EQ(IsFileNewerByName(versions, onC("nothing"), onC("plain.txt"), T::owDate), D::Error);
    EXPECT_EQ(IsFileNewerByName(versions, onC("source.txt"), onC("missing"), T::owNever), D::Replace);
    EXPECT_EQ(IsFileNewerByName(versions, onC("source.txt"), onC("folder"), T::owDate), D::Error);
}

} // namespace
} // namespace quil::test
