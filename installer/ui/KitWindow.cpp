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

namespace quil {
namespace {

QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

KitWindow::KitWindow(TKitForm& form, QtInstallerView& view, QWidget* parent)
    : TBaseZuzivuduForm(parent), m_form(&form), m_view(view)
{
    // The model translates itself and names its font; the window only shows them.
    applyLanguageFont = false;
    translateTexts = false;
    setObjectName(qText(form.kind().name));
}

KitWindow::~KitWindow() = default;

void KitWindow::detach() noexcept
{
    m_form = nullptr;
}

QWidget* KitWindow::make(Control& control, QWidget* parent)
{
    QWidget* widget = nullptr;
    const std::string name = control.name;
    switch (control.kind) {
    case ControlKind::Button: {
        auto* button = new QPushButton(parent);
        button->setAutoDefault(false);
        button->setMinimumWidth(75);
        connect(button, &QPushButton::clicked, this, [this, name] { press(name); });
        widget = button;
        break;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(parent);
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        widget = label;
        break;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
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
    m_widgets.emplace_back(name, widget);
    return widget;
}

QWidget* KitWindow::widgetOf(std::string_view name) const
{
    for (const auto& [controlName, widget] : m_widgets) {
        if (controlName == name) {
            return widget;
        }
    }
    return nullptr;
}

Control* KitWindow::controlNamed(std::string_view name) const
{
    return m_form != nullptr ? m_form->findControl(name) : nullptr;
}

void KitWindow::sync()
{
    if (m_form == nullptr) {
        return;
    }
    if (isWindow()) {
        setWindowTitle(qText(m_form->Caption));
    }
    if (!m_fontShown || m_form->Font != *m_fontShown) {
        m_fontShown = m_form->Font;
        setFont(kitFont(m_form->Font.pixelSize, m_form->Font.bold));
    }
    for (const auto& [name, widget] : m_widgets) {
        if (const Control* shown = controlNamed(name)) {
            syncControl(*shown, widget);
        }
    }
    // The focus moves when the model moves it, once the control is on the screen.
    if (m_form->ActiveControl != m_focused) {
        QWidget* target = widgetOf(m_form->ActiveControl);
        if (target == nullptr || target->isVisible()) {
            m_focused = m_form->ActiveControl;
        }
        if (target != nullptr && target->isVisible()) {
            target->setFocus(Qt::OtherFocusReason);
        }
    }
}

void KitWindow::syncControl(const Control& shown, QWidget* widget)
{
    widget->setVisible(shown.visible);
    widget->setEnabled(shown.enabled);
    const QString caption = qText(shown.caption);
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
        bar->setRange(shown.minimum, shown.maximum);
        bar->setValue(shown.position);
        break;
    }
    case ControlKind::Image: {
        auto shownBefore = std::find_if(m_shownPictures.begin(), m_shownPictures.end(),
                                        [&](const auto& entry) { return entry.first == shown.name; });
        if (shownBefore == m_shownPictures.end() || shownBefore->second != shown.picture) {
            static_cast<QLabel*>(widget)->setPixmap(kitPicture(shown.picture, style()));
            if (shownBefore == m_shownPictures.end()) {
                m_shownPictures.emplace_back(shown.name, shown.picture);
            } else {
                shownBefore->second = shown.picture;
            }
        }
        break;
    }
    case ControlKind::Panel:
    case ControlKind::Bevel:
        break;
    }
}

void KitWindow::place()
{
    if (m_form == nullptr) {
        return;
    }
    resize(m_form->Width, m_form->Height);
    move(m_form->Left, m_form->Top);
}

void KitWindow::press(std::string_view name)
{
    act([this, name] {
        Control* button = controlNamed(name);
        if (button != nullptr && button->visible && button->enabled) {
            m_form->click(*button);
        }
    });
}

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
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && event->key() == Qt::Key_Escape) {
        // Esc presses the cancel button where there is one, and does nothing elsewhere.
        if (KitWindow* target = keyTarget()) {
            target->pressFlagged(&Control::isCancel);
        }
        event->accept();
        return;
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        KitWindow* target = keyTarget();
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
    bool allowed = false;
    act([this, &allowed] {
        allowed = m_form->CloseQuery();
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

void KitWindow::reject()
{
    // Only the model ends a window: a close request goes through its CloseQuery.
    close();
}

} // namespace quil
