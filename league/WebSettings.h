// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace quil {

class ZipReader;

void SetWebDefaults();
// ZELKDATA.WEB.
void LoadWebSettings(const ZipReader& zip, std::string_view member);

} // namespace quil
