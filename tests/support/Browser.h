// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace quil::test {

// The DOM headless Chromium builds from a page file, as it serialises it (--dump-dom): run by an
// argument vector (never a shell) with a fresh profile, no network and a time limit of 30 s. Throws
// std::runtime_error when chromium is missing (with the install hint), fails or takes too long.
std::string dumpDomWithBrowser(const std::filesystem::path& page);

} // namespace quil::test
