// SPDX-License-Identifier: MIT
#include "tests/support/LeagueFixtures.h"

#include "tests/support/HistoryFixtures.h"
#include "tests/support/MemberBuilder.h"
#include "tests/support/ReportFixtures.h"
#include "tests/support/SampleLeague.h"

#include "core/Cp1252.h"
#include "platform/ZipArchive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace quil::test {
namespace {

using Span = std::span<std::byte>;

// Every string field goes through here. A field takes maxLen + 1 bytes, as the neighbouring
// offsets show: the league name at 84 with maxLen 60 ends just before the next field at 145. Keep
// that extra byte in mind when adding or moving a field.
void text(Span b, std::size_t off, std::size_t maxLen, const std::string& utf8)
{
    le::putShortString(b, off, maxLen, utf8);
}

// Builds a whole member: three header integers, then the records in the given order. The size
// stated in the header is not compared with the records, which lets a caller declare one size and
// supply another. Most callers pass version, record size and 0; the league header and web members
// use the three places differently.
Bytes member(std::int32_t at0, std::int32_t at4, std::int32_t at8, const std::vector<Bytes>& records)
{
    MemberBuilder m = MemberBuilder::rawHeader(at0, at4, at8);
    for (const Bytes& r : records) {
        m.record(r);
    }
    return m.bytes();
}

// The sizes of the three web layouts and where their fields lie.
struct WebOffsets
{
    // Initialised by position, so the order here must match the three tables below. pageFile and
    // pageTitle count from the start of a page entry, the other offsets from the start of the
    // record; remember is 0 where the layout has no such byte. The page table of 50 entries ends
    // each record: 595 + 50 * 67 = 3945, 658 + 50 * 67 = 4008 and 882 + 50 * 72 = 4482.
    std::size_t size, ftpAddress, uploadFolder, uploadSubfolder, ftpLogin, ftpPassword, remember, longExt, folderCmds,
        pageCount, pages, pageSize, pageFile, pageTitle;
};
constexpr WebOffsets kWebV1{3945, 344, 405, 466, 527, 558, 0, 589, 590, 591, 595, 67, 5, 36};
constexpr WebOffsets kWebV2{4008, 406, 467, 528, 589, 620, 651, 652, 653, 654, 658, 67, 5, 36};
constexpr WebOffsets kWebCurrent{4482, 439, 500, 561, 622, 653, 684, 685, 686, 878, 882, 72, 6, 37};

} // namespace

Bytes leagueHeaderRecord(const LeagueHeaderDesc& d)
{
    // Bytes that no line below writes stay zero, so a reader sees zero for any field the
    // description does not cover.
    Bytes r(2818);
    le::putI16(r, 51, static_cast<std::int16_t>(d.season));
    le::putU8(r, 53, static_cast<std::uint8_t>(d.week));
    le::putI32(r, 54, fixtureDay(d.date));
    le::putI32(r, 80, d.reportCount);
    text(r, 84, 60, d.name);
    text(r, 145, 80, d.commissionerEmail);
    le::putI32(r, 226, d.teamHistoryCount);
    le::putI32(r, 230, d.scheduleCount);
    le::putI32(r, 238, d.scoringRuleCount);
    le::putI32(r, 942, d.draftCount);
    le::putU8(r, 1209, d.rankingKind);
    // The keys are raw record offsets, written after the fixed fields, so an entry that names the
    // offset of a fixed field replaces its value.
    for (const auto& [off, value] : d.historyCounts) {
        le::putI32(r, off, value);
    }
    for (const auto& [team, password] : d.passwords) {
        // The slots are 11 bytes wide and indexed by the team id itself, so team 1 lies at 1410
        // and the slot at 1399 belongs to id 0. Ids up to 128 fit: 1399 + 129 * 11 = 2818, the end
        // of the record.
        text(r, 1399 + static_cast<std::size_t>(team) * 11, 10, password);
    }
    return r;
}

Bytes leagueHeaderMember(const LeagueHeaderDesc& d, std::int32_t flag, std::int32_t recordSize, std::int32_t version)
{
    Bytes r = leagueHeaderRecord(d);
    // A negative size gives an empty record, while the header still states the negative number.
    // This lets a test declare a size of its choice; a size above 2818 pads with zero bytes.
    r.resize(static_cast<std::size_t>(std::max(recordSize, 0)));
    return member(flag, recordSize, version, {r});
}

