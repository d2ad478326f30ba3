/*
 * Shared setup for the SearchConsoleForm tests, run once with an in-memory secret store and once
 * with the system keyring. SetUp gives each run its own key service name and places defaults and
 * store in a temporary folder. services() wires the form to a FakeService on the loopback for both
 * the token exchange and the query. Tests must enqueue answers in request order: the token first,
 * then the rows.
 */
#pragma once

#include "agents/memory_secret_store.h"
#include "connectors/google_play_connector.h"
#include "connectors/search_console_connector.h"
#include "core/uuid.h"
#include "data/user_defaults.h"
#include "measurements/measurement_store.h"
#include "measurements/search_console_form.h"
#include "tests/app/data/store_test_support.h"
#include "tests/connectors/fake_service.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace SearchConsoleTesting {

using namespace Quillstar;
using namespace TestSupport;

// The same product ID as the results tab tests, so propertyKey yields a known text.
inline const QUuid productID("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
inline constexpr auto account = "reader@example-project.iam.gserviceaccount.com";
inline constexpr auto token = "ya29.secret-token";
inline const QString invalidKey = QStringLiteral("Choose a valid Google service account key.");

// Noon Pacific time on 13 March 2024: the period runs 2024-02-12 to 2024-03-10.
inline QSCore::Date march13()
{
    return QSCore::Date::fromDateTime(QDateTime(QDate(2024, 3, 13), QTime(12, 0), QTimeZone("America/Los_Angeles")));
}

// name becomes the test-name suffix, and keyring picks the system keyring over memory.
struct Backend {
    const char* name;
    bool keyring;
};

// One product's sheet over a real store and defaults in a temporary folder,
// the key in memory or in the real keyring, and Google on the loopback.
class SearchConsoleFixture : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam().keyring) {
            // Without a session bus the keyring case is skipped. m_keys stays empty, which
            // TearDown checks for.
            if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
                GTEST_SKIP() << "No D-Bus session bus, so the Secret Service cannot be reached; scripts/test runs "
                                "this with a session bus and an unlocked keyring.";
            m_secrets = QSAgents::KeyringSecretStore::shared();
        } else {
            m_secrets = std::make_shared<QSAgents::MemorySecretStore>();
        }
        // A service of the run's own, so a real saved key is never touched.
        m_keys.emplace(QStringLiteral("com.quillstar.test.search-console.") + QSCore::uuidText(QSCore::newUuid()), m_secrets);
        m_defaults.emplace(folder.path("defaults.json"));
        m_store.emplace(folder.path("measurements.json"));
    }

    void TearDown() override
    {
        // Removes the key saved under the form's account, so the keyring backend leaves nothing
        // behind.
        if (m_keys)
            (void)m_keys->remove(QString::fromLatin1(SearchConsoleForm::keyAccount));
    }

    SearchConsoleServices services()
    {
        const QSConnectors::ConnectorFetch fetch = service.fetch();
        // The reader factory turns the credentials into a connector that asks for a read-only
        // Search Console token through the fake fetch. The same fetch then runs the query, so both
        // requests reach the fake service. march13 acts as the clock.
        return {*m_keys, &*m_defaults, &*m_store,
                [fetch](const QString& credentials) {
                    const QSConnectors::GooglePlayConnector google(credentials, fetch);
                    return SearchConsoleReader{
                        [google] { return google.accessToken(QString::fromLatin1(QSConnectors::searchConsoleReadOnlyScope)); },
                        fetch};
                },
                march13};
    }

    QString keyFile(const QByteArray& bytes, const QString& name = QStringLiteral("key.json"))
    {
        folder.write(name, bytes);
        return folder.path(name);
    }

    std::optional<QString> savedKey() const { return m_keys->key(QString::fromLatin1(SearchConsoleForm::keyAccount)); }
    void saveKey(const QString& text) { ASSERT_EQ(m_keys->save(text, QString::fromLatin1(SearchConsoleForm::keyAccount)), std::nullopt); }
    std::optional<QString> rememberedProperty() const { return m_defaults->string(SearchConsoleForm::propertyKey(productID)); }

    // The fake server answers requests in the order answers are queued, so a fetch needs
    // answerToken queued before answerRows.
    void answerToken() { service.server.enqueue(HttpAnswer::json(QByteArray(R"({"access_token":")") + token + R"(","token_type":"Bearer"})")); }
    void answerRows() { service.server.enqueue(HttpAnswer::json(R"({"rows":[{"keys":["2024-03-01"],"clicks":4,"impressions":90}]})")); }

    DataFolder folder;
    FakeService service;
    std::shared_ptr<QSAgents::SecretStore> m_secrets;
    std::optional<QSAgents::APIKeyStore> m_keys;
    std::optional<UserDefaults> m_defaults;
    std::optional<MeasurementStore> m_store;
};

inline bool waitFor(QSignalSpy& spy)
{
    // Checks for a signal already caught before waiting, since the signal may fire before wait is
    // called. Up to 60 seconds are allowed for the loopback exchange.
    return !spy.isEmpty() || spy.wait(60000);
}

} // namespace SearchConsoleTesting
