#pragma once

#include <QString>

namespace Quillstar {

// Counted phrases ("1 action is overdue", "2 actions are overdue"): every
// count the workspace writes picks its words here, so a singular is never
// decided twice.
namespace PluralText {

// The count as a plain whole number, a space, then `one` when the count is 1
// and `other` for every other count (0 included).
QString counted(qint64 count, const QString& one, const QString& other);

} // namespace PluralText

} // namespace Quillstar
