// SPDX-License-Identifier: MIT
// Opens a league with the program's own code and prints the open state and every loaded table as one
// JSON object: leaguedump [--program-dir DIR] [--as-of mm/dd/yyyy] [--summary] [--stats] [--points] LEAGUE.ZZ9
// (--as-of adds "asOf": the rosters and player status replayed as of that date; --summary opens the same
// way and prints each table as its number of records; --stats adds "stats": the statistics of StatsSeason
// as the program loads them; --points adds "points": the week points, the week's results and the
// standings as the Scores and Standings report computes them, with the statistics; --performance PLAYER
// adds "performance": that player's Player Performance text, a failure among the messages)
// or, importing a weekly owner archive as the menu command does (the file dialog answers the archive,
// every question is answered Yes): leaguedump [--program-dir DIR] --import OWNER.ZIP [--league-dir DIR]
// or, running one report definition of the opened league headless and printing its output (or, with
// --stream, its report stream's records as JSON):
// leaguedump [--program-dir DIR] --report ID [--kind text|csv|pre|html|rtf] [--clock "YYYY-MM-DD HH:MM"] [--stream]
// LEAGUE.ZZ9 (--clock fixes the day and the time of day the HTML page prints)
// or the definition file the owner report archive keeps for one definition of the active list:
// leaguedump [--program-dir DIR] --report-ini ID LEAGUE.ZZ9
// or every included player's statistic totals over a range, as the Player Stats report computes them:
// leaguedump [--program-dir DIR] --stat-totals SEASON:WEEK SEASON:WEEK [--playoffs] [--scope C,D] LEAGUE.ZZ9
// or one team's line-up as of LeagueDate and its e-mail's lines (the password redacted), optionally sent
// by SMTP with the e-mail dialog's composer and exchange (exit 0 only when the server took it):
// leaguedump [--program-dir DIR] --lineup TEAM [--send ADDRESS:PORT --from ADDR [--to ADDR]] LEAGUE.ZZ9
// or the Stats Checker's steps without a window, on the current week: its season label, outline and, for
// each --click, the breakdown lines, the header slot and the beeps:
// leaguedump [--program-dir DIR] --stats-checker [--click PLAYER]... LEAGUE.ZZ9
// or what the Player Information window shows of one player as of LeagueDate:
// leaguedump [--program-dir DIR] --player N LEAGUE.ZZ9
// and --replace-player D R deletes manual player D, replacing him by R (0: nobody), before the dump.
// Exit status of the dump and the import: 0 when the league opened (or the import was cancelled), 1 when
// the import failed or any other error stopped the dump, 2 for a wrong command line.
#include "core/Clock.h"
#include "core/CommonTexts.h"
#include "core/DayNumber.h"
#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/TeamNames.h"
#include "owner/LeagueOpen.h"
#include "owner/LineupMessage.h"
#include "owner/OwnerImport.h"
#include "owner/PlayerInfoModel.h"
#include "owner/ProgramLoad.h"
#include "owner/ReplacePlayer.h"
#include "owner/SmtpDialogue.h"
#include "owner/StarterLists.h"
#include "owner/StatsCheckerModel.h"
#include "reports/PlayerPerformance.h"
#include "reports/ReportDelivery.h"
#include "reports/ReportDocuments.h"
#include "reports/ReportFiles.h"
#include "reports/ReportFormatters.h"
#include "reports/ReportIni.h"
#include "reports/ReportRun.h"
#include "reports/ReportState.h"
#include "scoring/StatsStore.h"
#include "scoring/WeekPoints.h"
#include "tools/JsonWriter.h"
#include "tools/SocketSmtpTransport.h"
#include "tools/dump/ReportDump.h"
#include "tools/dump/ResultsDump.h"
#include "tools/dump/RosterDump.h"
#include "tools/dump/ScoringDump.h"
#include "tools/dump/StatTotalsDump.h"
#include "tools/dump/TableDumps.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace quil;
namespace fs = std::filesystem;

const char* typeName(MessageType type)
{
    switch (type) {
    case MessageType::Error:
        return "error";
    case MessageType::Warning:
        return "warning";
    case MessageType::Information:
        return "information";
    case MessageType::Confirmation:
        return "confirmation";
    }
    return "information";
}

