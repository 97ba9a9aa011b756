// SPDX-License-Identifier: MIT
#include "installer/ui/CopyFileWindow.h"

#include "installer/WizardPages.h"
#include "installer/ui/KitFonts.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace quil {

// Lays the progress window out as a grid: pictures on the left with the header and current file
// beside them, two rows of a label and a bar, then Cancel. Its widgets come from make(), which
// binds them to the form's controls, so a later sync() fills them in.
CopyFileWindow::CopyFileWindow(TCopyFileForm& form, QtInstallerView& view) : KitWindow(form, view)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);

    auto* pictures = new QHBoxLayout;
    pictures->addWidget(make(form.UnzipPicture, this));
    pictures->addWidget(make(form.TransferPicture, this));
    // Spans rows 0 and 1, so the pictures stand beside both text lines.
    grid->addLayout(pictures, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignTop);

    QWidget* header = make(form.lblHeader, this);
    header->setFont(kitFont(form.Font.pixelSize, true));
    grid->addWidget(header, 0, 1);
    grid->addWidget(make(form.lblCopyingFile, this), 1, 1);
    grid->addWidget(make(form.lblFileProgress, this), 2, 0);
    grid->addWidget(make(form.ProgressBar1, this), 2, 1);
    grid->addWidget(make(form.lblTotalProgress, this), 3, 0);
    grid->addWidget(make(form.ProgressBar2, this), 3, 1);
    grid->addWidget(make(form.CancelBtn, this), 4, 1, Qt::AlignRight);
    // Spare width goes to the bars; the captions in column 0 take none of it.
    grid->setColumnStretch(1, 1);
}

} // namespace quil