Bytes fanSeasonRecord(const FanSeasonDesc& d)
{
    Bytes r(4796);
    le::putI16(r, 0, static_cast<std::int16_t>(d.season));
    text(r, 2, 60, d.commissioner);
    le::putI32(r, 63, d.teams);
    le::putU8(r, 67, static_cast<std::uint8_t>(d.conferences));
    // Eight slots of 61 bytes fill 68 to 555, and the division count follows at 556. Names past
    // the eighth are dropped so that they cannot overwrite it.
    for (std::size_t c = 0; c < d.conferenceNames.size() && c < 8; ++c) {
        text(r, 68 + c * 61, 60, d.conferenceNames[c]);
    }
    le::putU8(r, 556, static_cast<std::uint8_t>(d.divisions));
    // The names form a table of 8 by 8 slots, conference first. Conference 2, division 1 is slot
    // (2 - 1) * 8 + 0 = 8, at 557 + 8 * 61 = 1045. Both numbers start at 1 and must not exceed 8;
    // they are not checked here. The 64 slots end at 4461, where the game mode lies.
    for (const auto& [cd, name] : d.divisionNames) {
        text(r, 557 + (static_cast<std::size_t>(cd.first - 1) * 8 + static_cast<std::size_t>(cd.second - 1)) * 61, 60,
             name);
    }
    le::putU8(r, 4461, static_cast<std::uint8_t>(d.gameMode));
    for (std::size_t k = 0; k < d.tieBreaks.size(); ++k) {
        le::putU8(r, 4462 + k, static_cast<std::uint8_t>(d.tieBreaks[k]));
    }
    le::putU8(r, 4488, d.topScorer ? 1 : 0);
    le::putI32(r, 4489, d.topScorerWinners);
    le::putU8(r, 4494, d.allPlay ? 1 : 0);
    le::putU8(r, 4468, static_cast<std::uint8_t>(d.firstWeek));
    le::putU8(r, 4469, static_cast<std::uint8_t>(d.lastRegularWeek));
    // Derived rather than described: the week after the last regular one, so the default of 14
    // gives 15.
    le::putU8(r, 4470, static_cast<std::uint8_t>(d.lastRegularWeek + 1));
    le::putU8(r, 4471, static_cast<std::uint8_t>(d.lastWeek));
    le::putU8(r, 4485, 1);
    // Entries are 7 bytes apart and indexed by the position number, so position 2 starts at 4509.
    // The first byte marks the position as in use, and positions not listed keep a zero there.
    // Numbers 0 to 25 fit; position 26 would start at 4677 and run into the roster limit at 4678.
    for (const auto& [position, rosterMin, rosterMax, startMin, startMax] : d.positions) {
        const std::size_t at = 4495 + static_cast<std::size_t>(position) * 7;
        le::putU8(r, at, 1);
        le::putU8(r, at + 1, static_cast<std::uint8_t>(rosterMin));
        le::putU8(r, at + 2, static_cast<std::uint8_t>(rosterMax));
        le::putU8(r, at + 3, static_cast<std::uint8_t>(startMin));
        le::putU8(r, at + 4, static_cast<std::uint8_t>(startMax));
    }
    le::putU8(r, 4678, static_cast<std::uint8_t>(d.rosterLimit));
    le::putU8(r, 4679, static_cast<std::uint8_t>(d.starters));
    // The description has a single starter count, which fills both this byte and the one before
    // it.
    le::putU8(r, 4680, static_cast<std::uint8_t>(d.starters));
    // A date left out of the description keeps its four bytes at zero. The same holds for the
    // three optional dates further down.
    if (d.draftDate) {
        le::putI32(r, 4681, fixtureDay(*d.draftDate));
    }
    le::putU8(r, 4685, d.separateConferences ? 1 : 0);
    if (d.rosterStartDate) {
        le::putI32(r, 4763, fixtureDay(*d.rosterStartDate));
    }
    if (d.week0Date) {
        le::putI32(r, 4767, fixtureDay(*d.week0Date));
    }
    if (d.salaryStartDate) {
        le::putI32(r, 4776, fixtureDay(*d.salaryStartDate));
    }
    le::putU8(r, 4736, d.oneSalaryCap ? 1 : 0);
    le::putF64(r, 4738, d.salaryCap);
    le::putU8(r, 4792, d.irCounts);
    le::putU8(r, 4793, d.protectedCounts);
    // Draft kinds start at 1 and take two bytes each: kind 1 lies at 4686 and kind 3 at 4690. A
    // kind without an entry keeps zero rounds.
    for (const auto& [kind, rounds] : d.draftRounds) {
        le::putI16(r, 4686 + 2 * static_cast<std::size_t>(kind - 1), static_cast<std::int16_t>(rounds));
    }
    return r;
}

Bytes fanSeasonsMember(const std::vector<FanSeasonDesc>& seasons, std::int32_t version)
{
    std::vector<Bytes> records;
    for (const FanSeasonDesc& s : seasons) {
        records.push_back(fanSeasonRecord(s));
    }
    // The stated record size must stay equal to the size allocated in fanSeasonRecord, as the two
    // numbers are written separately.
    return member(version, 4796, 0, records);
}

