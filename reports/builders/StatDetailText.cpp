// SPDX-License-Identifier: MIT
#include "reports/builders/StatDetailText.h"

#include "league/PlayerTables.h"
#include "league/ProgramState.h"
#include "reports/ReportState.h"
#include "reports/ReportWidths.h"
#include "scoring/ManualScores.h"
#include "scoring/ScoringDefinitions.h"
#include "scoring/StatsRecords.h"
#include "scoring/StatsStore.h"

#include <algorithm>
#include <array>

namespace quil {
namespace {

// Condenses a player's statistics of the current week into one line of text. StatDetailTexts
// indexes the week's entries by player once; text() then gathers one player's data in a Detail,
// from the team statistics for positions 9 and 10, from his own entries and from manual scores.
// Detail sorts these into segments of limited length, and assemble() joins them with the segments
// that matter most to the position in front. SplitDetailText breaks a finished line in two for
// narrow columns.
constexpr std::size_t kSegmentLength = 60;
constexpr int kSpecialTeams = 9;
constexpr int kTeamDefense = 10;

// A part of the text that holds at most 60 characters: what goes past them is cut.
class Segment
{
public:
    void set(const std::string& text)
    {
        m_text = text.substr(0, kSegmentLength);
    }
    // The limit holds for the whole segment: with 58 characters present, two more of the new text
    // fit.
    void append(const std::string& text)
    {
        m_text += text;
        if (m_text.size() > kSegmentLength) {
            m_text.resize(kSegmentLength);
        }
    }
    const std::string& str() const
    {
        return m_text;
    }
    bool empty() const
    {
        return m_text.empty();
    }
    // Returns the text and leaves the segment empty, so assemble() can put it in front without
    // repeating it in the later loop.
    std::string take()
    {
        return std::exchange(m_text, std::string());
    }

private:
    std::string m_text;
};

std::string withoutBlanks(std::string text)
{
    std::erase(text, ' ');
    return text;
}

std::string withoutLastComma(std::string text)
{
    if (!text.empty() && text.back() == ',') {
        text.pop_back();
    }
    return text;
}

// Keeps the first blank of each run.
std::string reduceBlankRuns(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c != ' ' || out.empty() || out.back() != ' ') {
            out += c;
        }
    }
    return out;
}

std::string num(long long value)
{
    return std::to_string(value);
}

// Collects one player's week. teamUnit(), entry() and the caller's manual scores fill the segments
// and counters, in the order the calls come; assemble() runs last and empties some segments, so it
// is meant for one call per object.
struct Detail
{
    Segment pass, rush, katch, sacked, tackle, defensive, fumble, punting, team, manual, touchdowns, fieldGoals;
    int safeties = 0, extraMade = 0, extraMissed = 0;
    std::array<int, 3> twoPoint{}; // by pass, rush, catch
    bool found = false;
    // Number widths for aligned output; the caller sets them to 0 before the first entry when the
    // text is to be compressed.
    int w1 = 1, w2 = 2, w3 = 3;

    std::string w(int width, long long value) const
    {
        return IntToStrW(value, width);
    }

