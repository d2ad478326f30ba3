/*
 * Checks the agent layer's small value types by building each one directly and reading it back:
 * error kinds with their texts and whether routing moves on to the next connection, the three
 * states of a result, provider availability, a picture's file extension, and the model list a
 * provider gives by default. No server or router is involved.
 */
#include "agents/agent_error.h"
#include "agents/agent_image.h"
#include "agents/agent_provider.h"
#include "agents/agent_result.h"
#include "agents/provider_availability.h"

#include <gtest/gtest.h>

using namespace QSAgents;

TEST(AgentError, TextsAndWhetherTheNextConnectionIsTried)
{
    // Each row pairs an error with the text it must report and whether the router should go on to
    // the next connection after it.
    struct Case {
        AgentError error;
        const char* description;
        bool tryNext;
    };
    // Only invalid output and refusal stop the route; the other four kinds, including a failure
    // with an empty text, let the next connection be tried. A refusal takes no text and supplies
    // its own.
    const Case cases[] = {
        {AgentError::notConfigured(QStringLiteral("Add an API key.")), "Add an API key.", true},
        {AgentError::signInRequired(QStringLiteral("Sign in.")), "Sign in.", true},
        {AgentError::limitReached(QStringLiteral("Limit.")), "Limit.", true},
        {AgentError::failed(QStringLiteral("")), "", true},
        {AgentError::invalidOutput(QStringLiteral("Bad answer.")), "Bad answer.", false},
        {AgentError::refused(), "The AI declined this request.", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.description(), QString::fromLatin1(c.description));
        EXPECT_EQ(c.error.shouldTryNextConnection(), c.tryNext) << c.description;
    }
    // Equality takes in both kind and text, so the same text under two kinds still differs.
    EXPECT_EQ(AgentError::failed(QStringLiteral("a")), AgentError::failed(QStringLiteral("a")));
    EXPECT_NE(AgentError::failed(QStringLiteral("a")), AgentError::failed(QStringLiteral("b")));
    EXPECT_NE(AgentError::failed(QStringLiteral("a")), AgentError::limitReached(QStringLiteral("a")));
}

TEST(AgentError, ResultHoldsOneOfValueErrorOrCancellation)
{
    // Each result is made by implicit conversion from a value, an error or Cancelled; the value
    // and the cancellation each answer true only to their own query.
    const AgentResult<int> value = 3;
    const AgentResult<int> error = AgentError::refused();
    const AgentResult<int> cancelled = Cancelled{};
    EXPECT_TRUE(value.hasValue() && !value.hasError() && !value.isCancelled());
    EXPECT_EQ(value.value(), 3);
    EXPECT_TRUE(error.hasError());
    EXPECT_EQ(error.error(), AgentError::refused());
    EXPECT_TRUE(cancelled.isCancelled() && !cancelled.hasValue() && !cancelled.hasError());
    EXPECT_NE(value, cancelled);
}

TEST(AgentError, AvailabilityAndPictures)
{
    const auto ready = ProviderAvailability::ready(QStringLiteral("Configured"));
    const auto missing = ProviderAvailability::unavailable(QStringLiteral("Add an API key"));
    EXPECT_TRUE(ready.isReady());
    EXPECT_FALSE(missing.isReady());
    EXPECT_EQ(missing.description(), QStringLiteral("Add an API key"));
    // Readiness is part of equality, so a ready and an unavailable provider with the same text
    // differ.
    EXPECT_NE(ready, ProviderAvailability::unavailable(QStringLiteral("Configured")));

    struct Case {
        const char* mediaType;
        const char* extension;
    };
    // Only the exact media type image/png gives png; an upper-case type, a JPEG type and an empty
    // type all give jpg.
    const Case cases[] = {{"image/png", "png"}, {"IMAGE/PNG", "jpg"}, {"image/jpeg", "jpg"}, {"", "jpg"}};
    for (const Case& c : cases)
        EXPECT_EQ((AgentImage{"x", QString::fromLatin1(c.mediaType)}.fileExtension()), QString::fromLatin1(c.extension));
}

TEST(AgentError, ProvidersListNoModelsUnlessTheyCan)
{
    // Overrides only the three required methods, so availableModels comes from the base class,
    // which must return an empty list.
    class Bare : public AgentProvider {
    public:
        QSCore::AIConnection connection() const override { return {}; }
        ProviderAvailability availability(const QSCore::CancelToken&) const override { return ProviderAvailability::ready({}); }
        AgentResult<AgentResponse> run(const AgentRequest&, const QSCore::CancelToken&) const override { return Cancelled{}; }
    };
    EXPECT_TRUE(Bare().availableModels(QSCore::CancelToken()).isEmpty());
}
