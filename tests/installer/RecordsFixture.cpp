// SPDX-License-Identifier: MIT
#include "tests/installer/RecordsFixture.h"

#include "installer/ApiRoutines.h"

#include <unistd.h>

namespace fs = std::filesystem;

namespace quil::test {

HeldLock::HeldLock(const fs::path& file)
{
    const fs::path ready = file.parent_path() / (file.filename().string() + ".locked");
    fs::remove(ready);
    m_pipe = ::popen((script("holdlock.py") + " " + quoted(file) + " > " + quoted(ready)).c_str(), "w");
    std::error_code ec;
    for (int i = 0; i < 500 && (fs::file_size(ready, ec) < 6 || ec); ++i) {
        ::usleep(10'000);
    }
    fs::remove(ready, ec);
}

HeldLock::~HeldLock()
{
    release();
}

void HeldLock::release()
{
    if (m_pipe != nullptr) {
        ::pclose(m_pipe);
        m_pipe = nullptr;
    }
}

RecordsTest::RecordsTest()
    : configHome("XDG_CONFIG_HOME", (dir.path() / "config").c_str()), home("HOME", (dir.path() / "home").c_str())
{
}

std::map<std::string, std::string> RecordsTest::machine() const
{
    return parseFlat(runCommand(script("regfile.py") + " " + quoted(dir.path() / "registry") + " hklm --flat"));
}

fs::path RecordsTest::tempFolder() const
{
    const std::string made = GetTempFile(false);
    return *installer().drives.toNative(made.substr(0, made.rfind('\\')));
}

fs::path RecordsTest::autostartFile() const
{
    return dir.path() / "config" / "autostart" / "quilinst-continue.desktop";
}

} // namespace quil::test
