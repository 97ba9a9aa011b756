// SPDX-License-Identifier: MIT
#include "owner/LineupMessage.h"

#include "core/Cp1252.h"
#include "league/LeagueData.h"
#include "league/PlayerNameFormat.h"
#include "league/ProgramState.h"
#include "league/Rosters.h"
#include "league/TeamNames.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quil {
namespace {

// Writes the weekly lineup as text lines for the user, and turns the edited text into a mail
// message ready for sending. Text arrives as UTF-8, has its control characters removed where it
// becomes a single line, and is converted to Windows-1252 before any length limit applies. The
// body is composed before the headers, since one header depends on its bytes. The result already
// has doubled leading dots and the closing dot line, so a sender must not add them again.
constexpr std::string_view kCrLf = "\r\n";

// The record of the slot holding CurrentTeam's id; an empty record when no slot holds it.
TFantasyTeam currentTeamRecord()
{
    const int slot = TeamSlotOfId(program().CurrentTeam);
    if (slot == 0) {
        TFantasyTeam none;
        none.clear();
        return none;
    }
    return league().FantasyTeams[slot];
}

// Counts bytes, so it is applied after the conversion to a single-byte code page, where a cut
// cannot split a character.
std::string cut(std::string line)
{
    if (line.size() > kMaxMailLine) {
        line.resize(kMaxMailLine);
    }
    return line;
}

void header(std::string& out, std::string_view name, std::string_view utf8Value)
{
    // Dropping the control characters first keeps a line break in the value from starting another
    // header line. The length limit covers name and value before encoding, which may add bytes and
    // folds.
    const std::string line = cut(std::string(name) + ": " + utf8ToCp1252(withoutControls(utf8Value)));
    out += line.substr(0, name.size() + 2);
    out += encodedHeaderText(std::string_view(line).substr(name.size() + 2));
    out += kCrLf;
}

bool isEightBit(char c)
{
    return static_cast<unsigned char>(c) >= 0x80;
}

bool isAsciiAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A dot-separated run of parts, each of one or more characters that `allowed` takes.
template <typename Allowed> bool isDotSeparated(std::string_view text, Allowed allowed)
{
    if (text.empty() || text.front() == '.' || text.back() == '.' || text.find("..") != std::string_view::npos) {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [&](char c) { return c == '.' || allowed(c); });
}

} // namespace

