#pragma once

#include "agents/agent_provider.h"
#include "agents_cli/cli_provider_options.h"
#include "agents_cli/path_source.h"

#include <QStringList>
#include <optional>

namespace QSAgentsCLI {

// The plan connection of OpenAI: each job runs Codex, the agent the user
// installed and signed in to, as one non-interactive child process in a run
// folder of its own. The answer's schema and the pictures are written there
// as files, the instructions and the prompt go in on standard input, and the
// answer, token counts and errors come back as a stream of JSON events on
// standard output. Every operation looks the program up again.
class CodexProvider final : public QSAgents::AgentProvider {
public:
    // `pathSource` says where the connection's executable path came from; a
    // path from stored settings is run only when it is absolute and names a
    // regular executable file.
    CodexProvider(QSCore::AIConnection connection, PathSource pathSource, CLIProviderOptions options = {});

    QSCore::AIConnection connection() const override { return m_connection; }
    // Asks the agent whether the user is signed in ("login status").
    QSAgents::ProviderAvailability availability(const QSCore::CancelToken& cancel) const override;
    // The models the agent lists ("debug models"); none when that fails.
    QList<QSAgents::ModelOption> availableModels(const QSCore::CancelToken& cancel) const override;
    QSAgents::AgentResult<QSAgents::AgentResponse> run(const QSAgents::AgentRequest& request,
                                                       const QSCore::CancelToken& cancel) const override;

    // Where the program is looked for when the connection names none, in order.
    static QStringList candidates(const QString& home);

private:
    std::optional<QString> executable() const;

    QSCore::AIConnection m_connection;
    PathSource m_pathSource;
    CLIProviderOptions m_options;
};

} // namespace QSAgentsCLI
