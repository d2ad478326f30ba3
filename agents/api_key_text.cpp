/*
 * Normalises and vets an API key before it is saved, tested or put into a request header.
 */
#include "api_key_text.h"

namespace QSAgents::APIKeyText {

namespace {

constexpr auto controlCharacterRefusal =
    "The API key contains a line break or another control character. Copy the key again and paste it as one line.";

bool breaksAHeader(QChar c)
{
    // Tab, carriage return and line feed are all Other_Control, so a key with a tab inside is
    // refused too, as are U+2028 and U+2029.
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString trimmed(const QString& key)
{
    return key.trimmed();
}

std::optional<AgentError> problem(const QString& key)
{
    for (QChar c : key)
        if (breaksAHeader(c))
            return AgentError::notConfigured(QString::fromLatin1(controlCharacterRefusal));
    return std::nullopt;
}

} // namespace QSAgents::APIKeyText
