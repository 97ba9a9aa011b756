// SPDX-License-Identifier: MIT
#include "workspace/TwIndividualStats.h"

#include "owner/TeamStatsEditor.h"
#include "workspace/DialogKit.h"
#include "workspace/DialogRunner.h"
#include "workspace/StatsFormKit.h"

#include <QDoubleSpinBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <limits>

namespace quil {
namespace {

// Edits one player's statistics for the week through an IndividualStatsEditor, whose form struct
// is the meeting point of controls and data. FormCreate makes a box for each entry of
// kIndFormFields, adds two half-step boxes for sacks and a grid of scoring plays, and fills them
// from the form. On OK, accept closes any open grid cell, readControls copies everything back into
// the form, and the editor decides whether the dialog may close. Controls are found again by
// object name, so the names tie the two directions together.
constexpr int kClientWidth = 553;
constexpr int kClientHeight = 444;
constexpr int kShortMin = std::numeric_limits<std::int16_t>::min();
constexpr int kShortMax = std::numeric_limits<std::int16_t>::max();

// The column order here (type, yards, minute, second) is the order in which FormCreate fills a row
// and readControls takes it apart; change all three together.
std::vector<PlayColumn> playerPlayColumns()
{
    std::vector<std::string> types;
    // The names are added from 0 upwards, so a name's place in the list equals its score type
    // number.
    for (int t = 0; t < kScoreTypeCount; ++t) {
        types.emplace_back(ScoreTypeName(t));
    }
    return {{"Score Type", types, 0, 0}, {"Yds", {}, kShortMin, kShortMax}, {"Min", {}, 0, 255}, {"Sec", {}, 0, 255}};
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The sfSacks and sfSackYards entries are the object names that FormCreate gives its two
// half-step boxes.
const std::vector<FormRow>& playerRows()
{
    static const std::vector<FormRow> rows = {
        {"Passing:",
         "Completions - Attempts - Interceptions - Yards",
         {"sfPassComp", "sfPassAtt", "sfPassInt", "sfPassYards"}},
        {"&Rushing:", "Rushes - Yards - Longest", {"sfRushAtt", "sfRushYards", "sfRushLong"}},
        {"Re&ceiving:", "Receptions - Yards - Longest", {"sfRecAtt", "sfRecYards", "sfRecLong"}},
        {"Sacks against QB:", "Number of Times Sacked - Yards Sacked", {"sfQBSacks", "sfQBSackYards"}},
        {"F&umbles:", "", {"sfFumbles", "|Lost:", "sfFumblesLost"}},
        {"Pu&nts:",
         "Number of Punts - Yards - Inside 20 - Longest",
         {"sfPunts", "sfPuntYards", "sfPuntsIn20", "sfPuntLong"}},
        {"&Tackles - Assists - Sacks - Yds:", "", {"sfTackles", "sfAssists", "sfSacks", "sfSackYards"}},
        {"&Interceptions:",
         "Number of Ints - Yards - Longest - Passes Defensed",
         {"sfInts", "sfIntYards", "sfIntLong", "sfPassesDefensed"}},
        {"Fumble Reco&veries:", "Number of FRs - Yards - Forced Fumbles", {"sfFRs", "sfFRYards", "sfFFs"}},
        {"&Punt Returns:",
         "Number of Punt Returns - Yards - Longest - Fair Catches",
         {"sfPuntRet", "sfPuntRetYards", "sfPuntRetLong", "sfFairCatches"}},
        {"&Kickoff Returns:",
         "Number of Kickoff Returns - Yards - Longest",
         {"sfKickRet", "sfKickRetYards", "sfKickRetLong"}},
        {"&Blocked Punts/FGs/XPs:",
         "Blocked Punts - Blocked FGs - Blocked XPs",
         {"sfBlockedPunts", "sfBlockedFGs", "sfBlockedXPs"}},
    };
    return rows;
}

QDoubleSpinBox* halvesField(QWidget* parent, const char* name, double min, double max, double value)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setDecimals(1);
    // The range is set before the value because the box clamps what it is given: under Qt's
    // default top of 99.99, a value of 120.5 would be cut.
    box->setRange(min, max);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignRight);
    box->setValue(value);
    return box;
}

} // namespace

TwIndividualStats::TwIndividualStats(int player, QWidget* parent) : QDialog(parent), m_editor(player)
{
    FormCreate();
}

