// SPDX-License-Identifier: MIT
#include "tests/installer/InstallerFixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace quil::test {

// Gives the installer tests their sandbox and the file, process and text helpers they share.
// ScopedEnv saves a variable when it is made and puts it back when it goes; InstallerTest holds
// two of them while it resets the shared installer state and mounts its drives. Command lines are
// run by a shell, so a path has to pass through quoted before it reaches runCommand.
ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name)
{
    if (const char* old = std::getenv(name)) {
        // Copied before the variable changes, because setenv may overwrite what getenv pointed to.
        m_old = old;
    }
    if (value != nullptr) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
    ::tzset();
}

ScopedEnv::~ScopedEnv()
{
    if (m_old) {
        ::setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
        ::unsetenv(m_name.c_str());
    }
    ::tzset();
}

// dir is declared before these members, so its path exists when cDrive and the registry folder are
// derived from it.
InstallerTest::InstallerTest()
    : cDrive(dir.path() / "C"), registryDir("QUIL_REGISTRY_DIR", (dir.path() / "registry").c_str()),
      timeZone("TZ", "UTC")
{
    fs::create_directories(cDrive);
    installer().reset();
    installer().drives.mount('C', cDrive);
    installer().drives.mount('Z', "/");
}

InstallerTest::~InstallerTest()
{
    installer().reset();
}

void writeBytes(const fs::path& file, ByteView bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const fs::path& file, std::string_view text)
{
    writeBytes(file, ByteView(reinterpret_cast<const std::byte*>(text.data()), text.size()));
}

Bytes readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return toBytes(text);
}

Bytes randomBytes(std::size_t n, std::uint32_t seed)
{
    std::mt19937 gen(seed);
    Bytes out(n);
    for (std::byte& b : out) {
        // Takes the low eight bits of each draw; the standard fixes mt19937's sequence, so a seed
        // gives the same bytes everywhere.
        b = static_cast<std::byte>(gen() & 0xFF);
    }
    return out;
}

void setFileTime(const fs::path& file, std::int64_t unixSeconds)
{
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(unixSeconds);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Follows a symbolic link, while setFileTime stamps the link itself. If stat fails, the zeroed
// structure gives 0.
std::int64_t fileTime(const fs::path& file)
{
    struct stat st
    {
    };
    ::stat(file.c_str(), &st);
    return st.st_mtim.tv_sec;
}

std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    // An error ends the walk instead of throwing, so a missing folder gives an empty list.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory()) {
            out.push_back(fs::relative(it->path(), folder).string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string runCommand(const std::string& command, int* exitCode)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    // exitCode is not touched here, so a caller sets it to a failing value such as -1 beforehand.
    if (pipe == nullptr) {
        return out;
    }
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) {
        out.append(buf.data(), n);
    }
    const int status = ::pclose(pipe);
    if (exitCode != nullptr) {
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return out;
}

std::map<std::string, std::string> parseFlat(const std::string& text)
{
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        // Only the first '=' splits: "a=b=c" gives the key a and the value "b=c". A line without
        // one is skipped, and a repeated key keeps its last value.
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) {
            out[line.substr(0, eq)] = line.substr(eq + 1);
        }
        start = end + 1;
    }
    return out;
}

std::string quoted(const fs::path& path)
{
    std::string out = "'";
    for (char c : path.string()) {
        // Nothing can be escaped inside single quotes, so the string is closed, an escaped quote
        // added and the string reopened: a'b becomes 'a'\''b'.
        if (c == '\'') {
            out += "'\\''";
        } else {
            out.push_back(c);
        }
    }
    return out + "'";
}

std::string script(const std::string& name)
{
    return "/usr/bin/python3 " + quoted(fs::path(QUIL_TESTDATA_DIR) / "installer" / name);
}

} // namespace quil::test