    // Describes a whole team unit from its own and its opponent's week. The text follows the
    // position's category list, so categories late in the list are the ones cut at 60 characters.
    // Without a valid pro team or opponent nothing is added.
    void teamUnit(int player, int position, int week)
    {
        const int proTeam = players().PlayerFantasy[player].proTeam;
        if (proTeam < 1 || proTeam > kProTeams) {
            return;
        }
        const TTeamWeekStats& own = TeamWeekStats(week, proTeam);
        const int opponent = own.opponentOrBye();
        if (opponent < 1 || opponent > kProTeams) {
            return;
        }
        const TTeamWeekStats& opp = TeamWeekStats(week, opponent);
        using T = TTeamWeekStats;
        const TScoringSettings& settings = scoringDefinitions().ScoringSettings;
        const PositionCategoryList& categories = scoringDefinitions().PositionCategories[position];
        // Kept across all categories of the unit and indexed by play number from 1.
        std::array<bool, T::kMaxPlays + 1> listed{};
        std::array<bool, T::kMaxPlays + 1> safety{};
        for (int place = 1; place <= categories.count; ++place) {
            const int c = categories.at(place);
            switch (c) {
            case 38:
                // Returns and blocks are left out at zero, while categories without such a test
                // are listed even then, so a shutout reads "PA:0".
                if (own.yards(T::PuntReturnYards) != 0) {
                    team.append(" PRetYds:" + num(own.yards(T::PuntReturnYards)));
                }
                break;
            case 42:
                if (own.yards(T::KickoffReturnYards) != 0) {
                    team.append(" KRetYds:" + num(own.yards(T::KickoffReturnYards)));
                }
                break;
            case 46:
                // What the unit forces is stored as the opponent's figure: recoveries are the
                // fumbles opp lost, sacks the times opp was sacked, points and yards allowed what
                // opp gained.
                team.append(" FR:" + num(opp.field(T::FumblesLost)));
                break;
            case 49:
                team.append(" I:" + num(own.field(T::InterceptionReturns)) + "-" +
                            num(own.yards(T::InterceptionReturnYards)));
                break;
            case 53:
                if (own.field(T::BlockedFieldGoals) != 0) {
                    team.append(" BlkFG:" + num(own.field(T::BlockedFieldGoals)));
                }
                break;
            case 56:
                if (own.field(T::BlockedPunts) != 0) {
                    team.append(" BlkPunt:" + num(own.field(T::BlockedPunts)));
                }
                break;
            case 61:
                team.append(" S:" + num(opp.field(T::TimesSacked)) + "-" + num(opp.yards(T::SackYardsLost)));
                break;
            case 69: {
                // Adds just the kinds of return that the settings count for this position: 80
                // kickoff and 25 punt yards with interception returns switched off give 105.
                long long yards = 0;
                if (settings.returnComponent(position, TScoringSettings::KickoffReturns)) {
                    yards += own.yards(T::KickoffReturnYards);
                }
                if (settings.returnComponent(position, TScoringSettings::PuntReturns)) {
                    yards += own.yards(T::PuntReturnYards);
                }
                if (settings.returnComponent(position, TScoringSettings::InterceptionReturns)) {
                    yards += own.yards(T::InterceptionReturnYards);
                }
                team.append("  RetYds:" + num(yards));
                break;
            }
            case 71:
                team.append(" PA:" + num(opp.field(T::NflPoints)));
                break;
            case 72:
                team.append(" YA:" + num(opp.yards(T::RushingYards) + opp.yards(T::PassingYards)));
                break;
            case 73:
                team.append(" PYA:" + num(opp.yards(T::PassingYards)));
                break;
            case 74:
                team.append(" RYA:" + num(opp.yards(T::RushingYards)));
                break;
            case 76:
                team.append(" 1D:" + num(opp.field(T::FirstDowns)));
                break;
            default:
                scoringPlays(own, c, listed, safety);
                break;
            }
        }
    }

    // The plays a return or safety category names; each play is listed (or counted) once however many
    // categories name it.
    template <typename Flags> void scoringPlays(const TTeamWeekStats& own, int category, Flags& listed, Flags& safety)
    {
        struct Label
        {
            int type, first, second;
            const char* text;
        };
        // Two categories can name the same type of play. With 36 and 37 both in the list, a
        // 70-yard punt return adds "PR:70," at the first and is skipped at the second.
        static constexpr Label kLabels[] = {
            {PuntReturnTD, 36, 37, "PR:"},          {KickoffReturnTD, 40, 41, "KR:"},
            {InterceptionReturnTD, 51, 52, "Int:"}, {DefensiveFumbleRecoveryTD, 47, 48, "FR:"},
            {BlockedFieldGoalTD, 54, 55, "BF:"},    {BlockedPuntTD, 57, 58, "BP:"},
        };
        for (int k = 1; k <= own.playCount(); ++k) {
            const ScoringPlay play = own.play(k);
            if (play.scoreType == Safety && category == 62 && !safety[static_cast<std::size_t>(k)]) {
                safety[static_cast<std::size_t>(k)] = true;
                ++safeties;
                continue;
            }
            for (const Label& l : kLabels) {
                if (play.scoreType == l.type && (category == l.first || category == l.second) &&
                    !listed[static_cast<std::size_t>(k)]) {
                    listed[static_cast<std::size_t>(k)] = true;
                    touchdowns.append(l.text + num(play.length) + ",");
                }
            }
        }
    }

