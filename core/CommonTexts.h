// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace quil {

// Said by every command whose part of the program is not built yet.
inline constexpr std::string_view kNotAvailableText = "This command is not available yet.";

} // namespace quil
