#pragma once

#include "agents/agent_provider.h"
#include "domain/ai_connection.h"

#include <QString>
#include <functional>

namespace Quillstar {

// The last step from a connection to its provider: one constructor per kind
// of provider. ResearchProvider::make decides which one serves a connection
// and checks what the connection needs (key, model, tool) before it calls
// it, so a constructor only builds. The application runs with `installed()`;
// tests bring providers of their own. A kind left empty is refused as not
// available.
struct ProviderConstructors {
    using WithKey = std::function<QSAgents::AgentProviderPtr(const QSCore::AIConnection&, const QString& apiKey)>;
    using WithTool = std::function<QSAgents::AgentProviderPtr(const QSCore::AIConnection&)>;

    WithKey anthropicAPI;    // Anthropic Messages API
    WithKey openAIAPI;       // OpenAI Responses API
    WithKey geminiAPI;       // Gemini generateContent API
    WithKey chatCompletions; // DeepSeek and Kimi: the connection's provider picks the service
    WithTool claudeCode;     // the `claude` command-line agent; the connection may name its program
    WithTool codex;          // the `codex` command-line agent, likewise

    // The providers of this build of the application.
    static ProviderConstructors installed();
};

} // namespace Quillstar
