#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace QSAgents::AgentJSON {

// The JSON object embedded in a model's text answer: the UTF-8 bytes from the
// first "{" to the last "}", both included, or nothing when there is no such
// pair. The result is not checked to be JSON; callers parse it. Braces are
// looked for as whole characters, so one that a combining mark joins is not a brace.
std::optional<QByteArray> extractObject(const QString& text);

} // namespace QSAgents::AgentJSON