    // Adds one stored entry. Kinds that use set() show the last entry of their kind; those that
    // use append() add up in the segment. Any entry marks the player as found, even if its values
    // print nothing.
    void entry(const TIndStatEntry& e)
    {
        found = true;
        const int v = e.value;
        switch (static_cast<StatKind>(e.kind)) {
        case StatKind::ScoringPlay:
            scoringPlay(e);
            break;
        case StatKind::Passing:
            // With b 20, a 31, c 1 and value 254 the text is "P:20-31-1-254".
            pass.set("P:" + w(w2, e.b) + "-" + w(w2, e.a) + "-" + w(w1, e.c) + "-" + w(w3, v));
            break;
        case StatKind::Rushing:
            rush.set("R:" + w(w2, e.a) + "-" + w(w3, v));
            break;
        case StatKind::Receiving:
            katch.set("C:" + w(w2, e.a) + "-" + w(w3, v));
            break;
        case StatKind::Tackles:
            // The last two figures are stored in halves: 3 is shown as 1.5.
            tackle.set("TAS:" + w(w2, e.a) + "-" + w(w2, e.b) + "-" + FloatToStrW(3, 1, e.c / 2.0) + "-" +
                       FloatToStrW(3, 1, v / 2.0));
            break;
        case StatKind::Interceptions:
            if (e.a != 0) {
                defensive.append(" I:" + num(e.a) + "-" + w(w2, v));
            }
            break;
        case StatKind::FumbleRecoveries:
            if (e.a != 0) {
                defensive.append(" FR:" + num(e.a) + "-" + w(w2, v));
            }
            break;
        case StatKind::BlockedKicks:
            if (e.b != 0) {
                defensive.append(" BP:" + num(e.b));
            }
            if (e.a != 0) {
                defensive.append(" BF:" + num(e.a));
            }
            break;
        case StatKind::Fumbles:
            fumble.set("F:" + num(e.a) + "-" + num(e.b));
            break;
        case StatKind::Punting:
            punting.append("Punts: " + w(w2, e.a) + "-" + w(w3, v));
            break;
        case StatKind::PuntReturns:
            punting.append(" PRs:" + w(w2, e.a) + "-" + w(w3, v));
            break;
        case StatKind::KickoffReturns:
            punting.append(" KRs:" + w(w2, e.a) + "-" + w(w3, v));
            break;
        case StatKind::SackedAsQuarterback:
            sacked.set("Sacked:" + w(w1, e.a) + "-" + w(w3, v));
            break;
        }
    }

    // Sorts a scoring play by its type in e.a. Types 1 to 9 pick a label by position, so type 4
    // with value 60 adds " PR60,"; field goals get their own list, and safeties, extra points and
    // two-point plays are just counted.
    void scoringPlay(const TIndStatEntry& e)
    {
        static constexpr const char* kLabels[] = {" P", " R", " C", " PR", " KR", " IR", " FR", " BF", " BP"};
        if (e.a >= 1 && e.a <= 9) {
            touchdowns.append(kLabels[e.a - 1] + num(e.value) + ",");
        } else if (e.a == FieldGoal) {
            fieldGoals.append(" " + num(e.value) + ",");
        } else if (e.a == Safety) {
            ++safeties;
        } else if (e.a == ExtraPoint) {
            // A value of 1 is a made kick, any other value a miss.
            ++(e.value == 1 ? extraMade : extraMissed);
        } else if (e.a >= TwoPointPass && e.a <= TwoPointReceive) {
            ++twoPoint[static_cast<std::size_t>(e.a - TwoPointPass)];
        }
    }

    std::string assemble(int position, bool compress)
    {
        // Field goals and extra points become one segment. Kicks of 32 and 45 with 3 of 4 extra
        // points give "FGs: 32, 45  XPs:3/4"; compressed, the goals read "FGs:32,45".
        std::string goals;
        if (!fieldGoals.empty()) {
            goals = "FGs:" + withoutLastComma(fieldGoals.str());
            if (compress) {
                goals = withoutBlanks(goals);
            }
        }
        if (extraMade + extraMissed > 0) {
            const std::string xp = "XPs:" + num(extraMade) + "/" + num(extraMade + extraMissed);
            goals = goals.empty() ? xp : goals + "  " + xp;
        }
        fieldGoals.set(goals);
        // The segments that come first for the position. Sacked, tackle and team are added nowhere
        // else, so they show just for the positions that list them here.
        std::vector<Segment*> leading;
        switch (position) {
        case 2:
            leading = {&pass, &rush, &katch, &sacked};
            break;
        case 3:
        case 14:
            leading = {&rush, &katch, &pass};
            break;
        case 4:
        case 5:
            leading = {&katch, &rush, &pass};
            break;
        case 6:
            leading = {&fieldGoals};
            break;
        case 7:
            leading = {&punting};
            break;
        case kSpecialTeams:
        case kTeamDefense:
            leading = {&team};
            break;
        case 11:
        case 12:
        case 13:
        case 15:
        case 16:
        case 17:
        case 18:
            leading = {&tackle};
            break;
        default:
            break;
        }
        std::string text;
        for (std::size_t i = 0; i < leading.size(); ++i) {
            text += (i == 0 ? "" : "  ") + leading[i]->take();
        }
        // Adds what the position did not put in front. Segments already taken are empty and leave
        // a lone blank, which reduceBlankRuns removes along with the number padding.
        for (Segment* s : {&pass, &rush, &katch, &fieldGoals, &punting}) {
            text += " " + s->str();
        }
        text = reduceBlankRuns(text);
        if (!fumble.empty()) {
            text += " " + fumble.str();
        }
        // Names the kinds that occurred: one by pass and two by catch give "2pt:1P2C".
        if (twoPoint != std::array<int, 3>{}) {
            std::string counts = "2pt:";
            const char* by[] = {"P", "R", "C"};
            for (std::size_t k = 0; k < 3; ++k) {
                if (twoPoint[k] != 0) {
                    counts += num(twoPoint[k]) + by[k];
                }
            }
            text += " " + counts;
        }
        if (!defensive.empty()) {
            text += " " + defensive.str();
        }
        if (safeties != 0) {
            text += " Saf:" + num(safeties);
        }
        if (!touchdowns.empty()) {
            const std::string list = " TD:" + withoutLastComma(touchdowns.str());
            text += " " + (compress ? withoutBlanks(list) : list);
        }
        if (!manual.empty()) {
            // Each manual score brings its own leading blank, so none is added in front.
            text += manual.str() + " ";
        }
        // Empty leading segments leave blanks at the front; a text of nothing but blanks becomes
        // empty.
        text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
        return text;
    }
};

