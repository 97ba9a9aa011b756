// SPDX-License-Identifier: MIT
#include "workspace/LeagueDateField.h"

#include "core/Clock.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace quil {
namespace {

// Day 0 of the program's day numbers is 1 January 1600.
qint64 julianDayOfDayZero()
{
    return QDate(1600, 1, 1).toJulianDay();
}

} // namespace

QDate toQDate(DayNumber day)
{
    return day == kNoDate ? QDate() : QDate::fromJulianDay(julianDayOfDayZero() + day);
}

DayNumber toDayNumber(const QDate& date)
{
    return date.isValid() ? static_cast<DayNumber>(date.toJulianDay() - julianDayOfDayZero()) : kNoDate;
}

LeagueDateField::LeagueDateField(QWidget* parent) : QToolButton(parent)
{
    setArrowType(Qt::DownArrow);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The arrow is the whole button: no second menu arrow beside it.
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));

    // The pop-up is made on the first press (mouse or keyboard) and shown at once; later presses show it
    // through the button's own menu.
    connect(this, &QToolButton::pressed, this, [this] {
        if (m_popup == nullptr) {
            makePopup();
            showMenu();
        }
    });
}

QCalendarWidget* LeagueDateField::calendar()
{
    makePopup();
    return m_calendar;
}

void LeagueDateField::makePopup()
{
    if (m_popup != nullptr) {
        return;
    }
    m_popup = new QMenu(this);
    auto* box = new QWidget(m_popup);
    auto* column = new QVBoxLayout(box);
    m_calendar = new QCalendarWidget(box);
    m_calendar->setObjectName(QStringLiteral("sfLeagueDateCalendar"));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setGridVisible(true);
    m_calendar->setSelectedDate(m_date);
    column->addWidget(m_calendar);
    auto* buttons = new QHBoxLayout;
    auto* today = new QPushButton(QStringLiteral("Today"), box);
    today->setObjectName(QStringLiteral("sfLeagueDateToday"));
    auto* revert = new QPushButton(QStringLiteral("Revert"), box);
    revert->setObjectName(QStringLiteral("sfLeagueDateRevert"));
    buttons->addWidget(today);
    buttons->addWidget(revert);
    column->addLayout(buttons);
    auto* holder = new QWidgetAction(m_popup);
    holder->setDefaultWidget(box);
    m_popup->addAction(holder);
    setMenu(m_popup);

    connect(m_popup, &QMenu::aboutToShow, this, [this] { m_calendar->setSelectedDate(m_date); });
    connect(m_calendar, &QCalendarWidget::clicked, this, &LeagueDateField::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &LeagueDateField::pick);
    connect(today, &QPushButton::clicked, this, [this] { pick(toQDate(port<Clock>().today())); });
    // Revert leaves the date as it was before the calendar opened.
    connect(revert, &QPushButton::clicked, this, [this] {
        m_calendar->setSelectedDate(m_date);
        m_popup->close();
    });
}

void LeagueDateField::setDate(const QDate& date)
{
    m_date = date;
    if (m_calendar != nullptr) {
        m_calendar->setSelectedDate(date);
    }
}

void LeagueDateField::pick(const QDate& date)
{
    if (m_popup != nullptr) {
        m_popup->close();
    }
    m_date = date;
    emit datePicked(date);
}

} // namespace quil
