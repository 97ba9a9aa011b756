// SPDX-License-Identifier: MIT
#include "reports/RtfReader.h"

#include "core/Cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace quil {
namespace {

// Control words longer than this are cut; their remaining letters are consumed and ignored.
constexpr std::size_t kMaxWordLength = 32;
// Digits past the tenth are consumed but not added, so a parameter stays below 10^10 and cannot
// overflow the long long it is built in.
constexpr std::size_t kMaxDigits = 10;
constexpr int kMaxUnicodeSkip = 16;

// Groups whose content is not text.
constexpr std::array<std::string_view, 30> kSkippedDestinations = {"fonttbl",
                                                                   "colortbl",
                                                                   "stylesheet",
                                                                   "info",
                                                                   "pict",
                                                                   "object",
                                                                   "header",
                                                                   "headerl",
                                                                   "headerr",
                                                                   "headerf",
                                                                   "footer",
                                                                   "footerl",
                                                                   "footerr",
                                                                   "footerf",
                                                                   "footnote",
                                                                   "fldinst",
                                                                   "listtable",
                                                                   "listoverridetable",
                                                                   "revtbl",
                                                                   "rsidtbl",
                                                                   "generator",
                                                                   "themedata",
                                                                   "colorschememapping",
                                                                   "datastore",
                                                                   "latentstyles",
                                                                   "filetbl",
                                                                   "bkmkstart",
                                                                   "bkmkend",
                                                                   "xmlnsdecl",
                                                                   "shppict"};

// The formatting that braces scope: openGroup saves a copy and closeGroup brings it back. A nested
// group starts with its parent's values, so skip set on a destination also silences the groups
// inside it.
struct GroupState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    RtfAlignment alignment = RtfAlignment::Left;
    bool skip = false;
    int unicodeSkip = 1;
};

// Plain ASCII ranges, so the result does not depend on the locale, and a byte above 0x7F, negative
// where char is signed, is simply not a letter.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns 0 to 15 for either letter case, or -1 for a character that is not a hex digit; symbol()
// tests for the negative value before combining two digits.
int hexValue(char c)
{
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

class Reader
{
public:
    explicit Reader(std::string_view in) : m_in(in)
    {
    }

    RtfDocument read()
    {
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                control();
                break;
            // Raw line breaks in the file only wrap the source; breaks in the text come from
            // control words such as \par, or from a backslash right before the line break.
            case '\r':
            case '\n':
                break;
            default:
                byteChar(static_cast<unsigned char>(c));
                break;
            }
        }
        // A high half still waiting when the input ends can no longer be paired, so it becomes
        // U+FFFD before the document is handed over.
        flushHighSurrogate();
        // Groups left open, whether saved on the stack or merely counted, mean that the input
        // stopped early. The text read so far is still returned.
        if (!m_stack.empty() || m_overflow > 0) {
            m_doc.truncated = true;
        }
        return std::move(m_doc);
    }

