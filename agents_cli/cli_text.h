#pragma once

#include "agents/agent_error.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

// Reading and checking the texts that pass between the application and a
// command-line agent.
namespace QSAgentsCLI::CLIText {

// The non-empty lines of an agent's output. A line ends at a line feed,
// vertical tab, form feed, carriage return (with a following line feed as
// one break), next line (U+0085), line separator or paragraph separator.
QStringList lines(const QString& text);

// The value when it is a JSON number with no fraction in the 64-bit range.
std::optional<qint64> wholeNumber(const QJsonValue& value);

// A sum of token counts that stops at the 64-bit limits instead of overflowing.
qint64 add(qint64 a, qint64 b);

// The first `count` user-perceived characters of the text: a character made
// of several code points is never cut.
QString firstCharacters(const QString& text, qsizetype count);

// The refusal of a model text that would not reach the agent as a model name:
// one starting with "-" would be read as an option, and a control character
// or line break has no place on a command line. Nothing for a usable model.
std::optional<QSAgents::AgentError> modelProblem(const QString& model);

} // namespace QSAgentsCLI::CLIText
