// SPDX-License-Identifier: MIT
#pragma once

// Small pieces the owner program's dialogs share: texts from UTF-8, named buttons and plain-text labels,
// and the fixed, centred frame of a dialog.

#include <QString>

#include <string_view>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace quil {

inline QString qtext(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A push button with its object name that is never the default by focus alone.
QPushButton* namedButton(QWidget* parent, const char* name, std::string_view caption);
// A plain-text label with its object name.
QLabel* namedLabel(QWidget* parent, const char* name, std::string_view text = {});
// The OK (default), Cancel and, with a help context, "&Help" buttons of a dialog; OK accepts, Cancel
// rejects, Help asks the UI port for the context.
struct DialogButtons
{
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
};
DialogButtons dialogButtons(QDialog& dialog, int helpContext = 0);
// A fixed client area (or the layout's size when none is given), centred on the screen.
void fixAndCentre(QDialog& dialog, int width = 0, int height = 0);

} // namespace quil