private:
    void openGroup()
    {
        m_pendingSkip = 0;
        if (m_stack.size() < kRtfMaxDepth) {
            m_stack.push_back(m_state);
        } else {
            // Beyond kRtfMaxDepth nothing is saved, but the group is counted so that its closing
            // brace is not matched with an outer group's saved state.
            ++m_overflow;
        }
        m_groupStart = true;
    }

    void closeGroup()
    {
        m_pendingSkip = 0;
        m_groupStart = false;
        // The uncounted levels are the outer ones: groups over the limit close first, and only
        // when none is left does a brace pop the stack. A surplus closing brace with an empty
        // stack changes nothing.
        if (m_overflow > 0) {
            --m_overflow;
        } else if (!m_stack.empty()) {
            m_state = m_stack.back();
            m_stack.pop_back();
        }
    }

    void control()
    {
        // Taken and cleared before parsing, so a destination name or \* counts just for the first
        // control after the opening brace; the same word later in the group is not a destination.
        const bool atGroupStart = m_groupStart;
        m_groupStart = false;
        if (m_pos >= m_in.size()) {
            m_doc.truncated = true;
            return;
        }
        const char c = m_in[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            symbol(c, atGroupStart);
            return;
        }
        std::string word;
        // The whole run of letters is consumed even when the stored word is cut, so the surplus
        // letters do not turn up as text.
        while (m_pos < m_in.size() && isLetter(m_in[m_pos])) {
            if (word.size() < kMaxWordLength) {
                word.push_back(m_in[m_pos]);
            }
            ++m_pos;
        }
        std::optional<long long> param;
        bool negative = false;
        if (m_pos < m_in.size() && m_in[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        std::size_t digits = 0;
        long long value = 0;
        while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
            if (digits < kMaxDigits) {
                value = value * 10 + (m_in[m_pos] - '0');
            }
            ++digits;
            ++m_pos;
        }
        // Without digits the parameter stays empty, which differs from 0: \b switches bold on, \b0
        // switches it off.
        if (digits > 0) {
            param = negative ? -value : value;
        }
        // One blank after a control word is its delimiter and not text; a second blank is kept as
        // a character.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ') {
            ++m_pos;
        }
        controlWord(word, param, atGroupStart);
    }

    void symbol(char c, bool atGroupStart)
    {
        switch (c) {
        case '*':
            if (atGroupStart) {
                // The parent's state was saved when the group opened, so setting skip here lasts
                // until the matching closing brace restores it.
                m_state.skip = true;
            }
            break;
        case '\'': {
            // Fewer than two characters remain for the hex pair: the rest is consumed and the
            // document marked as truncated, which also keeps the two reads below in bounds.
            if (m_pos + 2 > m_in.size()) {
                m_pos = m_in.size();
                m_doc.truncated = true;
                return;
            }
            const int hi = hexValue(m_in[m_pos]);
            const int lo = hexValue(m_in[m_pos + 1]);
            m_pos += 2;
            // Both digits must be valid, otherwise the pair is consumed without output. For \'e9
            // the value is 14 * 16 + 9 = 233, which is é in Windows-1252.
            if (hi >= 0 && lo >= 0) {
                byteChar(static_cast<unsigned char>(hi * 16 + lo));
            }
            break;
        }
        case '\\':
        case '{':
        case '}':
            byteChar(static_cast<unsigned char>(c));
            break;
        case '~':
            codePoint(0xA0);
            break;
        case '_':
            codePoint('-');
            break;
        case '\r':
        case '\n':
            codePoint('\n');
            break;
        default:
            break;
        }
    }

    void controlWord(const std::string& word, std::optional<long long> param, bool atGroupStart)
    {
        // Toggle words are on without a parameter or with a nonzero one.
        const bool on = !param || *param != 0;
        if (atGroupStart &&
            std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) != kSkippedDestinations.end()) {
            m_state.skip = true;
            return;
        }
        if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row") {
            codePoint('\n');
        } else if (word == "tab" || word == "cell") {
            codePoint('\t');
        } else if (word == "b") {
            m_state.bold = on;
        } else if (word == "i") {
            m_state.italic = on;
        } else if (word == "ul") {
            m_state.underline = on;
        } else if (word == "ulnone") {
            m_state.underline = false;
        } else if (word == "plain") {
            // \plain resets the character formats but leaves the alignment, which belongs to the
            // paragraph and is reset by \pard.
            m_state.bold = m_state.italic = m_state.underline = false;
        } else if (word == "pard") {
            m_state.alignment = RtfAlignment::Left;
        } else if (word == "ql") {
            m_state.alignment = RtfAlignment::Left;
        } else if (word == "qc") {
            m_state.alignment = RtfAlignment::Centre;
        } else if (word == "qr") {
            m_state.alignment = RtfAlignment::Right;
        } else if (word == "qj") {
            m_state.alignment = RtfAlignment::Justify;
        } else if (word == "uc" && param) {
            m_state.unicodeSkip = static_cast<int>(std::clamp<long long>(*param, 0, kMaxUnicodeSkip));
        } else if (word == "u" && param) {
            long long v = *param;
            if (v < 0) {
                v += 65536;
            }
            unicodeUnit(v >= 0 && v <= 0xFFFF ? static_cast<std::uint32_t>(v) : 0xFFFD);
            // Set after the unit is handled: codePoint() consumes a pending skip, so setting it
            // earlier would drop the very character that was just read.
            m_pendingSkip = m_state.unicodeSkip;
        } else if (word == "bin") {
            // Binary data is never text: skip it, never past the end.
            const auto n = static_cast<unsigned long long>(param ? std::max<long long>(*param, 0) : 0);
            const std::size_t left = m_in.size() - m_pos;
            if (n > left) {
                m_doc.truncated = true;
            }
            // The position moves by the smaller of the announced length and the bytes left.
            // Comparing before adding avoids an overflow from a huge length.
            m_pos += n > left ? left : static_cast<std::size_t>(n);
        } else if (word == "emdash") {
            codePoint(0x2014);
        } else if (word == "endash") {
            codePoint(0x2013);
        } else if (word == "bullet") {
            codePoint(0x2022);
        } else if (word == "lquote") {
            codePoint(0x2018);
        } else if (word == "rquote") {
            codePoint(0x2019);
        } else if (word == "ldblquote") {
            codePoint(0x201C);
        } else if (word == "rdblquote") {
            codePoint(0x201D);
        }
        // Everything else (fonts, sizes, colours, spacing) does not change the text.
    }

    // A character from the file's bytes: Windows-1252.
    void byteChar(unsigned char b)
    {
        // ASCII bytes go on to codePoint(), which does the fallback count itself; counting here as
        // well would use up two skips for one character.
        if (b < 0x80) {
            codePoint(b);
            return;
        }
        if (consumeSkip()) {
            return;
        }
        const char c = static_cast<char>(b);
        emit(cp1252ToUtf8(std::string_view(&c, 1)));
    }

    // A character made by a symbol or control word counts as one fallback character too, just like
    // a byte of the text.
    void codePoint(std::uint32_t cp)
    {
        if (consumeSkip()) {
            return;
        }
        std::string s;
        appendUtf8(s, cp);
        emit(s);
    }

    // One UTF-16 unit of a \u: a high half waits for the low half that follows; a half on its own is
    // U+FFFD.
    void unicodeUnit(std::uint32_t unit)
    {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // Two high halves in a row: the first has lost its partner and is written as U+FFFD
            // before the new one takes its place.
            flushHighSurrogate();
            m_highSurrogate = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (m_highSurrogate != 0) {
                // Joins the halves, each carrying ten bits: 0xD83D and 0xDE00 give 0x10000 + (0x3D
                // << 10) + 0x200 = 0x1F600.
                const std::uint32_t cp = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
                // Cleared before codePoint(), because emit() flushes a waiting half and would
                // otherwise put a U+FFFD before the joined character.
                m_highSurrogate = 0;
                codePoint(cp);
            } else {
                codePoint(0xFFFD);
            }
            return;
        }
        codePoint(unit);
    }

    void flushHighSurrogate()
    {
        if (m_highSurrogate != 0) {
            // Cleared before emit(), which calls this method again; with the value still set the
            // two would recurse without end.
            m_highSurrogate = 0;
            std::string s;
            appendUtf8(s, 0xFFFD);
            emit(s);
        }
    }

    // The fallback characters after a \u are dropped.
    bool consumeSkip()
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return true;
        }
        return false;
    }

    void emit(const std::string& text)
    {
        // Content of skipped groups is parsed like the rest, so braces and \bin lengths are still
        // followed, and is discarded only here.
        if (m_state.skip || text.empty()) {
            return;
        }
        // Done before the new text is added, so the replacement for an unpaired half stands where
        // that half was.
        flushHighSurrogate();
        auto& runs = m_doc.runs;
        const RtfRun format{{}, m_state.bold, m_state.italic, m_state.underline, m_state.alignment};
        // A new run starts only when a format differs from the last run's, so {\b a}{\b b} yields
        // a single bold run "ab".
        if (runs.empty() || runs.back().bold != format.bold || runs.back().italic != format.italic ||
            runs.back().underline != format.underline || runs.back().alignment != format.alignment) {
            runs.push_back(format);
        }
        runs.back().text += text;
    }

    // A view, not a copy: the caller's bytes must stay alive until read() returns.
    std::string_view m_in;
    std::size_t m_pos = 0;
    RtfDocument m_doc;
    GroupState m_state;
    std::vector<GroupState> m_stack;
    std::size_t m_overflow = 0;
    bool m_groupStart = false;
    int m_pendingSkip = 0;
    std::uint32_t m_highSurrogate = 0; // a \u high half waiting for its low half
};

} // namespace

std::string RtfDocument::plainText() const
{
    std::string out;
    for (const RtfRun& r : runs) {
        out += r.text;
    }
    return out;
}

bool looksLikeRtf(std::string_view bytes)
{
    // The prefix must be the very first bytes; leading blanks or a byte order mark make this
    // false. readRtf does not call it, so callers who need the test make it themselves.
    return bytes.starts_with("{\\rtf");
}

RtfDocument readRtf(std::string_view bytes)
{
    return Reader(bytes).read();
}

} // namespace quil
