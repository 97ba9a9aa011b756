// SPDX-License-Identifier: MIT
#include "workspace/TwReport.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "owner/RegistryKeys.h"
#include "owner/SettingsTable.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "reports/ReportFiles.h"
#include "reports/ReportState.h"
#include "reports/ui/ReportWindows.h"
#include "workspace/DialogRunner.h"
#include "workspace/FormState.h"
#include "workspace/ReportPrinter.h"
#include "workspace/TwPreferences.h"

#include <QAction>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace quil {
namespace {

// Shows a report in an editable window and loads, saves, appends, searches and prints it. Text
// travels as an RtfDocument: setReportDocument() turns its runs into a QTextDocument, and
// reportDocumentContent() turns the edited document back into runs for saving. ShowReportViewer
// starts from the report work file, OpenSavedReport from a file the user picks, and PrintReport
// prints the work file without a viewer. The viewer's state is the file name, the page setup, the
// recent list and a printer; view options, report folder and last search text live in program()
// and are shared between viewers.
constexpr double kTwipsPerInch = 1440.0;

// The length comes from the view, so the text needs no terminating zero.
QString qtext(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Paste takes plain text only: a report keeps its one font.
class ReportTextEdit : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

protected:
    // Pasting and dropping both arrive here. The text is inserted with the cursor's current
    // format, and data without a text form is ignored.
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source->hasText()) {
            textCursor().insertText(source->text());
        }
    }
};

// The slots are filled from the front, so the first empty one ends the list and later slots aren't
// read.
std::vector<std::string> readRecent(const SettingsStore& store)
{
    std::vector<std::string> recent;
    for (const Setting* s : settings::kReportRecentFiles) {
        std::string path = store.readString(registrySection(s->section), s->name);
        if (path.empty()) {
            break;
        }
        recent.push_back(std::move(path));
    }
    return recent;
}

// Writes every slot, not just the used ones. With two paths, the third slot onward is written
// empty, which erases older entries and gives readRecent() its end mark. A failed write is shown
// to the user and the list in memory stays as it is.
void writeRecent(SettingsStore& store, const std::vector<std::string>& recent)
{
    std::vector<SettingsStore::NamedValue> values;
    for (std::size_t i = 0; i < settings::kReportRecentFiles.size(); ++i) {
        values.emplace_back(settings::kReportRecentFiles[i]->name, i < recent.size() ? recent[i] : std::string());
    }
    try {
        store.writeStrings(registrySection(settings::kReportRecentFiles[0]->section), values);
    } catch (const QuilError& e) {
        showError(e.what());
    }
}

// A twip is 1/1440 inch. Rounding matters because converted lengths are seldom exact: 0.3333 inch
// gives 479.95, which becomes 480, where a plain cast would yield 479.
int twips(double inches)
{
    return static_cast<int>(std::lround(inches * kTwipsPerInch));
}

} // namespace

// Starts from the fixed-pitch report font in the page's size and changes the family only if the
// page names one, it differs from the default and it is installed. An unknown family thus leaves
// the fixed-pitch font in place instead of a substitute picked by Qt.
QFont reportFont(const RtfPageSetup& page)
{
    QFont font = reportFixedFont(page.fontSize);
    const QString family = qtext(page.fontName);
    if (!page.fontName.empty() && page.fontName != kRtfDefaultFont && QFontDatabase::hasFamily(family)) {
        font.setFamily(family);
    }
    return font;
}

// Replaces the whole content of the document. Callers that want a particular base font set it as
// the document's default font beforehand, as the formats built here carry only weight, slant and
// underline.
void setReportDocument(QTextDocument& document, const RtfDocument& content)
{
    document.clear();
    // True for an empty list of runs too, so an empty report takes the short path and leaves an
    // empty document.
    const bool plain = std::all_of(content.runs.begin(), content.runs.end(), [](const RtfRun& r) {
        return !r.bold && !r.italic && !r.underline && r.alignment == RtfAlignment::Left;
    });
    if (plain) {
        document.setPlainText(qtext(content.plainText()));
        return;
    }
    QTextCursor cursor(&document);
    for (const RtfRun& run : content.runs) {
        QTextCharFormat format;
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(run.italic);
        format.setFontUnderline(run.underline);
        const Qt::Alignment align = run.alignment == RtfAlignment::Centre    ? Qt::AlignHCenter
                                    : run.alignment == RtfAlignment::Right   ? Qt::AlignRight
                                    : run.alignment == RtfAlignment::Justify ? Qt::AlignJustify
                                                                             : Qt::AlignLeft;
        // Each newline starts a new block. "a\nb" splits into two pieces with one insertBlock()
        // between them; "a\n" gives "a" and an empty piece, so the next run continues on the fresh
        // line.
        const QStringList pieces = qtext(run.text).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                cursor.insertBlock();
            }
            // Alignment belongs to the block, not to the characters. When several runs share a
            // line, the last one decides, and a run that follows a newline replaces the alignment
            // which the previous run's empty last piece gave the block.
            QTextBlockFormat block = cursor.blockFormat();
            block.setAlignment(align);
            cursor.setBlockFormat(block);
            cursor.insertText(pieces[i], format);
        }
    }
}

