// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace quil {

// The program's icon, drawn here: a brown ball with white laces on a transparent square.
QIcon ProgramIcon();

} // namespace quil
