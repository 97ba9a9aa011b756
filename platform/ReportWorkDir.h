// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace quil {

// The private work folder of one running program for its report files ("TEMPxREP.$$$", "TEMPTEXT.$$$",
// "Report.htm"): mode 0700, one per user and process, removed with its files when the owner is
// destroyed. Folders of earlier runs whose process is gone are removed when a new one is made.
class ReportWorkDir
{
public:
    // Under `base` (a per-user folder): base/quil99-reports/run-<pid>-XXXXXX. Throws QuilError(Io).
    explicit ReportWorkDir(const std::filesystem::path& base = defaultBase());
    ~ReportWorkDir();
    ReportWorkDir(const ReportWorkDir&) = delete;
    ReportWorkDir& operator=(const ReportWorkDir&) = delete;

    const std::filesystem::path& path() const noexcept
    {
        return m_path;
    }

    // $XDG_RUNTIME_DIR, else $XDG_CACHE_HOME, else ~/.cache.
    static std::filesystem::path defaultBase();

private:
    std::filesystem::path m_path;
};

} // namespace quil
