// SPDX-License-Identifier: MIT
#include "tests/installer/PyArchive.h"

#include "tests/installer/InstallerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace fs = std::filesystem;

namespace quil::test {

// Turns archive members into JSON descriptions and hands them to the instarchive.py script, which
// makes the archives. describeArchive builds one description as a string, using hexOf for bytes,
// jsonText for strings and number for dates. makePyArchives then saves such strings as files and
// passes every description and target path in a single command.
std::string hexOf(ByteView bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::byte b : bytes) {
        out.push_back(kHex[std::to_integer<int>(b) >> 4]);
        out.push_back(kHex[std::to_integer<int>(b) & 15]);
    }
    return out;
}

std::string jsonText(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            continue;
        }
        out.push_back(c);
    }
    return out + "\"";
}

std::string number(double d)
{
    // printf would give "nan", which Python's json module does not accept.
    if (std::isnan(d)) {
        return "NaN";
    }
    char buf[32];
    // Seventeen significant digits bring any finite double back exactly, while 36526.5 still
    // prints as 36526.5.
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

std::string describeArchive(const std::vector<PyMember>& members, std::size_t offset, std::optional<int> count,
                            std::optional<int> diskSize)
{
    std::ostringstream json;
    json << "{\"prefix_hex\": \"" << hexOf(randomBytes(offset, 7)) << "\", ";
    if (diskSize) {
        json << "\"disk_size\": " << *diskSize << ", ";
    }
    if (count) {
        json << "\"count\": " << *count << ", ";
    }
    json << "\"members\": [";
    for (std::size_t i = 0; i < members.size(); ++i) {
        const PyMember& m = members[i];
        // The raw text goes in unquoted, so it has to be valid JSON by itself.
        json << (i ? ", " : "") << "{\"path\": " << jsonText(m.path) << ", \"data_hex\": \"" << hexOf(m.data)
             << "\", \"level\": " << m.level << ", \"date\": " << number(m.date)
             << ", \"version\": " << jsonText(m.version) << ", \"unique_id\": " << m.uniqueId << ", \"raw\": " << m.raw;
        if (m.stream) {
            json << ", \"stream_hex\": \"" << hexOf(*m.stream) << "\"";
        }
        json << "}";
    }
    json << "]}";
    return json.str();
}

void makePyArchives(const fs::path& scratch, const std::vector<std::pair<fs::path, std::string>>& archives)
{
    std::string args;
    int n = 0;
    for (const auto& [name, json] : archives) {
        // Numbering starts at archive0.json on each call, so a second call with the same scratch
        // folder reuses the names.
        const fs::path description = scratch / ("archive" + std::to_string(n++) + ".json");
        writeText(description, json);
        args += " " + quoted(description) + " " + quoted(name);
    }
    int rc = 0;
    runCommand(script("instarchive.py") + " make" + args, &rc);
    EXPECT_EQ(rc, 0);
}

} // namespace quil::test
