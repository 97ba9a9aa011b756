// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportDelivery.h"

#include <QDialog>
#include <QFont>

#include <filesystem>

class QLabel;
class QPlainTextEdit;

namespace quil {

// The report text's font at `points`: "Courier New" when the desktop has it, else a font with the same
// metrics ("Liberation Mono", "Cousine"), else the desktop's fixed-pitch font.
QFont reportFixedFont(int points);

// The plain report viewer: a modal window "ZELK Report" showing a UTF-8 text file read-only in the
// fixed-pitch font.
class TwReportViewer : public QDialog
{
    Q_OBJECT

public:
    TwReportViewer(const std::filesystem::path& textFile, int fontSize, QWidget* parent = nullptr);

    QPlainTextEdit* text() const
    {
        return m_text;
    }

private:
    QPlainTextEdit* m_text;
};

// The note that a report file was written: its path as a link that opens the file in the desktop's
// default program.
class TwReportOK : public QDialog
{
    Q_OBJECT

public:
    explicit TwReportOK(const std::filesystem::path& path, QWidget* parent = nullptr);

    QLabel* link() const
    {
        return m_link;
    }

private:
    QLabel* m_link;
};

// The windows' delivery: the viewer, the note and the desktop's opener (a file URL handed to the desktop,
// never a shell). The setup dialog and the RTF save keep their defaults until they are built.
class QtReportDelivery : public ReportDelivery
{
public:
    void ShowReportViewer(const std::filesystem::path& textFile) override;
    void ShowReportFileCreated(const std::filesystem::path& path) override;
    void OpenDesktopFile(const std::filesystem::path& file) override;
};

} // namespace quil
