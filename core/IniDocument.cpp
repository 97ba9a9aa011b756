// SPDX-License-Identifier: MIT
#include "core/IniDocument.h"

#include "core/AsciiCase.h"
#include "core/Cp1252.h"
#include "core/Error.h"
#include "core/Utf8Text.h"

#include <algorithm>
#include <limits>

namespace quil {
namespace {

// Reads, edits and writes INI text. A document keeps its whole text in m_text, and parse derives
// from it the lines, the sections and a sorted index for lookups that ignore ASCII case. An edit
// builds a new text and parses again, so text handed out earlier as a view does not outlast
// setValue. IniWriter produces a new file from top to bottom without a document. The free
// functions at the end turn file bytes into UTF-8 and back, using the byte order mark to tell
// UTF-8 from Windows-1252.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

bool isQuote(char c) noexcept
{
    return c == '"' || c == '\'';
}

// A name without the blanks and tabs around it.
std::string_view trimmedName(std::string_view text) noexcept
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

IniDocument::IniDocument(std::string_view utf8Text)
{
    require(utf8Text.size() < std::numeric_limits<std::uint32_t>::max(), ErrorCode::TooLarge, "INI text too large");
    m_text.assign(utf8Text.begin(), utf8Text.end());
    parse();
}

IniDocument::IniDocument(const IniDocument& other) : m_text(other.m_text)
{
    // The copy derives its lines and sections from its own m_text instead of taking over the other
    // document's.
    parse();
}

IniDocument& IniDocument::operator=(const IniDocument& other)
{
    // Assigning a document to itself changes nothing and skips the parse.
    if (this != &other) {
        m_text = other.m_text;
        parse();
    }
    return *this;
}

std::string_view IniDocument::view(std::size_t begin, std::size_t end) const noexcept
{
    return std::string_view(m_text.data() + begin, end - begin);
}

// Rebuilds everything derived from m_text, so it must run after every change to it. Every line is
// recorded, also those that are neither header nor key, because text() and setValue write the file
// back from m_lines.
void IniDocument::parse()
{
    m_lines.clear();
    m_sections.clear();
    m_sectionIndex.clear();
    const std::string_view text(m_text.data(), m_text.size());
    int current = -1;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t newline = text.find('\n', pos);
        // A last line without a newline ends at the end of the text; pos then moves past it and
        // the loop stops. A final newline adds no empty line.
        const std::size_t next = newline == std::string_view::npos ? text.size() : newline;
        Line line;
        line.begin = pos;
        // Drops the '\r' of a CRLF ending. The test next > pos keeps an empty line from looking at
        // the character before its start.
        line.end = (next > pos && text[next - 1] == '\r') ? next - 1 : next;
        pos = next + 1;
        const std::size_t index = m_lines.size();

        const std::string_view trimmed = trimmedName(view(line.begin, line.end));
        if (!trimmed.empty() && trimmed.front() == '[') {
            line.isSectionLine = true;
            const std::size_t close = trimmed.find(']');
            if (close == std::string_view::npos) {
                current = -1; // "[" without "]": the lines below belong to no section
            } else {
                // Taken before the section is added, so it is the new section's index.
                current = static_cast<int>(m_sections.size());
                Section& section = m_sections.emplace_back();
                section.name = trimmedName(trimmed.substr(1, close - 1));
                section.headerLine = index;
                // A repeated section gets its own entry here and its own key lines; the two are
                // not merged.
                m_sectionIndex.push_back(IndexEntry{lowerAscii(m_sections.back().name), index});
            }
            line.section = current;
        } else if (!trimmed.empty() && current >= 0) {
            const std::size_t eq = trimmed.find('=');
            const std::string_view key =
                eq == std::string_view::npos ? std::string_view() : trimmedName(trimmed.substr(0, eq));
            // A line without '=' or with nothing before it is no key line.
            if (!key.empty()) {
                line.isKeyLine = true;
                line.key = key;
                line.value = iniLineValue(trimmed.substr(eq + 1));
                line.section = current;
                m_sections[static_cast<std::size_t>(current)].keyLines.push_back(index);
            }
        }
        m_lines.push_back(line);
    }
    // find does a binary search, so the index has to be sorted before the first lookup.
    std::sort(m_sectionIndex.begin(), m_sectionIndex.end());
}

// Builds a section's key index at the first lookup in it and keeps it until the next parse. This
// writes to the section although the method is const, so threads that share a document need a lock
// even for reading.
const std::vector<IniDocument::IndexEntry>& IniDocument::keyIndex(int section) const
{
    const Section& s = m_sections[static_cast<std::size_t>(section)];
    if (!s.keysIndexed) {
        s.keyIndex.reserve(s.keyLines.size());
        for (std::size_t line : s.keyLines) {
            s.keyIndex.push_back(IndexEntry{lowerAscii(m_lines[line].key), line});
        }
        std::sort(s.keyIndex.begin(), s.keyIndex.end());
        s.keysIndexed = true;
    }
    return s.keyIndex;
}

// Looks a name up among the sections when section is negative, otherwise among that section's
// keys, and gives the index of its line. The name is folded but not trimmed, so blanks around it
// count.
std::optional<std::size_t> IniDocument::find(int section, std::string_view name) const
{
    const std::vector<IndexEntry>& index = section < 0 ? m_sectionIndex : keyIndex(section);
    const IndexEntry wanted{lowerAscii(name), 0};
    const auto it = std::lower_bound(index.begin(), index.end(), wanted);
    if (it == index.end() || it->folded != wanted.folded) {
        return std::nullopt;
    }
    return it->line;
}

std::optional<int> IniDocument::findSection(std::string_view name) const
{
    const auto header = find(-1, name);
    if (!header) {
        return std::nullopt;
    }
    // Only headers with a closing bracket are indexed, so the section number here is never -1.
    return m_lines[*header].section;
}

std::optional<std::string_view> IniDocument::value(std::string_view section, std::string_view key) const
{
    const auto found = findSection(section);
    if (!found) {
        return std::nullopt;
    }
    const auto line = find(*found, key);
    if (!line) {
        return std::nullopt;
    }
    return m_lines[*line].value;
}

std::vector<std::string_view> IniDocument::sectionNames() const
{
    std::vector<std::string_view> names;
    for (const Section& section : m_sections) {
        // Of sections that share a name, only the one that lookups reach is listed.
        if (find(-1, section.name) == section.headerLine) {
            names.push_back(section.name);
        }
    }
    return names;
}

std::vector<std::string_view> IniDocument::keys(std::string_view section) const
{
    std::vector<std::string_view> names;
    if (const auto found = findSection(section)) {
        for (std::size_t index : m_sections[static_cast<std::size_t>(*found)].keyLines) {
            // A repeated key is listed once, at the line that value() reads; entries() gives every
            // line, in file order.
            if (find(*found, m_lines[index].key) == index) {
                names.push_back(m_lines[index].key);
            }
        }
    }
    return names;
}

std::vector<std::pair<std::string_view, std::string_view>> IniDocument::entries(std::string_view section) const
{
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    if (const auto found = findSection(section)) {
        for (std::size_t index : m_sections[static_cast<std::size_t>(*found)].keyLines) {
            pairs.emplace_back(m_lines[index].key, m_lines[index].value);
        }
    }
    return pairs;
}

// Sets one value in one of three ways: replaces the key's line, adds a line to an existing
// section, or appends a new section. The other lines keep their text. The new text is complete
// before m_text changes, so the arguments may be views this document gave out.
void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view text)
{
    const std::string quoted = iniQuotedValue(text);
    // m_lines.size() stands for "no such line"; the loop below never reaches it.
    std::size_t replaceAt = m_lines.size(); // the line that takes the new value
    std::size_t insertAfter = m_lines.size();
    std::string newLine;
    if (const auto found = findSection(section)) {
        if (const auto at = find(*found, key)) {
            replaceAt = *at;
            // Keeps the key as the file spells it: setting "name" where the file has "Name=old"
            // writes "Name=new".
            newLine = std::string(m_lines[*at].key) + "=" + quoted;
        } else {
            const Section& s = m_sections[static_cast<std::size_t>(*found)];
            // Goes right below the last key, or below the header of a section without keys, so
            // blank lines before the next section stay where they are.
            insertAfter = s.keyLines.empty() ? s.headerLine : s.keyLines.back();
            newLine = std::string(key) + "=" + quoted;
        }
    }

    std::string rebuilt;
    rebuilt.reserve(m_text.size() + key.size() + quoted.size() + section.size() + 16);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        rebuilt += (i == replaceAt) ? std::string_view(newLine) : view(m_lines[i].begin, m_lines[i].end);
        rebuilt += '\n';
        if (i == insertAfter) {
            rebuilt += newLine;
            rebuilt += '\n';
        }
    }
    // Both still unset means that the section does not exist.
    if (replaceAt == m_lines.size() && insertAfter == m_lines.size()) {
        bool endsBlank = true;
        if (!m_lines.empty()) {
            for (char c : view(m_lines.back().begin, m_lines.back().end)) {
                endsBlank = endsBlank && isBlank(c);
            }
        }
        // One empty line sets the new section apart, unless the text is empty or already ends in a
        // blank line: "[A]", "x=1" is followed by an empty line, then "[B]", "y=2".
        if (!m_lines.empty() && !endsBlank) {
            rebuilt += '\n';
        }
        rebuilt += "[";
        rebuilt += section;
        rebuilt += "]\n";
        rebuilt += key;
        rebuilt += "=";
        rebuilt += quoted;
        rebuilt += '\n';
    }
    // Checked before m_text is touched, so a refused edit leaves the document as it was.
    require(rebuilt.size() < std::numeric_limits<std::uint32_t>::max(), ErrorCode::TooLarge, "INI text too large");
    m_text.assign(rebuilt.begin(), rebuilt.end());
    parse();
}

