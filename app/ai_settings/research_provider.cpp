/*
 * Turns a connection into the provider that serves it, or into a notConfigured error the user can
 * act on, stopping at the first thing missing. A plan connection goes to its command-line
 * constructor once its tool path passes toolPathProblem. An API-key connection first has its key
 * found and vetted, then its model, and only then is an HTTPS constructor chosen by provider. Both
 * routes end in built, which turns an empty constructor, or a constructor that returns nothing,
 * into the same "not available" refusal.
 */
#include "research_provider.h"

#include "agents/api_key_text.h"

#include <QFileInfo>

namespace Quillstar::ResearchProvider {

using QSAgents::AgentError;
using QSAgents::AgentProviderPtr;
using QSCore::AIConnection;
using QSCore::AIProvider;
using QSCore::ConnectionMode;

namespace {

const QString noKey = QStringLiteral("Add an API key in AI settings.");
const QString noModel = QStringLiteral("Enter a model in AI settings.");
const QString cannotResearch = QStringLiteral("This connection cannot search the web for research.");
const QString notAvailable = QStringLiteral(" is not available in this version of Quillstar.");
const QString badToolLeadIn = QStringLiteral("The command-line tool set for ");
const QString badToolTail = QStringLiteral(
    " is not an executable file given by its full path. Clear the tool path in AI settings to use the installed tool.");

// A null provider has two causes: the kind's constructor was left empty, or it built nothing. Both
// read as the connection's title followed by notAvailable.
QSAgents::AgentResult<AgentProviderPtr> built(const AIConnection& connection, AgentProviderPtr provider)
{
    if (!provider)
        return AgentError::notConfigured(connection.key().title() + notAvailable);
    return provider;
}

QSAgents::AgentResult<AgentProviderPtr> withKey(const ProviderConstructors::WithKey& construct,
                                                const AIConnection& connection, const QString& key)
{
    return built(connection, construct ? construct(connection, key) : nullptr);
}

QSAgents::AgentResult<AgentProviderPtr> withTool(const ProviderConstructors::WithTool& construct,
                                                 const AIConnection& connection)
{
    // The path is checked before the constructor is looked at, so a bad tool path is reported even
    // for a kind that is not installed.
    if (auto problem = toolPathProblem(connection))
        return *problem;
    return built(connection, construct ? construct(connection) : nullptr);
}

} // namespace

std::optional<AgentError> toolPathProblem(const AIConnection& connection)
{
    const QString& path = connection.executablePath;
    if (path.isEmpty())
        return std::nullopt;
    // QFileInfo counts ":/…" resource paths as absolute, hence the explicit test.
    const QFileInfo info(path);
    // All four tests must pass. A relative path such as "bin/claude" fails the leading-slash test
    // even when the file exists and is executable.
    const bool usable =
        path.startsWith(QLatin1Char('/')) && !path.contains(QChar(0)) && info.isFile() && info.isExecutable();
    if (usable)
        return std::nullopt;
    return AgentError::notConfigured(badToolLeadIn + connection.key().title() + badToolTail);
}

QSAgents::AgentResult<AgentProviderPtr> make(const AIConnection& connection, const std::optional<QString>& apiKey,
                                             bool requireModel, const ProviderConstructors& constructors,
                                             const QSAgents::APIKeyStore& keys)
{
    // Plan connections need no key or model. Only Anthropic and OpenAI have a command-line agent;
    // every other provider is refused.
    if (connection.mode == ConnectionMode::plan) {
        switch (connection.provider) {
        case AIProvider::anthropic: return withTool(constructors.claudeCode, connection);
        case AIProvider::openAI: return withTool(constructors.codex, connection);
        case AIProvider::gemini:
        case AIProvider::deepSeek:
        case AIProvider::kimi: return AgentError::notConfigured(cannotResearch);
        }
        // Reached only for a provider value outside the listed cases.
        return AgentError::notConfigured(cannotResearch);
    }

    // Keys are trimmed as the settings save them, and one that would break a
    // request header (a second pasted line) never reaches a provider.
    const QString account = QSCore::ConnectionKey{connection.provider, connection.mode}.keychainAccount();
    // A given apiKey wins even when it is empty, so a cleared form field counts as no key rather
    // than falling back to the keyring. A keyring miss becomes an empty string and ends at noKey.
    const QString key = QSAgents::APIKeyText::trimmed(apiKey ? *apiKey : keys.key(account).value_or(QString()));
    if (key.isEmpty())
        return AgentError::notConfigured(noKey);
    if (auto problem = QSAgents::APIKeyText::problem(key))
        return *problem;
    // The model is checked after the key, so a connection with neither reports the missing key
    // first.
    if (requireModel && connection.model.trimmed().isEmpty())
        return AgentError::notConfigured(noModel);

    switch (connection.provider) {
    case AIProvider::anthropic: return withKey(constructors.anthropicAPI, connection, key);
    case AIProvider::openAI: return withKey(constructors.openAIAPI, connection, key);
    case AIProvider::gemini: return withKey(constructors.geminiAPI, connection, key);
    case AIProvider::deepSeek:
    // Both go to one constructor; the connection's provider tells it which service to reach.
    case AIProvider::kimi: return withKey(constructors.chatCompletions, connection, key);
    }
    return AgentError::notConfigured(cannotResearch);
}

} // namespace Quillstar::ResearchProvider