int currentWeek()
{
    return program().CurrentWeek;
}

bool statsWeek(int week)
{
    return week >= 1 && week <= kStatsWeeks;
}

} // namespace

// Builds the index for the week current at this moment; text() reads the current week again, so
// the week must not change between the two. It keeps pointers to the entries, which have to stay
// in place as long as the object is used. Outside the statistics weeks the index is empty.
StatDetailTexts::StatDetailTexts()
{
    const int week = currentWeek();
    if (!statsWeek(week)) {
        return;
    }
    for (const TIndStatEntry& e : IndStatEntries(week)) {
        m_entries.emplace_back(e.player, &e);
    }
    // Stable, because the stored order of a player's entries decides which set() wins and how
    // appended parts follow each other.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
}

std::string StatDetailTexts::text(int player) const
{
    const ProgramState& p = program();
    const int week = p.CurrentWeek;
    const bool compress = reportState().CurrentReport.Compress;
    Detail d;
    if (compress) {
        d.w1 = d.w2 = d.w3 = 0;
    }
    const int position = players().PlayerData[player].position();
    if ((position == kSpecialTeams || position == kTeamDefense) && statsWeek(week)) {
        d.teamUnit(player, position, week);
    }
    // Relies on the constructor's sort: jumps to the player's first entry, and the loop stops at
    // the next player.
    const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), player,
                                        [](const auto& e, int number) { return e.first < number; });
    for (auto it = first; it != m_entries.end() && it->first == player; ++it) {
        d.entry(*it->second);
    }
    const ManualScoreTables& m = manualScores();
    for (int n = 1; n <= manualScoreCount(); ++n) {
        const TManualScore& score = m.ManualScores[n];
        const ManualScoreTarget target = manualScoreTarget(score);
        if (score.season() == p.CurrentSeason && score.week() == week &&
            target.kind == ManualScoreTarget::Kind::Player && target.number == player) {
            d.found = true;
            d.manual.append(" MS:" + FormatPlayerPoints(false, score.points()));
        }
    }
    // A player with neither entries nor manual scores gets an empty text. Positions 9 and 10 go on
    // regardless, since teamUnit() does not set found.
    if (!d.found && position != kSpecialTeams && position != kTeamDefense) {
        return {};
    }
    return d.assemble(position, compress);
}

// Indexes the whole week for a single player; for many players, keep one StatDetailTexts and call
// text() on it.
std::string BuildStatDetailText(int player)
{
    return StatDetailTexts().text(player);
}

// Breaks after the last blank that fits: "P:20-31 R:3-12" at width 10 gives "P:20-31 " and
// "R:3-12". Without such a blank it cuts at the width itself. The second part is not limited and
// may be longer than the width.
std::pair<std::string, std::string> SplitDetailText(const std::string& text, int width)
{
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    if (text.size() <= w) {
        return {text, {}};
    }
    // At width 0, w - 1 would wrap to the largest size; the test avoids that and the whole text
    // goes to the second part.
    const std::size_t blank = w == 0 ? std::string::npos : text.rfind(' ', w - 1);
    const std::size_t cut = blank == std::string::npos ? w : blank + 1;
    return {text.substr(0, cut), text.substr(cut)};
}

} // namespace quil
