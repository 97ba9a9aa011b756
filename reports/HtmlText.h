// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quil {

// Text for an element's content: "&", "<" and ">" as entities, every control character (C1 too) but
// TAB, LF and CR as a blank. Appends to `out`, which allocates only when `out` must grow.
void appendHtmlText(std::string& out, std::string_view text);
// The same for an attribute value between double quotes: also '"' and "'" as entities.
void appendHtmlAttribute(std::string& out, std::string_view text);

std::string HtmlEscapeText(std::string_view text);
std::string HtmlEscapeAttribute(std::string_view text);

// "#RRGGBB" in upper-case hexadecimal from the low 24 bits of a colour 0x00BBGGRR.
std::string HtmlColour(std::uint32_t colour);

// A link target a page may carry: control characters and the blanks around it removed, kept when it
// is relative or its scheme is http or https (any case); null when it names another scheme, so that no
// setting can turn a link into script. The result still needs HtmlEscapeAttribute.
std::optional<std::string> SafeLinkTarget(std::string_view href);

// The web host's "no advertisements" markup as the page carries it: unchanged when it holds only blanks,
// HTML comments and tags without attributes (never script or style), otherwise escaped as visible text.
std::string NoAdMarkup(std::string_view text);

// A font name a style sheet can carry: letters, digits, blanks, "-", "_", "." and non-ASCII characters
// only; "Arial" when nothing is left.
std::string CssFontName(std::string_view name);

} // namespace quil
