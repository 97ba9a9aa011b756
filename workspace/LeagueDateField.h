// SPDX-License-Identifier: MIT
#pragma once

#include "core/DayNumber.h"

#include <QDate>
#include <QToolButton>

class QCalendarWidget;
class QMenu;

namespace quil {

QDate toQDate(DayNumber day);
DayNumber toDayNumber(const QDate& date);

// The league date field: only its drop-down button shows; it opens a calendar (weeks start on Sunday)
// with Today and Revert buttons, made when it first opens. Setting the date from code never signals; a pick
// by the owner does.
class LeagueDateField : public QToolButton
{
    Q_OBJECT

public:
    explicit LeagueDateField(QWidget* parent = nullptr);

    void setDate(const QDate& date);
    QDate date() const
    {
        return m_date;
    }
    // The pop-up's calendar (the pop-up is made now if it was not yet).
    QCalendarWidget* calendar();

signals:
    // The owner picked a date in the calendar or pressed Today.
    void datePicked(const QDate& date);

private:
    void makePopup();
    void pick(const QDate& date);

    QDate m_date;
    QMenu* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace quil
