/*
 * Gives the sentence for a job result without a value.
 */
#include "job_failure.h"

namespace Quillstar::JobFailure {

namespace {

const QString cancelled = QStringLiteral("The request was cancelled.");

} // namespace

QString description(const QSAgents::AgentResult<QSAgents::AgentResponse>& result)
{
    // A result with no error is reported as cancelled.
    return result.hasError() ? result.error().description() : cancelled;
}

} // namespace Quillstar::JobFailure
