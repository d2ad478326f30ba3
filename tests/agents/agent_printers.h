#pragma once

// Readable failure messages for the agent layer's values. Every test file of
// a program that compares these values must see the same printers, so the
// programs include this header in every file.
#include "agents/agent_error.h"
#include "agents/agent_response.h"
#include "agents/agent_result.h"
#include "agents/api_http_response.h"
#include "agents/api_request.h"

#include <gtest/gtest.h>
#include <ostream>

namespace QSAgents {

void PrintTo(const AgentError& error, std::ostream* out);
void PrintTo(const AgentResponse& response, std::ostream* out);
void PrintTo(const APIRequest& request, std::ostream* out);
void PrintTo(const APIHTTPResponse& response, std::ostream* out);

template <class T>
void PrintTo(const AgentResult<T>& result, std::ostream* out)
{
    if (result.isCancelled())
        *out << "Cancelled";
    else if (result.hasError())
        *out << ::testing::PrintToString(result.error());
    else
        *out << ::testing::PrintToString(result.value());
}

} // namespace QSAgents
