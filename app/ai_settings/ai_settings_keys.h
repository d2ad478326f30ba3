#pragma once

#include <QString>

namespace Quillstar {

// The user-defaults keys of the AI settings. Values that belong to a
// connection are kept per connection id and shared by every role the
// connection plays (research, fallback, planning).
namespace AISettingsKeys {

inline constexpr auto researchConnection = "research.connection";
inline constexpr auto researchFallback = "research.fallback";
inline constexpr auto planningConnection = "planning.connection";

// The per-connection values, each under "research." + field + "." + id.
enum class Field { model, executablePath, budget, inputPrice, outputPrice };
inline constexpr Field allFields[] = {Field::model, Field::executablePath, Field::budget, Field::inputPrice,
                                      Field::outputPrice};

// "model", "executablePath", "budget", "inputPrice", "outputPrice".
QString fieldName(Field field);
// The key of a field's value for a connection: "research.model.anthropic.apiKey".
QString key(Field field, const QString& connectionID);
// The text before the connection id in a field's key: "research.model.".
QString prefix(Field field);

} // namespace AISettingsKeys

} // namespace Quillstar
