// SPDX-License-Identifier: MIT
#pragma once

#include "owner/TeamStatsEditor.h"

#include <QDialog>

class QComboBox;
class QLabel;

namespace quil {

class PlayGridView;

// The "Edit Team Stats" dialog: one pro team's statistics of the current week and its scoring plays.
class TwTeamStats : public QDialog
{
    Q_OBJECT

public:
    // RangeError, before any widget, for a unit of no pro team.
    explicit TwTeamStats(int unit, QWidget* parent = nullptr);

    TeamStatsEditor& editor()
    {
        return m_editor;
    }
    // OK: an open cell editor committed, the form taken from the controls and written.
    void accept() override;

private:
    void FormCreate();
    void readControls();

    TeamStatsEditor m_editor;
    QComboBox* sfOpponent = nullptr;
    PlayGridView* sfTable = nullptr;
};

// View Stats on a team unit: the dialog run modally; OK writes the record.
void EditTeamStats(int unit, QWidget* parent = nullptr);

} // namespace quil