std::string IniDocument::text() const
{
    std::string out;
    out.reserve(m_text.size() + m_lines.size());
    for (const Line& line : m_lines) {
        out += view(line.begin, line.end);
        // Every line ends in CRLF whatever it had before, also a last line that had no ending.
        out += "\r\n";
    }
    return out;
}

std::string iniQuotedValue(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        // A line break would end the value and start a new line of the file. Each character is
        // replaced by itself, so CRLF becomes two spaces.
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    // Quotes are added only where a blank, tab or quote stands at either end. Quotes inside are
    // not escaped: "a" with its own quotes comes out as ""a"".
    if (!out.empty() && (isBlank(out.front()) || isQuote(out.front()) || isBlank(out.back()) || isQuote(out.back()))) {
        return "\"" + out + "\"";
    }
    return out;
}

void IniWriter::section(std::string_view name)
{
    // The empty line goes between sections, so none stands before the first.
    if (m_anySection) {
        m_text += "\r\n";
    }
    m_anySection = true;
    m_text += '[';
    m_text += name;
    m_text += "]\r\n";
}

void IniWriter::value(std::string_view key, std::string_view text)
{
    m_text += key;
    m_text += '=';
    m_text += iniQuotedValue(text);
    m_text += "\r\n";
}

// Unlike value(), writes the text as it is, so the caller must pass none with a line break.
void IniWriter::number(std::string_view key, std::string_view text)
{
    m_text += key;
    m_text += '=';
    m_text += text;
    m_text += "\r\n";
}

