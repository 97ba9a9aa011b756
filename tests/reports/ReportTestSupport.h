// SPDX-License-Identifier: MIT
#pragma once

#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/ProgramState.h"
#include "owner/LeagueOpen.h"
#include "platform/ReportWorkDir.h"
#include "reports/ReportDelivery.h"
#include "reports/ReportFiles.h"
#include "reports/ReportFormatters.h"
#include "reports/ReportRun.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/ReportUnit.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quil::test {

// A report golden, tests/data/reports/<report>/<name>/expected.txt, as written by hand: every line without
// its trailing blanks.
inline std::string expectedReport(const std::string& report, const std::string& name)
{
    return readTextFile(std::filesystem::path(QUIL_TESTDATA_DIR) / "reports" / report / name / "expected.txt");
}

// The text with the trailing blanks of every line taken off, as the goldens keep it.
inline std::string withoutTrailingBlanks(const std::string& text)
{
    std::string out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

// Delivery that records every call and answers the setup dialog from a script.
class ScriptedDelivery : public ReportDelivery
{
public:
    SetupResult EditReportSettings(int id, bool isNew) override
    {
        edits.emplace_back(id, isNew);
        return editAnswer;
    }
    void ShowReportViewer(const std::filesystem::path& textFile) override
    {
        viewed.push_back(textFile);
    }
    void ShowReportFileCreated(const std::filesystem::path& path) override
    {
        notes.push_back(path);
    }
    void OpenDesktopFile(const std::filesystem::path& file) override
    {
        opened.push_back(file);
    }

    SetupResult editAnswer = SetupResult::Accepted;
    std::vector<std::pair<int, bool>> edits;
    std::vector<std::filesystem::path> viewed;
    std::vector<std::filesystem::path> notes;
    std::vector<std::filesystem::path> opened;
};

// One sandbox: program folder, report folder and work folder under one root; the standard definitions;
// the scripted delivery and UI.
class ReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeReportUnit();
        NewLeague();
        ProgramState& p = program();
        p.CurrentSeason = 1999;
        p.CurrentWeek = 5;
        p.StatsSeason = 1999;
        std::filesystem::create_directories(root / "program");
        std::filesystem::create_directories(root / "reports");
        p.ProgramDir = (root / "program").string() + "/";
        p.Settings.ReportDir = (root / "reports").string() + "/";
        p.Settings.TemplateDir = p.ProgramDir + "Template/";
        useReportWorkDir(std::make_unique<ReportWorkDir>(root / "runtime"));
        CreateDefaultReports();
        installedDelivery.emplace(delivery);
    }
    void TearDown() override
    {
        installedDelivery.reset();
        useReportWorkDir(nullptr);
    }

    std::filesystem::path workFile(std::string_view name) const
    {
        return reportWorkFile(name);
    }

    TempDir root;
    ScopedRecordingUi ui;
    ScriptedDelivery delivery;
    std::optional<ScopedPort<ReportDelivery>> installedDelivery;
};

// The active list := definitions of (id, type) with their types' defaults, in that order.
inline void makeReportList(const std::vector<std::pair<int, int>>& idAndType)
{
    AllReportOptions& list = reportState().ReportList;
    list.reset();
    int n = 0;
    for (auto [id, type] : idAndType) {
        list[++n] = DefaultReportOptions(type, static_cast<std::uint16_t>(id));
    }
    setReportCount(n);
}

// Runs the independent python reader of tests/data/reports and returns what it printed.
inline std::string runStreamTool(const std::string& what, const std::filesystem::path& file)
{
    return commandOutput(std::string("/usr/bin/python3 ") + QUIL_TESTDATA_DIR + "/reports/reportstream.py " + what +
                         " '" + file.string() + "'");
}

// The records of a stream written by `build`.
template <typename Build> std::string writeStream(Build build)
{
    std::ostringstream out;
    ReportStreamWriter writer(out, "stream");
    build(writer);
    return out.str();
}

} // namespace quil::test
