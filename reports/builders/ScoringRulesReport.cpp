// SPDX-License-Identifier: MIT
#include "reports/builders/ScoringRulesReport.h"

#include "league/LeagueData.h"
#include "league/Positions.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/ReportWidths.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/WithSection.h"
#include "scoring/ScoringCategories.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/ScoringRecords.h"

#include <algorithm>
#include <array>
#include <string>

namespace quil {
namespace {

// Prints the scoring rules as text, one block for each position that has categories.
// BuildScoringRulesReport emits three layouts and the title, then calls WritePositionRules, which
// looks up the rule of each category and hands it to a short-lived RuleWriter. That writes the
// rule by its method, as tiers, a fixed amount or a table, followed by the conditions it depends
// on. Layout 2 holds the name and rule side by side; layout 3 is one wide column for the
// conditions.
constexpr int kScoringRulesType = 10;
constexpr int kLastRulePosition = 22;
constexpr int kTiers = 4;
constexpr int kTableRows = 31;

constexpr std::array kTouchdownCategories = {1, 10, 15, 36, 40, 47, 51, 54, 57, 88};
constexpr std::array kYardageCategories = {2,  3,  4,  11, 12, 13, 16, 17, 18, 20, 21, 26, 28, 35,
                                           37, 38, 39, 41, 42, 43, 55, 58, 69, 70, 72, 73, 74, 81};
constexpr std::array kPercentCategories = {7, 29, 32};
// Categories whose amounts are fractions: shown with two decimals.
constexpr std::array kWideCategories = {4, 13, 18, 21, 35, 39, 43, 61, 70};

template <std::size_t N> bool among(const std::array<int, N>& list, int category)
{
    return std::find(list.begin(), list.end(), category) != list.end();
}

// No category stands in two of the lists, so the order of the tests does not matter; one that is
// in none of them counts as Qty.
std::string unitWord(int category)
{
    if (among(kTouchdownCategories, category)) {
        return "TDs";
    }
    if (among(kYardageCategories, category)) {
        return "Yds";
    }
    if (among(kPercentCategories, category)) {
        return "Pct";
    }
    return "Qty";
}

std::string operatorText(int op)
{
    static constexpr std::array<const char*, 6> kTexts = {"", "<", "<=", "=", ">", ">="};
    // Codes outside 1 to 5 give an empty text instead of an index past the array.
    return op >= 1 && op <= 5 ? kTexts[static_cast<std::size_t>(op)] : "";
}

std::string points(double value)
{
    return FormatTeamPoints(false, value);
}

// Writes one rule. It keeps a reference to the rule, which has to outlive it, and gathers cells in
// m_out until row() ends the line.
class RuleWriter
{
public:
    RuleWriter(ReportStreamWriter& writer, int category, const TScoringRule& rule)
        : m_out(writer), m_category(category), m_rule(rule), m_wide(among(kWideCategories, category)),
          m_unit(unitWord(category))
    {
    }

    void write()
    {
        // Left pending as the first cell: the branch taken below adds the second cell and ends the
        // row. Further rows of the rule start with an empty cell to stay in the right column.
        m_out.cell(ScoringCategories()[m_category].name + ":");
        switch (m_rule.methodByte()) {
        case static_cast<int>(RuleMethod::Tiers):
            tiers();
            break;
        case static_cast<int>(RuleMethod::Fixed):
            // Spelled out: a fixed rule keeps its points outside the tier and table fields.
            m_out.cell(" Fixed =" + points(m_rule.fixedPoints()) + " Pts").row(2);
            break;
        // Any method byte other than Tiers and Fixed is shown as a table.
        default:
            table();
            break;
        }
        conditions();
        m_out.row(2);
    }

private:
    std::string amount(double value) const
    {
        return m_wide ? FloatToStrW(5, 2, value) : FloatToStrW(3, 0, value);
    }
    std::string step(const std::string& label, double threshold, double pts) const
    {
        return label + amount(threshold) + " " + m_unit + " =" + points(pts) + " Pts";
    }

