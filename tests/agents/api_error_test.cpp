#include "agents/api_error.h"
#include "tests/support/https_fixture.h"

#include <gtest/gtest.h>

using namespace QSAgents;

namespace {

const QString busy = QStringLiteral(
    "Anthropic is too busy to answer right now. Try again in a few minutes, or choose another model for this connection.");

} // namespace

TEST(APIError, StatusAndBodyChooseTheCaseAndSentence)
{
    struct Case {
        int status;
        QByteArray body;
        AgentError expected;
    };
    const auto message = [](const char* text) { return QByteArray(R"({"error":{"type":"x","message":")") + text + "\"}}"; };
    const Case cases[] = {
        {400, message("Your API KEY is malformed"), AgentError::signInRequired(QStringLiteral("Anthropic rejected the API key: Your API KEY is malformed"))},
        {400, message("invalid api key"), AgentError::signInRequired(QStringLiteral("Anthropic rejected the API key: invalid api key"))},
        {400, message("max_tokens is too large"), AgentError::failed(QStringLiteral("Anthropic request failed: max_tokens is too large"))},
        {400, "", AgentError::failed(QStringLiteral("Anthropic request failed: HTTP 400"))},
        {401, "", AgentError::signInRequired(QStringLiteral("Anthropic rejected the API key: HTTP 401"))},
        {403, message("forbidden"), AgentError::signInRequired(QStringLiteral("Anthropic rejected the API key: forbidden"))},
        {402, message("no credit"), AgentError::failed(QStringLiteral("Anthropic says the account is out of credit: no credit"))},
        {429, message("slow down"), AgentError::limitReached(QStringLiteral("Anthropic rate limit reached: slow down"))},
        {503, message("overloaded"), AgentError::failed(busy)},
        {529, "", AgentError::failed(busy)},
        {502, "<html>Bad gateway</html>", AgentError::failed(QStringLiteral("Anthropic request failed: HTTP 502"))},
        {201, R"({"content":[]})", AgentError::failed(QStringLiteral("Anthropic request failed: HTTP 201"))},
        {204, "", AgentError::failed(QStringLiteral("Anthropic request failed: HTTP 204"))},
        {0, "", AgentError::failed(QStringLiteral("Anthropic request failed: HTTP 0"))},
        {0, message("proxy said no"), AgentError::failed(QStringLiteral("Anthropic request failed: proxy said no"))},
        // The detail is taken only from {"error": {"message": text}}.
        {500, R"({"error":"boom"})", AgentError::failed(QStringLiteral("Anthropic request failed: HTTP 500"))},
        {500, R"({"error":{"message":42}})", AgentError::failed(QStringLiteral("Anthropic request failed: HTTP 500"))},
        {500, R"({"error":{"code":1}})", AgentError::failed(QStringLiteral("Anthropic request failed: HTTP 500"))},
        {500, R"([{"error":{"message":"in a list"}}])", AgentError::failed(QStringLiteral("Anthropic request failed: HTTP 500"))},
        {500, R"({"message":"top level"})", AgentError::failed(QStringLiteral("Anthropic request failed: HTTP 500"))},
        // Used as it is: not trimmed, and empty text still counts.
        {500, message("  spaced  "), AgentError::failed(QStringLiteral("Anthropic request failed:   spaced  "))},
        {500, message(""), AgentError::failed(QStringLiteral("Anthropic request failed: "))},
        {429, message(""), AgentError::limitReached(QStringLiteral("Anthropic rate limit reached: "))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apiError(c.status, c.body, QStringLiteral("Anthropic")), c.expected) << c.status << ' ' << c.body.toStdString();
}

TEST(APIError, NeverGivesACaseThatStopsTheRoute)
{
    for (int status = 0; status < 600; ++status) {
        const AgentError error = apiError(status, R"({"error":{"message":"API key"}})", QStringLiteral("Kimi"));
        EXPECT_TRUE(error.shouldTryNextConnection()) << status;
        EXPECT_TRUE(error.description().startsWith(QLatin1String("Kimi "))) << status;
    }
}