TeamDesc makeTeam(int id, std::string name, int number, int conference, int division)
{
    TeamDesc t;
    t.id = id;
    // Zero stands for "same as the id", so a team whose number is really 0 has to be made by
    // setting the field afterwards.
    t.number = number == 0 ? id : number;
    t.conference = conference;
    t.division = division;
    // Must come before the move on the next line, which leaves the parameter with an unspecified
    // value. A name shorter than four characters is taken whole.
    t.abbreviation = name.substr(0, 4);
    t.name = std::move(name);
    t.owner1.name = "Owner " + std::to_string(id);
    return t;
}

Bytes teamRecord(const TeamDesc& d)
{
    Bytes r(1087);
    le::putI16(r, 0, static_cast<std::int16_t>(d.id));
    le::putI16(r, 2, static_cast<std::int16_t>(d.number));
    le::putU8(r, 4, static_cast<std::uint8_t>(d.division));
    le::putU8(r, 5, static_cast<std::uint8_t>(d.conference));
    text(r, 6, 10, d.abbreviation);
    text(r, 17, 30, d.name);
    text(r, 48, 29, d.comment);
    le::putU8(r, 78, d.flag);
    le::putF64(r, 79, d.salaryCap);
    // Both owners share one block layout of 498 bytes: 91 + 498 = 589 and 589 + 498 = 1087, the
    // end of the record. The fields below are not written in offset order, so check a new one
    // against all the others; address2 at 64, for example, lies between address1 and city.
    const std::array<std::pair<std::size_t, const OwnerDesc*>, 2> owners = {{{91, &d.owner1}, {589, &d.owner2}}};
    for (const auto& [base, o] : owners) {
        text(r, base + 0, 30, o->name);
        text(r, base + 31, 32, o->address1);
        text(r, base + 130, 40, o->city);
        text(r, base + 171, 20, o->homePhone);
        text(r, base + 255, 80, o->email);
        text(r, base + 64, 32, o->address2);
        text(r, base + 97, 32, o->address3);
        text(r, base + 192, 20, o->workPhone);
        text(r, base + 213, 20, o->faxPhone);
        text(r, base + 234, 20, o->otherPhone);
        text(r, base + 336, 80, o->email2);
        text(r, base + 417, 80, o->web);
    }
    return r;
}

Bytes teamsMember(const std::vector<TeamDesc>& teams, std::int32_t version)
{
    std::vector<Bytes> records;
    for (const TeamDesc& t : teams) {
        records.push_back(teamRecord(t));
    }
    return member(version, 1087, 0, records);
}

Bytes teamHistoryRecord(const TeamHistoryDesc& d)
{
    // The fields are packed without alignment: the salary cap starts at 82 and its eight bytes end
    // the record at 90.
    Bytes r(90);
    le::putI16(r, 0, static_cast<std::int16_t>(d.season));
    le::putI16(r, 2, static_cast<std::int16_t>(d.teamId));
    le::putI16(r, 4, static_cast<std::int16_t>(d.number));
    le::putU8(r, 6, static_cast<std::uint8_t>(d.division));
    le::putU8(r, 7, static_cast<std::uint8_t>(d.conference));
    text(r, 8, 10, d.abbreviation);
    text(r, 19, 30, d.name);
    text(r, 50, 30, d.ownerName);
    le::putU8(r, 81, d.flag);
    le::putF64(r, 82, d.salaryCap);
    return r;
}

Bytes teamHistoryMember(const std::vector<TeamHistoryDesc>& records, std::int32_t version)
{
    std::vector<Bytes> out;
    for (const TeamHistoryDesc& h : records) {
        out.push_back(teamHistoryRecord(h));
    }
    return member(version, 90, 0, out);
}

std::vector<TeamHistoryDesc> historyOf(int season, const std::vector<TeamDesc>& teams)
{
    std::vector<TeamHistoryDesc> out;
    for (const TeamDesc& t : teams) {
        // Filled by position, so this list must follow the member order of TeamHistoryDesc. Two
        // neighbouring integers swapped by mistake would still compile. Only the first owner's
        // name is carried over.
        out.push_back({season, t.id, t.number, t.division, t.conference, t.abbreviation, t.name, t.owner1.name, t.flag,
                       t.salaryCap});
    }
    return out;
}

