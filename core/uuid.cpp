/*
 * Reads identifiers only in the bare 36-character hyphenated form, checking each character before
 * handing the text to QUuid, and writes them back upper-case without braces.
 */
#include "uuid.h"

namespace QSCore {

std::optional<QUuid> parseUuid(QStringView text)
{
    // Braced, URN and hyphen-less forms fail here on length alone.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const QChar c = text[i];
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphenPlace) {
            if (c != u'-')
                return std::nullopt;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return std::nullopt;
        }
    }
    const QUuid id = QUuid::fromString(text);
    return id;
}

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QUuid newUuid()
{
    return QUuid::createUuid();
}

} // namespace QSCore
