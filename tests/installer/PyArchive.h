// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quil::test {

std::string hexOf(ByteView bytes);
// A JSON string literal of the text.
std::string jsonText(std::string_view text);
// A JSON number (NaN for not-a-number) with every digit of the double.
std::string number(double d);

// One member of an archive the python writer (instarchive.py) makes. `raw` is JSON text of header
// fields to override.
struct PyMember
{
    PyMember(std::string p, Bytes d, int l = 9, double when = 36526.5, std::string v = {}, int id = 0)
        : path(std::move(p)), data(std::move(d)), level(l), date(when), version(std::move(v)), uniqueId(id)
    {
    }

    std::string path;
    Bytes data;
    int level;
    double date;
    std::string version;
    int uniqueId;
    std::string raw = "{}";
    std::optional<Bytes> stream;
};

// The description of an archive for the python writer: `offset` random bytes before it, a member count
// other than the members', a disk set of that disk size.
std::string describeArchive(const std::vector<PyMember>& members, std::size_t offset = 0,
                            std::optional<int> count = std::nullopt, std::optional<int> diskSize = std::nullopt);
// Archives the python writer makes (native path, description), in one run; the descriptions are kept in
// `scratch`. Fails the test when the writer fails.
void makePyArchives(const std::filesystem::path& scratch,
                    const std::vector<std::pair<std::filesystem::path, std::string>>& archives);

} // namespace quil::test
