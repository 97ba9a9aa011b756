// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// The owner program from load to exit: the units' initialisation (failures shown before any window),
// the main window, the data module and the message loop. The parameters name the league to open; the
// toolkit never reads them.
//
// Test tool: with QUIL99_QUIT_AFTER_STARTUP set (not "0") the program does its start-up work, closes
// the main window (so the shut-down runs) and exits; its message boxes go to standard error. With
// QUIL99_READY_FILE set to a path, the program creates that file once its start-up work is done, so a
// test knows when to act on it (send it a signal, for one).
int runQuil99(int argc, char** argv);

} // namespace quil
