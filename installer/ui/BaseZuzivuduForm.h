// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

namespace quil {

// The base of every kit form (wizard frame, pages, progress and status windows): it is on the list of
// open kit forms while it lives, and prepareForm() puts it in the install language.
class TBaseZuzivuduForm : public QDialog
{
    Q_OBJECT

public:
    explicit TBaseZuzivuduForm(QWidget* parent = nullptr);
    ~TBaseZuzivuduForm() override;

    // Applies the language, then lets pending window messages run.
    virtual void prepareForm();
    // The install language's font (when enabled and named) and the translated texts (when enabled):
    // the window title and every label, button and group box caption.
    virtual void applyLanguage();

    bool applyLanguageFont = true;
    bool translateTexts = true;
};

} // namespace quil
