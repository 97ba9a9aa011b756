// SPDX-License-Identifier: MIT
#pragma once

// The line-up e-mail: the message text the commissioner's program reads, the dialog's fixed fields and
// the bytes that go after DATA.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

inline constexpr std::string_view kSendLineupCaption = "Send Lineup to Commissioner";
inline constexpr int kSendLineupHelpContext = 12200;
inline constexpr std::string_view kNotSentText = "The Message was not Sent.";
inline constexpr std::string_view kMessageSentText = "Message Sent.";
inline constexpr std::string_view kUnableToConnectText = "Unable to Connect";
inline constexpr std::string_view kCopiedToClipboardText =
    "The LineUp was Copied to the Clipboard.\rNow you can Paste it into your own Email program\rand send it to "
    "the commissioner...";
inline constexpr std::string_view kStatusFirstLine = "Status/Error Messages...";
inline constexpr std::string_view kCommishAddressInvalidText = "The Commissioner's Email Address is not Valid:\r";
inline constexpr std::string_view kFromAddressInvalidText = "Your Email Address (From:) is not Valid:\r";
// The longest line of a message or header, in bytes without CR LF.
inline constexpr std::size_t kMaxMailLine = 998;

// The text without CR, LF or any other control character (below 0x20, and 0x7F).
std::string withoutControls(std::string_view text);

// CurrentTeam's line-up as the commissioner's program reads it, one item a line: the week, league,
// team and owner, then the fixed block (team id, its password, season, week) and one line per starter.
// Rebuilds CurrentTeam's roster as of LeagueDate first.
std::vector<std::string> BuildLineupMessage();
// "Wk#5 Lineup for Bears", the team being CurrentTeam's.
std::string lineupSubject();

// Splits text at every line break (CR LF, CR, LF, U+2028, U+2029); a final break adds no line.
std::vector<std::string> splitMessageLines(std::string_view utf8);

// "Sat, 09 Mar 2024 14:05:00 +0000" for seconds since 1970 in UTC.
std::string rfc5322Date(std::int64_t secondsUtc);

struct LineupMail
{
    std::string from;    // UTF-8, as typed
    std::string to;      // UTF-8
    std::string subject; // UTF-8, without the "[ZELK] " tag
    std::string body;    // the message text as edited (UTF-8)
    bool copyToSender = false;
};

// The envelope values as they go on the wire: Windows-1252 without control characters.
std::string mailAddress(std::string_view utf8);

// One mailbox as the envelope and the To header take it: a local part and a domain around one "@", in
// ASCII letters, digits, dots and the signs an address may carry; no blank, comma, angle bracket, quote,
// control character or other character that could add a recipient or a parameter.
bool isMailbox(std::string_view address);

// The text of a header in Windows-1252 as it goes on the wire: ASCII as it stands; from the first to the
// last word holding other bytes, Q-encoded words (RFC 2047, at most 75 characters each, folded onto lines
// of their own), so that no 8-bit byte stands in a header.
std::string encodedHeaderText(std::string_view cp1252);

// The message as sent after DATA's 354: the header lines, an empty line, the body lines encoded,
// cut and dot-stuffed, each ending CR LF, then ".\r\n".
std::string composeLineupMessage(const LineupMail& mail, std::int64_t nowUtc);
// How many lines composeLineupMessage gave before its final ".".
int composedLineCount(std::string_view data);

} // namespace quil
