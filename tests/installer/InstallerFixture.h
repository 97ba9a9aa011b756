// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "core/UiPort.h"
#include "installer/InstallerState.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace quil::test {

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Each installer test runs in a fresh folder: C: mounted on <tmp>/C, Z: on the root, the registry in
// <tmp>/registry, TZ=UTC, a recording UI and a fresh installer state.
class InstallerTest : public ::testing::Test
{
protected:
    InstallerTest();
    ~InstallerTest() override;

    // A native path under the temporary folder and its Windows form on C:.
    std::filesystem::path native(const std::string& relative) const
    {
        return cDrive / relative;
    }
    static std::string onC(const std::string& windowsRelative)
    {
        return "C:\\" + windowsRelative;
    }

    TempDir dir;
    std::filesystem::path cDrive;
    ScopedEnv registryDir;
    ScopedEnv timeZone;
    ScopedRecordingUi recording;
};

void writeBytes(const std::filesystem::path& file, ByteView bytes);
void writeText(const std::filesystem::path& file, std::string_view text);
Bytes readBytes(const std::filesystem::path& file);
Bytes randomBytes(std::size_t n, std::uint32_t seed);
void setFileTime(const std::filesystem::path& file, std::int64_t unixSeconds);
std::int64_t fileTime(const std::filesystem::path& file);
// Files left in a folder (recursively), as relative paths.
std::vector<std::string> filesIn(const std::filesystem::path& folder);

// Runs a command (tests only) and gives its standard output.
std::string runCommand(const std::string& command, int* exitCode = nullptr);
// "key=value" lines as a map.
std::map<std::string, std::string> parseFlat(const std::string& text);
std::string quoted(const std::filesystem::path& path);
// The python scripts of tests/data/installer, run by Debian's python3.
std::string script(const std::string& name);

} // namespace quil::test
