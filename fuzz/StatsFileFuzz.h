// SPDX-License-Identifier: MIT
#pragma once

// Loads the 1999 season with one of its statistics files holding the fuzzer's bytes.

#include "core/UiPort.h"
#include "fuzz/ScratchFolder.h"
#include "league/Calendar.h"
#include "league/ProgramState.h"
#include "scoring/IndStatsForm.h"
#include "scoring/StatsStore.h"
#include "scoring/TeamStatsForm.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace quil::fuzz {

// The grid rows an editor keeps: those with a score type, in order, padded with empty rows.
template <typename Rows> Rows keptRows(const Rows& rows)
{
    Rows kept = rows;
    const auto end = std::remove_if(kept.begin(), kept.end(), [](const auto& r) { return r.scoreType == 0; });
    std::fill(end, kept.end(), typename Rows::value_type{});
    return kept;
}

inline std::vector<IndPlayRow> keptRows(const std::vector<IndPlayRow>& rows)
{
    std::vector<IndPlayRow> kept;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(kept),
                 [](const IndPlayRow& r) { return r.scoreType != 0; });
    kept.resize(std::max<std::size_t>(kept.size(), kIndFormPlayRows));
    return kept;
}

// The statistics editors' forms over what was loaded: every player's form of every week makes entries
// that give the same fields and kept rows again, and every team record's form written to a copy gives the
// same form and leaves the bytes the form does not hold.
inline void checkFormMappings()
{
    const StatsStore& s = statsStore();
    for (int week = 1; week <= kStatsWeeks; ++week) {
        std::map<int, std::vector<TIndStatEntry>> byPlayer;
        for (const TIndStatEntry& e : IndStatEntries(week)) {
            byPlayer[e.player].push_back(e);
        }
        for (const auto& [player, entries] : byPlayer) {
            IndStatsForm form = formFromEntries(player, entries);
            IndStatsForm again = formFromEntries(player, entriesFromForm(player, form));
            form.plays = keptRows(form.plays);
            again.plays = keptRows(again.plays);
            if (again != form) {
                __builtin_trap();
            }
        }
        for (int team = 1; team <= kProTeams; ++team) {
            const TTeamWeekStats& record = s.TeamStats[week][team];
            TeamStatsForm form = TeamStatsForm::fromRecord(record);
            TTeamWeekStats copy = record;
            form.applyTo(copy);
            TeamStatsForm again = TeamStatsForm::fromRecord(copy);
            form.plays = keptRows(form.plays);
            if (again != form || copy.u8(0) != record.u8(0) || copy.u8(1) != record.u8(1) ||
                copy.u8(4) != record.u8(4) || copy.i16(46) != record.i16(46) ||
                !std::equal(copy.reserved().begin(), copy.reserved().end(), record.reserved().begin())) {
                __builtin_trap();
            }
        }
    }
}

inline void loadSeasonWithStatsFile(const std::string& fileName, const std::uint8_t* data, std::size_t size)
{
    static const ScratchFolder scratch("quil-stats-fuzz");
    static const bool ready = [] {
        program().ProgramDir = scratch.root.string() + "/";
        BuildCalendar();
        return true;
    }();
    (void)ready;
    const std::filesystem::path& dir = scratch.root;
    RecordingUi ui;
    const ScopedPort<UiPort> installedUi(ui);
    std::ofstream(dir / fileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ReloadSeasonStats(1999);
    checkFormMappings();
}

} // namespace quil::fuzz
