// SPDX-License-Identifier: MIT
#include "tests/support/ReportFixtures.h"

#include "core/IniDocument.h"
#include "platform/ZipArchive.h"
#include "reports/ReportIni.h"
#include "reports/ReportState.h"
#include "tests/support/MemberBuilder.h"
#include "tests/support/ReportStreamFixtures.h"

namespace quil::test {
namespace {

// Builds report definitions, the batch report member and report archives in memory as test input,
// along with starting inputs for fuzzing. sampleDefinition supplies a base that the sample
// builders alter, and fileText turns a definition into encoded INI text through
// WriteReportDefinition. That text is then returned as named members, packed by a ZipWriter, or
// prefixed with a type byte. In the numbered sets the list position, the report id and the REP
// number run in step from 1, and a new entry has to keep them so.
constexpr std::size_t kBatchRecordSize = 3854;
// Fifty entries of 77 bytes after the 4-byte head make up the record: 4 + 50 * 77 = 3854. A change
// to either size has to keep this sum.
constexpr std::size_t kBatchEntrySize = 77;

// A definition of the type as the sample keeps it: its defaults with the sample's positions (QB, RB, WR,
// TE, K, team defense) and a template path from the commissioner's machine, whatever the state of the
// program that writes it.
ReportOptions sampleDefinition(int type, int id)
{
    ReportOptions o = DefaultReportOptions(type, static_cast<std::uint16_t>(id));
    // Positions that the defaults turn on would otherwise remain beside the six set below, so the
    // whole array is cleared first.
    for (ReportPositionOption& p : o.PositionOptions) {
        p = {};
    }
    for (int position : {2, 3, 4, 5, 6, 10}) {
        o.PositionOptions[static_cast<std::size_t>(position)] = {true, false, 0, 20};
    }
    o.IncSalary = o.IncContract = false;
    o.Template = "C:\\ZELK\\Template\\template.htm";
    return o;
}

std::string fileText(const ReportOptions& o)
{
    return toString(encodeIniText(WriteReportDefinition(o)));
}

} // namespace

// The record is always 3854 bytes; version and recordSize go only into the header, so a test can
// declare a size that disagrees with the data. Slots that no entry names stay zero. Entry numbers
// must lie in 1..50, because the byte offset is computed straight from them.
Bytes batchReportsMember(const std::vector<BatchEntryDesc>& entries, std::int32_t version, std::int32_t recordSize,
                         std::int32_t head)
{
    Bytes record(kBatchRecordSize);
    le::putI32(record, 0, head);
    for (const BatchEntryDesc& e : entries) {
        // Slots count from 1: entry 1 starts at byte 4 and entry 3 at 4 + 2 * 77 = 158. The
        // numbers take the first 11 bytes of a slot, which leaves 66 for the path.
        const std::size_t at = 4 + static_cast<std::size_t>(e.entry - 1) * kBatchEntrySize;
        le::putU32(record, at, e.kept);
        le::putI32(record, at + 4, e.output);
        le::putU8(record, at + 8, e.copies);
        le::putU8(record, at + 9, e.seasonPrefix);
        le::putU8(record, at + 10, e.weekPrefix);
        le::putShortString(record, at + 11, 65, e.path);
    }
    return MemberBuilder::withHeader(version, recordSize).record(record).bytes();
}

std::vector<std::pair<std::string, std::string>> sampleCommishDefinitionMembers()
{
    std::vector<ReportOptions> list;
    for (int type = 1; type <= 20; ++type) {
        list.push_back(sampleDefinition(type, type));
    }
    // Index n holds the definition with type and id n + 1, so list[8] ends up in REP9.ini.
    list[0].Description = "Riverbend Standings";
    list[0].IncStreak = list[0].IncWinPct = true;
    list[1].NumColumns = 2;
    list[3].NumPlayers = 10;
    list[8].IncPhone = false;
    list[8].IncComments = true;

    // Type 1 occurs a second time here under id 21, so the type alone does not identify a
    // definition in this set.
    ReportOptions scores = sampleDefinition(1, 21);
    scores.Description = "Week's Scores";
    scores.IncStandings = scores.IncTransactions = scores.IncFanSchedule = scores.IncProSchedule = false;
    list.push_back(scores);

    ReportOptions stats = sampleDefinition(14, 22);
    stats.Description = "Passing and Kicking";
    // The first number counts the columns and the third counts the sort keys, so each must change
    // with its list: ten columns and one key here, twelve and two for position 6. The sort keys
    // are categories that also appear among the columns.
    stats.StatColumns[2] = {10, {7, 8, 5, 4, 10, 14, 12, 11, 1, 2}, 1, {5}};
    stats.StatColumns[6] = {12, {26, 27, 28, 29, 30, 31, 1, 32, 33, 34, 35, 36}, 2, {1, 28}};
    // Of the six positions sampleDefinition turns on, this leaves 2 and 6, the ones given their
    // own columns above.
    for (int position : {3, 4, 5, 10}) {
        stats.PositionOptions[static_cast<std::size_t>(position)].Use = false;
    }
    list.push_back(stats);

    std::vector<std::pair<std::string, std::string>> members;
    for (std::size_t n = 0; n < list.size(); ++n) {
        members.emplace_back("REP" + std::to_string(n + 1) + ".ini", fileText(list[n]));
    }
    return members;
}

Bytes samplePersonalReportArchive()
{
    std::vector<ReportOptions> list;
    for (int type = 1; type <= 20; ++type) {
        list.push_back(sampleDefinition(type, type));
    }
    list[1].Description = "My Breakdown";
    list[4].IncTeamNum = false;
    list[16].NumPlayers = 25;

    ReportOptions mine = sampleDefinition(1, 21);
    mine.Description = "Standings for the Web";
    mine.ExcludeTies = true;
    mine.HTMLFile = true;
    mine.Standard = false;
    mine.HTMLFontName = "Verdana";
    mine.HTMLFontSize = 9;
    mine.HeaderFontName = "Georgia";
    mine.HeaderFontSize = 14;
    mine.HeaderFontStyle = 3;
    mine.HeaderFontColor = 0x00800000;
    list.push_back(mine);

    ZipWriter archive;
    for (std::size_t n = 0; n < list.size(); ++n) {
        archive.add("REP" + std::to_string(n + 1) + ".ini", toBytes(fileText(list[n])));
    }
    return archive.finish();
}

// Entry 2 has an empty path and entries 4 to 50 stay zero, so a reader meets filled, pathless and
// unused slots in one record.
Bytes sampleBatchReportsMember()
{
    return batchReportsMember({
        {1, 0, 2, 0, 1, 1, "C:\\League\\Web\\Standings.htm"},
        {2, 0, 0, 2, 0, 0, ""},
        {3, 0x00000101, 3, 0, 0, 1, "C:\\League\\Export\\Stats.csv"},
    });
}

ReportOptions largestReportDefinition(int id)
{
    ReportOptions o = sampleDefinition(14, id);
    o.Description = "Every column, list " + std::to_string(id);
    for (ReportStatColumns& s : o.StatColumns) {
        s.Count = kMaxStatColumns;
        for (int j = 0; j < kMaxStatColumns; ++j) {
            // The modulo wraps at the last category and the added 1 keeps the result in
            // 1..kLastStatCategory. The id shifts the start: list 1 begins 2, 3, 4 and list 2
            // begins 3, 4, 5, so neighbouring files differ in their columns.
            s.Columns[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(1 + (id + j) % kLastStatCategory);
        }
        s.SortCount = kMaxStatSortKeys;
        s.SortKeys = {1, 2, 3};
    }
    return o;
}

std::vector<std::pair<std::string, Bytes>> largestReportDefinitionFiles()
{
    std::vector<std::pair<std::string, Bytes>> files;
    for (int n = 1; n <= kMaxReports; ++n) {
        files.emplace_back("REP" + std::to_string(n) + ".ini", toBytes(fileText(largestReportDefinition(n))));
    }
    return files;
}

Bytes largestPersonalReportArchive()
{
    ZipWriter archive;
    for (const auto& [name, bytes] : largestReportDefinitionFiles()) {
        archive.add(name, bytes);
    }
    return archive.finish();
}

std::vector<std::pair<std::string, Bytes>> reportIniFuzzSeeds()
{
    std::vector<std::pair<std::string, Bytes>> seeds;
    const auto add = [&seeds](std::string name, int type, const std::string& text) {
        Bytes seed{static_cast<std::byte>(type)};
        const Bytes file = toBytes(text);
        seed.insert(seed.end(), file.begin(), file.end());
        seeds.emplace_back(std::move(name), std::move(seed));
    };
    for (const auto& [name, text] : sampleCommishDefinitionMembers()) {
        const IniDocument doc(decodeIniBytes(toBytes(text)));
        // The type byte is taken from the member's own text, so the two agree. A member without a
        // Type key would count as type 1, and one whose Type is not a number would make std::stoi
        // throw.
        add("commish_" + name, std::stoi(std::string(doc.value("REPORT", "Type").value_or("1"))), text);
    }
    ReportOptions named = sampleDefinition(3, 7);
    // The letter d is written as \x64 because a hex escape takes in every hex digit that follows,
    // so a plain d would join \xB3.
    named.Description = "  \xC5\x81\xC3\xB3\x64\xC5\xBA \"Weekly\" ";
    add("utf8_names", 3, fileText(named));
    // This text does not pass through WriteReportDefinition. It mixes letter case in names, writes
    // numbers with a $ prefix ($1F is 31), uses a decimal comma, counts three columns but gives
    // two, and asks for four sort keys where a position holds three.
    add("commissioner_forms", 14,
        "[report]\nreportid=$1F\ntype=14\n[STATS]\nNumCat2=3\nCat2-01=7\nCat2-02=99\nNumSortCat2=4\n"
        "[HTML]\nTemplateFile='C:\\ZELK\\Template\\zelkweb1.htm'\nPageColor=clMoneyGreen\nAltColor=$8000000F\n"
        "[FORMAT]\nTopMargin=0,5\nFontSize=300\n");
    return seeds;
}

std::vector<std::pair<std::string, Bytes>> reportArchiveFuzzSeeds()
{
    const Bytes sample = samplePersonalReportArchive();
    Bytes damaged = LeagueArchiveBuilder::corruptCrc(sample);
    // Definitions naming folders and templates anywhere, with hostile names and the owner's mark claimed.
    ZipWriter hostile;
    int n = 0;
    for (const std::string& text : hostileLeagueTexts()) {
        // The increment happens once per text, so the id and the REP name built below carry the
        // same number.
        ReportOptions d = DefaultReportOptions(1, static_cast<std::uint16_t>(++n));
        d.Description = text;
        d.StandardFile = d.HTMLFile = d.CSVFile = d.PREFile = d.RTFFile = true;
        d.StandardFileName = text + "/Standings.txt";
        d.HTMLFileName = "/home/owner/Standings.htm";
        d.CSVFileName = "../../" + text + ".csv";
        d.PREFileName = "C:\\ZELK\\Template\\template.htm";
        d.RTFFileName = "/etc/" + text + ".rtf";
        d.Template = "~/.ssh/" + text + ".htm";
        d.OwnerFolders = kAllOwnerFolders;
        hostile.add("REP" + std::to_string(n) + ".ini", encodeIniText(WriteReportDefinition(d)));
    }
    return {
        {"sample", sample}, {"empty", ZipWriter().finish()}, {"damaged", damaged}, {"hostile_paths", hostile.finish()}};
}

} // namespace quil::test
