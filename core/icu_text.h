#pragma once

#include <QString>
#include <unicode/unistr.h>

namespace QSCore {

// Both sides hold UTF-16, so the conversions copy code units unchanged.
inline icu::UnicodeString toIcu(QStringView text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

inline QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace QSCore