// The reverse of setReportDocument(), used for saving. It walks the blocks and their fragments,
// emits one run per fragment, and then joins equal neighbours.
RtfDocument reportDocumentContent(const QTextDocument& document)
{
    RtfDocument content;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The mask drops the vertical bits; whatever is not centred, right or justified counts as
        // left.
        const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        const RtfAlignment alignment = align & Qt::AlignHCenter   ? RtfAlignment::Centre
                                       : align & Qt::AlignRight   ? RtfAlignment::Right
                                       : align & Qt::AlignJustify ? RtfAlignment::Justify
                                                                  : RtfAlignment::Left;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            content.runs.push_back(RtfRun{fragment.text().toStdString(), f.fontWeight() >= QFont::Bold, f.fontItalic(),
                                          f.fontUnderline(), alignment});
        }
        // Newlines separate blocks, so the last block gets none and saving doesn't add a line at
        // the end. The newline run has no bold, italic or underline, so two bold lines come out as
        // three runs: bold, plain, bold.
        if (block.next().isValid()) {
            content.runs.push_back(RtfRun{"\n", false, false, false, alignment});
        }
    }
    // Neighbouring runs of one format are one run.
    std::vector<RtfRun> merged;
    // An unformatted left-aligned report shrinks to a single run: "a", "\n" and "b" become "a\nb".
    // Alignment is part of the comparison because it is stored per run.
    for (RtfRun& run : content.runs) {
        if (!merged.empty() && merged.back().bold == run.bold && merged.back().italic == run.italic &&
            merged.back().underline == run.underline && merged.back().alignment == run.alignment) {
            merged.back().text += run.text;
        } else {
            merged.push_back(std::move(run));
        }
    }
    content.runs = std::move(merged);
    return content;
}

// The order counts: buildMenus() needs the layout for the menu bar, the editor for the Edit
// commands and the toolbar for its buttons, and refreshRecentMenu() needs the File menu and
// separator that buildMenus() creates. The store is kept by the viewer and used again in the
// destructor, so it must outlive the window.
TwReport::TwReport(SettingsStore& store, QWidget* parent) : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("TwReport"));
    setWindowTitle(qtext(kReportViewerCaption));
    setSizeGripEnabled(true);
    resize(800, 600);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    sfText = new ReportTextEdit(this);
    sfText->setObjectName(QStringLiteral("sfText"));
    sfText->setAcceptRichText(false);
    // Report columns are lined up with spaces, so wrapping a long line would break the table; the
    // view scrolls sideways instead.
    sfText->setLineWrapMode(QTextEdit::NoWrap);
    sfText->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sfToolbar = new QToolBar(this);
    sfToolbar->setObjectName(QStringLiteral("sfToolbar"));
    buildMenus();
    layout->addWidget(sfToolbar);
    layout->addWidget(sfText, 1);

    m_recent = readRecent(m_store);
    refreshRecentMenu();
    restoreFormState(*this, m_store, settings::kReportViewerSection);
}

// Uses the same section as the restore in the constructor. It also runs for a viewer that was
// built but not shown, as when the file choice in OpenSavedReport is cancelled.
TwReport::~TwReport()
{
    saveFormState(*this, m_store, settings::kReportViewerSection);
}

