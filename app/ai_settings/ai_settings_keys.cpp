/*
 * Turns a per-connection field into its name, its key prefix and the full user-defaults key for
 * one connection id.
 */
#include "ai_settings_keys.h"

namespace Quillstar::AISettingsKeys {

QString fieldName(Field field)
{
    switch (field) {
    case Field::model: return QStringLiteral("model");
    case Field::executablePath: return QStringLiteral("executablePath");
    case Field::budget: return QStringLiteral("budget");
    case Field::inputPrice: return QStringLiteral("inputPrice");
    case Field::outputPrice: return QStringLiteral("outputPrice");
    }
    return {};
}

QString prefix(Field field)
{
    // Field::budget gives "research.budget.", so key(Field::budget, "x") is "research.budget.x".
    return QStringLiteral("research.") + fieldName(field) + QLatin1Char('.');
}

QString key(Field field, const QString& connectionID)
{
    return prefix(field) + connectionID;
}

} // namespace Quillstar::AISettingsKeys
