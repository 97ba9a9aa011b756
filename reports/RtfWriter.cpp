// SPDX-License-Identifier: MIT
#include "reports/RtfWriter.h"

#include "core/Cp1252.h"
#include "core/Rounding.h"
#include "reports/ReportOptions.h"

#include <algorithm>
#include <array>
#include <limits>
#include <sstream>

namespace quil {
namespace {

// Produces RTF from paragraphs of formatted runs, and prepares the input for that. The page setup
// comes from a report definition, and the paragraphs either from plain lines or from a document
// that readRtf has parsed. WriteRtf puts out the header and page settings first, then walks the
// runs, writing a format word only where the format changes, and passes their text to writeText
// for escaping. The header's code page and fallback count must agree with the escapes that
// writeText and writeUnicodeUnit choose.
constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

// Covers the C0 range, DEL and the C1 range. A tab falls in here too, so writeText has to test for
// it first.
bool isControl(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

// A UTF-16 unit as RTF's signed decimal.
void writeUnicodeUnit(std::uint32_t unit, std::ostream& out)
{
    const int value = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
    out << "\\u" << value << '?';
}

void writeText(std::string_view text, std::ostream& out)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        // nextUtf8 moves pos past the character it returns, and that is what advances the loop.
        const char32_t c = nextUtf8(text, pos);
        if (c == '\\' || c == '{' || c == '}') {
            out << '\\' << static_cast<char>(c);
        } else if (c == '\t') {
            out << "\\tab ";
        } else if (isControl(c)) {
            out << ' ';
        } else if (c < 0x80) {
            out << static_cast<char>(c);
        } else if (const int byte = cp1252Byte(c); byte >= 0) {
            out << "\\'" << kHex[static_cast<std::size_t>(byte >> 4)] << kHex[static_cast<std::size_t>(byte & 0xF)];
        } else if (c > 0xFFFF) {
            // Splits a character above 0xFFFF into two halves: 0x1F600 leaves 0xF600, whose upper
            // bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
            const char32_t v = c - 0x10000;
            writeUnicodeUnit(0xD800 + (v >> 10), out);
            writeUnicodeUnit(0xDC00 + (v & 0x3FF), out);
        } else {
            writeUnicodeUnit(c, out);
        }
    }
}

// The font table's name: printable ASCII without the table's own delimiters.
std::string fontTableName(std::string_view name)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < name.size()) {
        const char32_t c = nextUtf8(name, pos);
        const bool plain = c >= 0x20 && c <= 0x7E && c != ';' && c != '{' && c != '}' && c != '\\';
        out.push_back(plain ? static_cast<char>(c) : ' ');
    }
    // An empty name, or one with nothing printable left after the replacement, would leave the
    // table entry nameless, so the default font stands in.
    if (out.find_first_not_of(' ') == std::string::npos) {
        return std::string(kRtfDefaultFont);
    }
    return out;
}

std::string_view alignmentWord(RtfAlignment alignment)
{
    switch (alignment) {
    case RtfAlignment::Centre:
        return "\\qc ";
    case RtfAlignment::Right:
        return "\\qr ";
    case RtfAlignment::Justify:
        return "\\qj ";
    // Left needs no word, because the \pard that WriteRtf puts before an alignment already resets
    // to it.
    case RtfAlignment::Left:
        break;
    }
    return {};
}

} // namespace

int inchesToTwips(double inches)
{
    const std::int64_t twips = roundHalfEven(inches * 1440.0);
    // Negative margins become 0 and huge ones stop at the largest int, so the narrowing cast stays
    // in range. A margin of 0.75 inch gives 1080.
    return static_cast<int>(std::clamp<std::int64_t>(twips, 0, std::numeric_limits<int>::max()));
}

RtfPageSetup PageSetupOf(const ReportOptions& definition)
{
    RtfPageSetup setup;
    setup.top = inchesToTwips(definition.TopMargin);
    setup.bottom = inchesToTwips(definition.BottomMargin);
    setup.left = inchesToTwips(definition.LeftMargin);
    setup.right = inchesToTwips(definition.RightMargin);
    // Paper is taken over only when both sides are positive; otherwise both stay 0 and WriteRtf
    // leaves the paper words out.
    if (definition.PageWidth > 0 && definition.PageHeight > 0) {
        setup.paperWidth = inchesToTwips(definition.PageWidth);
        setup.paperHeight = inchesToTwips(definition.PageHeight);
    }
    if (!definition.FontType.empty()) {
        setup.fontName = definition.FontType;
    }
    setup.fontSize = definition.FontSize;
    return setup;
}

