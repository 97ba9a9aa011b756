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

// The template folder of the settings (the program folder's "Template" when none is set).
std::filesystem::path reportTemplateFolder();

// The file a definition's stored template names: its file part (after the last "/" or "\"; empty gives
// "template.htm"), which must be a plain file name ending in ".htm" or ".html", found without regard to
// case. In the stored folder only when the owner chose it (`ownerFolder`) and a report may use it;
// otherwise in the template folder of the settings, then in the report folder, so that a definition from
// the league archive reads no other file and a path from another machine finds the template of the same
// name here. Throws QuilError(BadValue) "Template File not Allowed:\r" + the stored path.
std::filesystem::path ResolveTemplatePath(std::string_view storedTemplate, bool ownerFolder);

// The template's text as UTF-8: a regular file (links followed) of at most 1 MiB, decoded by
// decodeTemplateText. Throws QuilError(Io) "Unable to find Template File:\r" + path when it is missing,
// no regular file, too large or unreadable.
std::string ReadTemplateText(const std::filesystem::path& path);

// Template bytes as UTF-8: UTF-8 when they begin with the byte order mark (dropped) or are valid UTF-8,
// otherwise Windows-1252.
std::string decodeTemplateText(std::string_view bytes);

} // namespace quil