std::string decodeIniBytes(ByteView bytes)
{
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (raw.starts_with(kByteOrderMark)) {
        // The mark is dropped here, or it would become part of the first line and hide a header
        // there.
        return replaceInvalidUtf8(raw.substr(kByteOrderMark.size()), '?');
    }
    return cp1252ToUtf8(raw);
}

std::string_view decodeIniBytesView(ByteView bytes, std::string& decoded)
{
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // ASCII reads the same in both encodings, so the bytes are returned without a copy and decoded
    // stays untouched. Otherwise the result points into decoded; the caller must keep both alive
    // while using it. A byte order mark is not ASCII and never takes this path.
    if (asciiPrefixLength(raw) == raw.size()) {
        return raw;
    }
    decoded = decodeIniBytes(bytes);
    return decoded;
}

Bytes encodeIniText(std::string_view utf8Text)
{
    // Declared outside the block because utf8Text may point into it until the end.
    std::string valid;
    if (!isValidUtf8(utf8Text)) {
        valid = replaceInvalidUtf8(utf8Text, '?');
        utf8Text = valid;
    }
    std::string encoded = utf8ToCp1252(utf8Text);
    // Text that does not survive the round trip has a character Windows-1252 lacks, so it is
    // stored as UTF-8 behind the mark that decodeIniBytes looks for. U+20AC survives as 0x80;
    // U+0141 would come back as '?'.
    if (cp1252ToUtf8(encoded) != utf8Text) {
        encoded = std::string(kByteOrderMark) + std::string(utf8Text);
    }
    return toBytes(encoded);
}

} // namespace quil
