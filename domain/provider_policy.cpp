/*
 * Supplies the caution text shown beside a connection, chosen by its provider and, for OpenAI
 * only, by its mode.
 */
#include "provider_policy.h"

namespace QSCore::ProviderPolicy {

namespace {

constexpr auto openAIPlanNote = "For your own testing until OpenAI's rules are confirmed.";
constexpr auto deepSeekNote = "DeepSeek can't search the web, so research that needs it uses another connection. "
                              "Reading screenshots needs the deepseek-flash model.";
constexpr auto kimiNote = "Kimi can't search the web here yet, so research that needs it uses another connection.";

} // namespace

std::optional<QString> note(const ConnectionKey& key)
{
    switch (key.provider) {
    case AIProvider::openAI:
        // Only OpenAI plan connections get a note; OpenAI API-key connections get none.
        if (key.mode == ConnectionMode::plan)
            return QString::fromLatin1(openAIPlanNote);
        return std::nullopt;
    case AIProvider::deepSeek: return QString::fromLatin1(deepSeekNote);
    case AIProvider::kimi: return QString::fromLatin1(kimiNote);
    case AIProvider::anthropic:
    case AIProvider::gemini: return std::nullopt;
    }
    // Reached only for a provider value outside the enum.
    return std::nullopt;
}

} // namespace QSCore::ProviderPolicy
