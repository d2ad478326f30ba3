#pragma once

#include <QString>

// Removes e-mail addresses and telephone numbers from review texts before
// they are kept.
namespace QSConnectors::PersonalDataScrubber {

// Every match of the e-mail pattern, then of the telephone pattern (on the
// result of the first), replaced by "[removed]".
QString scrub(const QString& text);

} // namespace QSConnectors::PersonalDataScrubber
