// SPDX-License-Identifier: MIT
#include "reports/builders/TeamHeading.h"

#include "league/LeagueData.h"
#include "league/TeamNames.h"
#include "reports/ReportOptions.h"
#include "reports/builders/LayoutBuilder.h"
#include "reports/builders/ReportFormatContext.h"
#include "reports/builders/ReportRow.h"

#include <string>

namespace quil {

// Writes one to two text lines. The team number waits in `pending` until the first cell that is
// written takes it, so it shows once: with name and owner on, "3. " goes before the name and the
// owner line has none; with the name off, it goes before the owner. With both off, the closing
// text carries the number alone.
void WriteTeamHeading(ReportRow& row, const ReportOptions& definition, int team, int rule)
{
    requireFantasyTeam(team, "a team heading");
    const TFantasyTeam& t = league().FantasyTeams[team];
    std::string pending = definition.IncTeamNum ? std::to_string(t.number()) + ". " : std::string();
    if (definition.IncTeamName) {
        row.cell(pending + FormatTeamName(team, 1, false));
        pending.clear();
    }
    if (definition.IncOwner) {
        if (definition.IncTeamName) {
            row.line(1, 0, kAlignLeft, false);
        }
        std::string owners = t.ownerName();
        const std::string coOwner = t.owner(2, OwnerField::Name);
        if (!coOwner.empty()) {
            owners += " & " + coOwner;
        }
        row.cell(pending + owners);
        pending.clear();
    }
    row.text(pending);
    row.line(1, rule, kAlignLeft, false);
}

} // namespace quil
