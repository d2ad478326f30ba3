#pragma once

#include "core/date.h"

#include <QDate>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace Quillstar {

// How the measurement editors read what the user typed and picked. Numbers
// are read by the one locale-independent rule of every form (FormNumber), so
// "1,5", " 5" and "5 " are not numbers whatever the desktop's language.
namespace MeasurementInput {

inline constexpr auto targetHint = "Enter a number greater than zero.";
inline constexpr auto valueHint = "Enter zero or a positive number.";

// A finite number greater than zero, or nothing.
std::optional<double> target(const QString& text);
// Zero of either sign or a finite positive number, or nothing.
std::optional<double> value(const QString& text);
// Whether a field's hint shows: it has text that is not acceptable.
bool showsTargetHint(const QString& text);
bool showsValueHint(const QString& text);

// Empty once white space and line breaks are taken off both ends; the rule
// the store checks again.
bool isBlank(const QString& text);

// The day a moment falls on in the zone.
QDate day(QSCore::Date moment, const QTimeZone& zone);
// Midnight at the start of the moment's day in the zone.
QSCore::Date startOfDay(QSCore::Date moment, const QTimeZone& zone);
// The same time of day on another day; the moment itself when the day is its own.
QSCore::Date onDay(QSCore::Date moment, QDate day, const QTimeZone& zone);
// `days` calendar days later, at the same time of day.
QSCore::Date addingDays(QSCore::Date moment, int days, const QTimeZone& zone);

// The later of `date` and the period's start, then the earlier of that and
// its end: today while the period runs, its start before, its end after.
QSCore::Date clamped(QSCore::Date date, QSCore::Date start, QSCore::Date end);

} // namespace MeasurementInput

} // namespace Quillstar
