// SPDX-License-Identifier: MIT
#include "workspace/TwPreferences.h"

#include "core/UiPort.h"
#include "workspace/DialogRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace quil {
namespace {

// Builds the preferences dialog, fills its controls from PreferencesModel and reads them back as
// one PreferencesChoices. ShowPreferences drives it: the dialog is constructed, run modally, and
// its choices are then handed to the model's accept(), or cancel() is called instead. The
// auto-open file and the folders take another path: their buttons call the model at once, and the
// button text is then read back from the settings or the model, so choices() carries no paths. The
// constructor creates the widgets first, then connects them, then fills them, because each step
// uses what the previous one made.
QString qtext(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A path on a button: "&" would otherwise mark an accelerator and vanish.
QString buttonPath(std::string_view path)
{
    QString text = qtext(path);
    // Doubling makes Qt draw one literal ampersand: "A&B" is stored as "A&&B" and appears as
    // "A&B".
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

// Hands the same pointer back with its own type, so a widget can be created, named and assigned to
// its member in one expression.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

// Auto-default is on by default for buttons in a dialog, and a focused path button would then take
// the Enter key. Turning it off leaves Enter to OK.
QPushButton* pathButton(QWidget* parent, const char* name)
{
    auto* b = named(new QPushButton(parent), name);
    b->setAutoDefault(false);
    b->setMinimumWidth(360);
    return b;
}

// The plain format stops Qt from guessing whether a caption is rich text and rendering any markup
// in it.
QLabel* plainLabel(const char* text, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

TwPreferences::TwPreferences(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TwPreferences"));
    setWindowTitle(qtext(kPreferencesCaption));

    auto* outer = new QVBoxLayout(this);
    sfNotebook = named(new QTabWidget(this), "sfNotebook");
    outer->addWidget(sfNotebook, 1);

    // League
    auto* league = new QWidget(sfNotebook);
    auto* leagueLayout = new QVBoxLayout(league);
    auto* panel = named(new QGroupBox(league), "Panel1");
    auto* panelLayout = new QVBoxLayout(panel);
    sfAutoOpenFile = named(new QCheckBox(QStringLiteral("Auto Open League File:"), panel), "sfAutoOpenFile");
    // Both radio buttons have the panel as parent, which makes Qt treat them as one exclusive
    // group: checking one unchecks the other.
    sfSpecificLeague = named(new QRadioButton(QStringLiteral("Specific League"), panel), "sfSpecificLeague");
    sfLastLeague = named(new QRadioButton(QStringLiteral("Open the Last League that was Used"), panel), "sfLastLeague");
    sfAutoOpenFileName = pathButton(panel, "sfAutoOpenFileName");
    panelLayout->addWidget(sfAutoOpenFile);
    auto* specificRow = new QHBoxLayout;
    specificRow->addWidget(sfSpecificLeague);
    specificRow->addWidget(sfAutoOpenFileName, 1);
    panelLayout->addLayout(specificRow);
    panelLayout->addWidget(sfLastLeague);
    leagueLayout->addWidget(panel);
    auto* teamForm = new QFormLayout;
    sfTeam = named(new QComboBox(league), "sfTeam");
    teamForm->addRow(plainLabel("Select your Team for this League:", league), sfTeam);
    // Kept as a member because eventFilter() compares the watched object with it.
    Label6 = named(plainLabel("Enter your Team Password:", league), "Label6");
    sfPassword = named(new QLineEdit(league), "sfPassword");
    sfPassword->setEchoMode(QLineEdit::Password);
    teamForm->addRow(Label6, sfPassword);
    leagueLayout->addLayout(teamForm);
    leagueLayout->addStretch(1);
    sfNotebook->addTab(league, QStringLiteral("League"));

    // Directories (Folders)
    auto* folders = new QWidget(sfNotebook);
    auto* folderForm = new QFormLayout(folders);
    sfLeagueDir = pathButton(folders, "sfLeagueDir");
    sfOwnerFileDir = pathButton(folders, "sfOwnerFileDir");
    sfReportDir = pathButton(folders, "sfReportDir");
    folderForm->addRow(plainLabel("League Files:", folders), sfLeagueDir);
    folderForm->addRow(plainLabel("Weekly Owner Files:", folders), sfOwnerFileDir);
    folderForm->addRow(plainLabel("Reports:", folders), sfReportDir);
    sfReportType = named(new QComboBox(folders), "sfReportType");
    // The order matters: the item's index is the stored report type, 0 for RTF, 1 for <PRE> HTML
    // and 2 for plain text. The report viewer turns the same number into its save filter.
    sfReportType->addItems(
        {QStringLiteral("Rich Text (RTF)"), QStringLiteral("<PRE> HTML Format"), QStringLiteral("Plain Text Format")});
    folderForm->addRow(plainLabel("Default Report Type for \"Standard\" Reports:", folders), sfReportType);
    sfNotebook->addTab(folders, QStringLiteral("Directories (Folders)"));

    // Other
    auto* other = new QWidget(sfNotebook);
    auto* otherLayout = new QVBoxLayout(other);
    sfUseLastSeason =
        named(new QCheckBox(
                  QStringLiteral(
                      "Use Last Year's Stats for Reports (select this option in the Preseason to test your league)"),
                  other),
              "sfUseLastSeason");
    otherLayout->addWidget(sfUseLastSeason);
    auto* formatForm = new QFormLayout;
    sfFanTeamFormat = named(new QComboBox(other), "sfFanTeamFormat");
    formatForm->addRow(plainLabel("Format for Fantasy Team Names in \"Team Selection Lists\":", other),
                       sfFanTeamFormat);
    otherLayout->addLayout(formatForm);
    sfHideNoTeam =
        named(new QCheckBox(QStringLiteral("Hide Players that are NOT on any Pro Team"), other), "sfHideNoTeam");
    // Hidden, yet still set by fill() and read by choices(), so the stored value passes through OK
    // unchanged.
    sfHideNoTeam->setVisible(false);
    otherLayout->addWidget(sfHideNoTeam);
    otherLayout->addStretch(1);
    sfNotebook->addTab(other, QStringLiteral("Other"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    ok->setDefault(true);
    auto* cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
    cancel->setAutoDefault(false);
    auto* help = named(new QPushButton(QStringLiteral("&Help"), this), "HelpBtn");
    help->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    outer->addLayout(buttons);

    // OK and Cancel merely end the modal run with a result; storing or restoring the settings is
    // left to ShowPreferences.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &TwPreferences::HelpBtnClick);
    // toggled also fires when code changes the check state, so the dependent controls follow
    // fill() as well as the user's clicks.
    connect(sfAutoOpenFile, &QCheckBox::toggled, this, &TwPreferences::sfAutoOpenFileClick);
    connect(sfAutoOpenFileName, &QPushButton::clicked, this, &TwPreferences::sfAutoOpenFileNameClick);
    connect(sfLeagueDir, &QPushButton::clicked, this, [this] { folderClick(PreferencesFolder::League); });
    connect(sfOwnerFileDir, &QPushButton::clicked, this, [this] { folderClick(PreferencesFolder::OwnerFiles); });
    connect(sfReportDir, &QPushButton::clicked, this, [this] { folderClick(PreferencesFolder::Reports); });
    Label6->installEventFilter(this);

    fill();
    // A new check box starts unchecked, so filling it with false changes nothing and emits no
    // toggled signal. Without this call the file button and both radio buttons would stay enabled
    // in that case.
    sfAutoOpenFileClick();
    // Not resizable: the layout's size in the desktop's font, never below the window's own size.
    setFixedSize(sizeHint().expandedTo(QSize(585, 352)));
    // The available area leaves out taskbars and docks. With no primary screen the pointer is null
    // and the dialog keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// The team and format lists must be filled before their indexes are set, since a combo box can't
// select a row it doesn't have yet.
void TwPreferences::fill()
{
    for (const std::string& item : PreferencesModel::teamItems()) {
        sfTeam->addItem(qtext(item));
    }
    for (const std::string& item : PreferencesModel::fanTeamFormatItems()) {
        sfFanTeamFormat->addItem(qtext(item));
    }
    const PreferencesChoices c = m_model.initialChoices();
    sfTeam->setCurrentIndex(c.team);
    sfPassword->setText(qtext(c.password));
    sfUseLastSeason->setChecked(c.useLastSeason);
    sfAutoOpenFile->setChecked(c.autoOpenFile);
    // Read from the settings because PreferencesChoices has no field for the file;
    // sfAutoOpenFileNameClick() refreshes the text from the same place.
    sfAutoOpenFileName->setText(buttonPath(program().Settings.AutoOpenFileName));
    // The two radio buttons get opposite values, so exactly one ends up checked whichever way the
    // setting stands.
    sfLastLeague->setChecked(c.lastLeague);
    sfSpecificLeague->setChecked(!c.lastLeague);
    showFolder(PreferencesFolder::League);
    showFolder(PreferencesFolder::OwnerFiles);
    showFolder(PreferencesFolder::Reports);
    sfReportType->setCurrentIndex(c.reportType);
    sfFanTeamFormat->setCurrentIndex(c.fanTeamFormat);
    sfHideNoTeam->setChecked(c.hideNoTeam);
}

// A snapshot of the controls that changes no setting. It has to be taken while the dialog still
// exists.
PreferencesChoices TwPreferences::choices() const
{
    PreferencesChoices c;
    // A combo box without a selection reports -1; that becomes 0, the first item. The two other
    // lists below are treated alike.
    c.team = std::max(sfTeam->currentIndex(), 0);
    c.password = sfPassword->text().toStdString();
    c.useLastSeason = sfUseLastSeason->isChecked();
    c.autoOpenFile = sfAutoOpenFile->isChecked();
    c.lastLeague = sfLastLeague->isChecked();
    c.reportType = std::max(sfReportType->currentIndex(), 0);
    c.fanTeamFormat = std::max(sfFanTeamFormat->currentIndex(), 0);
    c.hideNoTeam = sfHideNoTeam->isChecked();
    return c;
}

// Reports leaves the switch and shares the final return, so a value outside the enumeration also
// yields the reports button and the result is never null.
QPushButton* TwPreferences::folderButton(PreferencesFolder folder) const
{
    switch (folder) {
    case PreferencesFolder::League:
        return sfLeagueDir;
    case PreferencesFolder::OwnerFiles:
        return sfOwnerFileDir;
    case PreferencesFolder::Reports:
        break;
    }
    return sfReportDir;
}

void TwPreferences::showFolder(PreferencesFolder folder)
{
    folderButton(folder)->setText(buttonPath(PreferencesModel::folderField(folder)));
}

// Changes just the enabled state. The file name and the chosen radio button are kept while
// auto-open is off and are there again when it is turned back on.
void TwPreferences::sfAutoOpenFileClick()
{
    const bool on = sfAutoOpenFile->isChecked();
    sfAutoOpenFileName->setEnabled(on);
    sfSpecificLeague->setEnabled(on);
    sfLastLeague->setEnabled(on);
}

void TwPreferences::sfAutoOpenFileNameClick()
{
    if (m_model.chooseAutoOpenFile()) {
        sfAutoOpenFileName->setText(buttonPath(program().Settings.AutoOpenFileName));
    }
}

// The button is redrawn from the model whatever the outcome of the choice, so no result has to be
// checked here.
void TwPreferences::folderClick(PreferencesFolder folder)
{
    m_model.chooseFolder(folder);
    showFolder(folder);
}

void TwPreferences::HelpBtnClick()
{
    ui().showHelp(kPreferencesHelpContext);
}

bool TwPreferences::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label6 && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::AltModifier;
        // Both keys must be down: with Ctrl alone the masked value is Ctrl, which differs from the
        // pair. Masking first lets further modifiers such as Shift be held too.
        if (press->button() == Qt::RightButton && (press->modifiers() & both) == both) {
            PreferencesModel::revealStoredPassword();
            // Returning true consumes the press, so the label doesn't handle it; other events go
            // on to the base class.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ShowPreferences(QWidget* parent)
{
    std::unique_ptr<TwPreferences> dialog;
    {
        // The inner block ends the busy cursor once the dialog is built, before the modal run
        // starts waiting for the user.
        BusyCursor busy;
        dialog = std::make_unique<TwPreferences>(parent);
    }
    if (runDialog(*dialog) == QDialog::Accepted) {
        // The dialog is hidden by now but still owned by the pointer, so its controls can be read.
        dialog->model().accept(dialog->choices());
        return true;
    }
    dialog->model().cancel();
    return false;
}

} // namespace quil
