#pragma once

#include "core/background_task.h"
#include "agents/memory_secret_store.h"
#include "ai_settings/ai_usage_store.h"
#include "ai_settings/provider_constructors.h"
#include "core/uuid.h"
#include "data/info_list.h"
#include "tests/support/event_wait.h"
#include "tests/support/scripted_provider.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace AISettingsTest {

using QSAgents::AgentResponse;
using QSAgents::AgentResult;

// A date written as ISO 8601 text with its offset: "2025-03-01T00:30:00+01:00".
inline QSCore::Date at(const char* iso)
{
    const QDateTime dateTime = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    EXPECT_TRUE(dateTime.isValid()) << iso;
    return QSCore::Date::fromDateTime(dateTime);
}

inline QSCore::Calendar gregorian(const char* zone = "UTC")
{
    return QSCore::Calendar(QStringLiteral("gregorian"), QString::fromLatin1(zone));
}

// A usage store whose clock stands still at a time the test sets.
struct StillClock {
    std::shared_ptr<QSCore::Date> now = std::make_shared<QSCore::Date>(at("2025-03-15T12:00:00Z"));
    QSCore::Calendar calendar = gregorian();

    Quillstar::UsageClock clock() const
    {
        return {[now = now] { return *now; }, [calendar = calendar] { return calendar; }};
    }
};

inline Quillstar::AIUsageRecord usageRecord(const QString& connectionID, QSCore::Date date, std::optional<double> cost,
                                            const QString& model = QStringLiteral("m"))
{
    return {QSCore::newUuid(), date, connectionID, model, 100, 200, cost};
}

// The connection of one of the offered keys, with a model, a budget and prices.
inline QSCore::AIConnection connectionOf(const char* id, std::optional<double> budget = std::nullopt,
                                         std::optional<double> inputPrice = std::nullopt,
                                         std::optional<double> outputPrice = std::nullopt)
{
    for (const QSCore::ConnectionKey& key : QSCore::ConnectionKey::all())
        if (key.id() == QLatin1String(id))
            return QSCore::AIConnection::forKey(key, true, QStringLiteral("model-of-") + key.id(), {}, budget,
                                                inputPrice, outputPrice);
    ADD_FAILURE() << "no connection " << id;
    return {};
}

// Runs a job on a worker thread, as the application does, and waits for its
// result on the main thread.
inline AgentResult<AgentResponse> runJob(const QSAgents::AgentProviderPtr& provider, QSAgents::AgentRequest request,
                                         bool cancelFirst = false)
{
    QObject receiver;
    std::optional<AgentResult<AgentResponse>> result;
    const QSCore::BackgroundTask task = QSCore::startBackgroundTask(
        &receiver,
        [provider, request = std::move(request), cancelFirst](const QSCore::CancelToken& cancel) {
            // The job starts only once the test has cancelled it.
            while (cancelFirst && !cancel.isCancelled())
                QThread::yieldCurrentThread();
            return provider->run(request, cancel);
        },
        [&](AgentResult<AgentResponse> delivered) { result = std::move(delivered); });
    if (cancelFirst)
        task.cancel();
    EXPECT_TRUE(TestSupport::processEventsUntil([&] { return result.has_value(); }));
    return result.value_or(QSAgents::Cancelled{});
}

inline AgentResult<AgentResponse> runJob(const QSAgents::AgentProviderPtr& provider, bool cancelFirst = false)
{
    return runJob(provider, QSAgents::AgentRequest{}, cancelFirst);
}

// The providers a test runs instead of the real ones: a scripted provider for
// every kind, doing what the test set for its connection id (answering by
// default), and a log of what was built.
class FakeProviders {
public:
    using Run = TestSupport::ScriptedProvider::Run;

    struct Built {
        QString kind; // "anthropicAPI", "claudeCode", …
        QSCore::AIConnection connection;
        QString apiKey;
    };

    // What the provider of the connection does when it runs.
    void script(const QString& connectionID, Run run) { m_runs.insert(connectionID, std::move(run)); }

    static AgentResult<AgentResponse> answer(const QSCore::AIConnection& connection)
    {
        return AgentResponse{"{}", QStringLiteral("answered-by-") + connection.id, 1000, 500,
                             QSCore::UsageAccuracy::exact};
    }

    Quillstar::ProviderConstructors constructors()
    {
        const auto withKey = [this](const char* kind) {
            return [this, kind](const QSCore::AIConnection& connection, const QString& key) {
                return make(QString::fromLatin1(kind), connection, key);
            };
        };
        const auto withTool = [this](const char* kind) {
            return [this, kind](const QSCore::AIConnection& connection) {
                return make(QString::fromLatin1(kind), connection, {});
            };
        };
        return {withKey("anthropicAPI"),    withKey("openAIAPI"),   withKey("geminiAPI"),
                withKey("chatCompletions"), withTool("claudeCode"), withTool("codex")};
    }

    QList<Built> built() const
    {
        QMutexLocker lock(&m_mutex);
        return m_built;
    }

    // The ids of the connections whose provider ran a job, in order.
    QStringList ran() const
    {
        QMutexLocker lock(&m_mutex);
        return m_ran;
    }

private:
    QSAgents::AgentProviderPtr make(const QString& kind, const QSCore::AIConnection& connection, const QString& key)
    {
        QMutexLocker lock(&m_mutex);
        m_built.append({kind, connection, key});
        const Run scripted = m_runs.value(connection.id);
        return std::make_shared<TestSupport::ScriptedProvider>(
            connection, QSAgents::ProviderAvailability::ready(QStringLiteral("ready")),
            [this, connection, scripted](const QSAgents::AgentRequest& request, const QSCore::CancelToken& cancel) {
                {
                    QMutexLocker lock(&m_mutex);
                    m_ran.append(connection.id);
                }
                return scripted ? scripted(request, cancel) : answer(connection);
            });
    }

    mutable QMutex m_mutex;
    QHash<QString, Run> m_runs;
    QList<Built> m_built;
    QStringList m_ran;
};

// Runs a test under an information list of its own, so that the settings
// store never takes over the settings of a development build on this computer.
class ScopedInfoList {
public:
    explicit ScopedInfoList(const QString& bundleIdentifier = QStringLiteral("com.quillstar.tests"),
                            std::optional<QString> developmentDataDirectory = std::nullopt)
        : m_saved(Quillstar::InfoList::main())
    {
        Quillstar::InfoList list = m_saved;
        list.bundleIdentifier = bundleIdentifier;
        list.developmentDataDirectory = std::move(developmentDataDirectory);
        Quillstar::InfoList::setMain(list);
    }
    ~ScopedInfoList() { Quillstar::InfoList::setMain(m_saved); }

private:
    Quillstar::InfoList m_saved;
};

} // namespace AISettingsTest