Bytes webRecord(const WebDesc& d)
{
    // Any value other than 1 or 2 gets the current layout. This has to remain a reference to one
    // of the three tables, because the code below recognises the current layout by comparing
    // addresses; a copy would never match.
    const WebOffsets& o = d.headerAt0 == 1 ? kWebV1 : (d.headerAt0 == 2 ? kWebV2 : kWebCurrent);
    Bytes r(o.size);
    le::putI32(r, 0, d.provider);
    text(r, 4, 128, d.outputFolder);
    text(r, 133, 128, d.templateFile);
    text(r, 263, 80, d.webAddress);
    text(r, o.ftpAddress, 60, d.ftpAddress);
    text(r, o.uploadFolder, 60, d.uploadFolder);
    text(r, o.uploadSubfolder, 60, d.uploadSubfolder);
    text(r, o.ftpLogin, 30, d.ftpLogin);
    text(r, o.ftpPassword, 30, d.ftpPassword);
    // Without this test the first layout would have the flag written at offset 0, over the
    // provider.
    if (o.remember != 0) {
        le::putU8(r, o.remember, d.rememberPassword);
    }
    le::putU8(r, o.longExt, d.longExtension);
    le::putU8(r, o.folderCmds, d.folderCommands);
    // Written as described and not taken from the page list, so the stated count and the entries
    // present can differ. A caller who wants them to agree sets both.
    le::putI32(r, o.pageCount, d.pageCount);
    // Entries past the fiftieth are dropped, since the table ends exactly at the end of the
    // record.
    for (std::size_t p = 0; p < d.pages.size() && p < 50; ++p) {
        const std::size_t base = o.pages + p * o.pageSize;
        le::putI32(r, base, d.pages[p].value);
        le::putU8(r, base + 4, d.pages[p].prefix);
        // In the two earlier layouts the file name starts at this same offset 5, so the byte
        // exists only in the current one.
        if (&o == &kWebCurrent) {
            le::putU8(r, base + 5, d.pages[p].ownStyle);
        }
        text(r, base + o.pageFile, 30, d.pages[p].file);
        text(r, base + o.pageTitle, 30, d.pages[p].title);
    }
    // These offsets hold only for the current layout. In the first one, 344 is already the FTP
    // address, which this block would overwrite.
    if (&o == &kWebCurrent) {
        text(r, 344, 60, d.indexFile);
        le::putU8(r, 438, d.lastPublishedWeek);
        le::putU8(r, 262, d.ownerFileLink);
        le::putU8(r, 405, d.homeLink);
        text(r, 406, 30, d.secondFile);
        text(r, 687, 10, d.linkPrefix);
        text(r, 845, 30, d.noAdText);
        le::putU8(r, 876, d.teamListOption);
        // One font setting fills two fields, and the size is treated alike: the second size is two
        // larger than the first, so the default of 9 gives 9 and 11.
        text(r, 698, 30, d.bodyFont);
        text(r, 729, 30, d.bodyFont);
        le::putI32(r, 760, d.bodyFontSize);
        le::putI32(r, 764, d.bodyFontSize + 2);
        le::putI32(r, 778, d.primaryRowColour);
        le::putU8(r, 790, d.primaryBand);
    }
    return r;
}

Bytes webMember(const WebDesc& d)
{
    Bytes r = webRecord(d);
    // An explicit recordSize both changes the size stated in the header and cuts or pads the
    // record. A negative one is stated as it is, with no record bytes behind it.
    const std::int32_t size = d.recordSize.value_or(static_cast<std::int32_t>(r.size()));
    r.resize(static_cast<std::size_t>(std::max(size, 0)));
    return member(d.headerAt0, size, d.version, {r});
}

Bytes notesMember(const std::vector<std::string>& lines)
{
    MemberBuilder m = MemberBuilder::withHeader(1, 0);
    std::string textBody;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The separator goes before each line but the first, so the text has no line break at its
        // end. The lines "A", "" and "B" become A, two CR LF pairs, then B; an empty list gives an
        // empty text.
        if (i > 0) {
            textBody += "\r\n";
        }
        textBody += utf8ToCp1252(lines[i]);
    }
    m.record(toBytes(textBody));
    return m.bytes();
}

Bytes scheduleRecord(const ScheduleDesc& d)
{
    // Packed without alignment: the two floats lie at 9 and 13, the tie winner at 17, and the last
    // field ends the record at 20.
    Bytes r(20);
    le::putI16(r, 0, static_cast<std::int16_t>(d.season));
    le::putU8(r, 2, static_cast<std::uint8_t>(d.week));
    le::putI16(r, 3, static_cast<std::int16_t>(d.game));
    le::putI16(r, 5, static_cast<std::int16_t>(d.first));
    le::putI16(r, 7, static_cast<std::int16_t>(d.second));
    le::putF32(r, 9, d.score1);
    le::putF32(r, 13, d.score2);
    le::putU8(r, 17, d.tieWinner);
    le::putI16(r, 18, d.extra);
    return r;
}

Bytes scheduleMember(const std::vector<ScheduleDesc>& games, std::int32_t version)
{
    std::vector<Bytes> out;
    for (const ScheduleDesc& g : games) {
        out.push_back(scheduleRecord(g));
    }
    return member(version, 20, 0, out);
}

