#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace QSAgents::AgentJSON {

// The JSON object embedded in a model's text answer: the UTF-8 bytes from the
// first "{" to the last "}", both included, or nothing when there is no such
// pair. The result is not checked to be JSON; callers parse it. Braces are
// looked for as whole characters, so one that a combining mark joins is not a brace.
std::optional<QByteArray> extractObject(const QString& text);

// The bytes read as one JSON object; nothing when they are not valid JSON or
// hold another kind of value.
std::optional<QJsonObject> object(const QByteArray& json);

} // namespace QSAgents::AgentJSON
