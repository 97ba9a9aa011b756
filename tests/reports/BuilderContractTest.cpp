// SPDX-License-Identifier: MIT
// Every registered report builder, for every output kind, on the report fixture league: the stream's
// shape, and what the builder must leave as it found it, also when the stream fails under it.
#include "league/PlayerIndex.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/RosterState.h"
#include "reports/ReportRun.h"
#include "reports/builders/ReportScopes.h"
#include "tests/reports/ReportFixtureTest.h"

#include <set>
#include <sstream>
#include <stdexcept>

namespace quil::test {
namespace {

constexpr int kTrailingBreaks = 8;

struct Case
{
    int type;
    OutputKind kind;
};

std::vector<Case> registeredCases()
{
    std::vector<Case> cases;
    for (int type = 1; type <= 20; ++type) {
        if (reportBuilder(type) != nullptr) {
            for (int kind = 0; kind <= 4; ++kind) {
                cases.push_back({type, static_cast<OutputKind>(kind)});
            }
        }
    }
    return cases;
}

// A string buffer that fails once, at the n-th record written (1-based), and takes every other.
class FailOnceBuffer : public std::stringbuf
{
public:
    explicit FailOnceBuffer(long failAt) : m_failAt(failAt)
    {
    }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (++m_records == m_failAt) {
            throw std::runtime_error("injected write failure");
        }
        return std::stringbuf::xsputn(s, n);
    }

private:
    long m_failAt;
    long m_records = 0;
};

// What a builder must leave unchanged: the player index, the counted positions and the position order.
struct Memory
{
    std::vector<int> index;
    std::vector<int> counted;
    std::vector<int> positionOrder;
    bool operator==(const Memory&) const = default;
};

Memory memory()
{
    Memory m;
    const RosterState& r = rosterState();
    for (int n = 1; n <= r.PlayerIndexCount; ++n) {
        m.index.push_back(r.PlayerIndex[n]);
        m.counted.push_back(players().PlayerFantasy[r.PlayerIndex[n]].position);
    }
    for (const TPositionRec& p : positions().Positions) {
        m.positionOrder.push_back(p.id);
    }
    return m;
}

// The running definition as a builder may leave it: the Scoring History's FromWeek (type 3), the Player
// Stats' repaired sort ids (14) and the by-week Fantasy Transactions' InfoWidth (7) are the writes their
// reports make; every other field must be as the run found it.
ReportOptions withAllowedWrites(int type, ReportOptions expected, const ReportOptions& after)
{
    switch (type) {
    case 3:
        expected.FromWeek = after.FromWeek;
        break;
    case 7:
        expected.InfoWidth = after.InfoWidth;
        break;
    case 14:
        for (std::size_t p = 0; p < expected.StatColumns.size(); ++p) {
            expected.StatColumns[p].SortKeys = after.StatColumns[p].SortKeys;
        }
        break;
    default:
        break;
    }
    return expected;
}

// The records a write failure is injected at: every one for the reports whose rows most depend on the
// data, a sample for the others.
long injectionStep(int type, long count)
{
    return type == 2 || type == 14 ? 1 : std::max(1L, count / 17);
}

class BuilderContract : public ReportFixtureTest, public ::testing::WithParamInterface<Case>
{
protected:
    // The definition as the run leaves it: the list's first of the type, its time frame resolved.
    ReportOptions resolved(const ReportOptions& o)
    {
        const ReportOptions saved = reportState().CurrentReport;
        reportState().CurrentReport = o;
        ResolveReportTimeFrame();
        ReportOptions r = reportState().CurrentReport;
        reportState().CurrentReport = saved;
        return r;
    }
};

TEST_P(BuilderContract, writesAWellFormedStreamAndRestoresWhatItChanges)
{
    const auto [type, kind] = GetParam();
    const ReportOptions definition = DefinitionOfType(type);
    BuildPlayerIndex(false);
    const Memory before = memory();

    const std::vector<ReportStreamRecord> records = DecodeReportStream(BuildToStream(type, kind, definition));
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().kind, StreamRecordKind::Section);
    EXPECT_EQ(records.front().reportType, type);
    EXPECT_NE(records.front().columns, 0);
    EXPECT_TRUE(SectionsBalanced(records));
    std::set<int> laidOut;
    std::size_t lastEnd = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ReportStreamRecord& r = records[i];
        if (r.kind == StreamRecordKind::Layout) {
            laidOut.insert(r.table);
        }
        if (r.kind == StreamRecordKind::Row) {
            EXPECT_TRUE(laidOut.contains(r.table)) << "row " << i << " of table " << r.table << " has no layout";
        }
        if (r.kind == StreamRecordKind::Section && r.columns == 0) {
            lastEnd = i;
        }
    }
    const std::size_t trailing = records.size() - 1 - lastEnd;
    EXPECT_EQ(trailing, isTextOutput(kind) ? static_cast<std::size_t>(kTrailingBreaks) : 0u);
    for (std::size_t i = lastEnd + 1; i < records.size(); ++i) {
        EXPECT_EQ(records[i].kind, StreamRecordKind::ColumnBreak);
    }
    const ReportOptions expected = resolved(definition);
    EXPECT_EQ(reportState().CurrentReport, withAllowedWrites(type, expected, reportState().CurrentReport));
    EXPECT_EQ(memory(), before);

    // A write failure at any record: the error comes out, the stream is still closed, everything restored.
    const long count = static_cast<long>(DecodeReportStream(BuildToStream(type, kind, definition)).size());
    for (long at = 1; at <= count; at += injectionStep(type, count)) {
        SCOPED_TRACE(at);
        FailOnceBuffer buffer(at);
        std::ostream out(&buffer);
        EXPECT_ANY_THROW(BuildToStream(type, kind, definition, out));
        EXPECT_TRUE(SectionsBalanced(DecodeReportStream(buffer.str())));
        EXPECT_EQ(reportState().CurrentReport, withAllowedWrites(type, expected, reportState().CurrentReport));
        EXPECT_EQ(memory(), before);
    }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return "type" + std::to_string(info.param.type) + "_kind" + std::to_string(static_cast<int>(info.param.kind));
}

INSTANTIATE_TEST_SUITE_P(Registered, BuilderContract, ::testing::ValuesIn(registeredCases()), caseName);

} // namespace
} // namespace quil::test
