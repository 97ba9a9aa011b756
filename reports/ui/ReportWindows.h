// SPDX-License-Identifier: MIT
#pragma once

#include "reports/ReportDelivery.h"

#include <QDialog>
#include <QFont>

#include <filesystem>

class QLabel;

namespace quil {

// The report text's font at `points`: "Courier New" when the desktop has it, else a font with the same
// metrics ("Liberation Mono", "Cousine"), else the desktop's fixed-pitch font.
QFont reportFixedFont(int points);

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

// The windows' delivery: the note and the desktop's opener (a file URL handed to the desktop, never a
// shell). The owner program adds the viewer and the setup dialog, which need its settings.
class QtReportDelivery : public ReportDelivery
{
public:
    void ShowReportFileCreated(const std::filesystem::path& path) override;
    void OpenDesktopFile(const std::filesystem::path& file) override;
};

} // namespace quil
