// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include <string_view>

class QLabel;

namespace quil {

inline constexpr std::string_view kAboutVersionText = "Version A (8/26/99)";
inline constexpr std::string_view kAboutProductName = "ZELK 1999 Rosterkeep";

// "About": the program's icon, name and version.
class TwAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TwAboutBox(QWidget* parent = nullptr);
    ~TwAboutBox() override;

    QLabel* slVersion = nullptr;
};

// Makes the box, sets its version text and runs it.
void ShowAbout(QWidget* parent = nullptr);

} // namespace quil
