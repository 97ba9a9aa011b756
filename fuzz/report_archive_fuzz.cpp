// SPDX-License-Identifier: MIT
// The owner report archive over arbitrary bytes, beside a fixed league in a scratch folder: read into the
// personal list, then saved. Nothing may appear in the folder but the archive and the kept copy of an
// unreadable one, and what was saved reads back as the same definition files.
#include "core/UiPort.h"
#include "fuzz/ScratchFolder.h"
#include "league/LeagueData.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"
#include "reports/ReportIni.h"
#include "reports/ReportState.h"
#include "reports/ReportStorage.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace quil;

namespace {

const fs::path& scratch()
{
    static const quil::fuzz::ScratchFolder s("quil-rk9-fuzz");
    return s.root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ScopedRecordingUi ui;
    const fs::path folder = scratch();
    const std::string leaguePath = (folder / "LEAGUE.ZZ9").string();
    const fs::path archive = folder / "LEAGUE.RK9";
    const auto* first = reinterpret_cast<const std::byte*>(data);
    writeFileAtomic(archive, ByteView(first, size));

    // The commissioner's list is one definition, made once: the smallest list the fallback copies. Each
    // input starts from it with no unreadable archive noted.
    ReportState& s = reportState();
    static const AllReportOptions commish = [&s] {
        CreateDefaultReports();
        return s.ReportList;
    }();
    s.CommishReports = commish;
    s.CommishReportCount = 1;
    s.ReportList = commish;
    setReportCount(1);
    s.UseCommishReports = false;
    s.UnreadablePersonalArchive.clear();
    ZipReader noLeague;
    LoadReportSettings(true, noLeague, leaguePath);
    s.PersonalReports = s.ReportList;
    s.PersonalReportCount = reportCount();
    const bool unreadable = !s.UnreadablePersonalArchive.empty();
    if (!SaveReportSettings(true, leaguePath)) {
        __builtin_trap();
    }
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name != "LEAGUE.RK9" && !(unreadable && name == "LEAGUE.RK9.bad")) {
            __builtin_trap();
        }
    }
    if (unreadable && readFile(folder / "LEAGUE.RK9.bad", 1u << 24) != Bytes(first, first + size)) {
        __builtin_trap();
    }
    // The saved archive reads back whole, as the list that was saved.
    const AllReportOptions saved = s.ReportList;
    const int count = reportCount();
    ui->clear();
    LoadReportSettings(true, noLeague, leaguePath);
    if (!s.UnreadablePersonalArchive.empty() || !ui->messages.empty() || reportCount() != count) {
        __builtin_trap();
    }
    for (int n = 1; n <= count; ++n) {
        if (WriteReportDefinition(s.ReportList[n]) != WriteReportDefinition(saved[n])) {
            __builtin_trap();
        }
    }
    for (const auto& e : fs::directory_iterator(folder)) {
        fs::remove_all(e.path());
    }
    return 0;
}
