// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace quil {

// A key line's value from the text after its "=" (the line already trimmed at its end): blanks and tabs
// before it dropped, and one pair of matching quotes (both '"' or both "'") around two or more characters
// removed.
inline std::string_view iniLineValue(std::string_view afterEquals) noexcept
{
    std::size_t begin = 0;
    while (begin < afterEquals.size() && (afterEquals[begin] == ' ' || afterEquals[begin] == '\t')) {
        ++begin;
    }
    std::string_view value = afterEquals.substr(begin);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

// An INI text read by the rules of Windows profile files, over text already decoded to UTF-8:
// lines split at LF (one CR before it dropped) and trimmed of blanks and tabs; "[name]" starts a
// section ("[" without "]" starts none); "key=value" lines split at the first "=", both sides trimmed,
// one pair of matching quotes (" or ') around the value removed. Lines without "=", with an empty key
// or outside every section are ignored. Of a repeated section or key only the first is ever read.
//
// Lookups go through a sorted index of the section names and of the keys within each section, so that no
// file can make a lookup cost more than a binary search. A section's key index is made at the first lookup
// of one of its keys: a reader that walks a section's entries never sorts it. That makes even the const
// lookups edit the document, so one document is not read from two threads at once. Views returned point into
// the document and stay valid until it is edited or destroyed.
class IniDocument
{
public:
    IniDocument() = default;
    explicit IniDocument(std::string_view utf8Text);
    IniDocument(const IniDocument& other);
    IniDocument& operator=(const IniDocument& other);
    IniDocument(IniDocument&&) noexcept = default;
    IniDocument& operator=(IniDocument&&) noexcept = default;
    ~IniDocument() = default;

    // The value of the first key of that name in the first section of that name.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    // The names of the sections as read (first of each name), in file order.
    std::vector<std::string_view> sectionNames() const;
    // The keys of the first section of that name as read (first of each name), in file order.
    std::vector<std::string_view> keys(std::string_view section) const;
    // Every key line of the first section of that name, a repeated key as often as it occurs.
    std::vector<std::pair<std::string_view, std::string_view>> entries(std::string_view section) const;

    // Edits as the system's profile writer does: the first matching key line takes the new value in its
    // place; a missing key becomes the section's last key line; a missing section is appended after one
    // empty line. Every other line stays as it was.
    void setValue(std::string_view section, std::string_view key, std::string_view text);

    // The whole document, every line ended by CR LF.
    std::string text() const;

private:
    struct Line
    {
        std::size_t begin = 0;
        std::size_t end = 0;
        int section = -1; // the section index this line belongs to, -1 for none
        std::string_view key;
        std::string_view value;
        bool isSectionLine = false;
        bool isKeyLine = false;
    };
    // A name in an index, folded to lower case once so that the sort and every lookup compare plain bytes,
    // and the line of the section or key.
    struct IndexEntry
    {
        std::string folded;
        std::size_t line;

        bool operator<(const IndexEntry& other) const
        {
            return std::tie(folded, line) < std::tie(other.folded, other.line);
        }
    };
    struct Section
    {
        std::string_view name;
        std::size_t headerLine = 0;
        std::vector<std::size_t> keyLines;        // every key line, file order
        mutable std::vector<IndexEntry> keyIndex; // by name, then line; made by keyIndex()
        mutable bool keysIndexed = false;
    };

    void parse();
    std::string_view view(std::size_t begin, std::size_t end) const noexcept;
    // The line of the first section or key of that name (section -1 for the section names), if any.
    std::optional<std::size_t> find(int section, std::string_view name) const;
    // The index of the keys of a section, made at its first use.
    const std::vector<IndexEntry>& keyIndex(int section) const;
    // The index of the first section of that name, if any.
    std::optional<int> findSection(std::string_view name) const;

    std::vector<char> m_text; // owned bytes; a vector keeps its buffer when moved, so views stay valid
    std::vector<Line> m_lines;
    std::vector<Section> m_sections;
    std::vector<IndexEntry> m_sectionIndex; // the section names by name, then line
};

// Writes an INI text: "[NAME]" and "Key=Value" lines ended by CR LF, one empty line before every section
// but the first. A value with a blank, tab or quote at either end is written between double quotes so
// that it reads back unchanged; a CR or LF inside a value becomes a blank.
class IniWriter
{
public:
    void section(std::string_view name);
    void value(std::string_view key, std::string_view text);
    // A number as it is: never quoted, so a leading blank (the sign place of a scientific form) stays.
    void number(std::string_view key, std::string_view text);

    const std::string& text() const noexcept
    {
        return m_text;
    }

private:
    std::string m_text;
    bool m_anySection = false;
};

// The value as the writer puts it after "Key=".
std::string iniQuotedValue(std::string_view text);

// A file beginning with the UTF-8 byte order mark is UTF-8 (mark dropped, an invalid sequence read as
// "?"); any other file is Windows-1252.
std::string decodeIniBytes(ByteView bytes);

// The same text without a copy where it can: plain ASCII bytes (no mark, nothing to decode) are their own
// text and the view is of `bytes`; any other file is decoded into `decoded` and the view is of that.
std::string_view decodeIniBytesView(ByteView bytes, std::string& decoded);

// Windows-1252 when every character has a form there, otherwise the byte order mark and UTF-8.
Bytes encodeIniText(std::string_view utf8Text);

} // namespace quil