std::string withoutControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 sequences stay whole. Tabs are dropped along with line
        // breaks.
        if (b >= 0x20 && b != 0x7F) {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> BuildLineupMessage()
{
    const ProgramState& p = program();
    // Must come first, because the roster read below is the one this call rebuilds.
    RebuildRosters(p.CurrentTeam, p.LeagueDate);
    const TFantasyTeam team = currentTeamRecord();
    const int id = p.CurrentTeam;
    std::vector<std::string> lines;
    lines.push_back("Week #" + std::to_string(p.CurrentWeek) + " Starting LineUp");
    lines.push_back("League=" + withoutControls(league().LeagueHead.leagueName()));
    lines.push_back("Team=" + std::to_string(team.number()) + ". " + withoutControls(team.name()));
    lines.push_back("Owner=" + withoutControls(team.ownerName()));
    lines.emplace_back("--- do not modify the following lines ---");
    lines.push_back("TeamID:" + std::to_string(id));
    lines.push_back("Password:" + league().LeagueHead.teamPassword(id));
    lines.push_back("Season:" + std::to_string(p.CurrentSeason));
    lines.push_back("Week:" + std::to_string(p.CurrentWeek));
    const TRosterRec& roster = rosterState().Rosters[id];
    // The stored count is capped at the slots that exist, so a larger value cannot read past them.
    for (int k = 0; k < std::min<int>(roster.count, kRosterSlots); ++k) {
        const TRosterSlot& slot = roster.slots[static_cast<std::size_t>(k)];
        if (slot.status == 1) {
            lines.push_back("PlayerID:" + std::to_string(slot.player) + " (" + FormatPlayerName(slot.player, 1, false) +
                            ")");
        }
    }
    return lines;
}

std::string lineupSubject()
{
    return "Wk#" + std::to_string(program().CurrentWeek) + " Lineup for " + withoutControls(currentTeamRecord().name());
}

// Accepts CR LF, CR, LF and the two Unicode separators as breaks. Blank lines inside are kept, but
// a final break adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> splitMessageLines(std::string_view utf8)
{
    std::vector<std::string> lines;
    std::string line;
    bool open = false; // a line has begun since the last break
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        std::size_t breakLength = 0;
        if (c == '\r') {
            breakLength = i + 1 < utf8.size() && utf8[i + 1] == '\n' ? 2 : 1;
        } else if (c == '\n') {
            breakLength = 1;
        } else if (static_cast<unsigned char>(c) == 0xE2 && i + 2 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(utf8[i + 2]) == 0xA9)) {
            breakLength = 3; // U+2028, U+2029
        }
        if (breakLength != 0) {
            lines.push_back(std::move(line));
            // A moved-from string has no specified content, so it is cleared before reuse.
            line.clear();
            open = false;
            // The loop adds the last step itself, so only the remaining bytes of the break are
            // skipped.
            i += breakLength - 1;
            continue;
        }
        line += c;
        open = true;
    }
    if (open) {
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string rfc5322Date(std::int64_t secondsUtc)
{
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::int64_t days = secondsUtc / 86400;
    std::int64_t rest = secondsUtc % 86400;
    // C++ division rounds towards zero, so times before 1970 need a correction: -1 gives day 0 and
    // rest -1, which become day -1 and 86399, or 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // The remainder lies within -6..6, so adding 11 keeps it positive: day 0 gives 11 % 7 = 4,
    // Thursday, and day -1 gives 3, Wednesday.
    const int weekday = static_cast<int>(((days % 7) + 11) % 7); // 1 January 1970 was a Thursday
    // Civil date from days since 1970 (proleptic Gregorian).
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month 0 is March. For 1 January 1970, doy is 306 and mp is 10, which gives day 1 and month
    // 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the counted year that began the March before, hence the extra
    // one: 369 + 1600 + 1 = 1970.
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04lld %02d:%02d:%02d +0000",
                  kDays[static_cast<std::size_t>(weekday)], day, kMonths[static_cast<std::size_t>(month - 1)],
                  static_cast<long long>(year), static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return text;
}

std::string mailAddress(std::string_view utf8)
{
    return utf8ToCp1252(withoutControls(utf8));
}

// Takes a bare address only: exactly one @ sign, ASCII throughout and at most 254 bytes. Display
// names, quoted local parts and bracketed domains are refused, while a domain without a dot
// passes.
bool isMailbox(std::string_view address)
{
    constexpr std::size_t kMaxAddress = 254;
    constexpr std::string_view kLocalSigns = "!#$%&'*+-/=?^_`{|}~";
    const std::size_t at = address.find('@');
    if (address.size() > kMaxAddress || at == std::string_view::npos || address.find('@', at + 1) != address.npos) {
        return false;
    }
    const bool local = isDotSeparated(address.substr(0, at), [&](char c) {
        return isAsciiAlnum(c) || kLocalSigns.find(c) != std::string_view::npos;
    });
    const bool domain = isDotSeparated(address.substr(at + 1), [](char c) { return isAsciiAlnum(c) || c == '-'; });
    return local && domain;
}

// Encodes only the stretch of whole words from the first to the last 8-bit character. In "Lineup
// for Köln FC" that is positions 11 to 14, giving "Lineup for =?windows-1252?Q?K=F6ln?= FC".
std::string encodedHeaderText(std::string_view cp1252)
{
    const auto first = std::find_if(cp1252.begin(), cp1252.end(), isEightBit);
    if (first == cp1252.end()) {
        return std::string(cp1252);
    }
    const std::size_t firstAt = static_cast<std::size_t>(first - cp1252.begin());
    const std::size_t lastAt =
        static_cast<std::size_t>(std::find_if(cp1252.rbegin(), cp1252.rend(), isEightBit) - cp1252.rbegin());
    // The reverse search yields a distance from the end, which is turned back into an index here.
    const std::size_t lastEightBit = cp1252.size() - 1 - lastAt;
    const std::size_t space = cp1252.rfind(' ', firstAt);
    const std::size_t begin = space == std::string_view::npos ? 0 : space + 1;
    const std::size_t end = std::min(cp1252.find(' ', lastEightBit), cp1252.size());

    constexpr std::string_view kOpen = "=?windows-1252?Q?";
    constexpr std::string_view kClose = "?=";
    // RFC 2047 allows an encoded word 75 characters. The opening takes 17 and the closing 2, which
    // leaves 56 for the text.
    constexpr std::size_t kMaxWord = 75;
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string out(cp1252.substr(0, begin));
    std::string word(kOpen);
    for (const char c : cp1252.substr(begin, end - begin)) {
        char encoded[4] = {c, 0, 0, 0};
        if (c == ' ') {
            // A space is written as an underscore, so a real underscore falls to the branch below
            // and becomes =5F.
            encoded[0] = '_';
        } else if (!isAsciiAlnum(c) && std::string_view("!*+-/").find(c) == std::string_view::npos) {
            const auto u = static_cast<unsigned char>(c);
            encoded[0] = '=';
            encoded[1] = kHex[u >> 4];
            encoded[2] = kHex[u & 0xF];
        }
        const std::string_view piece(encoded);
        // Tested per piece, so an =XX escape is never split between two words. Readers drop the
        // white space between adjacent encoded words, so the fold adds no space to the text.
        if (word.size() + piece.size() + kClose.size() > kMaxWord) {
            out += word;
            out += kClose;
            out += "\r\n ";
            word = kOpen;
        }
        word += piece;
    }
    out += word;
    out += kClose;
    out += cp1252.substr(end);
    return out;
}

std::string composeLineupMessage(const LineupMail& mail, std::int64_t nowUtc)
{
    std::string body;
    bool eightBit = false;
    for (const std::string& line : splitMessageLines(mail.body)) {
        std::string bytes = cut(utf8ToCp1252(line));
        eightBit = eightBit || std::any_of(bytes.begin(), bytes.end(),
                                           [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        // A line holding only a dot ends the message in SMTP, so a leading dot is doubled. This
        // follows the cut, so such a line may be one byte over the limit.
        if (!bytes.empty() && bytes.front() == '.') {
            body += '.';
        }
        body += bytes;
        body += kCrLf;
    }
    std::string out;
    header(out, "From", mail.from);
    header(out, "To", mail.to);
    header(out, "Comments", "Version A");
    header(out, "Subject", "[ZELK] " + mail.subject);
    header(out, "Date", rfc5322Date(nowUtc));
    header(out, "MIME-Version", "1.0");
    header(out, "Content-Type", "text/plain; charset=\"iso-8859-1\"");
    // Depends on the body alone; 8-bit characters in header values are already encoded as ASCII.
    header(out, "Content-Transfer-Encoding", eightBit ? "8bit" : "7bit");
    // The empty line separates headers from body and is needed even when the body is empty.
    out += kCrLf;
    out += body;
    out += ".\r\n";
    return out;
}

int composedLineCount(std::string_view data)
{
    int lines = 0;
    for (std::size_t at = data.find(kCrLf); at != std::string_view::npos; at = data.find(kCrLf, at + 2)) {
        ++lines;
    }
    // Leaves out the closing dot line: 8 unfolded headers, the empty line, 2 body lines and the
    // dot make 12 breaks and a result of 11. Folded headers count once per physical line, and
    // empty data gives 0.
    return std::max(lines - 1, 0);
}

} // namespace quil
