/*
 * Checks that the installed ProviderConstructors table, reached through ResearchProvider::make,
 * builds a provider of the expected concrete class for every connection key. Each case pairs a key
 * with the type_info of the class it should yield. Every connection is given a model and a form
 * key, so the key and model checks pass and only the mapping from key to class is tested. DeepSeek
 * and Kimi both map to ChatCompletionsProvider.
 */
#include "ai_settings/provider_constructors.h"
#include "ai_settings/research_provider.h"

#include "agents/anthropic_api_provider.h"
#include "agents/api_key_store.h"
#include "agents/chat_completions_provider.h"
#include "agents/gemini_api_provider.h"
#include "agents/memory_secret_store.h"
#include "agents/openai_api_provider.h"
#include "agents_cli/claude_code_provider.h"
#include "agents_cli/codex_provider.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Quillstar;

TEST(ProviderConstructors, EveryConnectionGetsItsRealProvider)
{
    // The keyring stays empty: each call below passes a form key, which make uses in place of the
    // keyring's.
    const QSAgents::APIKeyStore keys(QStringLiteral("com.quillstar.api-key"), std::make_shared<QSAgents::MemorySecretStore>());
    const ProviderConstructors installed = ProviderConstructors::installed();
    using QSCore::AIProvider;
    using QSCore::ConnectionMode;
    struct Case {
        QSCore::ConnectionKey key;
        const std::type_info& type;
    };
    const Case cases[] = {
        {{AIProvider::anthropic, ConnectionMode::plan}, typeid(QSAgentsCLI::ClaudeCodeProvider)},
        {{AIProvider::openAI, ConnectionMode::plan}, typeid(QSAgentsCLI::CodexProvider)},
        {{AIProvider::anthropic, ConnectionMode::apiKey}, typeid(QSAgents::AnthropicAPIProvider)},
        {{AIProvider::openAI, ConnectionMode::apiKey}, typeid(QSAgents::OpenAIAPIProvider)},
        {{AIProvider::gemini, ConnectionMode::apiKey}, typeid(QSAgents::GeminiAPIProvider)},
        {{AIProvider::deepSeek, ConnectionMode::apiKey}, typeid(QSAgents::ChatCompletionsProvider)},
        {{AIProvider::kimi, ConnectionMode::apiKey}, typeid(QSAgents::ChatCompletionsProvider)},
    };
    // Ties the number of cases to ConnectionKey::all(), so adding a key without a case here fails.
    // It compares counts only, not which keys are listed.
    ASSERT_EQ(std::size(cases), size_t(QSCore::ConnectionKey::all().size()));
    for (const Case& c : cases) {
        // The model is non-empty so the model check passes while requireModel is true.
        const QSCore::AIConnection connection = QSCore::AIConnection::forKey(c.key, true, QStringLiteral("some-model"), QString(), std::nullopt, std::nullopt, std::nullopt);
        const auto made = ResearchProvider::make(connection, QStringLiteral("sk-test-key"), true, installed, keys);
        ASSERT_TRUE(made.hasValue()) << c.key.id().toStdString();
        const QSAgents::AgentProvider& provider = *made.value();
        // The provider is a reference to a polymorphic base, so typeid yields the class that was
        // actually built.
        EXPECT_EQ(typeid(provider), c.type) << c.key.id().toStdString();
        // The built provider keeps the key of the connection it was made from.
        EXPECT_EQ(provider.connection().key(), c.key);
    }
}
