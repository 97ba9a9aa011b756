// SPDX-License-Identifier: MIT
#include "installer/ui/KitWindow.h"

#include "installer/KitForm.h"
#include "installer/ui/KitFonts.h"
#include "installer/ui/QtInstallerView.h"
#include "installer/ui/ThemePictures.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace quil {
namespace {

// A frame of the screen (30 a second): a window refreshed many times a second paints at most once in it.
constexpr int kFrameMs = 33;

// A string_view need not end in a null character, so the length is passed along with the bytes,
// which are read as UTF-8.
QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// No widgets are made here: a subclass calls make() for its controls, and sync() then fills them
// from the model.
KitWindow::KitWindow(TKitForm& form, QtInstallerView& view, QWidget* parent)
    : TBaseZuzivuduForm(parent), m_form(&form), m_view(view)
{
    // The model translates itself and names its font; the window only shows them.
    applyLanguageFont = false;
    translateTexts = false;
    setObjectName(qText(form.kind().name));
}

KitWindow::~KitWindow() = default;

// With m_form null, sync(), place(), act() and pressFlagged() return without doing anything, and
// closeEvent() accepts at once.
void KitWindow::detach() noexcept
{
    m_form = nullptr;
}

// Creates the widget for the control's kind and records it in m_widgets. The handlers capture the
// control's name rather than a reference and look it up at each event, so after detach() they find
// nothing to act on.
QWidget* KitWindow::make(Control& control, QWidget* parent)
{
    QWidget* widget = nullptr;
    const std::string name = control.name;
    switch (control.kind) {
    case ControlKind::Button: {
        auto* button = new QPushButton(parent);
        // Auto-default would let Qt move the default mark to whichever button has the focus; here
        // the mark follows the model's isDefault.
        button->setAutoDefault(false);
        button->setMinimumWidth(75);
        connect(button, &QPushButton::clicked, this, [this, name] { press(name); });
        widget = button;
        break;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(parent);
        label->setWordWrap(true);
        // Captions appear literally; otherwise text that resembles markup would be rendered as
        // rich text.
        label->setTextFormat(Qt::PlainText);
        widget = label;
        break;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        // textEdited is not emitted for the setText() in syncControl(), so showing the model's
        // text never comes back as typing.
        connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
            act([this, &name, &text] {
                if (Control* typed = controlNamed(name)) {
                    m_form->typeText(*typed, text.toStdString());
                }
            });
        });
        widget = edit;
        break;
    }
    case ControlKind::GroupBox:
        widget = new QGroupBox(parent);
        break;
    case ControlKind::ProgressBar:
        widget = new QProgressBar(parent);
        break;
    case ControlKind::Image: {
        auto* image = new QLabel(parent);
        image->setAlignment(Qt::AlignCenter);
        widget = image;
        break;
    }
    case ControlKind::Panel:
        widget = new QFrame(parent);
        break;
    case ControlKind::Bevel: {
        auto* line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        widget = line;
        break;
    }
    }
    widget->setObjectName(qText(name));
    // The empty state makes modelChanged() report a change and forces the first syncControl() to
    // set everything.
    m_widgets.push_back({name, widget, std::nullopt});
    return widget;
}

QWidget* KitWindow::widgetOf(std::string_view name) const
{
    for (const Bound& bound : m_widgets) {
        if (bound.name == name) {
            return bound.widget;
        }
    }
    return nullptr;
}

Control* KitWindow::controlNamed(std::string_view name) const
{
    return m_form != nullptr ? m_form->findControl(name) : nullptr;
}

