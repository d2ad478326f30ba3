/*
 * Builds the texts that name a provider-and-mode pair: a stored id from the two enum texts,
 * display titles, a keyring account and the fixed list of offered pairs.
 */
#include "connection_key.h"

namespace QSCore {

QString ConnectionKey::id() const
{
    // Uses the same enum texts as the JSON codec, so the id changes if either enum's stored text
    // changes.
    return Json::enumText(provider) + QLatin1Char('.') + Json::enumText(mode);
}

QString ConnectionKey::title() const
{
    // Only plan gets " plan"; any other mode gets " API".
    return displayName(provider) + (mode == ConnectionMode::plan ? QStringLiteral(" plan") : QStringLiteral(" API"));
}

QString ConnectionKey::subtitle() const
{
    // Only anthropic and openAI tell the modes apart; the other three providers give their API-key
    // text for either mode, as all() offers them with apiKey only.
    switch (provider) {
    case AIProvider::anthropic:
        return mode == ConnectionMode::plan ? QStringLiteral("Your subscription, through Claude Code")
                                            : QStringLiteral("Your Anthropic API key");
    case AIProvider::openAI:
        return mode == ConnectionMode::plan ? QStringLiteral("Your ChatGPT plan, through Codex")
                                            : QStringLiteral("Your OpenAI API key");
    case AIProvider::gemini: return QStringLiteral("Your Google AI Studio API key");
    case AIProvider::deepSeek: return QStringLiteral("Your DeepSeek API key");
    case AIProvider::kimi: return QStringLiteral("Your Kimi (Moonshot) API key");
    }
    return {};
}

QString ConnectionKey::keychainAccount() const
{
    return Json::enumText(provider);
}

QList<ConnectionKey> ConnectionKey::all()
{
    return {
        {AIProvider::anthropic, ConnectionMode::plan},
        {AIProvider::openAI, ConnectionMode::plan},
        {AIProvider::anthropic, ConnectionMode::apiKey},
        {AIProvider::openAI, ConnectionMode::apiKey},
        {AIProvider::gemini, ConnectionMode::apiKey},
        {AIProvider::deepSeek, ConnectionMode::apiKey},
        {AIProvider::kimi, ConnectionMode::apiKey},
    };
}

} // namespace QSCore