std::vector<RtfParagraph> rtfParagraphsOfLines(const std::vector<std::string>& lines)
{
    std::vector<RtfParagraph> paragraphs(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An empty line still gets a paragraph, so blank lines of the report survive.
        paragraphs[i].runs.push_back(RtfRun{lines[i]});
    }
    return paragraphs;
}

std::vector<RtfParagraph> rtfParagraphsOf(const RtfDocument& document)
{
    // Starts with one open paragraph, which runs keep filling until a break opens the next.
    // "a\nb\n" gives a, b and an empty third that is dropped at the end; an empty document gives
    // none.
    std::vector<RtfParagraph> paragraphs(1);
    for (const RtfRun& run : document.runs) {
        std::string_view text = run.text;
        while (true) {
            // Fetched anew in each round, since emplace_back below may move the paragraphs and
            // leave an older reference dangling.
            RtfParagraph& current = paragraphs.back();
            const std::size_t end = text.find('\n');
            RtfRun piece = run;
            // Without a break, end is npos and substr takes the whole rest.
            piece.text = std::string(text.substr(0, end));
            // A paragraph takes the alignment of its first text, an empty one that of its end.
            if (current.runs.empty() && (!piece.text.empty() || end != std::string_view::npos)) {
                current.alignment = run.alignment;
            }
            if (!piece.text.empty()) {
                current.runs.push_back(std::move(piece));
            }
            if (end == std::string_view::npos) {
                break;
            }
            text.remove_prefix(end + 1);
            paragraphs.emplace_back();
        }
    }
    // A document that ends with a line break has no paragraph after it.
    if (paragraphs.back().runs.empty()) {
        paragraphs.pop_back();
    }
    return paragraphs;
}

void WriteRtf(const std::vector<RtfParagraph>& paragraphs, const RtfPageSetup& setup, std::ostream& out)
{
    out << "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fcharset0 " << fontTableName(setup.fontName)
        << ";}}\n";
    if (setup.paperWidth > 0 && setup.paperHeight > 0) {
        out << "\\paperw" << setup.paperWidth << "\\paperh" << setup.paperHeight << '\n';
    }
    out << "\\margl" << setup.left << "\\margr" << setup.right << "\\margt" << setup.top << "\\margb" << setup.bottom
        << '\n';
    // \fs counts half points, so 9 points are written as 18. The product is formed in long long so
    // that doubling a large size cannot overflow int.
    out << "\\pard\\plain\\f0\\fs" << 2 * static_cast<long long>(setup.fontSize) << '\n';
    bool aligned = false;
    // Starts with all formats off, matching the \plain just written. The \pard words below reset
    // paragraph settings only, so this record stays right across them.
    RtfRun format; // character formats carry over paragraph ends
    for (const RtfParagraph& paragraph : paragraphs) {
        if (paragraph.alignment != RtfAlignment::Left) {
            out << "\\pard" << alignmentWord(paragraph.alignment);
            aligned = true;
        } else if (aligned) {
            out << "\\pard ";
            aligned = false;
        }
        for (const RtfRun& run : paragraph.runs) {
            if (run.bold != format.bold) {
                out << (run.bold ? "\\b " : "\\b0 ");
            }
            if (run.italic != format.italic) {
                out << (run.italic ? "\\i " : "\\i0 ");
            }
            if (run.underline != format.underline) {
                out << (run.underline ? "\\ul " : "\\ulnone ");
            }
            // Copies the run's text as well, but only the three format flags are compared
            // afterwards.
            format = run;
            writeText(run.text, out);
        }
        out << "\\par\n";
    }
    out << "}\n";
}

std::string WriteRtf(const std::vector<RtfParagraph>& paragraphs, const RtfPageSetup& setup)
{
    std::ostringstream out;
    WriteRtf(paragraphs, setup, out);
    return out.str();
}

} // namespace quil
