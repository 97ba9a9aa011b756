// SPDX-License-Identifier: MIT
#include "reports/builders/TeamInfoReport.h"

#include "league/LeagueData.h"
#include "league/TeamNames.h"
#include "reports/ReportState.h"
#include "reports/ReportStream.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"
#include "reports/builders/WithSection.h"

#include <string>

namespace quil {
namespace {

// Lists every team of the freshly built team order in one section of up to two text tables: table
// 1 takes the team and owner names, table 2 the owner details. The builder walks the order, turns
// each id into a slot of FantasyTeams and hands the team to writeOwner, once for the owner and
// once more for a named co-owner. The report definition in the shared report state decides which
// details appear.
constexpr int kTeamInfoType = 9;

// One owner block: the name in table 1, the details the definition asks for in table 2.
void writeOwner(ReportRow& out, const TFantasyTeam& team, int which, const ReportOptions& o)
{
    const auto field = [&](OwnerField f) { return team.owner(which, f); };
    // Tests the value without its label: with SkipBlanks on, an empty fax number drops the whole
    // line, with it off, "Fax:  " is written alone.
    const auto detail = [&](const char* label, const std::string& value, bool when) {
        if (when && !(o.SkipBlanks && value.empty())) {
            out.cell(label + value).row(2);
        }
    };
    out.cell("Owner: " + field(OwnerField::Name)).row(1);
    detail("", field(OwnerField::Address1), o.IncAddress);
    detail("", field(OwnerField::Address2), o.IncAddress);
    detail("", field(OwnerField::Address3), o.IncAddress);
    // The team's record lists the owner's comments where the owner block keeps its 40-character field
    // at offset 130 (stored as the city line), so that field is what the comments show.
    const std::string comments = field(OwnerField::City);
    // Has a test of its own because the brackets are added here: passed through `detail`, "()"
    // would never count as blank.
    if (o.IncComments && !(o.SkipBlanks && comments.empty())) {
        out.cell("(" + comments + ")").row(2);
    }
    detail("Home: ", field(OwnerField::HomePhone), o.IncPhone);
    detail("Work: ", field(OwnerField::WorkPhone), o.IncPhone);
    detail("Fax:  ", field(OwnerField::FaxPhone), o.IncPhone);
    detail("Other:", field(OwnerField::OtherPhone), o.IncPhone);
    detail("EMail: ", field(OwnerField::Email), o.IncEmail);
    // E-mail 2 and web have no option of their own, so SkipBlanks alone can leave them out.
    detail("EMail2:", field(OwnerField::Email2), true);
    detail("Web:   ", field(OwnerField::Web), true);
}

} // namespace

void BuildTeamInfoReport(ReportStreamWriter& writer, OutputKind kind)
{
    const ReportOptions& o = reportState().CurrentReport;
    WithSection(writer, o.NumColumns, o.ColumnSpace, kTeamInfoType, kind, [&] {
        LayoutBuilder().add(1, o.NumColumns == 1 ? 50 : 40, kAlignLeft).emit(writer, 1);
        LayoutBuilder().add(2, 38, kAlignLeft).emit(writer, 2);
        // Must come before the loop, which relies on TeamOrder and TeamOrderCount.
        BuildTeamOrder(0);
        const LeagueData& l = league();
        ReportRow out(writer);
        for (int i = 1; i <= l.TeamOrderCount; ++i) {
            // TeamOrder holds team ids here, not indexes, so each is turned into a slot and
            // checked before it indexes FantasyTeams. The number in the heading below is the
            // position in the order, not the id.
            const int slot = TeamSlotOfId(l.TeamOrder[i]);
            requireFantasyTeam(slot, "the team order");
            const TFantasyTeam& team = l.FantasyTeams[slot];
            writer.WriteColumnBreak();
            out.cell("Team #" + std::to_string(i) + ": " + team.name()).row(1);
            if (!team.comment().empty()) {
                out.cell(team.comment()).row(1);
            }
            writeOwner(out, team, 1, o);
            if (o.IncCoOwner && !team.owner(2, OwnerField::Name).empty()) {
                writeOwner(out, team, 2, o);
            }
        }
    });
}

} // namespace quil
