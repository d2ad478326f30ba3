/*
 * Describes the model a destination will use. Unless a model is named, it says which tool's
 * default applies for plan connections and appends the last answering model when known.
 */
#include "job_destination.h"

namespace QSCore {

QString JobDestination::modelDescription() const
{
    if (modelName)
        return *modelName;

    QString base = QStringLiteral("Default model");
    if (connection.mode == ConnectionMode::plan) {
        if (connection.provider == AIProvider::anthropic)
            base = QStringLiteral("Claude Code's default");
        else if (connection.provider == AIProvider::openAI)
            base = QStringLiteral("Codex's default");
    }
    if (lastRunModel)
        return base + QStringLiteral(" (last run: ") + *lastRunModel + QLatin1Char(')');
    return base;
}

} // namespace QSCore
