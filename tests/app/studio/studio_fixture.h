#pragma once

// A studio over real stores in a temporary data folder: the action and
// research stores, AI settings whose DeepSeek connection reaches a loopback
// host speaking DeepSeek's wire format, the companion app's folder with two
// product screenshots, and a host whose dialogs answer as the test says.

#include "agents/chat_completions_provider.h"
#include "agents/memory_secret_store.h"
#include "ai_settings/ai_settings.h"
#include "ai_settings/ai_usage_store.h"
#include "data/action_store.h"
#include "research/research_store.h"
#include "studio/post_studio.h"

#include "tests/support/event_wait.h"
#include "tests/support/https_fixture.h"
#include "tests/app/ai_settings/ai_settings_fixture.h"
#include "tests/app/data/store_test_support.h"
#include "tests/app/posts/post_ideas_fixture.h"
#include "tests/slide_render/slide_fixtures.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <memory>

namespace StudioFixture {

using namespace Quillstar;

inline constexpr auto deepSeekKey = "sk-deepseek-studio-0123";

// A chat completion from DeepSeek whose message is `content`.
inline QByteArray deepSeekAnswer(const QByteArray& content)
{
    const QJsonObject answer{
        {u"id"_qs, u"studio-1"_qs},
        {u"object"_qs, u"chat.completion"_qs},
        {u"model"_qs, u"deepseek-chat"_qs},
        {u"choices"_qs,
         QJsonArray{QJsonObject{{u"index"_qs, 0},
                                {u"message"_qs, QJsonObject{{u"role"_qs, u"assistant"_qs}, {u"content"_qs, QString::fromUtf8(content)}}},
                                {u"finish_reason"_qs, u"stop"_qs}}}},
        {u"usage"_qs, QJsonObject{{u"prompt_tokens"_qs, 4000}, {u"completion_tokens"_qs, 1500}, {u"total_tokens"_qs, 5500}}},
    };
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// An idea of an answer with its own title, whose second slide wants a screenshot.
inline QJsonObject titledIdea(const char* title, bool screenshots = false)
{
    QJsonObject proposed = PostIdeasFixture::idea();
    proposed.insert(u"title", QString::fromUtf8(title));
    if (screenshots)
        proposed.insert(u"slides", QJsonArray{PostIdeasFixture::slide("One", 1, "", true), PostIdeasFixture::slide("Two", 2, "", true),
                                              PostIdeasFixture::slide("Three", 3, "", true)});
    return proposed;
}

struct Studio {
    AISettingsTest::ScopedInfoList info;
    DataFolder folder;
    TestSupport::FakeAPIHost host;
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    AISettingsTest::StillClock time;
    AIUsageStore usage{folder.path(QStringLiteral("ai-usage.json")), time.clock()};
    ActionStore actions{folder.path(QStringLiteral("actions.json"))};
    ResearchStore research{folder.path(QStringLiteral("research.json"))};
    std::unique_ptr<AISettings> ai;
    Product product = PostIdeasFixture::product();

    // What the host's dialogs answer, and what they were shown.
    bool reviewGoesOn = true;
    QList<SocialExportCheck::Report> reviews;
    std::optional<QString> exportFolder;
    std::optional<QString> picture;
    QList<QString> revealed;
    QList<RenderedPost> shared;
    int closed = 0;

    Studio()
    {
        QByteArray icon;
        QBuffer buffer(&icon);
        buffer.open(QIODevice::WriteOnly);
        SlideFixtures::icon(256).save(&buffer, "png");
        product.iconPNG = icon;

        ProviderConstructors constructors;
        const QSAgents::APITransport transport = host.transport();
        constructors.chatCompletions = [transport](const QSCore::AIConnection& connection, const QString& key) {
            return std::make_shared<const QSAgents::ChatCompletionsProvider>(connection, key, transport);
        };
        const QSAgents::APIKeyStore keys(QString::fromLatin1(QSAgents::aiKeyService), std::make_shared<QSAgents::MemorySecretStore>());
        ai = std::make_unique<AISettings>(defaults, keys, constructors);
        EXPECT_FALSE(ai->savePlanning({u"deepSeek.apiKey"_qs, u"deepseek-chat"_qs, QString::fromLatin1(deepSeekKey), {}, {}, {}}));

        // Two screenshots of the product in the companion's folder.
        const QString screens = QStringLiteral("Tessaryn/Screens/") + QSCore::uuidText(product.id);
        QDir().mkpath(folder.path(screens));
        SlideFixtures::screenshot(585, 1266).save(folder.path(screens + QStringLiteral("/a.png")));
        SlideFixtures::screenshot(585, 1266).save(folder.path(screens + QStringLiteral("/b.png")));
    }

    StudioPlaces places() const
    {
        return {folder.path(QStringLiteral("PostImages")), folder.path(QStringLiteral("Tessaryn/tessaryn.sqlite")),
                folder.path(QStringLiteral("run"))};
    }

    StudioHost studioHost()
    {
        return {
            [this](const SocialExportCheck::Report& report) {
                reviews.append(report);
                return reviewGoesOn;
            },
            [this] { return exportFolder; },
            [this] { return picture; },
            [this](const QString& path) { revealed.append(path); },
            [this](const RenderedPost& post) { shared.append(post); },
            [this] { ++closed; },
        };
    }

    // The studio for the stored version of `action`, as the sheet opens it.
    std::unique_ptr<PostStudio> open(const GrowthAction& action)
    {
        GrowthAction current = action;
        for (const GrowthAction& stored : actions.actions())
            if (stored.id == action.id)
                current = stored;
        auto studio = std::make_unique<PostStudio>(current, product, actions.actions(), research.findings(),
                                                   StudioStores{actions, &research, *ai, usage}, studioHost(), places());
        studio->refreshScreenshots();
        return studio;
    }

    // The action as the store holds it now.
    std::optional<GrowthAction> stored(const QUuid& id) const
    {
        for (const GrowthAction& action : actions.actions())
            if (action.id == id)
                return action;
        return std::nullopt;
    }

    static bool settle(const PostStudio& studio)
    {
        return TestSupport::processEventsUntil([&] { return !studio.busy(); });
    }
};

} // namespace StudioFixture