// Compares the model with what was last shown and updates what differs. The focus comes last,
// because a control that this pass makes visible could not take it earlier.
void KitWindow::sync()
{
    if (m_form == nullptr) {
        return;
    }
    // A page embedded in the frame is not a top-level window, so its caption is left alone here.
    if (isWindow() && m_form->Caption != m_captionShown) {
        m_captionShown = m_form->Caption;
        setWindowTitle(qText(m_captionShown));
    }
    if (!m_fontShown || m_form->Font != *m_fontShown) {
        m_fontShown = m_form->Font;
        setFont(kitFont(m_form->Font.pixelSize, m_form->Font.bold));
    }
    for (Bound& bound : m_widgets) {
        if (const Control* shown = controlNamed(bound.name)) {
            syncControl(*shown, bound);
        }
    }
    // The focus moves when the model moves it, once the control is on the screen.
    if (m_form->ActiveControl != m_focused) {
        QWidget* target = widgetOf(m_form->ActiveControl);
        // While the target is hidden, m_focused keeps its old value, so the next sync tries again.
        // A name with no widget here is recorded as handled, which ends the retries.
        if (target == nullptr || target->isVisible()) {
            m_focused = m_form->ActiveControl;
        }
        if (target != nullptr && target->isVisible()) {
            target->setFocus(Qt::OtherFocusReason);
        }
    }
}