void TwReport::buildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("sfMenu"));
    // QDialog has no menu bar of its own, so the layout reserves the space above the content for
    // it.
    layout()->setMenuBar(bar);
    const auto add = [this](QMenu* menu, const char* name, const char* caption, QKeySequence keys,
                            void (TwReport::*slot)()) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromUtf8(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        // A null slot means the caller connects the action itself, because the target is the
        // editor, a base class slot or a lambda and doesn't fit the member pointer type.
        if (slot != nullptr) {
            connect(a, &QAction::triggered, this, slot);
        }
        return a;
    };
    m_fileMenu = bar->addMenu(QStringLiteral("&File"));
    QAction* fileNew =
        add(m_fileMenu, "mFileNew", "&New Report", QKeySequence(QStringLiteral("Ctrl+N")), &TwReport::mFileNewClick);
    QAction* open = add(m_fileMenu, "mFileOpen", "&Open Report...", QKeySequence(QStringLiteral("Ctrl+O")),
                        &TwReport::mFileOpenClick);
    QAction* save =
        add(m_fileMenu, "mFileSave", "&Save Report", QKeySequence(QStringLiteral("Ctrl+S")), &TwReport::mFileSaveClick);
    add(m_fileMenu, "mFileSaveAs", "Save Report &As...", {}, &TwReport::mFileSaveAsClick);
    add(m_fileMenu, "mFileAppend", "Append Report &To...", {}, &TwReport::mFileAppendClick);
    m_fileMenu->addSeparator();
    QAction* print =
        add(m_fileMenu, "mFilePrint", "&Print", QKeySequence(QStringLiteral("Ctrl+P")), &TwReport::mFilePrintClick);
    add(m_fileMenu, "mFilePrintSetup", "Print Set&up...", {}, &TwReport::mFilePrintSetupClick);
    add(m_fileMenu, "mFilePageSetup", "Pa&ge Setup...", {}, &TwReport::mFilePageSetupClick);
    m_fileMenu->addSeparator();
    add(m_fileMenu, "mFilePreferences", "P&references...", {}, &TwReport::mFilePreferencesClick);
    m_fileMenu->addSeparator();
    QAction* exit = add(m_fileMenu, "mFileExit", "E&xit Report", {}, nullptr);
    connect(exit, &QAction::triggered, this, &QDialog::reject);
    // Last in the File menu on purpose: refreshRecentMenu() appends the recent files, which
    // therefore land below this line.
    m_recentSeparator = m_fileMenu->addSeparator();

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    QAction* cut = add(edit, "mEditCut", "Cut", QKeySequence(QStringLiteral("Ctrl+X")), nullptr);
    QAction* copy = add(edit, "mEditCopy", "Copy", QKeySequence(QStringLiteral("Ctrl+C")), nullptr);
    QAction* paste = add(edit, "mEditPaste", "Paste", QKeySequence(QStringLiteral("Ctrl+V")), nullptr);
    QAction* all = add(edit, "mEditSelectAll", "Select All", QKeySequence(QStringLiteral("Ctrl+A")), nullptr);
    connect(cut, &QAction::triggered, sfText, &QTextEdit::cut);
    connect(copy, &QAction::triggered, sfText, &QTextEdit::copy);
    connect(paste, &QAction::triggered, sfText, &QTextEdit::paste);
    connect(all, &QAction::triggered, sfText, &QTextEdit::selectAll);
    edit->addSeparator();
    QAction* find = add(edit, "mEditFind", "Find", QKeySequence(QStringLiteral("Ctrl+F")), &TwReport::mEditFindClick);
    add(edit, "mEditFindNext", "Find Next", QKeySequence(QStringLiteral("Ctrl+G")), &TwReport::mEditFindNextClick);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    const auto check = [&](const char* name, const char* caption, bool SystemSettings::*setting) {
        QAction* a = add(view, name, caption, {}, nullptr);
        a->setCheckable(true);
        // triggered fires for the user's command but not for setChecked(), so ApplyViewOptions()
        // can update the check marks without calling toggleView() again.
        connect(a, &QAction::triggered, this, [this, setting] { toggleView(setting); });
        return a;
    };
    mViewSpaces = check("mViewSpaces", "Spaces", &SystemSettings::ShowSpaces);
    mViewTabs = check("mViewTabs", "Tabs", &SystemSettings::ShowTabs);
    mViewParagraphs = check("mViewParagraphs", "Paragraphs", &SystemSettings::ShowParagraphs);

    QStyle* s = style();
    fileNew->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    open->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    save->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    // The toolbar shares the menu's actions, so text, shortcut and effect are defined once. Those
    // given no icon above appear with their caption.
    for (QAction* a : {fileNew, open, save, print, cut, copy, paste, find}) {
        sfToolbar->addAction(a);
    }
}