void TwIndividualStats::FormCreate()
{
    setObjectName(QStringLiteral("TwIndividualStats"));
    setWindowTitle(qtext(kIndividualStatsCaption));
    const IndStatsForm& form = m_editor.form;

    QLabel* slWeekNum = namedLabel(this, "slWeekNum", statsWeekText());
    QLabel* slPlayerName = namedLabel(this, "slPlayerName", m_editor.playerNameText());
    QFont title = slPlayerName->font();
    title.setBold(true);
    title.setUnderline(true);
    slPlayerName->setFont(title);
    slPlayerName->setStyleSheet(QStringLiteral("color: maroon"));
    QLabel* slTeam = namedLabel(this, "slTeam", m_editor.teamText());
    QLabel* slBye = namedLabel(this, "slBye", kByeText);
    QFont bold = slBye->font();
    bold.setBold(true);
    slBye->setFont(bold);
    slBye->setStyleSheet(QStringLiteral("color: navy"));
    slBye->setVisible(m_editor.bye());

    // The kind picks the range: counts take 0 to 255, yards the span of a 16-bit short, longest
    // gains -128 to 127. A new kind needs its own case, since box is used right after the switch.
    for (const IndFormField& f : kIndFormFields) {
        QSpinBox* box = nullptr;
        switch (f.kind) {
        case IndFieldKind::Count:
            box = numberField(this, f.control, 0, 255);
            break;
        case IndFieldKind::Yards:
            box = numberField(this, f.control, kShortMin, kShortMax);
            break;
        case IndFieldKind::Longest:
            box = numberField(this, f.control, -128, 127);
            break;
        }
        // The member pointer in the table picks the form field; readControls uses the same pointer
        // for the way back.
        box->setValue(form.*f.member);
    }
    // These two are held in halves, so they stay out of the integer table. 127.5 is 255 halves,
    // and -16384 to 16383.5 is the 16-bit range counted in halves.
    halvesField(this, "sfSacks", 0.0, 127.5, form.sacks);
    halvesField(this, "sfSackYards", -16384.0, 16383.5, form.sackYards);

    std::vector<std::vector<int>> rows;
    for (const IndPlayRow& p : form.plays) {
        rows.push_back({p.scoreType, p.yards, p.minute, p.second});
    }
    auto* grid = new PlayGridModel(playerPlayColumns(), std::move(rows), this);
    sfTable = new PlayGridView(grid, this);
    // As the grid's buddy, the label passes its Alt+S key on to sfTable.
    QLabel* tableLabel = namedLabel(this, "", "Touchdowns and Other &Scores");
    tableLabel->setBuddy(sfTable);

    const DialogButtons buttons = dialogButtons(*this, kIndividualStatsHelpContext);

    auto* head = new QHBoxLayout;
    head->addWidget(slWeekNum);
    head->addWidget(slPlayerName);
    head->addStretch(1);
    head->addWidget(slTeam);
    head->addWidget(slBye);
    layOutEditor(*this, head, nullptr, playerRows(), tableLabel, sfTable, buttons);

    fixAndCentre(*this, kClientWidth, kClientHeight);
    const std::string focus = m_editor.firstFocus();
    // With no field named by the editor, the focus starts at the pass completions. A name that
    // matches no widget leaves the focus as it is.
    QWidget* first =
        focus.empty() ? findChild<QWidget*>(QStringLiteral("sfPassComp")) : findChild<QWidget*>(qtext(focus));
    if (first != nullptr) {
        first->setFocus();
    }
}

void TwIndividualStats::readControls()
{
    IndStatsForm& form = m_editor.form;
    // A table entry without a box is skipped, and its form field keeps the value it had.
    for (const IndFormField& f : kIndFormFields) {
        if (const auto* box = findChild<QSpinBox*>(QString::fromUtf8(f.control))) {
            form.*f.member = box->value();
        }
    }
    // Not tested for null: FormCreate makes both boxes under these names.
    form.sacks = findChild<QDoubleSpinBox*>(QStringLiteral("sfSacks"))->value();
    form.sackYards = findChild<QDoubleSpinBox*>(QStringLiteral("sfSackYards"))->value();
    const auto& rows = sfTable->grid().rows();
    // The form takes the grid's row count, so removed plays drop out and added ones get a place.
    form.plays.resize(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::vector<int>& r = rows[k];
        form.plays[k] = {r[0], r[1], r[2], r[3]};
    }
}

void TwIndividualStats::accept()
{
    // This comes before readControls, which sees only what the grid model holds; text still in a
    // cell editor would be lost.
    sfTable->commitOpenEditor();
    readControls();
    // When ok() returns false the dialog stays open with the user's entries in the controls.
    if (m_editor.ok()) {
        QDialog::accept();
    }
}

void EditIndividualStats(int player, QWidget* parent)
{
    // The refusal comes before the dialog is built, so no editor is set up for a head coach.
    if (IndividualStatsEditor::refuseHeadCoach(player)) {
        return;
    }
    TwIndividualStats dialog(player, parent);
    runDialog(dialog);
}

} // namespace quil
