/*
 * Joins a count and the singular or plural phrase into one string.
 */
#include "plural_text.h"

namespace Quillstar::PluralText {

QString counted(qint64 count, const QString& one, const QString& other)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : other);
}

} // namespace Quillstar::PluralText
