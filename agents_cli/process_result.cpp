/*
 * Decodes a run's captured output and error bytes as UTF-8 on request.
 */
#include "process_result.h"

namespace QSAgentsCLI {

QString ProcessResult::outputText() const
{
    return QString::fromUtf8(standardOutput);
}

QString ProcessResult::errorText() const
{
    return QString::fromUtf8(standardError);
}

} // namespace QSAgentsCLI