const char* outcomeName(ImportOutcome outcome)
{
    switch (outcome) {
    case ImportOutcome::Cancelled:
        return "Cancelled";
    case ImportOutcome::Aborted:
        return "Aborted";
    case ImportOutcome::LeagueMissing:
        return "LeagueMissing";
    case ImportOutcome::Opened:
        return "Opened";
    case ImportOutcome::OpenFailed:
        return "OpenFailed";
    }
    return "Aborted";
}

std::string withSlash(std::string dir)
{
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

int usage()
{
    std::fprintf(stderr, "usage: leaguedump [--program-dir DIR] [--as-of mm/dd/yyyy] [--summary] [--stats] [--points]\n"
                         "                  [--performance PLAYER] LEAGUE.ZZ9\n"
                         "       leaguedump [--program-dir DIR] [--summary] --import OWNER.ZIP [--league-dir DIR]\n"
                         "       leaguedump [--program-dir DIR] --report ID [--kind text|csv|pre|html|rtf]\n"
                         "                  [--clock \"YYYY-MM-DD HH:MM\"] [--stream] LEAGUE.ZZ9\n"
                         "       leaguedump [--program-dir DIR] --report-ini ID LEAGUE.ZZ9\n"
                         "       leaguedump [--program-dir DIR] --stat-totals SEASON:WEEK SEASON:WEEK [--playoffs]\n"
                         "                  [--scope C,D] LEAGUE.ZZ9\n"
                         "       leaguedump [--program-dir DIR] --lineup TEAM [--send ADDRESS:PORT --from ADDR "
                         "[--to ADDR]] LEAGUE.ZZ9\n"
                         "       leaguedump [--program-dir DIR] --stats-checker [--click PLAYER]... LEAGUE.ZZ9\n"
                         "       leaguedump [--program-dir DIR] --player N LEAGUE.ZZ9\n"
                         "       leaguedump [--program-dir DIR] --replace-player D R LEAGUE.ZZ9\n");
    return 2;
}

// "A:B" (or "A,B" with `separator` ',') as two numbers.
bool numberPair(std::string_view text, char separator, int& first, int& second)
{
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos || at == 0 || at + 1 == text.size()) {
        return false;
    }
    for (const char c : text) {
        if ((c < '0' || c > '9') && c != separator) {
            return false;
        }
    }
    first = std::atoi(std::string(text.substr(0, at)).c_str());
    second = std::atoi(std::string(text.substr(at + 1)).c_str());
    return true;
}

// "YYYY-MM-DD HH:MM" as the clock's day and time of day.
bool fixClock(std::string_view text, FixedClock& clock)
{
    if (text.size() != 16 || text[10] != ' ' || text[13] != ':') {
        return false;
    }
    const DayNumber day = parseDate(text.substr(0, 10), "yyyy-mm-dd");
    const auto number = [&](std::size_t at) {
        const char a = text[at];
        const char b = text[at + 1];
        return a >= '0' && a <= '9' && b >= '0' && b <= '9' ? (a - '0') * 10 + (b - '0') : -1;
    };
    const int hours = number(11);
    const int minutes = number(14);
    if (day == kNoDate || hours < 0 || hours > 23 || minutes < 0 || minutes > 59) {
        return false;
    }
    clock.setToday(day).setMinutesOfDay(hours * 60 + minutes);
    return true;
}

struct ReportRequest
{
    int id = 0;
    OutputKind kind = OutputKind::PlainText;
    bool stream = false;
};

