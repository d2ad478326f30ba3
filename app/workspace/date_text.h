#pragma once

#include "core/date.h"

#include <QString>

namespace Quillstar {

// Dates as the workspace writes them, in the user's locale and time zone.
namespace DateText {

// The abbreviated month and the day: "Mar 2".
QString monthDay(QSCore::Date date);
// The abbreviated date style: "Mar 2, 2025".
QString abbreviated(QSCore::Date date);
// The abbreviated date with the short time: "Mar 2, 2025, 9:41 AM".
QString abbreviatedWithTime(QSCore::Date date);
// A plan week as "Mar 2 – Mar 8": its first moment and its last (the end less one second).
QString weekRange(QSCore::Date start, QSCore::Date end);

} // namespace DateText

} // namespace Quillstar
