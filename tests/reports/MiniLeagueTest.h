// SPDX-License-Identifier: MIT
#pragma once

#include "tests/reports/ReportFixtureTest.h"

#include <gmock/gmock.h>

#include <fstream>
#include <ostream>
#include <stdexcept>

namespace quil::test {

inline std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A row or text line of a stream as (table, text, rule); a column break as (0, "/", 0).
struct StreamLine
{
    int table;
    std::string text;
    int rule;
    bool operator==(const StreamLine&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const StreamLine& l)
    {
        return os << "(" << l.table << ", \"" << l.text << "\", " << l.rule << ")";
    }
};

inline std::vector<StreamLine> streamLines(const std::string& stream)
{
    std::vector<StreamLine> out;
    for (const ReportStreamRecord& r : DecodeReportStream(stream)) {
        if (r.kind == StreamRecordKind::Row || r.kind == StreamRecordKind::TextLine) {
            out.push_back({r.table, r.text, r.rule});
        } else if (r.kind == StreamRecordKind::ColumnBreak) {
            out.push_back({0, "/", 0});
        }
    }
    return out;
}

// The two-team league of the report goldens, opened as the program opens it.
class MiniLeagueTest : public ReportFixtureTest
{
protected:
    void SetUp() override
    {
        open(miniReportLeague());
    }
    // The list's entry of the type (the standard definitions hold one of each).
    static ReportOptions& standard(int type)
    {
        for (int n = 1; n <= reportCount(); ++n) {
            if (reportState().ReportList[n].Type == type) {
                return reportState().ReportList[n];
            }
        }
        throw std::logic_error("no definition of the type");
    }
    // Runs the list's definition of the type as the Reports menu does, into its text file, and gives the file.
    std::string runToText(int type)
    {
        ReportOptions& o = standard(type);
        o.ShowOptions = false;
        o.Standard = false;
        o.StandardFile = true;
        EXPECT_EQ(RunReport(o.ReportID, RunMode::Run, 1), RunOutcome::Produced)
            << ::testing::PrintToString(ui->texts());
        EXPECT_THAT(ui->texts(), ::testing::IsEmpty());
        return fileText(root / "reports" / o.StandardFileName);
    }
};

} // namespace quil::test
