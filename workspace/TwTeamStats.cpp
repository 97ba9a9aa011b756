// SPDX-License-Identifier: MIT
#include "workspace/TwTeamStats.h"

#include "workspace/DialogKit.h"
#include "workspace/DialogRunner.h"
#include "workspace/StatsFormKit.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <limits>

namespace quil {
namespace {

// Edits one team's statistics as number fields, an opponent choice and a grid of scoring plays.
// The TeamStatsEditor holds the form; FormCreate fills the controls from it, and readControls
// copies them back when the dialog is accepted. kTeamFormFields drives both directions: its index
// selects the form value and its control name finds the spin box. The plays have no such table, so
// the column order in teamPlayColumns, FormCreate and readControls must be changed together.
constexpr int kClientWidth = 602;
constexpr int kClientHeight = 427;

// Columns with a choice list pass 0 and 0 as their range; the number columns have an empty list
// and real limits.
std::vector<PlayColumn> teamPlayColumns()
{
    std::vector<std::string> types;
    // Safety is the last score type and is included, while the points-after loop stops before its
    // count.
    for (int t = 0; t <= Safety; ++t) {
        types.emplace_back(ScoreTypeName(t));
    }
    std::vector<std::string> after;
    for (int t = 0; t < kPointsAfterTypeCount; ++t) {
        after.emplace_back(PointsAfterTypeName(t));
    }
    constexpr int kShortMin = std::numeric_limits<std::int16_t>::min();
    constexpr int kShortMax = std::numeric_limits<std::int16_t>::max();
    return {{"Score Type", types, 0, 0},
            {"Yds", {}, kShortMin, kShortMax},
            {"Min", {}, 0, 255},
            {"Sec", {}, 0, 255},
            {"Points After", after, 0, 0}};
}

// Field rows in the dialog's tab order after the opponent.
const std::vector<FormRow>& teamRows()
{
    static const std::vector<FormRow> rows = {
        {"Points:", "", {"sfPointsFor"}},
        {"Possession Time:", "Minutes - Seconds", {"sfMin", "sfSec"}},
        {"&Rushing:", "Attempts - Yards", {"sfRushAtt", "sfRushYards"}},
        {"Passing:", "Completions - Attempts - Ints - Yards", {"sfPassComp", "sfPassAtt", "sfPassInt", "sfPassYards"}},
        {"Sacked:", "Times Sacked - Sacked Yards", {"sfSacked", "sfSackedYards"}},
        {"&First Downs:",
         "First Downs - By Rushing - By Passing - By Penalty",
         {"sfFirstDowns", "sfFirstDownRush", "sfFirstDownPass", "sfFirstDownPenalty"}},
        {"Third Downs:", "Third Downs Made - Attempted", {"sfThirdDownMade", "sfThirdDownAttempt"}},
        {"Fourth Downs:", "Fourth Downs Made - Attempted", {"sfFourthDownMade", "sfFourthDownAttempt"}},
        {"F&umbles:", "Fumbles - Fumbles Lost", {"sfFumbles", "|Lost:", "sfFumblesLost"}},
        {"Pu&nts:", "Punts - Yards", {"sfPunts", "sfPuntYards"}},
        {"&Punt Returns:", "Punt Returns - Punt Return Yards", {"sfPuntReturns", "sfPuntReturnYards"}},
        {"&Kickoff Ret:", "Kickoff Returns - Kickoff Return Yards", {"sfKickoffReturns", "sfKickoffReturnYards"}},
        {"&Int Returns:", "Int Returns - Int Return Yards", {"sfIntReturns", "sfIntReturnYards"}},
        {"Penalties:", "Penalties - Yards Lost", {"sfPenalties", "sfPenaltyYards"}},
        {"&Blocked Punts/FGs/XPs:", "", {"sfBlockedPunts", "sfBlockedFGs", "sfBlockedXPs"}},
    };
    return rows;
}

} // namespace

// The editor is built before the body runs, as FormCreate reads its form straight away.
TwTeamStats::TwTeamStats(int unit, QWidget* parent) : QDialog(parent), m_editor(unit)
{
    FormCreate();
}

void TwTeamStats::FormCreate()
{
    setObjectName(QStringLiteral("TwTeamStats"));
    setWindowTitle(qtext(kTeamStatsCaption));
    const TeamStatsForm& form = m_editor.form;

    QLabel* slTeamName = namedLabel(this, "slTeamName", m_editor.teamNameText());
    QFont bold = slTeamName->font();
    bold.setBold(true);
    slTeamName->setFont(bold);
    sfOpponent = new QComboBox(this);
    sfOpponent->setObjectName(QStringLiteral("sfOpponent"));
    fillChoices(*sfOpponent, proTeamChoices("(none)"), form.values[kTeamFormOpponent]);
    QLabel* slWeekNum = namedLabel(this, "slWeekNum", statsWeekText());
    QLabel* slBye = namedLabel(this, "slBye", kByeText);
    slBye->setFont(bold);
    slBye->setStyleSheet(QStringLiteral("color: navy"));
    slBye->setVisible(statsByeWeek(m_editor.team()));

    for (std::size_t i = 0; i < kTeamFormFields.size(); ++i) {
        const TeamFormField& f = kTeamFormFields[i];
        // The opponent is a choice, already filled above, and gets no spin box.
        if (i == kTeamFormOpponent) {
            continue;
        }
        // Yards can be negative and use the signed 16-bit range; the other fields run from 0 to
        // 255. A spin box clamps, so a value outside its range would show as the nearest limit.
        QSpinBox* box = f.yards ? numberField(this, f.control, std::numeric_limits<std::int16_t>::min(),
                                              std::numeric_limits<std::int16_t>::max())
                                : numberField(this, f.control, 0, 255);
        box->setValue(form.values[i]);
    }

    std::vector<std::vector<int>> rows;
    for (const TeamPlayRow& p : form.plays) {
        // This order is that of teamPlayColumns and differs from the member order readControls has
        // to write.
        rows.push_back({p.scoreType, p.yards, p.minute, p.second, p.pointsAfter});
    }
    auto* grid = new PlayGridModel(teamPlayColumns(), std::move(rows), this);
    sfTable = new PlayGridView(grid, this);
    QLabel* tableLabel = namedLabel(this, "", "&Touchdowns and Field Goals:");
    tableLabel->setBuddy(sfTable);

    const DialogButtons buttons = dialogButtons(*this, kTeamStatsHelpContext);

    auto* title = new QHBoxLayout;
    title->addWidget(slTeamName);
    title->addWidget(sfOpponent);
    title->addStretch(1);
    title->addWidget(slBye);
    title->addWidget(slWeekNum);
    layOutEditor(*this, title, sfOpponent, teamRows(), tableLabel, sfTable, buttons);

    fixAndCentre(*this, kClientWidth, kClientHeight);
    sfOpponent->setFocus();
}

void TwTeamStats::readControls()
{
    TeamStatsForm& form = m_editor.form;
    form.values[kTeamFormOpponent] = choiceValue(*sfOpponent);
    for (std::size_t i = 0; i < kTeamFormFields.size(); ++i) {
        if (i == kTeamFormOpponent) {
            continue;
        }
        // A field whose spin box isn't found keeps the value it had in the form.
        if (const auto* box = findChild<QSpinBox*>(QString::fromUtf8(kTeamFormFields[i].control))) {
            form.values[i] = box->value();
        }
    }
    const auto& rows = sfTable->grid().rows();
    // The shorter of the two lists sets the limit, so the number of plays in the form never
    // changes here.
    for (std::size_t k = 0; k < form.plays.size() && k < rows.size(); ++k) {
        const std::vector<int>& r = rows[k];
        // The grid holds points after last, the form holds it second. A grid row of 2, 30, 5, 12,
        // 1 becomes score type 2, points after 1, yards 30, minute 5, second 12.
        form.plays[k] = {r[0], r[4], r[1], r[2], r[3]};
    }
}

void TwTeamStats::accept()
{
    // A cell still being edited has not reached the grid yet; without this step readControls would
    // take its old value.
    sfTable->commitOpenEditor();
    readControls();
    // The editor works on the form, so the controls must have been read by now. Closing comes
    // last, once the editor has returned.
    m_editor.ok();
    QDialog::accept();
}

void EditTeamStats(int unit, QWidget* parent)
{
    TwTeamStats dialog(unit, parent);
    runDialog(dialog);
}

} // namespace quil