Bytes draftRecord(const DraftDesc& d)
{
    // Season, team and player are stored as unsigned 16-bit numbers, so values must lie in 0 to
    // 65535 to survive the cast. Round, pick and contract have one byte each.
    Bytes r(20);
    le::putU16(r, 0, static_cast<std::uint16_t>(d.season));
    le::putU8(r, 2, static_cast<std::uint8_t>(d.kind));
    le::putU8(r, 3, static_cast<std::uint8_t>(d.round));
    le::putU8(r, 4, static_cast<std::uint8_t>(d.pick));
    le::putU16(r, 5, static_cast<std::uint16_t>(d.team));
    le::putU16(r, 7, static_cast<std::uint16_t>(d.player));
    le::putF64(r, 9, d.salary);
    le::putU8(r, 17, static_cast<std::uint8_t>(d.contract));
    le::putU16(r, 18, d.last);
    return r;
}

Bytes draftMember(const std::vector<DraftDesc>& picks, std::int32_t version)
{
    std::vector<Bytes> out;
    for (const DraftDesc& p : picks) {
        out.push_back(draftRecord(p));
    }
    return member(version, 20, 0, out);
}

Bytes draftTimesMember(const std::vector<std::int32_t>& seconds, std::int32_t version)
{
    MemberBuilder m = MemberBuilder::withHeader(version, 4);
    for (std::int32_t s : seconds) {
        // The times go straight to the writer as four-byte integers, matching the entry size of 4
        // given to the header, instead of being wrapped as records.
        m.writer().i32(s);
    }
    return m.bytes();
}

SampleLeagueFacts sampleLeagueFacts()
{
    struct TeamSeed
    {
        const char* abbreviation;
        const char* name;
        const char* owner;
        const char* city;
    };
    // clang-format off
    static const TeamSeed kTeams[12] = {
        {"HARB", "Harbor Gulls", "Mira Castellan", "Port Elsey"},
        {"QUAR", "Quarry Rams", "Dov Ketterick", "Stonebridge"},
        {"LANT", "Lantern Moths", "Ilse Varnham", "Old Wick"},
        {"BRAM", "Bramble Foxes", "Toby Anselm", "Hedgerow"},
        {"TIDE", "Tidewater Otters", "Reva Pilcher", "Saltmarsh"},
        {"FORG", "Forge Hammers", "Colm Duvessy", "Ironvale"},
        {"MILL", "Millrace Pikes", "Anka Roswell", "Weirford"},
        {"CRAG", "Crag Hawks", "Ezra Monteith", "Highcairn"},
        {"ORCH", "Orchard Wasps", "Lena Quillfeather", "Appleby Cross"},
        {"CANL", "Canal Barges", "Piet Osgood", "Lockton"},
        {"SUMM", "Summit Yaks", "Nell Garrow", "Peakridge"},
        {"DUNE", "Dune Runners", "Omar Tessaly", "Sandhollow"},
    };
    // clang-format on
    SampleLeagueFacts f;
    for (int i = 0; i < 12; ++i) {
        const TeamSeed& s = kTeams[i];
        TeamDesc t;
        // Ids follow the list order, so the team with id n is at index n - 1.
        // addSampleLeagueMembers relies on this when it looks up the teams of a game.
        t.id = i + 1;
        t.number = i + 1;
        // Teams 1 to 6 form conference 1 and 7 to 12 conference 2, each split into divisions of
        // three. Index 7 (team 8) is in conference 2 and, as 7 % 6 = 1, in division 1.
        t.conference = i < 6 ? 1 : 2;
        t.division = (i % 6) < 3 ? 1 : 2;
        t.abbreviation = s.abbreviation;
        t.name = s.name;
        t.comment = "Est. 1996";
        t.salaryCap = 100.0;
        // The Dune Runners' owner left before the season: the team plays on as the league-average team.
        t.flag = i == 11 ? 1 : 0;
        t.owner1 = {.name = s.owner,
                    .address1 = std::to_string(10 + i) + " Elm Row",
                    .city = std::string(s.city) + ", XX 0000" + std::to_string(i % 10),
                    .homePhone = "555-01" + std::to_string(10 + i),
                    .email = "owner" + std::to_string(i + 1) + "@example.invalid"};
        f.teams.push_back(t);
    }
    f.header.season = 1999;
    f.header.week = 9;
    f.header.date = {1999, 11, 2};
    f.header.name = "Riverbend Fantasy League";
    f.header.commissionerEmail = "commish@example.invalid";
    for (int id = 1; id <= 12; ++id) {
        // A distinct password for each team that can be worked out from the id: team 3 gets 111 %
        // 100, hence "pw11x", and team 11 gets 407 % 100, hence "pw7x".
        f.header.passwords[id] = "pw" + std::to_string(id * 37 % 100) + "x";
    }
    return f;
}

