/*
 * Helpers the HTTPS providers use to read service answers and build request bodies. Each reader
 * checks JSON types and falls back to an error, zero or an empty list rather than guessing. A body
 * goes through answerObject first, then its members are taken with integer, objects and texts.
 * Requests are written with compact, and schemas and images are embedded with schema,
 * schemaInstruction and dataURL.
 */
#include "api_json.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <limits>

namespace QSAgents::APIJSON {

namespace {

constexpr auto notJSONText = "%1 returned an answer that is not JSON.";
constexpr auto unreadableText = " returned an unreadable response.";
constexpr auto badSchemaText = "The answer format of this job is not valid JSON: %1.";
constexpr auto schemaInstructionText = "\n\nReturn only one JSON object matching this JSON Schema:\n";
constexpr auto cutOffText = "The response was too long and was cut off.";

} // namespace

AgentResult<QJsonObject> answerObject(const QByteArray& body, const QString& provider)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // A bare number or text is no JSON document either.
    if (error.error != QJsonParseError::NoError || (!document.isObject() && !document.isArray()))
        return AgentError::failed(QString::fromLatin1(notJSONText).arg(provider));
    // Past the first check the document is an object or a list, so this catches only a list. It
    // parsed but has the wrong shape, so it gives invalidOutput rather than failed.
    if (!document.isObject())
        return AgentError::invalidOutput(provider + QLatin1String(unreadableText));
    return document.object();
}

AgentResult<QJsonValue> schema(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Qt's description of the parse error fills the %1 of the message.
    if (error.error != QJsonParseError::NoError)
        return AgentError::failed(QString::fromLatin1(badSchemaText).arg(error.errorString()));
    if (!document.isObject() && !document.isArray())
        return AgentError::failed(QString::fromLatin1(badSchemaText).arg(QStringLiteral("not an object or a list")));
    if (document.isArray())
        return QJsonValue(document.array());
    return QJsonValue(document.object());
}

qint64 integer(const QJsonValue& value)
{
    // Text such as "12" or a boolean gives 0 here. Among numbers, 12.0 gives 12, while 12.5 or
    // 1e30 gives 0.
    if (!value.isDouble())
        return 0;
    // toInteger() gives its default unless the number is whole and fits.
    return value.toInteger(0);
}

qint64 addTokens(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    // On overflow the sum saturates in the direction of b: max plus 1 stays at max, and min plus
    // -1 stays at min.
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

QList<QJsonObject> objects(const QJsonValue& value)
{
    QList<QJsonObject> out;
    const QJsonArray array = value.toArray();
    if (!value.isArray())
        return out;
    out.reserve(array.size());
    for (const QJsonValue& item : array) {
        // One element of another type voids the whole list: [{}, 1] gives an empty list, not one
        // object.
        if (!item.isObject())
            return {};
        out.append(item.toObject());
    }
    return out;
}

QList<QString> texts(const QJsonValue& value)
{
    QList<QString> out;
    if (!value.isArray())
        return out;
    for (const QJsonValue& item : value.toArray()) {
        // As in objects, ["a", 2] gives an empty list rather than ["a"].
        if (!item.isString())
            return {};
        out.append(item.toString());
    }
    return out;
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QString dataURL(const QString& mediaType, const QByteArray& bytes)
{
    return QStringLiteral("data:") + mediaType + QStringLiteral(";base64,") + base64(bytes);
}

QString schemaInstruction()
{
    return QString::fromLatin1(schemaInstructionText);
}

AgentError cutOff()
{
    return AgentError::invalidOutput(QString::fromLatin1(cutOffText));
}

} // namespace QSAgents::APIJSON
