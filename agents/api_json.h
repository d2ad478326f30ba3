#pragma once

#include "agents/agent_error.h"
#include "agents/agent_result.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// How the HTTPS providers read and write the JSON of their services. Answers
// come from outside: every member is checked for its type, and a member of
// another type counts as missing.
namespace QSAgents::APIJSON {

// The answer of a job as an object: `failed` when the body is not JSON at all
// (another connection may well answer properly), `invalidOutput` with
// "<provider> returned an unreadable response." when it is JSON of another kind.
AgentResult<QJsonObject> answerObject(const QByteArray& body, const QString& provider);

// The job's JSON Schema text as a JSON value to embed in a request (an object
// or a list), or why it could not be read. Nothing is sent with a schema that
// cannot be read.
AgentResult<QJsonValue> schema(const QString& text);

// The value as a whole number, or 0 when it is missing, not a number, or not
// a whole number that fits.
qint64 integer(const QJsonValue& value);
// Token counts add up without overflowing on absurd reported numbers.
qint64 addTokens(qint64 a, qint64 b);

// The value's elements when it is a list of objects only; otherwise nothing.
QList<QJsonObject> objects(const QJsonValue& value);
// The value's elements when it is a list of texts only; otherwise nothing.
QList<QString> texts(const QJsonValue& value);

QByteArray compact(const QJsonObject& object);
// Standard, padded base64 without line breaks.
QString base64(const QByteArray& bytes);
// "data:<media type>;base64,<data>"
QString dataURL(const QString& mediaType, const QByteArray& bytes);

// Put between a job's instructions and its schema text when the service does
// not enforce the schema itself.
QString schemaInstruction();

// The answer stopped at the service's output limit.
AgentError cutOff();

} // namespace QSAgents::APIJSON
