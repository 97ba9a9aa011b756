// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quil {

inline constexpr std::string_view kTemplateNotFoundText = "Unable to find Template File:\r";
inline constexpr std::string_view kTemplateNotAllowedText = "Template File not Allowed:\r";
inline constexpr std::string_view kDefaultTemplateName = "template.htm";
inline constexpr std::uint64_t kTemplateCap = 1u << 20;

// The file a definition's stored template names: its file part (after the last "/" or "\"; empty gives
// "template.htm"), which must be a plain file name ending in ".htm" or ".html", found without regard to
// case in the stored folder when a report may use that folder, else in the settings' template folder.
// A path from another machine so finds the template of the same name here. Throws QuilError(BadValue)
// "Template File not Allowed:\r" + the stored path.
std::filesystem::path ResolveTemplatePath(std::string_view storedTemplate);

// The template's text as UTF-8: a regular file (links followed) of at most 1 MiB, decoded by
// decodeTemplateText. Throws QuilError(Io) "Unable to find Template File:\r" + path when it is missing,
// no regular file, too large or unreadable.
std::string ReadTemplateText(const std::filesystem::path& path);

// Template bytes as UTF-8: UTF-8 when they begin with the byte order mark (dropped) or are valid UTF-8,
// otherwise Windows-1252.
std::string decodeTemplateText(std::string_view bytes);

} // namespace quil
