// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quil {

// The installer's text routines for paths and delimited lists.

// The text without leading and trailing blanks and control characters (every character up to ' ').
std::string Trim(std::string_view text);
// Whether nothing is left after Trim.
bool isBlank(std::string_view text);

// The text with a backslash appended, unless it is empty or already ends with one.
std::string AddBackslash(std::string_view text);
// The text without its last character when that is a backslash (one at most).
std::string RemoveBackslash(std::string_view text);
// 0 for an empty text; else the number of delimiters, plus one when the text does not end with ";".
int CountFields(std::string_view text, char delimiter = ';');
// Field n counted from 1 (n <= 1 gives field 1); empty when the text has fewer fields.
std::string GetField(std::string_view text, int n, char delimiter = ';');
// Fields 1 to CountFields, in order.
std::vector<std::string> SplitDelimited(std::string_view text, char delimiter = ';');
// Everything after the first colon; a text without a colon is given back as it was.
std::string TextAfterColon(std::string_view text);
// Each '/' becomes '-'; the characters " * : ; < > ? \ and | are dropped.
std::string MakeValidName(std::string_view text);

// Windows-style path texts.
// The text after the last '\', '/' or ':'.
std::string fileNamePart(std::string_view path);
// The text up to and including the last '\', '/' or ':' (empty when there is none).
std::string folderPart(std::string_view path);
// The path with its file name's extension replaced by `extension` (".1", ".2", ...); one is added when
// the name has none.
std::string changeExtension(std::string_view path, std::string_view extension);

} // namespace quil
