/*
 * Answers fixed questions about each AI provider from its enumerator alone; only readsImages also
 * looks at the model name.
 */
#include "ai_provider.h"

namespace QSCore {

QString displayName(AIProvider provider)
{
    switch (provider) {
    case AIProvider::anthropic: return QStringLiteral("Claude");
    case AIProvider::openAI: return QStringLiteral("OpenAI");
    case AIProvider::gemini: return QStringLiteral("Gemini");
    case AIProvider::deepSeek: return QStringLiteral("DeepSeek");
    case AIProvider::kimi: return QStringLiteral("Kimi");
    }
    return {};
}

bool hasPlan(AIProvider provider)
{
    return provider == AIProvider::anthropic || provider == AIProvider::openAI;
}

bool searchesWeb(AIProvider provider)
{
    return provider == AIProvider::anthropic || provider == AIProvider::openAI || provider == AIProvider::gemini;
}

bool readsImages(AIProvider provider, const QString& model)
{
    // Every provider other than DeepSeek counts as reading images whatever the model; for
    // DeepSeek, "deepseek-flash" qualifies and "DeepSeek-Flash" does not.
    if (provider != AIProvider::deepSeek)
        return true;
    return model.contains(QLatin1StringView("flash"), Qt::CaseSensitive);
}

} // namespace QSCore
