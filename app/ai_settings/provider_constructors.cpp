#include "provider_constructors.h"

#include "agents/anthropic_api_provider.h"
#include "agents/chat_completions_provider.h"
#include "agents/gemini_api_provider.h"
#include "agents/openai_api_provider.h"
#include "agents_cli/claude_code_provider.h"
#include "agents_cli/codex_provider.h"

namespace Quillstar {

namespace {

template <class Provider>
ProviderConstructors::WithKey withKey()
{
    return [](const QSCore::AIConnection& connection, const QString& apiKey) -> QSAgents::AgentProviderPtr {
        return std::make_shared<const Provider>(connection, apiKey);
    };
}

// A tool path in the settings is only ever written by an import or the
// migration, so it is held to the rules for stored paths.
template <class Provider>
ProviderConstructors::WithTool withTool()
{
    return [](const QSCore::AIConnection& connection) -> QSAgents::AgentProviderPtr {
        return std::make_shared<const Provider>(connection, QSAgentsCLI::PathSource::stored);
    };
}

} // namespace

ProviderConstructors ProviderConstructors::installed()
{
    ProviderConstructors constructors;
    constructors.anthropicAPI = withKey<QSAgents::AnthropicAPIProvider>();
    constructors.openAIAPI = withKey<QSAgents::OpenAIAPIProvider>();
    constructors.geminiAPI = withKey<QSAgents::GeminiAPIProvider>();
    constructors.chatCompletions = withKey<QSAgents::ChatCompletionsProvider>();
    constructors.claudeCode = withTool<QSAgentsCLI::ClaudeCodeProvider>();
    constructors.codex = withTool<QSAgentsCLI::CodexProvider>();
    return constructors;
}

} // namespace Quillstar
