#pragma once

#include "agents/agent_provider.h"
#include "agents_cli/cli_provider_options.h"
#include "agents_cli/path_source.h"

#include <QStringList>
#include <optional>

namespace QSAgentsCLI {

// The plan connection of Anthropic: each job runs Claude Code, the agent the
// user installed and signed in to, as one non-interactive child process.
// Instructions and the answer's schema go in as arguments, the prompt (and
// pictures) on standard input; the answer, token counts and model come back
// as JSON on standard output. Every operation looks the program up again.
class ClaudeCodeProvider final : public QSAgents::AgentProvider {
public:
    // `pathSource` says where the connection's executable path came from; a
    // path from stored settings is run only when it is absolute and names a
    // regular executable file.
    ClaudeCodeProvider(QSCore::AIConnection connection, PathSource pathSource, CLIProviderOptions options = {});

    QSCore::AIConnection connection() const override { return m_connection; }
    // Asks the agent whether the user is signed in ("auth status").
    QSAgents::ProviderAvailability availability(const QSCore::CancelToken& cancel) const override;
    // The four model aliases, without running anything.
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