// Loads the work file of the current report, with the page setup that goes with it. No file name
// is set, so the first Save asks for one.
void TwReport::prepare()
{
    m_page = PageSetupOf(reportState().CurrentReport);
    QTextDocument* document = sfText->document();
    document->clear();
    // Set before the text goes in, since the runs name no font and take the document's default.
    document->setDefaultFont(reportFont(m_page));
    RtfDocument content;
    const Bytes bytes = readFile(reportWorkFile(kReportTextFileName), kMaxReportFileSize);
    content.runs.push_back(RtfRun{std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())});
    setReportDocument(*document, content);
    // Puts the view at the top and makes the first search begin there.
    sfText->moveCursor(QTextCursor::Start);
}

// Carries the shared settings to the check marks and to the document. It starts from the
// document's existing option, so other parts of it, such as the wrap mode, survive.
void TwReport::ApplyViewOptions()
{
    const SystemSettings& s = program().Settings;
    mViewSpaces->setChecked(s.ShowSpaces);
    mViewTabs->setChecked(s.ShowTabs);
    mViewParagraphs->setChecked(s.ShowParagraphs);
    QTextOption option = sfText->document()->defaultTextOption();
    QTextOption::Flags flags = option.flags();
    // Both flags are cleared first; otherwise switching an option off would leave its marks
    // visible.
    flags &= ~(QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators);
    // Qt shows spaces and tabs with one option.
    if (s.ShowSpaces || s.ShowTabs) {
        flags |= QTextOption::ShowTabsAndSpaces;
    }
    if (s.ShowParagraphs) {
        flags |= QTextOption::ShowLineAndParagraphSeparators;
    }
    option.setFlags(flags);
    sfText->document()->setDefaultTextOption(option);
}

// Flips the setting and then derives the check mark from it, so the setting is the one source of
// truth and the next viewer opens with the same choice.
void TwReport::toggleView(bool SystemSettings::*setting)
{
    SystemSettings& s = program().Settings;
    s.*setting = !(s.*setting);
    ApplyViewOptions();
}

// An empty path stands for a report without a file: the title falls back to the bare caption and
// Save turns into Save As. Otherwise the title is the caption followed by the path in brackets.
void TwReport::setFileName(const std::string& path)
{
    m_fileName = path;
    setWindowTitle(path.empty() ? qtext(kReportViewerCaption)
                                : qtext(std::string(kReportViewerCaption) + " - [" + path + "]"));
}

// Called after a successful load or save. The list is changed first, then stored, then shown, so
// the menu and the store reflect the same order.
void TwReport::remember(const std::string& path)
{
    addRecentReport(m_recent, path);
    writeRecent(m_store, m_recent);
    refreshRecentMenu();
}

void TwReport::refreshRecentMenu()
{
    for (QAction* a : m_recentActions) {
        // Later: the item may be the one whose command is running.
        m_fileMenu->removeAction(a);
        // The old action lives on until control returns to the event loop. Clearing its name keeps
        // a lookup by name from finding it instead of the new item that takes the same name.
        a->setObjectName(QString());
        a->deleteLater();
    }
    m_recentActions.clear();
    for (std::size_t i = 0; i < m_recent.size(); ++i) {
        QAction* a = m_fileMenu->addAction(qtext(recentReportItemText(i, m_recent[i])));
        a->setObjectName(QStringLiteral("wReportMRU%1").arg(i + 1));
        // The action keeps its own copy, because openFile() changes m_recent while the command
        // runs. Deferred deletion of the old action keeps that copy alive until openFile() is
        // finished.
        const std::string path = m_recent[i];
        connect(a, &QAction::triggered, this, [this, path] { openFile(path); });
        m_recentActions.push_back(a);
    }
    m_recentSeparator->setVisible(!m_recent.empty());
}

// The file is loaded completely before the window is touched, so a failure leaves the text, the
// name and the recent list as they were. The page setup is not changed by opening a file.
bool TwReport::openFile(const std::string& path)
{
    RtfDocument content;
    try {
        content = LoadReportFile(path);
    } catch (const QuilError& e) {
        showError(e.what());
        return false;
    }
    setReportDocument(*sfText->document(), content);
    sfText->moveCursor(QTextCursor::Start);
    setFileName(path);
    remember(path);
    return true;
}

// Clears the text and the name; the page setup and the chosen printer stay for the new report.
void TwReport::mFileNewClick()
{
    sfText->document()->clear();
    setFileName({});
}

