// SPDX-License-Identifier: MIT
#include "core/IniDocument.h"

#include "core/AsciiCase.h"
#include "core/Cp1252.h"
#include "core/Error.h"
#include "core/Utf8Text.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <random>

namespace quil {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

bool isQuote(char c) noexcept
{
    return c == '"' || c == '\'';
}

// The index's section number for the section names themselves.
constexpr std::int32_t kNoSection = -1;

// Up to eight bytes of a name as one word, in whole loads (a name's length is hashed with it, so loads that
// overlap still tell names apart).
std::uint64_t loadWord(const char* at, std::size_t size) noexcept
{
    if (size >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, 8);
        return word;
    }
    if (size >= 4) {
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        std::memcpy(&low, at, 4);
        std::memcpy(&high, at + size - 4, 4);
        return low | static_cast<std::uint64_t>(high) << 32;
    }
    if (size == 0) {
        return 0;
    }
    return static_cast<unsigned char>(at[0]) | static_cast<unsigned>(static_cast<unsigned char>(at[size / 2])) << 8 |
           static_cast<unsigned>(static_cast<unsigned char>(at[size - 1])) << 16;
}

// Chosen once a run, so that no file can be made whose names all fall on one slot of the index.
std::uint64_t hashSeed() noexcept
{
    static const std::uint64_t seed = [] {
        try {
            std::random_device device;
            return static_cast<std::uint64_t>(device()) << 32 | device();
        } catch (...) {
            return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        }
    }();
    return seed;
}

// A name's hash within its section. Setting bit 5 of every byte folds the letters' case (and merges some
// other pairs, which the comparison then tells apart); eight bytes are mixed at a time.
std::uint32_t nameHash(std::int32_t section, std::string_view name) noexcept
{
    constexpr std::uint64_t kFold = 0x2020202020202020ULL;
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    std::uint64_t h =
        (hashSeed() ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(section)) << 32 | name.size())) *
        kMultiplier;
    const char* at = name.data();
    std::size_t left = name.size();
    while (left > 8) {
        h = (h ^ (loadWord(at, 8) | kFold)) * kMultiplier;
        h ^= h >> 29;
        at += 8;
        left -= 8;
    }
    // The last word: the name's last eight bytes when it has them, overlapping the word before.
    const std::uint64_t last = name.size() >= 8 ? loadWord(name.data() + name.size() - 8, 8) : loadWord(at, left);
    h = (h ^ (last | kFold)) * kMultiplier;
    // A product carries a byte's change only upwards: fold the high half down before every step.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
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
    parse();
}

IniDocument& IniDocument::operator=(const IniDocument& other)
{
    if (this != &other) {
        m_text = other.m_text;
        parse();
    }
    return *this;
}

std::string_view IniDocument::view(std::uint32_t begin, std::uint32_t end) const noexcept
{
    return std::string_view(m_text.data() + begin, end - begin);
}

