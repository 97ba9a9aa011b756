// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace quil {

// Reads a text line by line: lines end at LF, a CR before the LF is dropped, and a last line without
// LF counts. An empty text has no lines.
class TextLines
{
public:
    explicit TextLines(std::string_view text) : m_text(text)
    {
    }

    // The next line into `line`; false when the text is used up.
    bool next(std::string_view& line)
    {
        if (m_start >= m_text.size()) {
            return false;
        }
        std::size_t end = m_text.find('\n', m_start);
        if (end == std::string_view::npos) {
            end = m_text.size();
        }
        line = m_text.substr(m_start, end - m_start);
        m_start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_start = 0;
};

} // namespace quil
