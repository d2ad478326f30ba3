/*
 * Supplies the AgentProvider defaults: a run wrapper that turns escaped exceptions into failed
 * errors, and an empty model list for providers that cannot list models.
 */
#include "agent_provider.h"

#include <exception>

namespace QSAgents {

AgentProvider::~AgentProvider() = default;

namespace {

constexpr auto unexpectedFailure = "The AI connection failed unexpectedly.";

} // namespace

AgentResult<AgentResponse> AgentProvider::runGuarded(const AgentRequest& request, const QSCore::CancelToken& cancel) const
{
    try {
        return run(request, cancel);
    } catch (const std::exception& error) {
        // The exception's own text becomes the user's sentence.
        return AgentError::failed(QString::fromUtf8(error.what()));
    } catch (...) {
        return AgentError::failed(QString::fromLatin1(unexpectedFailure));
    }
}

QList<ModelOption> AgentProvider::availableModels(const QSCore::CancelToken&) const
{
    return {};
}

} // namespace QSAgents
