/*
 * Converts each spec format to its id text and menu title, and back; specFormat tries every
 * format's rawValue in turn.
 */
#include "spec_format.h"

namespace QSCore {

QString rawValue(SpecFormat format)
{
    switch (format) {
    case SpecFormat::specKit: return QStringLiteral("specKit");
    case SpecFormat::kiro: return QStringLiteral("kiro");
    }
    return {};
}

std::optional<SpecFormat> specFormat(QStringView rawValue)
{
    // The match is exact, case included, and text that names no format gives nullopt.
    for (SpecFormat format : allSpecFormats)
        if (rawValue == QSCore::rawValue(format))
            return format;
    return std::nullopt;
}

QString menuTitle(SpecFormat format)
{
    switch (format) {
    case SpecFormat::specKit: return QStringLiteral("GitHub Spec Kit (spec.md)");
    case SpecFormat::kiro: return QStringLiteral("Kiro (requirements, design, tasks)");
    }
    return {};
}

} // namespace QSCore