void addSampleLeagueMembers(LeagueArchiveBuilder& archive, int scoringRuleCount, const SampleResults& results)
{
    // The tables are built first and written last, because the header carries their counts.
    // Anything that adds rows must therefore run before the matching count is taken.
    SampleLeagueFacts f = sampleLeagueFacts();

    // Team history: 1998 (before two teams swapped names) and 1999.
    std::vector<TeamDesc> teams1998 = f.teams;
    // Teams 5 and 11 exchange names only. Ids, abbreviations and owners stay, so the same id has a
    // different name in each season.
    std::swap(teams1998[4].name, teams1998[10].name);
    std::vector<TeamHistoryDesc> history = historyOf(1998, teams1998);
    for (const TeamHistoryDesc& h : historyOf(1999, f.teams)) {
        history.push_back(h);
    }

    // Schedule: a round robin of 11 weeks, then weeks 12..14 again from the start, for 1998 and 1999.
    // 1998 is complete, with invented scores and its results history to match; 1999 has the scores the
    // engine gave its weeks before the current one.
    std::vector<ScheduleDesc> games;
    std::vector<WeekResultDesc> weekResults;
    for (int season : {1998, 1999}) {
        for (int week = 1; week <= 14; ++week) {
            // Weeks 1 to 11 give rounds 0 to 10; week 12 is round 0 again and week 14 is round 2.
            const int round = (week - 1) % 11;
            for (int g = 0; g < 6; ++g) {
                // Circle method: team 12 stays, the others rotate.
                const int a = g == 0 ? 12 : (round + g) % 11 + 1;
                // The 11 is added before subtracting g because the remainder of a negative number
                // is negative in C++. Week 1 pairs 12-1, 2-11, 3-10, 4-9, 5-8 and 6-7, so each
                // team plays once.
                const int b = (round + 11 - g) % 11 + 1;
                ScheduleDesc s{season, week, g + 1, a, b};
                // The current week's last game has no visitor, so two teams are idle that week.
                if (season == 1999 && week == kSampleCurrentWeek && g == 5) {
                    s.second = 0;
                }
                if (season == 1998) {
                    // Repeatable whole scores from 60 to 104. In week 1, team 12 against team 1
                    // gives 60 + 87 % 45 = 102 and 60 + 16 % 45 = 76. Being whole numbers, they
                    // can be compared exactly for a tie, which goes to the first team.
                    s.score1 = static_cast<float>(60 + (a * 7 + week * 3) % 45);
                    s.score2 = static_cast<float>(60 + (b * 5 + week * 11) % 45);
                    if (s.score1 == s.score2) {
                        s.tieWinner = 1;
                    }
                    for (const auto& [team, points] : {std::pair{a, s.score1}, std::pair{b, s.score2}}) {
                        // Points are split into a rounded 80 percent and the remainder, so the two
                        // parts add up to the total: 102 gives 82 and 20.
                        const float offense = std::round(points * 0.8f);
                        weekResults.push_back(
                            {season, team, week, {points, 20, 0, points + 6, 0, offense, points - offense, points}});
                    }
                }
                // Matches by week and game number, the latter counted from 1. A 1999 game without
                // an entry keeps its zero scores.
                for (const SampleGameScore& scored : results.games) {
                    if (season == 1999 && scored.week == week && scored.game == g + 1) {
                        s.score1 = scored.score1;
                        s.score2 = scored.score2;
                        s.tieWinner = scored.tieWinner;
                    }
                }
                games.push_back(s);
            }
        }
    }

    // Draft: 16 rounds, snake order, and two players given without a pick.
    const SampleDraft draft = sampleDraft();
    std::vector<DraftDesc> picks;
    for (int round = 1; round <= 16; ++round) {
        for (int pick = 1; pick <= 12; ++pick) {
            // Odd rounds run from team 1 to 12 and even rounds back again: the first pick of round
            // 2 is 13 - 1 = 12, so team 12 picks twice in a row.
            const int team = round % 2 == 1 ? pick : 13 - pick;
            // Both indexes start at 1, team id first and then round; index 0 is not read here.
            const int player = draft.picks[static_cast<std::size_t>(team)][static_cast<std::size_t>(round)];
            // The salary falls by half a unit a round, from 8.5 in round 1 to 1.0 in round 16. The
            // contract runs through 2, 3, 1 and repeats.
            picks.push_back({1999, 1, round, pick, team, player, 1.0 + (16 - round) * 0.5, 1 + round % 3});
        }
    }
    // Round 0 and pick 0 mark a player who was given to a team outside the draft order. With these
    // two the table holds 16 * 12 + 2 = 194 rows.
    picks.push_back({1999, 1, 0, 0, 3, draft.secondKicker, 0.5, 1});
    picks.push_back({1999, 1, 0, 0, 8, draft.thirdQuarterback, 0.5, 1});

    // Taken from the finished lists, so the header agrees with the members written below.
    f.header.teamHistoryCount = static_cast<int>(history.size());
    f.header.scheduleCount = static_cast<int>(games.size());
    f.header.draftCount = static_cast<int>(picks.size());

    std::vector<FanSeasonDesc> seasons;
    for (int season : {1998, 1999}) {
        FanSeasonDesc s;
        s.season = season;
        s.commissioner = "Harriet Vole";
        s.teams = 12;
        s.conferences = 2;
        s.divisions = 2;
        s.conferenceNames = {"Northern Conference", "Southern Conference"};
        s.divisionNames = {{{1, 1}, "Ridge"}, {{1, 2}, "Valley"}, {{2, 1}, "Coast"}, {{2, 2}, "Plains"}};
        s.separateConferences = true;
        s.draftDate = CivilDate{season, 9, 1};
        s.rosterStartDate = CivilDate{season, 9, 1};
        s.week0Date = CivilDate{season, 4, 20};
        // QB, RB, WR, TE, K and team defense: in use, roster min and max, starters min and max. Rosters
        // hold up to 18, the draft's 16 and two more.
        s.rosterLimit = 18;
        // The numbers fit together: the roster maximums add up to the limit of 18, and the starter
        // minimums to the default of 8 starters. Change them together.
        s.positions = {{2, 1, 3, 1, 1}, {3, 2, 4, 2, 2}, {4, 2, 5, 2, 3},
                       {5, 1, 2, 1, 1}, {6, 1, 2, 1, 1}, {10, 1, 2, 1, 1}};
        // Head to head; the standings by winning percentage, then head to head, then points for.
        s.tieBreaks = {1, 7, 2, 0, 0, 0};
        seasons.push_back(s);
    }

    WebDesc web;
    web.outputFolder = "C:\\League\\Web\\";
    web.templateFile = "C:\\League\\Template\\zelkweb1.htm";
    web.webAddress = "http://riverbend.example.invalid/";
    web.ftpAddress = "ftp.example.invalid";
    web.uploadFolder = "/htdocs";
    web.ftpLogin = "riverbend";
    web.ftpPassword = "kestrel-42";
    // Must match the number of entries in the list that follows, as webRecord stores it unchecked.
    web.pageCount = 3;
    web.pages = {{1, 1, 0, "Standings", "Scores and Standings"},
                 {2, 1, 1, "Rosters", "Team Rosters"},
                 {3, 0, 0, "Breakdown", "Scoring Breakdown"}};
    // The pages' navigation: the weeks 1..8 published under "web/", a home link, the teams and the
    // owner file listed.
    web.linkPrefix = "web/";
    web.lastPublishedWeek = 8;
    web.homeLink = 1;
    web.teamListOption = 1;
    web.ownerFileLink = 1;
    web.noAdText = "<noembed>";

    // The history: pickups, drops, a trade, line-up changes, money, a manual player and manual scores.
    SampleHistory historyTables = sampleHistory();
    // The commissioner's forfeit in week 4: the loser of the Forge Hammers' (team 6) game is awarded it,
    // so the winner's win becomes a loss and the loser's loss a win (in the division and conference
    // counts too where the two share them). A correction that swaps results keeps every team's wins,
    // losses and ties adding up to its games. The game's scores are those of the results given.
    const auto forfeited = std::find_if(games.begin(), games.end(), [](const ScheduleDesc& g) {
        // A second team of 0 means there is no opponent, and such a game cannot be forfeited. In
        // week 4 this finds team 6 against team 2, the third game.
        return g.season == 1999 && g.week == 4 && g.second != 0 && (g.first == 6 || g.second == 6);
    });
    if (forfeited != games.end()) {
        const ScheduleDesc& g = *forfeited;
        // Equal scores are decided by tieWinner. Without results both scores and tieWinner are 0,
        // so the second team counts as the winner.
        const bool firstWon = g.score1 > g.score2 || (g.score1 == g.score2 && g.tieWinner == 1);
        const TeamDesc& first = f.teams[static_cast<std::size_t>(g.first - 1)];
        const TeamDesc& second = f.teams[static_cast<std::size_t>(g.second - 1)];
        const int conference = first.conference == second.conference ? 1 : 0;
        // Division numbers repeat in both conferences, so equal numbers mean a shared division
        // only when the conference matches too. Teams 1 and 7 are both in a division 1, but not
        // the same one.
        const int division = conference != 0 && first.division == second.division ? 1 : 0;
        // Builds nine changes as wins, losses and ties, first overall, then for the division, then
        // for the conference. Teams 6 and 2 share a conference but not a division, so the team
        // awarded the win gets 1, -1, 0, then 0, 0, 0, then 1, -1, 0.
        const auto swapped = [&](int team, int change) {
            return ManualStandingDesc{1999,
                                      4,
                                      team,
                                      {change, -change, 0, change * division, -change * division, 0,
                                       change * conference, -change * conference, 0}};
        };
        // The first two rows are replaced, not added, so sampleHistory must supply at least two
        // and the row count stays as it was. The two changes are opposite, which keeps the
        // league's wins and losses in balance.
        historyTables.manualStandings[0] = swapped(firstWon ? g.second : g.first, 1);
        historyTables.manualStandings[1] = swapped(firstWon ? g.first : g.second, -1);
    }
    for (const auto& [off, value] : historyHeaderCounts(historyTables)) {
        f.header.historyCounts[off] = value;
    }
    // The engine's 1999 records go after the invented 1998 ones. The count on the next line has to
    // be taken after this; it uses offset 234, between the schedule and scoring rule counts, which
    // leagueHeaderRecord writes only through this map.
    weekResults.insert(weekResults.end(), results.history.begin(), results.history.end());
    f.header.historyCounts[234] = static_cast<std::int32_t>(weekResults.size());
    for (FanSeasonDesc& s : seasons) {
        s.salaryStartDate = CivilDate{s.season, 8, 1};
        // Draft kind 1 with 16 rounds, in agreement with the picks made above.
        s.draftRounds = {{1, 16}};
    }

    f.header.scoringRuleCount = scoringRuleCount;
    // The first point at which the header is complete: all counts, including the caller's scoring
    // rule count, are set by now. That last one is only passed on, as the rules themselves are not
    // written here.
    archive.member("ZELKDATA.LEG", leagueHeaderMember(f.header));
    archive.member("ZELKDATA.FAS", fanSeasonsMember(seasons));
    archive.member("ZELKDATA.TMS", teamsMember(f.teams));
    archive.member("ZELKDATA.TMH", teamHistoryMember(history));
    archive.member("ZELKDATA.SCH", scheduleMember(games));
    archive.member("ZELKDATA.DRA", draftMember(picks));
    archive.member("ZELKDATA.DPT",
                   draftTimesMember({180, 150, 120, 90, 90, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60}));
    archive.member("ZELKDATA.CNT",
                   notesMember({"Welcome to the 1999 season of the Riverbend league.", "Trades close after week 10.",
                                "", "Playoffs: the top two teams of each conference."}));
    archive.member("ZELKDATA.WEB", webMember(web));
    addHistoryMembers(archive, historyTables);
    archive.member("ZELKDATA.RES", resultsMember(weekResults));
}