void IniDocument::parse()
{
    m_lines.clear();
    m_sections.clear();
    const auto size = static_cast<std::uint32_t>(m_text.size());
    const char* text = m_text.data();
    m_lines.reserve(static_cast<std::size_t>(std::count(m_text.begin(), m_text.end(), '\n')) + 1);
    std::int32_t current = -1;
    std::uint32_t pos = 0;
    while (pos < size) {
        const void* newline = std::memchr(text + pos, '\n', size - pos);
        const std::uint32_t next =
            newline == nullptr ? size : static_cast<std::uint32_t>(static_cast<const char*>(newline) - text);
        // Filled in place: a line built aside and copied in costs a stalled copy per line.
        const std::size_t index = m_lines.size();
        Line& line = m_lines.emplace_back();
        line.begin = pos;
        line.end = (next > pos && text[next - 1] == '\r') ? next - 1 : next;
        pos = next + 1;

        std::uint32_t b = line.begin;
        std::uint32_t e = line.end;
        while (b < e && isBlank(text[b])) {
            ++b;
        }
        while (e > b && isBlank(text[e - 1])) {
            --e;
        }
        if (b < e && text[b] == '[') {
            line.isSectionLine = true;
            std::uint32_t close = b + 1;
            while (close < e && text[close] != ']') {
                ++close;
            }
            if (close == e) {
                current = -1; // "[" without "]": the lines below belong to no section
            } else {
                std::uint32_t nb = b + 1;
                std::uint32_t ne = close;
                while (nb < ne && isBlank(text[nb])) {
                    ++nb;
                }
                while (ne > nb && isBlank(text[ne - 1])) {
                    --ne;
                }
                Section section;
                section.name = view(nb, ne);
                section.headerLine = index;
                current = static_cast<std::int32_t>(m_sections.size());
                m_sections.push_back(std::move(section));
            }
            line.section = current;
        } else if (b < e && current >= 0) {
            std::uint32_t eq = b;
            while (eq < e && text[eq] != '=') {
                ++eq;
            }
            std::uint32_t ke = eq;
            while (ke > b && isBlank(text[ke - 1])) {
                --ke;
            }
            if (eq < e && ke > b) {
                const std::string_view value = iniLineValue(view(eq + 1, e));
                const auto vb = static_cast<std::uint32_t>(value.data() - text);
                const auto ve = static_cast<std::uint32_t>(vb + value.size());
                line.isKeyLine = true;
                line.keyBegin = b;
                line.keyEnd = ke;
                line.valueBegin = vb;
                line.valueEnd = ve;
                line.section = current;
                m_sections[static_cast<std::size_t>(current)].keyLines.push_back(index);
            }
        }
    }
    buildIndex();
}

std::size_t IniDocument::slotOf(std::int32_t section, std::string_view name, std::uint32_t hash) const noexcept
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.line == 0) {
            return at;
        }
        if (slot.hash != hash) {
            continue;
        }
        const Line& line = m_lines[slot.line - 1];
        if (section == kNoSection
                ? line.isSectionLine && equalsNoCase(m_sections[static_cast<std::size_t>(line.section)].name, name)
                : line.isKeyLine && line.section == section && equalsNoCase(view(line.keyBegin, line.keyEnd), name)) {
            return at;
        }
    }
}

void IniDocument::buildIndex()
{
    // At most half full, so that a probe ends soon.
    std::size_t slots = 4;
    while (slots < 2 * m_lines.size() + 2) {
        slots *= 2;
    }
    m_slots.assign(slots, Slot{});
    m_afterLastFound = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.section < 0) {
            continue; // a line outside every section, or "[" without "]"
        }
        Section& section = m_sections[static_cast<std::size_t>(line.section)];
        const bool isName = line.isSectionLine;
        if (!isName && !(line.isKeyLine && section.indexed)) {
            continue;
        }
        const std::string_view name = isName ? section.name : view(line.keyBegin, line.keyEnd);
        const std::int32_t within = isName ? kNoSection : line.section;
        const std::uint32_t hash = nameHash(within, name);
        Slot& slot = m_slots[slotOf(within, name, hash)];
        if (slot.line != 0) {
            continue; // a later section or key of the same name is never read
        }
        slot = Slot{static_cast<std::uint32_t>(i + 1), hash};
        if (isName) {
            section.indexed = true;
        } else {
            section.keyOrder.push_back(i);
            m_lines[i].isReadKey = true;
        }
    }
}

const IniDocument::Section* IniDocument::findSection(std::string_view name) const
{
    if (m_slots.empty()) {
        return nullptr;
    }
    const Slot& slot = m_slots[slotOf(kNoSection, name, nameHash(kNoSection, name))];
    return slot.line == 0 ? nullptr : &m_sections[static_cast<std::size_t>(m_lines[slot.line - 1].section)];
}

std::optional<std::size_t> IniDocument::findKey(const Section& section, std::string_view key) const
{
    const auto within = static_cast<std::int32_t>(&section - m_sections.data());
    const Slot& slot = m_slots[slotOf(within, key, nameHash(within, key))];
    if (slot.line == 0) {
        return std::nullopt;
    }
    return slot.line - 1;
}

