// SPDX-License-Identifier: MIT
#include "tools/dump/LeagueDump.h"

#include "league/DraftHistory.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "league/Schedule.h"
#include "tools/JsonWriter.h"

namespace quil::tools {
namespace {

// Writes the league's settings, teams, schedule and draft data to JSON, one top-level key per
// table, with passwords reduced to their lengths. dumpLeagueTables runs the helpers in a fixed
// order on a writer whose object is already open. Some helpers write a key and its whole value,
// while fanSeasonFields and scheduleGame add only fields to a record the caller has opened, so
// that two tables can share one layout. Index ranges differ from table to table, some starting at
// 0 and others at 1, and must follow the arrays they read.
void redacted(JsonWriter& out, std::string_view name, std::size_t length)
{
    out.key(name);
    // The value is an object rather than a bare number, so a reader can't mistake the length for
    // the secret: an 8-character password becomes an object with redactedLength 8.
    out.beginObject();
    out.field("redactedLength", static_cast<std::int64_t>(length));
    out.endObject();
}

void leagueHead(JsonWriter& out, const TLeagueHeader& h)
{
    // Everything up to the endObject at the bottom lands inside this one object. Settings without
    // an accessor of their own are read by offset with u8 or count, so a wrong offset constant
    // compiles and silently dumps another field.
    out.key("LeagueHead");
    out.beginObject();
    out.field("currentSeason", static_cast<int>(h.season()));
    out.field("currentWeek", static_cast<int>(h.week()));
    out.date("leagueDate", h.leagueDate());
    out.field("convertedLeague", static_cast<int>(h.u8(TLeagueHeader::kConverted)));
    out.field("countsAsPositions", static_cast<int>(h.u8(TLeagueHeader::kCountsAsOption)));
    out.field("reportCount", h.reportCount());
    out.field("leagueName", h.leagueName());
    out.field("commissionerEmail", h.commissionerEmail());
    // Pairs a JSON key with the header offset its counter is read from. A further counter needs
    // only a row in the table below, and the order of the rows is the order of the keys in the
    // output.
    struct CountField
    {
        std::string_view name;
        std::size_t offset;
    };
    static constexpr CountField kCounts[] = {
        {"teamHistoryCount", TLeagueHeader::kTeamHistoryCount},
        {"scheduleHistoryCount", TLeagueHeader::kScheduleCount},
        {"resultsHistoryCount", TLeagueHeader::kResultsCount},
        {"scoringRuleCount", TLeagueHeader::kScoringRuleCount},
        {"manualScoreCount", TLeagueHeader::kManualScoreCount},
        {"manualStandingCount", TLeagueHeader::kManualStandingCount},
        {"manualPlayerCount", TLeagueHeader::kManualPlayerCount},
        {"changedPlayerCount", TLeagueHeader::kChangedPlayerCount},
        {"draftHistoryCount", TLeagueHeader::kDraftCount},
        {"transactionCount", TLeagueHeader::kTransactionCount},
        {"nextTransactionNumber", TLeagueHeader::kNextTransaction},
        {"tradeCount", TLeagueHeader::kTradeCount},
        {"nextTradeNumber", TLeagueHeader::kNextTrade},
        {"starterChangeCount", TLeagueHeader::kStarterCount},
        {"nextStarterChangeNumber", TLeagueHeader::kNextStarter},
        {"salaryEntryCount", TLeagueHeader::kSalaryCount},
        {"nextSalaryEntryNumber", TLeagueHeader::kNextSalary},
        {"kittyEntryCount", TLeagueHeader::kKittyCount},
        {"nextKittyEntryNumber", TLeagueHeader::kNextKitty},
    };
    // The rows are read through h.count, so only counters stored in that form belong in the table.
    for (const auto& [name, off] : kCounts) {
        out.field(name, h.count(off));
    }
    out.field("injuredReserveAllowed", static_cast<int>(h.u8(TLeagueHeader::kInjuredReserve)));
    out.field("protectedPoolAllowed", static_cast<int>(h.u8(TLeagueHeader::kProtectedPool)));
    out.key("timeLimitChoices");
    // The five choices are numbered from 1, but the number isn't written: the first record in the
    // array is choice 1.
    out.records(1, 5, [&](int k) {
        out.field("seconds", h.timeLimitSeconds(k));
        out.field("caption", h.timeLimitCaption(k));
    });
    out.field("tradesChargedPerTeam", static_cast<int>(h.u8(TLeagueHeader::kTradesPerTeam)));
    out.key("automaticKittyCharges");
    // Both ends are included, which makes 21 charges, numbered 0 to 20. The records don't carry
    // the number, so it must be taken from the position in the array.
    out.records(0, 20, [&](int k) {
        out.field("charge", h.kittyChargeOn(k));
        out.field("defaultAmount", h.kittyChargeAmount(k));
        out.field("promptForAmount", h.kittyChargePrompt(k));
    });
    out.field("showSalariesOnRosters", static_cast<int>(h.u8(TLeagueHeader::kShowSalaries)));
    out.field("rankingKind", static_cast<int>(h.rankingKind()));
    out.key("teamPasswords");
    // A record is written for every id from 1 to 64, used or not, and it holds the password's
    // length in place of its text.
    out.records(1, 64, [&](int id) {
        out.field("teamId", id);
        out.field("redactedLength", static_cast<std::int64_t>(h.teamPasswordLength(id)));
    });
    out.endObject();
}

// Writes the fields of one season into a record the caller has already opened. It serves both the
// stored seasons and the current one, so a field added here appears in both and their layouts stay
// equal.
void fanSeasonFields(JsonWriter& out, const TFanSeason& s)
{
    out.field("season", static_cast<int>(s.season()));
    out.field("commissionerName", s.commissioner());
    out.field("numberOfTeams", s.teamCount());
    out.field("numberOfConferences", static_cast<int>(s.conferenceCount()));
    out.field("divisionsPerConference", static_cast<int>(s.divisionCount()));
    out.key("conferences");
    // The full grid of 8 conferences with 8 divisions each is written, whatever the counts above
    // say. A league with 2 conferences still gets 8 records and 64 division names, so a reader has
    // to apply numberOfConferences and divisionsPerConference.
    out.records(1, 8, [&](int c) {
        out.field("name", s.conferenceName(c));
        out.key("divisions");
        out.beginArray();
        for (int d = 1; d <= 8; ++d) {
            out.value(s.divisionName(c, d));
        }
        out.endArray();
    });
    out.field("gameMode", static_cast<int>(s.u8(TFanSeason::kGameMode)));
    out.key("tieBreaks");
    out.beginArray();
    // The tie breaks are six consecutive bytes, read from kTieBreaks + 0 to kTieBreaks + 5. Their
    // order in the array is the stored order.
    for (std::size_t i = 0; i < 6; ++i) {
        out.value(static_cast<int>(s.u8(TFanSeason::kTieBreaks + i)));
    }
    out.endArray();
    out.field("firstWeek", static_cast<int>(s.u8(TFanSeason::kFirstWeek)));
    out.field("lastRegularWeek", static_cast<int>(s.u8(TFanSeason::kLastRegularWeek)));
    out.field("lastWeek", static_cast<int>(s.u8(TFanSeason::kLastWeek)));
    out.field("ownersPerPlayer", static_cast<int>(s.u8(TFanSeason::kOwnersPerPlayer)));
    out.field("ownershipScope", static_cast<int>(s.u8(TFanSeason::kOwnershipScope)));
    out.field("topScorerOption", static_cast<int>(s.u8(TFanSeason::kTopScorer)));
    out.field("topScorerWinners", s.i32(TFanSeason::kTopScorerWinners));
    out.field("allPlayOption", static_cast<int>(s.u8(TFanSeason::kAllPlay)));
    out.key("positionSettings");
    out.beginArray();
    // Gives 26 inner arrays, for positions 0 to 25, so the outer index is the position number.
    for (int p = 0; p <= 25; ++p) {
        out.beginArray();
        // The values have no names in the output; their meaning comes from their place in
        // kEveryPositionSetting. Reordering that list changes the columns for whoever reads the
        // dump.
        for (PositionSetting setting : kEveryPositionSetting) {
            out.value(static_cast<int>(s.positionSetting(p, setting)));
        }
        out.endArray();
    }
    out.endArray();
    out.field("rosterLimit", static_cast<int>(s.u8(TFanSeason::kRosterLimit)));
    out.field("minimumStarters", static_cast<int>(s.u8(TFanSeason::kMinStarters)));
    out.field("maximumStarters", static_cast<int>(s.u8(TFanSeason::kMaxStarters)));
    out.date("draftDate", s.draftDate());
    out.field("conferencesSeparate", s.separateConferences());
    out.field("oneSalaryCap", static_cast<int>(s.u8(TFanSeason::kOneSalaryCap)));
    out.field("salaryCap", s.f64(TFanSeason::kSalaryCap));
    out.date("rosterStartDate", s.rosterStartDate());
    // These three dates are read as 32-bit values by offset, then go through the same date writer
    // as the ones with accessors, so all dates in the record come out in one form.
    out.date("week0Date", s.i32(TFanSeason::kWeek0Date));
    out.date("postseasonDate", s.i32(TFanSeason::kPostseasonDate));
    out.date("salaryPeriodStart", s.i32(TFanSeason::kSalaryStartDate));
}

void fantasyTeams(JsonWriter& out, const LeagueData& L)
{
    out.key("FantasyTeams");
    // All 64 slots are written, including unused ones, so the array has a fixed length. The slot
    // is the place in the table and teamId is what the record holds; the two are written
    // separately and shouldn't be taken as equal.
    out.records(1, 64, [&](int slot) {
        const TFantasyTeam& t = L.FantasyTeams[slot];
        out.field("slot", slot);
        out.field("teamId", static_cast<int>(t.id()));
        out.field("teamNumber", static_cast<int>(t.number()));
        out.field("division", static_cast<int>(t.division()));
        out.field("conference", static_cast<int>(t.conference()));
        out.field("abbreviation", t.abbreviation());
        out.field("teamName", t.name());
        out.field("comment", t.comment());
        out.field("flag", static_cast<int>(t.flag()));
        out.field("salaryCap", t.salaryCap());
        // Both owners get the same fields, whether filled in or not: 1 goes under "firstOwner" and
        // 2 under "secondOwner".
        for (int o = 1; o <= 2; ++o) {
            out.key(o == 1 ? "firstOwner" : "secondOwner");
            out.beginObject();
            out.field("name", t.owner(o, OwnerField::Name));
            out.field("address1", t.owner(o, OwnerField::Address1));
            out.field("address2", t.owner(o, OwnerField::Address2));
            out.field("address3", t.owner(o, OwnerField::Address3));
            out.field("city", t.owner(o, OwnerField::City));
            out.field("homePhone", t.owner(o, OwnerField::HomePhone));
            out.field("workPhone", t.owner(o, OwnerField::WorkPhone));
            out.field("fax", t.owner(o, OwnerField::FaxPhone));
            out.field("otherPhone", t.owner(o, OwnerField::OtherPhone));
            out.field("email", t.owner(o, OwnerField::Email));
            out.field("email2", t.owner(o, OwnerField::Email2));
            out.field("webAddress", t.owner(o, OwnerField::Web));
            out.endObject();
        }
    });
}

void teamHistory(JsonWriter& out, const LeagueData& L)
{
    out.key("TeamHistory");
    // This table counts from 0, so the last index is the count less one: 3 entries are read as 0,
    // 1 and 2, and a count of 0 gives the range 0 to -1.
    out.records(0, L.teamHistoryCount() - 1, [&](int i) {
        const TTeamHistoryRec& r = L.TeamHistory[i];
        out.field("season", static_cast<int>(r.season()));
        out.field("teamId", static_cast<int>(r.teamId()));
        out.field("teamNumber", static_cast<int>(r.number()));
        out.field("division", static_cast<int>(r.division()));
        out.field("conference", static_cast<int>(r.conference()));
        out.field("abbreviation", r.abbreviation());
        out.field("teamName", r.name());
        out.field("firstOwnerName", r.ownerName());
        out.field("flag", static_cast<int>(r.flag()));
        out.field("salaryCap", r.salaryCap());
    });
}

void webSettings(JsonWriter& out, const TWebSettings& w)
{
    out.key("WebSettings");
    // The settings are read by offset, and the reader must match how each one is stored: i32 for
    // the colours and font sizes, u8 for the flags and small numbers, text for the strings.
    out.beginObject();
    out.field("provider", w.i32(TWebSettings::kProvider));
    out.field("outputFolder", w.text(TWebSettings::kOutputFolder, 128));
    out.field("templateFile", w.text(TWebSettings::kTemplateFile, 128));
    out.field("ownerFileLink", static_cast<int>(w.u8(TWebSettings::kOwnerFileLink)));
    out.field("leagueWebAddress", w.text(TWebSettings::kWebAddress, 80));
    out.field("indexFile", w.text(TWebSettings::kIndexFile, 60));
    out.field("homeLinkToIndex", static_cast<int>(w.u8(TWebSettings::kHomeLink)));
    out.field("secondFile", w.text(TWebSettings::kSecondFile, 30));
    out.field("lastPublishedWeek", static_cast<int>(w.u8(TWebSettings::kLastPublishedWeek)));
    out.field("ftpAddress", w.text(TWebSettings::kFtpAddress, 60));
    out.field("uploadFolder", w.text(TWebSettings::kUploadFolder, 60));
    out.field("uploadSubfolder", w.text(TWebSettings::kUploadSubfolder, 60));
    out.field("ftpLogin", w.text(TWebSettings::kFtpLogin, 30));
    // The login above is written as text, but for the password only the length is fetched, so its
    // characters never reach this function.
    redacted(out, "ftpPassword", w.ftpPasswordLength());
    out.field("rememberPassword", static_cast<int>(w.u8(TWebSettings::kRememberPassword)));
    out.field("longExtension", static_cast<int>(w.u8(TWebSettings::kLongExtension)));
    out.field("folderCommands", static_cast<int>(w.u8(TWebSettings::kFolderCommands)));
    out.field("linkPrefix", w.text(TWebSettings::kLinkPrefix, 10));
    out.field("bodyFont", w.text(TWebSettings::kBodyFont, 30));
    out.field("headerFont", w.text(TWebSettings::kHeaderFont, 30));
    out.field("bodyFontSize", w.i32(TWebSettings::kBodyFontSize));
    out.field("headerFontSize", w.i32(TWebSettings::kHeaderFontSize));
    out.field("primaryRowColour", w.i32(TWebSettings::kPrimaryRowColour));
    out.field("alternateRowColour", w.i32(TWebSettings::kAlternateRowColour));
    out.field("headerRowColour", w.i32(TWebSettings::kHeaderRowColour));
    out.field("rowsPerPrimaryBand", static_cast<int>(w.u8(TWebSettings::kPrimaryBand)));
    out.field("rowsPerAlternateBand", static_cast<int>(w.u8(TWebSettings::kAlternateBand)));
    out.field("pageColour", w.i32(TWebSettings::kPageColour));
    out.field("borderColour", w.i32(TWebSettings::kBorderColour));
    out.field("noAdText", w.text(TWebSettings::kNoAdText, 30));
    out.field("numberOfPages", w.pageCount());
    out.key("pages");
    // A page count outside 1 to kMaxPages falls back to one page; it isn't cut to the maximum. A
    // stored 0 therefore gives numberOfPages 0 with one record in "pages", because the field above
    // keeps the raw value.
    const int pages = w.pageCount() >= 1 && w.pageCount() <= TWebSettings::kMaxPages ? w.pageCount() : 1;
    out.records(1, pages, [&](int p) {
        // Page fields lie at a fixed distance from the start of their page, so each offset is
        // added to this base. pageFile and pageTitle take the page number instead.
        const std::size_t base = TWebSettings::pageOffset(p);
        out.field("pageValue", w.i32(base + TWebSettings::kPageValue));
        out.field("seasonWeekPrefix", static_cast<int>(w.u8(base + TWebSettings::kPagePrefix)));
        out.field("keepOwnStyle", static_cast<int>(w.u8(base + TWebSettings::kPageOwnStyle)));
        out.field("fileName", w.pageFile(p));
        out.field("title", w.pageTitle(p));
    });
    out.endObject();
}

void scheduleGame(JsonWriter& out, const TScheduleGame& g)
{
    // Adds one game's fields to the open record, for the schedule history and the current schedule
    // alike.
    out.field("firstTeam", static_cast<int>(g.first));
    out.field("secondTeam", static_cast<int>(g.second));
    out.field("firstScore", static_cast<double>(g.score1));
    out.field("secondScore", static_cast<double>(g.score2));
    out.field("tieWinner", static_cast<int>(g.tieWinner));
    out.field("value", static_cast<int>(g.extra));
}

void scheduleTables(JsonWriter& out)
{
    const ScheduleData& S = schedule();
    out.key("ScheduleHistory");
    // The history counts from 0, unlike the weeks and games of the current schedule below, which
    // count from 1.
    out.records(0, S.historyCount() - 1, [&](int i) {
        const TScheduleRec& r = S.ScheduleHistory[i];
        out.field("season", static_cast<int>(r.season));
        out.field("week", static_cast<int>(r.week));
        out.field("game", static_cast<int>(r.game));
        // The game's fields go straight into this record beside season, week and game, not into a
        // nested object.
        scheduleGame(out, r.fields);
    });
    out.key("CurrentSchedule");
    out.records(1, kScheduleWeeks, [&](int w) {
        const ScheduleWeek& week = S.CurrentSchedule[w];
        out.field("week", w);
        out.field("gameCount", week.count);
        out.key("games");
        // The count is held between 0 and kGamesPerWeek so that a damaged value can't lead the
        // loop past the games array: -1 gives no games. gameCount above still shows the stored
        // number, so it may differ from the length of "games".
        out.records(1, std::min<int>(std::max(week.count, 0), kGamesPerWeek),
                    [&](int g) { scheduleGame(out, week.games[g]); });
    });
}

void draftTables(JsonWriter& out)
{
    const DraftData& D = draft();
    out.key("DraftHistory");
    // Draft history counts from 1, so the count itself is the last index, where team and schedule
    // history stop at the count less one.
    out.records(1, D.historyCount(), [&](int i) {
        const TDraftRec& r = D.DraftHistory[i];
        out.field("season", static_cast<int>(r.season));
        out.field("draftKind", static_cast<int>(r.kind));
        out.field("round", static_cast<int>(r.round));
        out.field("pick", static_cast<int>(r.pick));
        out.field("team", static_cast<int>(r.team));
        out.field("player", static_cast<int>(r.player));
        out.field("salary", r.salary);
        out.field("contract", static_cast<int>(r.contract));
    });
    out.key("DraftTimes");
    // Writes the whole table as a plain list of integers, with no count of its own.
    out.integers(D.DraftTimes);
    out.key("DraftBoard");
    out.records(1, kDraftRounds, [&](int r) {
        const TDraftRound& round = D.DraftBoard[r];
        out.field("round", r);
        out.field("pickCount", static_cast<int>(round.count));
        out.key("picks");
        // At most kDraftPicks picks are read, even if the stored count is higher; pickCount keeps
        // the stored value. A pick's number isn't written, so the first record in the array is
        // pick 1.
        out.records(1, std::min<int>(round.count, kDraftPicks), [&](int p) {
            const TDraftPick& pick = round.picks[p];
            out.field("team", static_cast<int>(pick.team));
            out.field("player", static_cast<int>(pick.player));
            out.field("salary", pick.salary);
            out.field("contract", static_cast<int>(pick.contract));
        });
    });
}

} // namespace

void dumpLeagueTables(JsonWriter& out)
{
    // Covers the header, seasons, teams, history, web settings and notes. The schedule and draft
    // helpers fetch their own data, which is why they take only the writer.
    const LeagueData& L = league();
    leagueHead(out, L.LeagueHead);
    out.key("FanSeasons");
    // The records follow the season index from kFirstFanSeason up, and each one also holds the
    // season number stored in it.
    out.records(kFirstFanSeason, kLastFanSeason, [&](int s) { fanSeasonFields(out, L.FanSeasons[s]); });
    out.key("CurrentFanSeason");
    // A single record rather than a list, though with the same fields as an entry of "FanSeasons".
    out.record([&] { fanSeasonFields(out, L.CurrentFanSeason); });
    fantasyTeams(out, L);
    teamHistory(out, L);
    webSettings(out, L.WebSettings);
    out.key("CommissionerNotes");
    out.values(L.CommissionerNotes);
    scheduleTables(out);
    draftTables(out);
}

} // namespace quil::tools
