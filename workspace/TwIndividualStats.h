// SPDX-License-Identifier: MIT
#pragma once

#include "owner/IndividualStatsEditor.h"

#include <QDialog>

namespace quil {

class PlayGridView;

// The "Edit Individual Player Stats" dialog: one player's statistics of the current week.
class TwIndividualStats : public QDialog
{
    Q_OBJECT

public:
    explicit TwIndividualStats(int player, QWidget* parent = nullptr);

    IndividualStatsEditor& editor()
    {
        return m_editor;
    }
    // OK: an open cell editor committed, the form taken from the controls and written; the dialog stays
    // open when the week has no room.
    void accept() override;

private:
    void FormCreate();
    void readControls();

    IndividualStatsEditor m_editor;
    PlayGridView* sfTable = nullptr;
};

// View Stats on a player: a head coach gets the information box only; anyone else the dialog.
void EditIndividualStats(int player, QWidget* parent = nullptr);

} // namespace quil