std::string readWorkFile(std::string_view name)
{
    std::ifstream in(reportWorkFile(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs one definition as the View does (text) or builds and formats the other kinds without delivering
// them; prints the output or the stream. Messages raised go to standard error.
int runReport(const ReportRequest& request, RecordingUi& recording)
{
    ReportDelivery headless;
    const ScopedPort<ReportDelivery> installed(headless);
    ReportState& s = reportState();
    int slot = 0;
    for (int n = 1; n <= reportCount() && slot == 0; ++n) {
        slot = s.ReportList[n].ReportID == request.id && !s.ReportList[n].isEmpty() ? n : 0;
    }
    if (slot == 0) {
        std::fprintf(stderr, "leaguedump: no report definition has id %d\n", request.id);
        return 1;
    }
    bool produced = false;
    std::string text;
    if (request.kind == OutputKind::PlainText) {
        produced = RunReport(request.id, RunMode::View, 1) == RunOutcome::Produced;
        text = readWorkFile(kReportTextFileName);
    } else if (reportBuilder(s.ReportList[slot].Type) == nullptr) {
        showInformation(kNotAvailableText);
    } else {
        s.CurrentReport = s.ReportList[slot];
        ResolveReportTimeFrame();
        try {
            text = BuildReportOutput(reportBuilder(s.CurrentReport.Type), request.kind, RunMode::View);
            if (request.kind == OutputKind::PreHtml) {
                std::ostringstream page;
                WritePreHtml(text, page);
                text = page.str();
            } else if (request.kind == OutputKind::Rtf) {
                text = ReportTextAsRtf(text, s.CurrentReport);
            }
            produced = true;
        } catch (const std::exception& e) {
            showError(e.what());
        }
    }
    for (const RecordingUi::Message& m : recording.messages) {
        std::fprintf(stderr, "leaguedump: %s: %s\n", typeName(m.type), m.text.c_str());
    }
    if (!produced) {
        return 1;
    }
    if (request.stream) {
        std::ifstream in(reportWorkFile(kReportStreamFileName), std::ios::binary);
        {
            tools::JsonWriter json(std::cout);
            tools::dumpReportStream(json, in);
        }
        std::cout << '\n';
    } else {
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    return 0;
}

// Prints the definition file of the active list's definition with that id, as the save writes it.
int printReportIni(int id)
{
    const ReportState& s = reportState();
    for (int n = 1; n <= reportCount(); ++n) {
        if (s.ReportList[n].ReportID == id && !s.ReportList[n].isEmpty()) {
            const std::string text = WriteReportDefinition(s.ReportList[n]);
            std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
            return 0;
        }
    }
    std::fprintf(stderr, "leaguedump: no report definition has id %d\n", id);
    return 1;
}

struct LineupRequest
{
    int team = 0;
    std::string send; // ADDRESS:PORT (numeric); empty: print only
    std::string from;
    std::optional<std::string> to;
};

void lineupList(tools::JsonWriter& json, std::string_view name, const LineupList& list)
{
    json.key(name);
    json.beginArray();
    for (int row = 0; row < list.count; ++row) {
        const LineupEntry& e = *list.at(row);
        json.beginObject();
        json.field("player", static_cast<int>(e.player));
        json.field("injuredReserve", e.injuredReserve);
        json.field("protected", e.protectedFlag);
        json.endObject();
    }
    json.endArray();
}

const char* outcomeName(SmtpOutcome outcome)
{
    switch (outcome) {
    case SmtpOutcome::UnableToConnect:
        return "UnableToConnect";
    case SmtpOutcome::Sent:
        return "Sent";
    case SmtpOutcome::NotSent:
        return "NotSent";
    }
    return "NotSent";
}

// CurrentTeam's line-up lists and message lines; with --send the exchange's trace and outcome.
int lineup(const LineupRequest& request)
{
    ProgramState& p = program();
    if (request.team < 1 || request.team > kMaxTeams || TeamSlotOfId(request.team) == 0) {
        std::fprintf(stderr, "leaguedump: no team with the id %d in the league\n", request.team);
        return 2;
    }
    p.CurrentTeam = static_cast<std::int16_t>(request.team);
    RebuildRosters(request.team, 0);
    const StarterLists lists =
        Make_StarterLists(rosterState().Rosters[request.team], players().PlayerData, league().CurrentFanSeason);
    const std::vector<std::string> lines = BuildLineupMessage();

    tools::JsonWriter json(std::cout);
    json.beginObject();
    json.field("leagueFileName", p.LeagueFileName);
    json.field("CurrentTeam", static_cast<int>(p.CurrentTeam));
    json.date("LeagueDate", p.LeagueDate);
    json.key("lineup");
    json.beginObject();
    json.field("invalid", lists.invalid);
    lineupList(json, "starters", lists.starters);
    lineupList(json, "bench", lists.bench);
    lineupList(json, "backups", lists.backups);
    json.endObject();
    json.key("message");
    json.beginArray();
    for (const std::string& line : lines) {
        json.value(line.starts_with("Password:") ? std::string("Password:(redacted)") : line);
    }
    json.endArray();
    std::optional<SmtpOutcome> outcome;
    if (!request.send.empty()) {
        std::string body;
        for (const std::string& line : lines) {
            body += line + "\n";
        }
        const std::string to = request.to ? *request.to : withoutControls(league().LeagueHead.commissionerEmail());
        const LineupMail mail{request.from, to, lineupSubject(), body};
        SmtpMessage message{
            mailAddress(mail.from), {mailAddress(mail.to)}, composeLineupMessage(mail, port<Clock>().nowUtc())};
        tools::SocketSmtpTransport transport;
        SmtpDialogue dialogue(transport);
        json.key("smtp");
        json.beginObject();
        json.key("trace");
        json.beginArray();
        dialogue.onStatus = [&json](const std::string& line) { json.value(line); };
        dialogue.onFinished = [&outcome](SmtpOutcome o) { outcome = o; };
        if (dialogue.start(request.send, std::move(message))) {
            transport.run(dialogue);
        } else {
            outcome = SmtpOutcome::UnableToConnect;
        }
        json.endArray();
        json.field("outcome", outcomeName(outcome.value_or(SmtpOutcome::NotSent)));
        json.endObject();
    }
    json.endObject();
    return request.send.empty() || outcome == SmtpOutcome::Sent ? 0 : 1;
}

const char* nodeKindName(StatsOutlineNode::Kind kind)
{
    switch (kind) {
    case StatsOutlineNode::Kind::Team:
        return "team";
    case StatsOutlineNode::Kind::Position:
        return "position";
    case StatsOutlineNode::Kind::Player:
        return "player";
    }
    return "team";
}

// The Stats Checker's model steps as the window runs them, then one click per player asked for.
int statsChecker(const std::vector<int>& clicks, RecordingUi& recording)
{
    const ProgramState& p = program();
    ComputeWeekPoints(p.StatsSeason, p.CurrentWeek, true);
    UpdatePlayerStatus(p.StatsSeason, p.CurrentWeek);
    StatsCheckerModel model;
    model.BuildStatsOutline();

    tools::JsonWriter json(std::cout);
    json.beginObject();
    json.field("slSeason", model.seasonText());
    json.key("outline");
    json.beginArray();
    for (const StatsOutlineNode& n : model.nodes()) {
        json.beginObject();
        json.field("kind", nodeKindName(n.kind));
        json.field("text", n.text);
        if (n.kind == StatsOutlineNode::Kind::Player) {
            json.field("player", n.player);
        }
        json.field("parent", n.parent);
        json.endObject();
    }
    json.endArray();
    json.key("clicks");
    json.beginArray();
    for (const int player : clicks) {
        const auto& nodes = model.nodes();
        const auto node = std::find_if(nodes.begin(), nodes.end(), [player](const StatsOutlineNode& n) {
            return n.kind == StatsOutlineNode::Kind::Player && n.player == player;
        });
        json.beginObject();
        json.field("player", player);
        json.field("listed", node != nodes.end());
        if (node != nodes.end()) {
            const int beeps = recording.beeps;
            model.click(static_cast<int>(node - nodes.begin()));
            json.key("lines");
            json.beginArray();
            for (const BreakdownLine& line : model.lines()) {
                json.beginObject();
                json.field("header", line.header);
                json.field("text", line.text);
                json.endObject();
            }
            json.endArray();
            json.field("headerSlot", model.headerSlot());
            json.field("beeps", recording.beeps - beeps);
        }
        json.endObject();
    }
    json.endArray();
    json.endObject();
    return json.flush() ? 0 : 1;
}

// The Player Information window's texts of one player, the owners from the rosters as of LeagueDate and
// the age as of LeagueDate.
int playerInfo(int player)
{
    RebuildRosters(0, program().LeagueDate);
    const PlayerInfoTexts t = ShowPlayerInfo(player, program().LeagueDate);
    tools::JsonWriter json(std::cout);
    json.beginObject();
    json.field("player", t.player);
    json.field("caption", t.caption);
    json.field("name", t.name);
    json.field("nameEnabled", t.nameEnabled);
    json.field("position", t.position);
    json.field("proTeam", t.proTeam);
    json.field("division", t.division);
    const std::pair<const char*, std::pair<const std::string*, bool>> fields[] = {
        {"draftYear", {&t.draftYear, t.draftVisible}},
        {"draftRound", {&t.draftRound, t.draftVisible && t.draftRoundVisible}},
        {"draftPick", {&t.draftPick, t.draftVisible && t.draftPickVisible}},
        {"draftTeam", {&t.draftTeam, t.draftVisible}},
        {"college", {&t.college, t.collegeVisible}},
        {"birthDate", {&t.birthDate, t.birthVisible}},
        {"age", {&t.age, t.birthVisible}},
        {"height", {&t.height, t.heightVisible}},
        {"weight", {&t.weight, t.weightVisible}},
    };
    for (const auto& [name, shown] : fields) {
        json.key(name);
        json.beginObject();
        json.field("text", *shown.first);
        json.field("visible", shown.second);
        json.endObject();
    }
    json.key("fanTeams");
    json.beginArray();
    for (const std::string& line : t.fanTeams) {
        json.value(line);
    }
    json.endArray();
    json.endObject();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string programDir;
    std::string leaguePath;
    std::string importPath;
    std::string leagueDir;
    std::string asOfText;
    std::optional<ReportRequest> report;
    FixedClock clock; // the system's until --clock sets it
    const ScopedPort<Clock> clockPort(clock);
    std::optional<int> reportIni;
    std::optional<LineupRequest> lineupRequest;
    const auto lineupArg = [&lineupRequest]() -> LineupRequest& {
        if (!lineupRequest) {
            lineupRequest.emplace();
        }
        return *lineupRequest;
    };
    std::optional<StatsRange> statTotals;
    StatsScope statScope;
    std::optional<int> performancePlayer;
    std::optional<int> playerArg;
    std::optional<std::pair<int, int>> replaceArg;
    bool summary = false;
    bool stats = false;
    bool points = false;
    bool checker = false;
    std::vector<int> clicks;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--program-dir" && i + 1 < argc) {
            programDir = argv[++i];
        } else if (arg == "--import" && i + 1 < argc) {
            importPath = argv[++i];
        } else if (arg == "--as-of" && i + 1 < argc) {
            asOfText = argv[++i];
        } else if (arg == "--report" && i + 1 < argc) {
            report = report.value_or(ReportRequest{});
            report->id = std::atoi(argv[++i]);
        } else if (arg == "--report-ini" && i + 1 < argc) {
            reportIni = std::atoi(argv[++i]);
        } else if (arg == "--kind" && i + 1 < argc && report) {
            const std::string kind = argv[++i];
            if (kind == "text") {
                report->kind = OutputKind::PlainText;
            } else if (kind == "csv") {
                report->kind = OutputKind::Csv;
            } else if (kind == "pre") {
                report->kind = OutputKind::PreHtml;
            } else if (kind == "html") {
                report->kind = OutputKind::Html;
            } else if (kind == "rtf") {
                report->kind = OutputKind::Rtf;
            } else {
                return usage();
            }
        } else if (arg == "--clock" && i + 1 < argc && report) {
            if (!fixClock(argv[++i], clock)) {
                std::fprintf(stderr, "leaguedump: not a clock: %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--stream" && report) {
            report->stream = true;
        } else if (arg == "--stat-totals" && i + 2 < argc) {
            statTotals.emplace();
            if (!numberPair(argv[i + 1], ':', statTotals->fromSeason, statTotals->fromWeek) ||
                !numberPair(argv[i + 2], ':', statTotals->toSeason, statTotals->toWeek)) {
                return usage();
            }
            i += 2;
        } else if (arg == "--playoffs" && statTotals) {
            statTotals->includePostseason = true;
        } else if (arg == "--scope" && i + 1 < argc) {
            if (!numberPair(argv[++i], ',', statScope.conference, statScope.division)) {
                return usage();
            }
        } else if (arg == "--stats-checker") {
            checker = true;
        } else if (arg == "--click" && i + 1 < argc) {
            clicks.push_back(std::atoi(argv[++i]));
        } else if (arg == "--summary") {
            summary = true;
        } else if (arg == "--stats") {
            stats = true;
        } else if (arg == "--points") {
            points = true;
        } else if (arg == "--performance" && i + 1 < argc) {
            performancePlayer = std::atoi(argv[++i]);
        } else if (arg == "--league-dir" && i + 1 < argc) {
            leagueDir = argv[++i];
        } else if (arg == "--lineup" && i + 1 < argc) {
            lineupArg().team = std::atoi(argv[++i]);
        } else if (arg == "--send" && i + 1 < argc) {
            lineupArg().send = argv[++i];
        } else if (arg == "--from" && i + 1 < argc) {
            lineupArg().from = argv[++i];
        } else if (arg == "--to" && i + 1 < argc) {
            lineupArg().to = argv[++i];
        } else if (arg == "--player" && i + 1 < argc) {
            playerArg = std::atoi(argv[++i]);
        } else if (arg == "--replace-player" && i + 2 < argc) {
            replaceArg = std::pair{std::atoi(argv[i + 1]), std::atoi(argv[i + 2])};
            i += 2;
        } else if (leaguePath.empty() && !arg.starts_with("--")) {
            leaguePath = arg;
        } else {
            return usage();
        }
    }
    if (leaguePath.empty() == importPath.empty() || (!leagueDir.empty() && importPath.empty()) ||
        ((stats || points || report || reportIni || statTotals || performancePlayer || checker) &&
         leaguePath.empty()) ||
        (!clicks.empty() && !checker)) {
        return usage();
    }
    const auto isPlayer = [](int n) { return n >= 0 && n <= kMaxPlayer; };
    if ((playerArg || replaceArg) &&
        (leaguePath.empty() || (playerArg && !isPlayer(*playerArg)) ||
         (replaceArg && (!isPlayer(replaceArg->first) || !isPlayer(replaceArg->second))))) {
        return usage();
    }
    if (lineupRequest && (lineupRequest->team == 0 || !importPath.empty() ||
                          lineupRequest->send.empty() != lineupRequest->from.empty())) {
        return usage();
    }
    // Checked before anything is written: the JSON goes out as it is made.
    const DayNumber asOf = asOfText.empty() ? kNoDate : parseDate(asOfText, "mm/dd/yyyy");
    if (!asOfText.empty() && asOf <= 0) {
        std::fprintf(stderr, "leaguedump: not a date: %s\n", asOfText.c_str());
        return 2;
    }
    try {
        ProgramState& p = program();
        // The folders as given, so that the dump names no temporary folder the caller did not name.
        const std::string givenDir =
            !programDir.empty() ? withSlash(programDir)
                                : (fs::path(importPath.empty() ? leaguePath : importPath).parent_path() / "").string();
        if (programDir.empty()) {
            programDir = fs::absolute(importPath.empty() ? leaguePath : importPath).parent_path().string();
        }
        p.ProgramDir = withSlash(programDir);
        p.Settings.LeagueDir = leagueDir.empty() ? programDir : leagueDir;
        // As the start-up does when the settings name no folders.
        p.Settings.ReportDir = p.ProgramDir;
        p.Settings.TemplateDir = givenDir + "Template/";

        RecordingUi recording;
        std::optional<ScopedPort<UiPort>> installedUi(std::in_place, recording);
        InitializeProgramUnits();
        std::optional<ImportOutcome> outcome;
        if (importPath.empty()) {
            // As the program's start-up opens a league.
            p.LeagueFileName = leaguePath;
            OpenLeagueAtStartup();
        } else {
            recording.fileAnswers = {importPath};
            outcome = ImportOwnerZip();
            // The import opens the league itself; the start-up's follow-up comes after.
            if (*outcome == ImportOutcome::Opened) {
                FollowUpStartupOpen();
            }
        }
        if (replaceArg && p.LeagueLoaded) {
            ReplacePlayer(replaceArg->first, replaceArg->second);
        }
        if (playerArg) {
            installedUi.reset();
            if (!p.LeagueLoaded) {
                std::fprintf(stderr, "leaguedump: the league did not open\n");
                return 1;
            }
            return playerInfo(*playerArg);
        }
        if (reportIni) {
            installedUi.reset();
            if (!p.LeagueLoaded) {
                std::fprintf(stderr, "leaguedump: the league did not open\n");
                return 1;
            }
            return printReportIni(*reportIni);
        }
        if (statTotals) {
            installedUi.reset();
            if (!p.LeagueLoaded) {
                std::fprintf(stderr, "leaguedump: the league did not open\n");
                return 1;
            }
            tools::dumpStatTotals(std::cout, *statTotals, statScope);
            std::cout << "\n";
            return 0;
        }
        if (report) {
            if (!p.LeagueLoaded) {
                installedUi.reset();
                std::fprintf(stderr, "leaguedump: the league did not open\n");
                return 1;
            }
            const int rc = runReport(*report, recording);
            installedUi.reset();
            return rc;
        }
        if (checker) {
            if (!p.LeagueLoaded) {
                installedUi.reset();
                std::fprintf(stderr, "leaguedump: the league did not open\n");
                return 1;
            }
            const int rc = statsChecker(clicks, recording);
            installedUi.reset();
            return rc;
        }
        // Computed before the messages are printed, so that a range error shows among them.
        bool pointsComputed = false;
        if (points && p.LeagueLoaded) {
            const std::string error = tools::computePointsAsReport();
            pointsComputed = error.empty();
            if (!pointsComputed) {
                showError(error);
            }
        }
        if ((stats || points) && p.LeagueLoaded) {
            LoadSeasonStats(p.StatsSeason, false);
        }
        // The player's text as the Player Performance command shows it; the status as of the league date
        // again afterwards, as the command leaves it.
        std::optional<std::string> performance;
        if (performancePlayer && p.LeagueLoaded) {
            std::ostringstream text;
            try {
                BuildPlayerPerformance(*performancePlayer, text);
            } catch (const std::exception& e) {
                showError(e.what());
            }
            performance = text.str();
            UpdatePlayerStatus(0, kStatusByDate);
        }
        installedUi.reset();
        if (lineupRequest) {
            if (!p.LeagueLoaded) {
                std::fprintf(stderr, "leaguedump: the league did not open\n");
                return 1;
            }
            return lineup(*lineupRequest);
        }

        tools::JsonWriter json(std::cout, summary);
        json.beginObject();
        if (outcome) {
            json.field("importOutcome", outcomeName(*outcome));
        }
        json.field("loaded", p.LeagueLoaded);
        json.field("memoryLeagueOpen", p.MemoryLeagueOpen);
        json.field("leagueFileName", p.LeagueFileName);
        json.key("messages");
        json.beginArray();
        for (const RecordingUi::Message& m : recording.messages) {
            json.beginObject();
            json.field("type", typeName(m.type));
            json.field("text", m.text);
            json.endObject();
        }
        json.endArray();
        json.field("CurrentSeason", static_cast<int>(p.CurrentSeason));
        json.field("CurrentWeek", static_cast<int>(p.CurrentWeek));
        json.date("LeagueDate", p.LeagueDate);
        json.field("CurrentTeam", static_cast<int>(p.CurrentTeam));
        json.field("LeagueChanged", p.LeagueChanged);
        json.key("tables");
        json.beginObject();
        tools::dumpEveryTable(json);
        json.endObject();
        if ((stats || points) && p.LeagueLoaded) {
            json.key("stats");
            json.beginObject();
            tools::dumpSeasonStats(json, true);
            json.endObject();
        }
        if (performance) {
            json.field("performance", *performance);
        }
        if (points && p.LeagueLoaded) {
            json.key("points");
            json.beginObject();
            tools::dumpPoints(json, pointsComputed);
            json.endObject();
        }
        if (!asOfText.empty() && p.LeagueLoaded) {
            RebuildRostersAndStatus(asOf);
            json.key("asOf");
            json.beginObject();
            json.date("date", asOf);
            tools::dumpRosterTables(json);
            json.endObject();
        }
        json.endObject();
        if (!json.flush()) {
            std::fprintf(stderr, "leaguedump: the output could not be written\n");
            return 1;
        }
        // An import that did not end with the league open (or the dialog cancelled) failed.
        if (outcome && *outcome != ImportOutcome::Opened && *outcome != ImportOutcome::Cancelled) {
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "leaguedump: %s\n", e.what());
        return 1;
    }
    return 0;
}
