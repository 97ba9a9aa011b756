// SPDX-License-Identifier: MIT
#include "workspace/FormState.h"

#include "owner/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <exception>

namespace quil {

// Stores a window's geometry and show state in a settings section and applies them again later.
// Without a readable placement the window is left as it is.
void restoreFormState(QWidget& window, const SettingsStore& store, std::string_view section)
{
    const auto placement = readWindowPlacement(store, section);
    if (!placement) {
        return;
    }
    QRect rect(placement->left, placement->top, placement->width, placement->height);
    // Only the centre counts. A window saved at left 3000 and 800 wide has its centre near 3400,
    // so on a lone screen 1920 wide it is moved to the middle, keeping its size if that fits.
    const QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            rect.moveCenter(screen->availableGeometry().center());
        }
    }
    if (screen != nullptr) {
        const QRect avail = screen->availableGeometry();
        rect.setSize(rect.size().boundedTo(avail.size()));
    }
    window.setGeometry(rect);
    // Set after the geometry, so that un-maximising returns to the restored rectangle.
    if (placement->state == WindowPlacement::State::Maximized) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
}

bool saveFormState(const QWidget& window, SettingsStore& store, std::string_view section)
{
    QRect rect = window.normalGeometry();
    // Qt gives no valid normal geometry for a child widget, for example.
    if (!rect.isValid()) {
        rect = window.geometry();
    }
    WindowPlacement p{rect.x(), rect.y(), rect.width(), rect.height(), WindowPlacement::State::Normal};
    if (window.isMaximized()) {
        p.state = WindowPlacement::State::Maximized;
    } else if (window.isMinimized()) {
        p.state = WindowPlacement::State::Minimized;
    }
    try {
        writeWindowPlacement(store, section, p);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace quil
