// SPDX-License-Identifier: MIT
// The commissioner's notes (ZELKDATA.CNT): the member header, then text lines.
#include "league/CommissionerNotes.h"

#include "core/Cp1252.h"
#include "core/Error.h"
#include "league/LeagueData.h"
#include "league/MemberReader.h"

namespace quil {
namespace {

// Reads the notes member, extracted with a cap of 4 MiB, drops its header and stores the remaining
// text in the shared league() data as UTF-8 lines.
constexpr std::uint64_t kNotesMemberCap = 4u << 20;

} // namespace

void ClearCommissionerNotes()
{
    league().CommissionerNotes.clear();
}

// Splits the raw bytes first and converts each line afterwards. "a", CR LF, LF, "b" gives "a", an
// empty line and "b": CR LF is skipped as one break, while the lone LF after it ends an empty
// line.
std::vector<std::string> splitNoteLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(cp1252ToUtf8(text.substr(start, i - start)));
            i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) {
        lines.push_back(cp1252ToUtf8(text.substr(start)));
    }
    return lines;
}

void LoadCommissionerNotes(const ZipReader& zip, std::string_view member)
{
    std::vector<std::string>& notes = league().CommissionerNotes;
    notes.clear();
    readGuarded("Commissioner Notes file is Corrupt.  Some data may be missing.", [&] {
        const auto bytes = extractMember(zip, member, kNotesMemberCap);
        if (!bytes) {
            return;
        }
        // Must come before subspan, which needs at least the header's bytes. The notes were
        // cleared earlier, so a missing member leaves them empty.
        require(bytes->size() >= kMemberHeaderSize, ErrorCode::Truncated, "notes member without its header");
        const ByteView body = ByteView(*bytes).subspan(kMemberHeaderSize);
        notes = splitNoteLines(toString(body));
    });
}

} // namespace quil