void TwReport::mFileOpenClick()
{
    FileDialogRequest request;
    request.title = std::string(kOpenReportTitle);
    request.initialDir = program().Settings.ReportDir;
    request.filter = std::string(kOpenReportFilter);
    if (const std::optional<std::string> path = ui().openFileDialog(request); path && !path->empty()) {
        openFile(*path);
    }
}

// Saves the text as edited on screen, with the current page setup. The result tells
// mFileSaveAsClick() whether it may adopt the new name.
bool TwReport::save(const std::string& path, ReportSaveFormat format)
{
    try {
        SaveReportDocument(path, format, reportDocumentContent(*sfText->document()), m_page);
        return true;
    } catch (const QuilError& e) {
        showError(e.what());
        return false;
    }
}

void TwReport::mFileSaveClick()
{
    if (m_fileName.empty()) {
        mFileSaveAsClick();
        return;
    }
    save(m_fileName, FormatForPath(m_fileName));
}

void TwReport::mFileSaveAsClick()
{
    // Indexed by filter number minus one, so the order has to match the save filter and the report
    // types.
    static constexpr std::array<std::string_view, 3> kExtensions = {".RTF", ".HTM", ".TXT"};
    FileDialogRequest request;
    request.title = std::string(kSaveReportTitle);
    request.fileName = m_fileName;
    request.filter = std::string(kSaveReportFilter);
    request.initialDir = program().Settings.ReportDir;
    int filter = 1;
    if (m_fileName.empty()) {
        const int type = program().Settings.ReportType;
        // Filters count from 1 and report types from 0: type 1 gives filter 2 and the extension
        // ".HTM". A stored type outside 0 to 2 falls back to filter 1, which also keeps the array
        // index in range.
        filter = type >= 0 && type <= 2 ? type + 1 : 1;
    } else {
        // For a report that has a file, its present format decides instead of the preference. The
        // cast relies on the enumeration's values following the filter order from 0.
        filter = static_cast<int>(FormatForPath(m_fileName)) + 1;
    }
    request.filterIndex = filter;
    request.defaultExt = std::string(kExtensions[static_cast<std::size_t>(filter - 1)]);
    const std::optional<SaveDialogAnswer> answer = ui().saveFileDialogWithFilter(request);
    if (!answer || answer->path.empty()) {
        return;
    }
    // The second filter forces <PRE> HTML whatever the extension, so "a.txt" chosen under it is
    // still written as HTML. With any other filter the path decides.
    const ReportSaveFormat format = answer->filterIndex == 2 ? ReportSaveFormat::PreHtml : FormatForPath(answer->path);
    // Name and recent list change only after the file is written; a failed save leaves the old
    // name in force.
    if (save(answer->path, format)) {
        setFileName(answer->path);
        remember(answer->path);
    }
}

void TwReport::mFileAppendClick()
{
    FileDialogRequest request;
    request.title = std::string(kAppendReportTitle);
    request.filter = std::string(kAppendReportFilter);
    request.initialDir = program().Settings.ReportDir;
    // The chosen file is extended, not replaced, so a question about overwriting would mislead.
    request.overwritePrompt = false;
    const std::optional<std::string> path = ui().saveFileDialog(request);
    if (!path || path->empty()) {
        return;
    }
    try {
        // Appends the plain text line by line without formatting. The viewer keeps its own file
        // name, and the target doesn't enter the recent list.
        AppendReportLines(*path, reportTextLines(sfText->toPlainText().toStdString()));
    } catch (const QuilError& e) {
        showError(e.what());
    }
}

// Created on first use and then kept for the viewer's lifetime, so what is set in Print Setup
// still holds for later printing.
QPrinter& TwReport::currentPrinter()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *m_printer;
}

void TwReport::mFilePrintClick()
{
    // Has to be read before currentPrinter(), which creates the printer and would make this true
    // every time.
    const bool chosen = m_printer != nullptr;
    QPrinter& printer = currentPrinter();
    applyReportPage(printer, m_page);
    if (!chosen && QPrinterInfo::availablePrinterNames().isEmpty()) {
        // No printer on the system: the print dialog, whose "Print to File" makes a PDF.
        QPrintDialog dialog(&printer, this);
        if (runDialog(dialog) != QDialog::Accepted) {
            return;
        }
    }
    printReportDocument(*sfText->document(), printer, 1);
}

// Opens the print dialog to adjust the kept printer and prints nothing itself, so the result isn't
// needed.
void TwReport::mFilePrintSetupClick()
{
    QPrintDialog dialog(&currentPrinter(), this);
    runDialog(dialog);
}

