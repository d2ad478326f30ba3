#pragma once

#include "core/date.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

// An instant written in ISO 8601 with its offset: "2025-03-30T03:00:00+02:00".
inline QSCore::Date at(const char* iso)
{
    const QDateTime dateTime = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    EXPECT_TRUE(dateTime.isValid()) << iso;
    return QSCore::Date::fromDateTime(dateTime);
}

// An instant as the UTC clock shows it.
inline QSCore::Date utc(int year, int month, int day, int hour = 0, int minute = 0, double second = 0)
{
    return QSCore::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc()))
        .addingSeconds(second);
}