    void tiers()
    {
        const TScoringRule& r = m_rule;
        // The first base is left out when it is empty or says the same as the "Every" line.
        // Threshold 10 for 1 point with 1 point per 10 prints just "Every"; threshold 100 for 3
        // points with the same unit prints both.
        const bool base1 = (r.tierThreshold(1) != 0 || r.tierBase(1) != 0) &&
                           (r.tierThreshold(1) != r.tierUnit(1) || r.tierBase(1) != r.tierPerUnit(1));
        if (base1) {
            m_out.cell(step(" Base ", r.tierThreshold(1), r.tierBase(1))).row(2);
            m_out.cell("");
        }
        m_out.cell(step("Every ", r.tierUnit(1), r.tierPerUnit(1))).row(2);
        for (int k = 2; k <= kTiers; ++k) {
            // The first tier with four zeros ends the list, so a tier stored after such a gap is
            // not shown.
            if (r.tierThreshold(k) == 0 && r.tierBase(k) == 0 && r.tierUnit(k) == 0 && r.tierPerUnit(k) == 0) {
                break;
            }
            m_out.cell("").cell(step("Base" + std::to_string(k) + " ", r.tierThreshold(k), r.tierBase(k))).row(2);
            m_out.cell("").cell(step("Every ", r.tierUnit(k), r.tierPerUnit(k))).row(2);
        }
        if (r.topThreshold() != 0 || r.topPoints() != 0) {
            m_out.cell("").cell(step("  Max ", r.topThreshold(), r.topPoints())).row(2);
        }
    }

    void table()
    {
        // Wide amounts are formatted 5 characters wide instead of 3, so the heading moves right by
        // two.
        m_out.cell((m_wide ? "  " : "") + m_unit + "   Pts").row(2);
        const auto zero = [&](int i) { return m_rule.tableThreshold(i) == 0 && m_rule.tablePoints(i) == 0; };
        for (int i = 1; i <= kTableRows; ++i) {
            // An all-zero row is printed just when the next row holds something, as the step from
            // which the table starts. With rows 1 and 2 zero and row 3 set, rows 2 and 3 appear.
            // The test of i keeps i + 1 within the table.
            if (!zero(i) || (i < kTableRows && !zero(i + 1))) {
                m_out.cell("").cell(amount(m_rule.tableThreshold(i)) + " = " + points(m_rule.tablePoints(i))).row(2);
            }
        }
    }

    std::string condition(int n) const
    {
        return ScoringCategories()[m_rule.conditionCategory(n)].name + " " + operatorText(m_rule.conditionOperator(n)) +
               points(m_rule.conditionValue(n)) + ")";
    }

    void conditions()
    {
        // Without a first condition the second is not looked at either.
        if (!m_rule.conditionsInUse() || m_rule.conditionCategory(1) == 0) {
            return;
        }
        m_out.cell("(Only If " + condition(1)).row(3);
        if (m_rule.conditionOperator(2) != 0 && m_rule.conditionCategory(2) != 0) {
            m_out.cell((m_rule.conditionsJoinedByAnd() ? "   AND  " : "    OR  ") + condition(2)).row(3);
        }
    }

    ReportRow m_out;
    int m_category;
    const TScoringRule& m_rule;
    bool m_wide;
    std::string m_unit;
};

} // namespace

// The rules are written in layouts 2 and 3, so the caller has to emit those first.
void WritePositionRules(ReportStreamWriter& writer, int position)
{
    ReportRow out(writer);
    out.cell(positionById(position).name).line(2, 1, 1, false);
    const ScoringDefinitions& d = scoringDefinitions();
    const PositionCategoryList& list = d.PositionCategories[position];
    for (int place = 1; place <= list.count; ++place) {
        const int category = list.at(place);
        // The category's index entry for this position names the rule, so the same category can
        // score differently at another position. The writer is a temporary that lasts until
        // write() returns.
        RuleWriter(writer, category, d.ScoringRules[d.RuleIndex[position][category].rule]).write();
    }
}

void BuildScoringRulesReport(ReportStreamWriter& writer, OutputKind kind)
{
    const ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, o.NumColumns, o.ColumnSpace, kScoringRulesType, kind, [&] {
        LayoutBuilder().add(0, 15, kAlignLeft).emit(writer, 1);
        LayoutBuilder().add(0, 30, kAlignLeft).add(0, 28, kAlignLeft).emit(writer, 2);
        LayoutBuilder().add(0, 50, kAlignLeft).emit(writer, 3);
        // The title on every output, HTML from a template included.
        writer.ReportLine = league().LeagueHead.leagueName() + " Scoring Rules";
        writer.WriteTextLine(1, 2, kAlignLeft, 0, true);
        for (int p = 1; p <= kLastRulePosition; ++p) {
            if (scoringDefinitions().PositionCategories[p].count < 1) {
                continue;
            }
            // Without breaks every block would land in the first newspaper column.
            if (o.NumColumns > 1) {
                writer.WriteColumnBreak();
            }
            WritePositionRules(writer, p);
        }
    });
}

} // namespace quil