void TwReport::mFilePageSetupClick()
{
    QPrinter& printer = currentPrinter();
    // Puts the current page setup into the printer first, so the dialog opens with the viewer's
    // margins and paper. A cancelled dialog leaves m_page as it was.
    applyReportPage(printer, m_page);
    QPageSetupDialog dialog(&printer, this);
    if (runDialog(dialog) != QDialog::Accepted) {
        return;
    }
    const QPageLayout layout = printer.pageLayout();
    // Asked for in inches because twips() expects them: a half-inch margin becomes 720, and Letter
    // paper of 8.5 by 11 inches becomes 12240 by 15840.
    const QMarginsF margins = layout.margins(QPageLayout::Inch);
    m_page.left = twips(margins.left());
    m_page.top = twips(margins.top());
    m_page.right = twips(margins.right());
    m_page.bottom = twips(margins.bottom());
    const QSizeF paper = layout.pageSize().size(QPageSize::Inch);
    m_page.paperWidth = twips(paper.width());
    m_page.paperHeight = twips(paper.height());
}

// The file commands read the report folder and type from the settings each time they run, so
// changed preferences apply without reopening the viewer.
void TwReport::mFilePreferencesClick()
{
    ShowPreferences(this);
}

// Searches forward from the cursor, or from the end of a selection. In "ab ab" the first hit for
// "ab" is selected, and repeating the search moves to the second. It doesn't wrap round: past the
// last hit the user gets the message and the selection stays.
void TwReport::find(const std::string& what)
{
    const QTextCursor hit = sfText->document()->find(qtext(what), sfText->textCursor());
    if (hit.isNull()) {
        showInformation(kSearchNotFoundText);
        return;
    }
    sfText->setTextCursor(hit);
}

void TwReport::mEditFindClick()
{
    // A reference to the program-wide text, so it is offered as the default next time, in other
    // viewers as well. It is overwritten only after the prompt returned something, so cancelling
    // keeps the previous one.
    std::string& last = program().LastFindText;
    const std::optional<std::string> what = ui().inputBox(kFindCaption, kFindPrompt, last, false);
    if (!what || what->empty()) {
        return;
    }
    last = *what;
    find(last);
}

// With nothing searched for yet it asks for the text, so the command works as the first search
// too.
void TwReport::mEditFindNextClick()
{
    if (program().LastFindText.empty()) {
        mEditFindClick();
        return;
    }
    find(program().LastFindText);
}

void ShowReportViewer(SettingsStore& store, QWidget* parent)
{
    std::unique_ptr<TwReport> viewer;
    {
        // The busy cursor covers building and loading; the block ends it before the modal run.
        BusyCursor busy;
        viewer = std::make_unique<TwReport>(store, parent);
        viewer->ApplyViewOptions();
        viewer->prepare();
    }
    runDialog(*viewer);
}

void OpenSavedReport(SettingsStore& store, QWidget* parent)
{
    std::unique_ptr<TwReport> viewer;
    {
        BusyCursor busy;
        viewer = std::make_unique<TwReport>(store, parent);
        viewer->ApplyViewOptions();
    }
    FileDialogRequest request;
    request.title = std::string(kOpenReportTitle);
    request.initialDir = program().Settings.ReportDir;
    request.filter = std::string(kOpenReportFilter);
    const std::optional<std::string> path = ui().openFileDialog(request);
    // Tested left to right, so openFile() runs only with a real path. A cancelled choice or a
    // failed load returns without showing the window.
    if (!path || path->empty() || !viewer->openFile(*path)) {
        return;
    }
    runDialog(*viewer);
}

// Reads the same work file as prepare() and takes page and font from the current report, so edits
// made in an open viewer aren't included.
void PrintReport(int copies, QPrinter* printer)
{
    BusyCursor busy;
    const RtfPageSetup page = PageSetupOf(reportState().CurrentReport);
    QTextDocument document;
    document.setDefaultFont(reportFont(page));
    const Bytes bytes = readFile(reportWorkFile(kReportTextFileName), kMaxReportFileSize);
    document.setPlainText(
        QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    QPrinter systemPrinter(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    // A printer passed in stays the caller's and gets the report's page setup applied to it; null
    // means the system's default printer, which lives just for this call.
    QPrinter& target = printer != nullptr ? *printer : systemPrinter;
    applyReportPage(target, page);
    printReportDocument(document, target, copies);
}

} // namespace quil
