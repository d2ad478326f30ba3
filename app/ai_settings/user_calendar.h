#pragma once

#include "core/date.h"

#include <QString>

namespace Quillstar {

// Months as the user counts them: in the calendar system of the user's
// locale (Gregorian for most, Persian, Hebrew, Islamic … for others) and in
// the computer's time zone. A monthly budget starts afresh when the user's
// own month turns, not at midnight UTC.
class UserCalendar {
public:
    // A calendar type as ICU names it ("gregorian", "persian", "hebrew",
    // "islamic-umalqura", …) and a time zone id ("Europe/Berlin"). An unknown
    // type counts as Gregorian, an unknown zone as UTC.
    UserCalendar(QString calendarType, QString timeZoneID);

    // The user's calendar and time zone now.
    static UserCalendar current();

    const QString& calendarType() const { return m_calendarType; }
    const QString& timeZoneID() const { return m_timeZoneID; }

    // One month: from its first instant up to the first instant of the next.
    struct Month {
        QSCore::Date start;
        QSCore::Date end;

        bool contains(QSCore::Date date) const { return start <= date && date < end; }
        bool operator==(const Month&) const = default;
    };

    // The month that holds the date.
    Month month(QSCore::Date date) const;

    bool operator==(const UserCalendar&) const = default;

private:
    QString m_calendarType;
    QString m_timeZoneID;
};

} // namespace Quillstar
