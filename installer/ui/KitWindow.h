// SPDX-License-Identifier: MIT
#pragma once

#include "installer/KitForm.h"
#include "installer/Picture.h"
#include "installer/ui/BaseZuzivuduForm.h"

#include <QRect>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QWidget;

namespace quil {

class QtInstallerView;

// A window (or a page inside the wizard's frame) showing a kit form's model: one widget per control, named
// as the control. sync() shows what the model holds; the person's presses, typing, Esc, Enter and close
// requests go back to the model, and whatever the model throws is parked with the view, never let through
// the event loop.
class KitWindow : public TBaseZuzivuduForm
{
    Q_OBJECT

public:
    KitWindow(TKitForm& form, QtInstallerView& view, QWidget* parent = nullptr);
    ~KitWindow() override;

    // The model, or null once it was released.
    TKitForm* model() const noexcept
    {
        return m_form;
    }
    // The model is going: nothing reaches it any more.
    void detach() noexcept;

    // Shows the model's caption, font and controls (a top-level window also its place and size).
    virtual void sync();
    // Places a top-level window where its model says: Left and Top for the window, Width and Height for
    // its inside. A Wayland compositor places windows itself and may not honour the place.
    void place();
    // Shows the model again after it changed (a modeless window's refresh, as often as a progress step):
    // the widgets take the model's state at once and the window paints it in one go, at most once a frame;
    // what changes within a frame of that paint is painted when the frame ends. A refresh that changes
    // nothing paints nothing.
    void refresh();
    // The next sync gives the focus to the model's focused control even when it did not change since
    // (a page entered again).
    void refocus()
    {
        m_focused.clear();
    }
    // Whether the model holds anything this window does not show yet.
    virtual bool modelChanged() const;
    // The widget showing a control, or null.
    QWidget* widgetOf(std::string_view name) const;
    // Presses a button as the person would (nothing when it is hidden or disabled).
    void press(std::string_view name);
    // Runs a call into the model; an exception is parked with the view. Afterwards the windows show the
    // models again and a modal run ends when it should.
    void act(const std::function<void()>& action);

protected:
    // The widget of one control, made on `parent` and bound to the model; the subclass lays it out.
    QWidget* make(Control& control, QWidget* parent);
    // The window whose controls Esc and Enter reach: this one, the page shown in the frame.
    virtual KitWindow* keyTarget()
    {
        return this;
    }
    QtInstallerView& view() const noexcept
    {
        return m_view;
    }

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // A control's widget and the model's state it shows (none before the first sync).
    struct Bound
    {
        std::string name;
        QWidget* widget;
        std::optional<Control> shown;
    };
    void syncControl(const Control& control, Bound& bound);
    Control* controlNamed(std::string_view name) const;
    // Presses the model's visible, enabled button flagged by `flag` (isDefault or isCancel).
    bool pressFlagged(bool Control::*flag);

    TKitForm* m_form;
    QtInstallerView& m_view;
    std::vector<Bound> m_widgets;
    std::string m_captionShown;
    std::string m_focused;
    std::optional<FormFont> m_fontShown;
    QRect m_placed;         // the place last asked for
    bool m_holding = false; // painting held until the frame ends
};

} // namespace quil
