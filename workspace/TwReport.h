// SPDX-License-Identifier: MIT
#pragma once

#include "league/ProgramState.h"
#include "reports/ReportDocuments.h"

#include <QDialog>
#include <QFont>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPrinter;
class QTextDocument;
class QTextEdit;
class QToolBar;

namespace quil {

class SettingsStore;

inline constexpr std::string_view kReportViewerCaption = "ZELK Report";
inline constexpr std::string_view kOpenReportTitle = "Open ZELK Report";
inline constexpr std::string_view kOpenReportFilter =
    "Report Files (*.rtf;*.htm;*.html;*.txt)|*.rtf;*.htm;*.html;*.txt|"
    "Rich Text (RTF)|*.rtf|<PRE>HTML Format|*.htm;*.html|"
    "Plain Text Format|*.txt|All Files|*";
inline constexpr std::string_view kSaveReportTitle = "Save ZELK Report";
inline constexpr std::string_view kSaveReportFilter =
    "Rich Text (RTF)|*.rtf|<PRE>HTML Format|*.htm|Plain Text Format|*.txt";
inline constexpr std::string_view kAppendReportTitle = "Append ZELK Report";
inline constexpr std::string_view kAppendReportFilter = "Plain Text Format|*.txt";
inline constexpr std::string_view kFindCaption = "Find";
inline constexpr std::string_view kFindPrompt = "Find what:";
inline constexpr std::string_view kSearchNotFoundText = "Search text not found.";

// The report as a document in memory, in the report's font: the text of a rich-text document with its
// bold, italic and underlined runs and paragraph alignment.
void setReportDocument(QTextDocument& document, const RtfDocument& content);
RtfDocument reportDocumentContent(const QTextDocument& document);
// The report font: the definition's font when the desktop has it, else the fixed-pitch report font.
QFont reportFont(const RtfPageSetup& page);

// "ZELK Report": a report to read, edit, search, save as RTF, a <PRE> page or plain text, append to a text
// file and print, with the definition's margins. Its recent files and placement live in `store`.
class TwReport : public QDialog
{
    Q_OBJECT

public:
    explicit TwReport(SettingsStore& store, QWidget* parent = nullptr);
    ~TwReport() override;

    // The run's report text ("TEMPTEXT.$$$") with CurrentReport's page and font, the cursor at the start.
    void prepare();
    void ApplyViewOptions();

    void mFileNewClick();
    void mFileOpenClick();
    void mFileSaveClick();
    void mFileSaveAsClick();
    void mFileAppendClick();
    void mFilePrintClick();
    void mFilePrintSetupClick();
    void mFilePageSetupClick();
    void mFilePreferencesClick();
    void mEditFindClick();
    void mEditFindNextClick();
    void toggleView(bool SystemSettings::*setting);
    // Loads a saved report into the window; false (with the error shown) leaves it as it was.
    bool openFile(const std::string& path);

    const std::string& fileName() const
    {
        return m_fileName;
    }
    const std::vector<std::string>& recentFiles() const
    {
        return m_recent;
    }
    const RtfPageSetup& page() const
    {
        return m_page;
    }
    QTextEdit* text() const
    {
        return sfText;
    }

private:
    void buildMenus();
    void setFileName(const std::string& path);
    void remember(const std::string& path);
    void refreshRecentMenu();
    bool save(const std::string& path, ReportSaveFormat format);
    void find(const std::string& what);
    QPrinter& currentPrinter();

    SettingsStore& m_store;
    std::string m_fileName;
    std::vector<std::string> m_recent;
    RtfPageSetup m_page;
    std::unique_ptr<QPrinter> m_printer; // chosen in Print Setup, for the window's life
    QTextEdit* sfText = nullptr;
    QToolBar* sfToolbar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentSeparator = nullptr;
    std::vector<QAction*> m_recentActions;
    QAction* mViewSpaces = nullptr;
    QAction* mViewTabs = nullptr;
    QAction* mViewParagraphs = nullptr;
};

// The viewer on the run's report text, modally.
void ShowReportViewer(SettingsStore& store, QWidget* parent = nullptr);
// The open dialog in the report folder, then the viewer on the chosen file; Cancel shows no window.
void OpenSavedReport(SettingsStore& store, QWidget* parent = nullptr);
// Prints the run's report text with CurrentReport's page `copies` times (0 counts as 1) on `printer`
// (the system's default printer when null).
void PrintReport(int copies, QPrinter* printer = nullptr);

} // namespace quil
