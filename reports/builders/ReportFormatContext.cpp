// SPDX-License-Identifier: MIT
#include "reports/builders/ReportFormatContext.h"

#include "core/Error.h"
#include "league/LeagueData.h"
#include "league/PlayerNameFormat.h"
#include "league/ProTeams.h"
#include "league/TeamNames.h"
#include "reports/ReportState.h"
#include "reports/ReportWidths.h"
#include "scoring/ScoringDefinitions.h"

namespace quil {

// Takes the point widths from the scoring settings and the name widths from the current report's
// name forms, and keeps the forms beside the widths. Names made through the context therefore have
// the form their column was measured for. The context is a plain copy, so it can outlive a change
// of the current report but does not follow it.
ReportFormatContext reportFormatContext()
{
    const ReportOptions& o = reportState().CurrentReport;
    const TScoringSettings& s = scoringDefinitions().ScoringSettings;
    // Room for the decimal point and the digits: 2 decimals add 3 to each point width.
    const int extra = s.decimalsAllowed() ? s.decimals() + 1 : 0;
    ReportFormatContext c;
    c.Wt = s.narrowTeamWidth() + extra;
    c.Tt = s.wideTeamWidth() + extra;
    c.Wp = s.narrowPlayerWidth() + extra;
    c.Tp = s.widePlayerWidth() + extra;
    c.fanTeamFmt = o.FanTeamFmt;
    c.nameFmt = o.NameFmt;
    c.proTeamFmt = o.ProTeamFmt;
    c.N = FanTeamNameWidth(c.fanTeamFmt);
    c.Nm = PlayerNameWidth(c.nameFmt);
    c.P = ProTeamNameWidth(c.proTeamFmt);
    return c;
}

// Zero fails as well, so a caller for whom 0 means no team must skip it first. Also used ahead of
// array access by team.
void requireFantasyTeam(int team, const char* what)
{
    if (team < 1 || team > kMaxTeams) {
        throw RangeError(std::string(what) + " names team " + std::to_string(team) + ", outside 1.." +
                         std::to_string(kMaxTeams));
    }
}

std::string ReportFormatContext::TeamName(int team) const
{
    requireFantasyTeam(team, "the report");
    return FormatTeamName(team, fanTeamFmt, false);
}

std::string ReportFormatContext::PlayerName(int player) const
{
    return FormatPlayerName(player, nameFmt, false);
}

// The form is the caller's choice; the width P fits only when it is proTeamFmt.
std::string ReportFormatContext::ProName(int team, int form) const
{
    return ProTeamName(team, form, false);
}

} // namespace quil