std::vector<std::pair<std::string, Bytes>> leagueMemberSeeds()
{
    // The position in this list is the selector byte of the seed, so the order must match the
    // numbering that the fuzz target uses.
    static const char* const kMembers[] = {"LEG", "FAS", "TMS", "TMH", "SCH", "DRA", "DPT", "CNT", "WEB"};
    LeagueArchiveBuilder sample;
    addSampleLeagueMembers(sample);
    ZipReader zip;
    zip.open(sample.bytes());
    std::vector<std::pair<std::string, Bytes>> seeds;
    // Puts the selector in front of an unchanged copy of the member.
    auto add = [&](std::string name, std::uint8_t selector, const Bytes& member) {
        Bytes seed{std::byte{selector}};
        seed.insert(seed.end(), member.begin(), member.end());
        seeds.emplace_back(std::move(name), std::move(seed));
    };
    // The bound must equal the length of kMembers. The samples come from a league built without
    // results.
    for (std::uint8_t i = 0; i < 9; ++i) {
        add(std::string(kMembers[i]) + "_sample", i, *zip.extract(std::string("ZELKDATA.") + kMembers[i], 1u << 24));
    }
    add("BRP_sample", 9, sampleBatchReportsMember());
    WebDesc v1;
    // Selects the smaller first layout, for which webRecord skips the settings that only the
    // current one has. The copy made for the second layout below changes just the layout and the
    // version.
    v1.headerAt0 = 1;
    v1.version = 1;
    v1.pageCount = 2;
    v1.pages = {{1, 1, 0, "A", "B"}, {2, 1, 0, "C", "D"}};
    WebDesc v2 = v1;
    v2.headerAt0 = 2;
    v2.version = 2;
    add("WEB_v1", 8, webMember(v1));
    add("WEB_v2", 8, webMember(v2));
    // The header says version 1, while the records are laid out as for the default version. The
    // second team has number 0, which makeTeam turns into its id 2, and conference and division 0,
    // which the sample league does not contain.
    add("TMS_v1", 2, teamsMember({makeTeam(1, "A"), makeTeam(2, "B", 0, 0, 0)}, 1));
    return seeds;
}

} // namespace quil::test