namespace {

// Whether two states of a control look the same on the screen.
bool looksSame(const Control& a, const Control& b)
{
    return a.visible == b.visible && a.enabled == b.enabled && a.caption == b.caption && a.text == b.text &&
           a.isDefault == b.isDefault && a.minimum == b.minimum && a.maximum == b.maximum && a.position == b.position &&
           a.picture == b.picture && a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

} // namespace

void KitWindow::syncControl(const Control& shown, Bound& bound)
{
    // A control whose model did not change since it was shown is left alone.
    if (bound.shown && looksSame(*bound.shown, shown)) {
        return;
    }
    // Has to be worked out before bound.shown is overwritten; afterwards the two pictures would
    // always be equal and a changed one would not be loaded.
    const bool newPicture = !bound.shown || bound.shown->picture != shown.picture;
    bound.shown = shown;
    QWidget* widget = bound.widget;
    widget->setVisible(shown.visible);
    widget->setEnabled(shown.enabled);
    const QString caption = qText(shown.caption);
    // The casts below are not checked at run time: a control's kind must stay what it was when
    // make() built its widget.
    switch (shown.kind) {
    case ControlKind::Button: {
        auto* button = static_cast<QPushButton*>(widget);
        button->setText(caption);
        button->setDefault(shown.isDefault);
        break;
    }
    case ControlKind::Label: {
        auto* label = static_cast<QLabel*>(widget);
        if (label->text() != caption) {
            label->setText(caption);
        }
        break;
    }
    case ControlKind::Edit: {
        auto* edit = static_cast<QLineEdit*>(widget);
        const QString text = qText(shown.text);
        // Setting equal text would still move the cursor to the end, which would disturb someone
        // typing in the middle of the line.
        if (edit->text() != text) {
            edit->setText(text);
        }
        break;
    }
    case ControlKind::GroupBox:
        static_cast<QGroupBox*>(widget)->setTitle(caption);
        break;
    case ControlKind::ProgressBar: {
        auto* bar = static_cast<QProgressBar*>(widget);
        // The range goes first, because a progress bar ignores a value outside its current range:
        // going from 0..100 to 0..500 at position 300, an earlier setValue(300) would be lost.
        bar->setRange(shown.minimum, shown.maximum);
        bar->setValue(shown.position);
        break;
    }
    case ControlKind::Image:
        if (newPicture) {
            static_cast<QLabel*>(widget)->setPixmap(kitPicture(shown.picture, style()));
        }
        break;
    case ControlKind::Panel:
    case ControlKind::Bevel:
        break;
    }
}

// Makes the same comparisons as sync() without touching a widget, and adds the place. A move of
// the focus alone does not count as a change.
bool KitWindow::modelChanged() const
{
    if (m_form == nullptr) {
        return false;
    }
    if ((isWindow() && m_form->Caption != m_captionShown) || !m_fontShown || m_form->Font != *m_fontShown ||
        QRect(m_form->Left, m_form->Top, m_form->Width, m_form->Height) != m_placed) {
        return true;
    }
    return std::any_of(m_widgets.begin(), m_widgets.end(), [this](const Bound& bound) {
        const Control* shown = controlNamed(bound.name);
        return shown != nullptr && (!bound.shown || !looksSame(*bound.shown, *shown));
    });
}

void KitWindow::place()
{
    if (m_form == nullptr) {
        return;
    }
    // Records the place asked for, not the one the window really has, so a window the person
    // dragged does not count as changed in modelChanged().
    m_placed = QRect(m_form->Left, m_form->Top, m_form->Width, m_form->Height);
    resize(m_placed.size());
    move(m_placed.topLeft());
}

// For example, a refresh at 0 ms paints and starts the hold; refreshes at 10 and 20 ms only update
// the widgets; at about 33 ms the timer turns updates on again and both changes are painted
// together.
void KitWindow::refresh()
{
    if (!modelChanged()) {
        return;
    }
    if (m_holding) {
        sync();
        place();
        return;
    }
    // The controls change with the painting held (a progress bar would repaint itself at each value),
    // then the window paints them together, at once.
    setUpdatesEnabled(false);
    sync();
    place();
    // Updates must be on before repaint(), which does nothing while they are off. It paints
    // immediately, without waiting for the event loop.
    setUpdatesEnabled(true);
    repaint();
    // The rest of the frame holds the painting; its end paints what changed meanwhile.
    m_holding = true;
    setUpdatesEnabled(false);
    // The window is the timer's context object, so the callback is dropped if the window is
    // destroyed first.
    QTimer::singleShot(kFrameMs, this, [this] {
        m_holding = false;
        setUpdatesEnabled(true);
    });
}

// The button is looked up again and its model state checked, since the widget may lag behind the
// model. act() runs the lambda before it returns, so holding only a view of the name is enough.
void KitWindow::press(std::string_view name)
{
    act([this, name] {
        Control* button = controlNamed(name);
        if (button != nullptr && button->visible && button->enabled) {
            m_form->click(*button);
        }
    });
}

// afterAction() follows beforeAction() even when the action throws, because the catch parks the
// exception first. Calls into the model belong in here rather than directly in a Qt handler.
void KitWindow::act(const std::function<void()>& action)
{
    if (m_form == nullptr) {
        return;
    }
    m_view.beforeAction();
    try {
        action();
    } catch (...) {
        m_view.park(std::current_exception());
    }
    m_view.afterAction();
}

// The member pointer lets one search serve both Esc and Enter. The first match in the order of
// controls() wins, and false means that nothing was pressed.
bool KitWindow::pressFlagged(bool Control::*flag)
{
    if (m_form == nullptr) {
        return false;
    }
    for (const Control* candidate : m_form->controls()) {
        if (candidate->kind == ControlKind::Button && candidate->*flag && candidate->visible && candidate->enabled) {
            press(candidate->name);
            return true;
        }
    }
    return false;
}

void KitWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter on the numeric keypad carries KeypadModifier and counts as plain; combinations such as
    // Ctrl+Enter go to the base class.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && event->key() == Qt::Key_Escape) {
        // Esc presses the cancel button where there is one, and does nothing elsewhere.
        if (KitWindow* target = keyTarget()) {
            target->pressFlagged(&Control::isCancel);
        }
        // Returning without the base handler keeps QDialog from rejecting on Esc, and accepting
        // the event stops it from travelling on to a parent widget.
        event->accept();
        return;
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        KitWindow* target = keyTarget();
        // A focused button inside the target takes Enter ahead of the default one: with the focus
        // on Cancel, Enter presses Cancel.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (focused != nullptr && target != nullptr && target->isAncestorOf(focused)) {
            focused->click();
        } else if (target != nullptr) {
            target->pressFlagged(&Control::isDefault);
        }
        event->accept();
        return;
    }
    TBaseZuzivuduForm::keyPressEvent(event);
}

void KitWindow::closeEvent(QCloseEvent* event)
{
    if (m_form == nullptr) {
        event->accept();
        return;
    }
    // Stays false when CloseQuery() throws, so the close request is then ignored.
    bool allowed = false;
    act([this, &allowed] {
        allowed = m_form->CloseQuery();
        // A result the model has already set is kept; only None becomes Cancel.
        if (allowed && m_form->modalResult == ModalResult::None) {
            m_form->modalResult = ModalResult::Cancel;
        }
    });
    if (allowed) {
        event->accept();
    } else {
        event->ignore();
    }
}

// close() leads to closeEvent() above, which must not call QDialog's version: that one calls
// reject() and would come back here.
void KitWindow::reject()
{
    // Only the model ends a window: a close request goes through its CloseQuery.
    close();
}

} // namespace quil