std::optional<std::size_t> IniDocument::nextKeyLine(std::string_view section, std::string_view key) const
{
    // Past the empty lines and a section's header, as a file written in its reader's order has them.
    constexpr std::size_t kLookAhead = 4;
    const std::size_t end = std::min(m_lines.size(), m_afterLastFound + kLookAhead);
    for (std::size_t i = m_afterLastFound; i < end; ++i) {
        const Line& line = m_lines[i];
        if (!line.isKeyLine) {
            continue;
        }
        if (line.isReadKey && equalsNoCase(view(line.keyBegin, line.keyEnd), key) &&
            equalsNoCase(m_sections[static_cast<std::size_t>(line.section)].name, section)) {
            return i;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string_view> IniDocument::value(std::string_view section, std::string_view key) const
{
    std::optional<std::size_t> at = nextKeyLine(section, key);
    if (!at) {
        const Section* found = findSection(section);
        if (found == nullptr) {
            return std::nullopt;
        }
        at = findKey(*found, key);
        if (!at) {
            return std::nullopt;
        }
    }
    m_afterLastFound = *at + 1;
    const Line& line = m_lines[*at];
    return view(line.valueBegin, line.valueEnd);
}

std::vector<std::string_view> IniDocument::sectionNames() const
{
    std::vector<std::string_view> names;
    for (const Section& section : m_sections) {
        if (section.indexed) {
            names.push_back(section.name);
        }
    }
    return names;
}

std::vector<std::string_view> IniDocument::keys(std::string_view section) const
{
    std::vector<std::string_view> names;
    if (const Section* found = findSection(section)) {
        for (std::size_t index : found->keyOrder) {
            names.push_back(view(m_lines[index].keyBegin, m_lines[index].keyEnd));
        }
    }
    return names;
}

std::vector<std::pair<std::string_view, std::string_view>> IniDocument::entries(std::string_view section) const
{
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    if (const Section* found = findSection(section)) {
        for (std::size_t index : found->keyLines) {
            const Line& line = m_lines[index];
            pairs.emplace_back(view(line.keyBegin, line.keyEnd), view(line.valueBegin, line.valueEnd));
        }
    }
    return pairs;
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view text)
{
    const std::string quoted = iniQuotedValue(text);
    std::size_t replaceAt = m_lines.size(); // the line that takes the new value
    std::size_t insertAfter = m_lines.size();
    std::string newLine;
    if (const Section* found = findSection(section)) {
        if (const auto at = findKey(*found, key)) {
            const Line& line = m_lines[*at];
            replaceAt = *at;
            newLine = std::string(view(line.keyBegin, line.keyEnd)) + "=" + quoted;
        } else {
            insertAfter = found->keyLines.empty() ? found->headerLine : found->keyLines.back();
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
    if (replaceAt == m_lines.size() && insertAfter == m_lines.size()) {
        bool endsBlank = true;
        if (!m_lines.empty()) {
            for (char c : view(m_lines.back().begin, m_lines.back().end)) {
                endsBlank = endsBlank && isBlank(c);
            }
        }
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
        out += "\r\n";
    }
    return out;
}

std::string iniQuotedValue(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    if (!out.empty() && (isBlank(out.front()) || isQuote(out.front()) || isBlank(out.back()) || isQuote(out.back()))) {
        return "\"" + out + "\"";
    }
    return out;
}

void IniWriter::section(std::string_view name)
{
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
        return replaceInvalidUtf8(raw.substr(kByteOrderMark.size()), '?');
    }
    return cp1252ToUtf8(raw);
}

std::string_view decodeIniBytesView(ByteView bytes, std::string& decoded)
{
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (asciiPrefixLength(raw) == raw.size()) {
        return raw;
    }
    decoded = decodeIniBytes(bytes);
    return decoded;
}

Bytes encodeIniText(std::string_view utf8Text)
{
    std::string valid;
    if (!isValidUtf8(utf8Text)) {
        valid = replaceInvalidUtf8(utf8Text, '?');
        utf8Text = valid;
    }
    std::string encoded = utf8ToCp1252(utf8Text);
    if (cp1252ToUtf8(encoded) != utf8Text) {
        encoded = std::string(kByteOrderMark) + std::string(utf8Text);
    }
    return toBytes(encoded);
}

} // namespace quil
