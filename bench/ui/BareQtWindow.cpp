// SPDX-License-Identifier: MIT
// The baseline of Quil99's start-up: a bare Qt Widgets program that shows one main window and quits as soon
// as the event loop has shown it, as Quil99 does under QUIL99_QUIT_AFTER_STARTUP (see bench/budget.py).
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(640, 480); // as Quil99's main window
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    return QApplication::exec();
}
