// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace quil::test {

// What the build stages once for the installer's process tests (StageProcessInputs.cmake): "programs/"
// (the built programs stripped), "sources/" (the product's staged sources), "sample/" (a sample
// distribution with the probe as its program), "changed/" (the same with "Quil99-new", the probe with
// bytes appended, in "dist/"), "standin/D/" (a D: tree with stand-ins for the product's programs, built
// into "installs/" by QuilInst -b) and "product/D/" (the same with the built product program).
std::filesystem::path processInput(const std::string& relative);

// The outcome of the build of "standin" or "product": "" after success, else its exit status and standard
// error.
std::string buildFailure(const std::string& build);

// Copies a staged tree into a test's sandbox, leaving out `skip` at its top.
void copyTree(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& skip = "");

// Writes a file of the test, with its folders.
void writeText(const std::filesystem::path& file, const std::string& text);

} // namespace quil::test
