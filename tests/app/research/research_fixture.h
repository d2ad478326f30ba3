#pragma once

#include "agents/anthropic_api_provider.h"
#include "agents/memory_secret_store.h"
#include "agents/openai_api_provider.h"
#include "ai_settings/ai_settings.h"
#include "ai_settings/ai_usage_store.h"
#include "core/uuid.h"
#include "data/product.h"
#include "research/research_finding.h"

#include "tests/support/https_fixture.h"
#include "tests/app/ai_settings/ai_settings_fixture.h"
#include "tests/app/data/store_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ResearchTest {

using AISettingsTest::at;

inline constexpr auto claudeKey = "sk-ant-research-0123456789";
inline constexpr auto openAIKey = "sk-proj-research-0123456789";

// An answer of Anthropic's Messages API whose text is `json`.
inline QByteArray claudeSays(const QByteArray& json, const char* stopReason = "end_turn")
{
    const QJsonObject answer{
        {QStringLiteral("id"), QStringLiteral("msg_01")},
        {QStringLiteral("type"), QStringLiteral("message")},
        {QStringLiteral("role"), QStringLiteral("assistant")},
        {QStringLiteral("model"), QStringLiteral("claude-sonnet-4-5-20250929")},
        {QStringLiteral("content"),
         QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                {QStringLiteral("text"), QString::fromUtf8(json)}}}},
        {QStringLiteral("stop_reason"), QString::fromLatin1(stopReason)},
        {QStringLiteral("usage"), QJsonObject{{QStringLiteral("input_tokens"), 1000},
                                              {QStringLiteral("output_tokens"), 200}}},
    };
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// Anthropic declining the job.
inline QByteArray claudeRefuses() { return claudeSays("I can't help with that.", "refusal"); }

// An answer of OpenAI's Responses API whose output text is `json`.
inline QByteArray openAISays(const QByteArray& json)
{
    const QJsonObject message{
        {QStringLiteral("id"), QStringLiteral("msg_1")},
        {QStringLiteral("type"), QStringLiteral("message")},
        {QStringLiteral("status"), QStringLiteral("completed")},
        {QStringLiteral("role"), QStringLiteral("assistant")},
        {QStringLiteral("content"),
         QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("output_text")},
                                {QStringLiteral("annotations"), QJsonArray{}},
                                {QStringLiteral("text"), QString::fromUtf8(json)}}}},
    };
    const QJsonObject answer{
        {QStringLiteral("id"), QStringLiteral("resp_1")},
        {QStringLiteral("object"), QStringLiteral("response")},
        {QStringLiteral("status"), QStringLiteral("completed")},
        {QStringLiteral("model"), QStringLiteral("gpt-5-2025-08-07")},
        {QStringLiteral("output"), QJsonArray{message}},
        {QStringLiteral("usage"), QJsonObject{{QStringLiteral("input_tokens"), 1200},
                                              {QStringLiteral("output_tokens"), 300}}},
    };
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// The AI settings of a user who researches with the Claude API and falls
// back to the OpenAI API, both vendors played by one loopback server through
// the application's real HTTPS providers, every request metered by a real
// usage store in a temporary data folder.
class VendorRoute {
public:
    VendorRoute()
    {
        Quillstar::ProviderConstructors constructors;
        const QSAgents::APITransport transport = host.transport();
        constructors.anthropicAPI = [transport](const QSCore::AIConnection& connection, const QString& key) {
            return QSAgents::AgentProviderPtr(
                std::make_shared<const QSAgents::AnthropicAPIProvider>(connection, key, transport));
        };
        constructors.openAIAPI = [transport](const QSCore::AIConnection& connection, const QString& key) {
            return QSAgents::AgentProviderPtr(
                std::make_shared<const QSAgents::OpenAIAPIProvider>(connection, key, transport));
        };
        settings = std::make_unique<Quillstar::AISettings>(defaults, keys, constructors);
        EXPECT_FALSE(settings->save({QStringLiteral("openAI.apiKey"), QStringLiteral("gpt-research"),
                                     QString::fromLatin1(openAIKey), std::nullopt, 4.0, 20.0},
                                    {}));
        EXPECT_FALSE(settings->save({QStringLiteral("anthropic.apiKey"), QStringLiteral("claude-research"),
                                     QString::fromLatin1(claudeKey), std::nullopt, 3.0, 15.0},
                                    QStringLiteral("openAI.apiKey")));
    }

    QSAgents::AgentProviderPtr researchProvider()
    {
        auto provider = settings->provider(usage);
        EXPECT_TRUE(provider.hasValue());
        return provider.hasValue() ? provider.value() : nullptr;
    }

    AISettingsTest::ScopedInfoList info;
    DataFolder folder;
    TestSupport::FakeAPIHost host;
    Quillstar::UserDefaults defaults{folder.path("defaults.json")};
    QSAgents::APIKeyStore keys{QString::fromLatin1(QSAgents::aiKeyService),
                               std::make_shared<QSAgents::MemorySecretStore>()};
    AISettingsTest::StillClock time;
    Quillstar::AIUsageStore usage{folder.path("ai-usage.json"), time.clock()};
    std::unique_ptr<Quillstar::AISettings> settings;
};

inline Quillstar::Product product(const char* name = "Tidepool")
{
    Quillstar::Product p;
    p.id = QSCore::newUuid();
    p.name = QString::fromUtf8(name);
    p.website = QStringLiteral("https://tidepool.example");
    p.audience = QStringLiteral("Sea kayakers");
    p.goal = QStringLiteral("100 paying users");
    return p;
}

inline Quillstar::ResearchFinding finding(const QUuid& productID, const char* name,
                                          Quillstar::ResearchStatus status = Quillstar::ResearchStatus::new_,
                                          const char* sourceURL = "https://forum.example/kayak")
{
    return {QSCore::newUuid(),
            productID,
            QString::fromUtf8(name),
            QStringLiteral("Community"),
            QStringLiteral("Paddlers"),
            QStringLiteral("They talk about tides"),
            QStringLiteral("Answer questions"),
            QStringLiteral("Unknown"),
            QString::fromUtf8(sourceURL),
            at("2025-03-01T10:00:00Z"),
            status};
}

} // namespace ResearchTest
