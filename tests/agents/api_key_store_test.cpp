#include "agents/api_key_store.h"
#include "agents/api_key_text.h"
#include "agents/memory_secret_store.h"
#include "core/uuid.h"
#include "tests/support/child_mode.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace QSAgents;

namespace {

bool sessionBusPresent()
{
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

// How many keyring items hold the secret of one service and account, as the
// Secret Service's own command-line tool sees them.
int keyringItemCount(const QString& service, const QString& account)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("server"),
                                               service, QStringLiteral("user"), account});
    if (!tool.waitForFinished(60000))
        return -1;
    int items = 0;
    for (const QByteArray& line : tool.readAllStandardOutput().split('\n'))
        if (line.startsWith("[/"))
            ++items;
    return items;
}

struct Backend {
    const char* name;
    bool keyring;
};

class APIKeyStoreTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam().keyring) {
            if (!sessionBusPresent())
                GTEST_SKIP() << "No D-Bus session bus (DBUS_SESSION_BUS_ADDRESS is not set), so the Secret Service "
                                "cannot be reached; scripts/test runs this with a session bus and an unlocked keyring.";
            m_secrets = KeyringSecretStore::shared();
        } else {
            m_memory = std::make_shared<MemorySecretStore>();
            m_secrets = m_memory;
        }
        // Services of their own, so a run never touches a real key.
        const QString run = QSCore::uuidText(QSCore::newUuid());
        m_service = QStringLiteral("com.quillstar.test.") + run;
        m_otherService = QStringLiteral("com.quillstar.test-other.") + run;
    }

    void TearDown() override
    {
        if (!m_secrets)
            return;
        for (const QString& service : {m_service, m_otherService})
            for (const char* account : {"anthropic", "openAI", "kimi", "gemini"})
                (void)m_secrets->remove(service, QString::fromLatin1(account));
    }

    APIKeyStore store() const { return APIKeyStore(m_service, m_secrets); }
    APIKeyStore otherStore() const { return APIKeyStore(m_otherService, m_secrets); }

    int itemCount(const QString& account) const
    {
        if (m_memory)
            return int(m_memory->count());
        return keyringItemCount(m_service, account);
    }

    std::shared_ptr<SecretStore> m_secrets;
    std::shared_ptr<MemorySecretStore> m_memory;
    QString m_service;
    QString m_otherService;
};

} // namespace

TEST_P(APIKeyStoreTest, ReadSaveReplaceAndDelete)
{
    const APIKeyStore keys = store();
    const QString account = QStringLiteral("anthropic");
    EXPECT_EQ(keys.key(account), std::nullopt);

    EXPECT_EQ(keys.save(QStringLiteral("sk-first"), account), std::nullopt);
    EXPECT_EQ(keys.key(account), QStringLiteral("sk-first"));

    // Saving again replaces the secret in the one item.
    EXPECT_EQ(keys.save(QStringLiteral(" sk-second \u00e9 "), account), std::nullopt);
    EXPECT_EQ(keys.key(account), QStringLiteral(" sk-second \u00e9 "));
    EXPECT_EQ(itemCount(account), 1);

    EXPECT_EQ(keys.remove(account), std::nullopt);
    EXPECT_EQ(keys.key(account), std::nullopt);
    EXPECT_EQ(itemCount(account), 0);
    // Deleting what is not there succeeds, again and again.
    EXPECT_EQ(keys.remove(account), std::nullopt);
    EXPECT_EQ(keys.remove(QStringLiteral("kimi")), std::nullopt);
}

TEST_P(APIKeyStoreTest, ServicesKeepSeparateItems)
{
    const QString account = QStringLiteral("openAI");
    ASSERT_EQ(store().save(QStringLiteral("one"), account), std::nullopt);
    ASSERT_EQ(otherStore().save(QStringLiteral("two"), account), std::nullopt);
    EXPECT_EQ(store().key(account), QStringLiteral("one"));
    EXPECT_EQ(otherStore().key(account), QStringLiteral("two"));
    ASSERT_EQ(otherStore().remove(account), std::nullopt);
    EXPECT_EQ(store().key(account), QStringLiteral("one"));
}

TEST_P(APIKeyStoreTest, EmptySecretIsStoredAsEmptyText)
{
    const QString account = QStringLiteral("gemini");
    ASSERT_EQ(store().save(QString(), account), std::nullopt);
    const auto key = store().key(account);
    ASSERT_TRUE(key.has_value());
    EXPECT_TRUE(key->isEmpty());
}

TEST_P(APIKeyStoreTest, WorksFromWorkerThreadsAndTheMainThreadAtOnce)
{
    // Workers and the main thread use the store at the same time, while the
    // main thread runs no event loop: nothing may wait for it.
    const APIKeyStore keys = store();
    const QStringList accounts = {QStringLiteral("anthropic"), QStringLiteral("openAI"), QStringLiteral("kimi")};
    std::vector<std::thread> workers;
    std::vector<int> faults(accounts.size(), 0);
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        workers.emplace_back([&, i] {
            const QString value = QStringLiteral("value-") + accounts[i];
            for (int round = 0; round < 3; ++round) {
                if (keys.save(value, accounts[i]) || keys.key(accounts[i]) != value)
                    ++faults[i];
            }
        });
    }
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(keys.save(QStringLiteral("main"), QStringLiteral("gemini")), std::nullopt);
        EXPECT_EQ(keys.key(QStringLiteral("gemini")), QStringLiteral("main"));
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(faults, std::vector<int>(accounts.size(), 0));
}

INSTANTIATE_TEST_SUITE_P(Stores, APIKeyStoreTest, testing::Values(Backend{"Memory", false}, Backend{"Keyring", true}),
                         [](const testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

TEST(APIKeyStore, SecretThatIsNotTextReadsAsNone)
{
    auto memory = std::make_shared<MemorySecretStore>();
    memory->plant(QStringLiteral("s"), QStringLiteral("a"), QByteArray("\xff\xfe key", 6));
    EXPECT_EQ(APIKeyStore(QStringLiteral("s"), memory).key(QStringLiteral("a")), std::nullopt);
}

TEST(APIKeyStore, FailuresCarryTheKeyringsMessage)
{
    auto memory = std::make_shared<MemorySecretStore>();
    const APIKeyStore keys(QStringLiteral("s"), memory);
    ASSERT_EQ(keys.save(QStringLiteral("old"), QStringLiteral("a")), std::nullopt);

    memory->failWith(APIKeyStoreError{7, QStringLiteral("Cannot create an item in a locked collection")});
    const auto failed = keys.save(QStringLiteral("new"), QStringLiteral("a"));
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->description(),
              QStringLiteral("Keyring couldn't save the key: Cannot create an item in a locked collection"));
    EXPECT_EQ(keys.key(QStringLiteral("a")), QStringLiteral("old")); // the earlier secret stays
    ASSERT_TRUE(keys.remove(QStringLiteral("a")).has_value());

    EXPECT_EQ((APIKeyStoreError{-25300, {}}.description()), QStringLiteral("Keyring couldn't save the key: Error -25300"));
}

TEST(APIKeyStore, KeyringRefusesATextItWouldCut)
{
    const auto failed = KeyringSecretStore::shared()->write(QStringLiteral("com.quillstar.test"), QStringLiteral("a"),
                                                           QStringLiteral("before") + QChar(0) + QStringLiteral("after"));
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->description(),
              QStringLiteral("Keyring couldn't save the key: The key holds a character that the keyring cannot store."));
}

// Without a keyring the secret is refused, never written somewhere else.
namespace {

const TestSupport::ChildMode keyringWithoutBus("keyring-without-bus", [](const QStringList&) {
    const APIKeyStore keys(QStringLiteral("com.quillstar.test"), KeyringSecretStore::shared());
    const auto failed = keys.save(QStringLiteral("plain-text-canary"), QStringLiteral("anthropic"));
    if (!failed)
        return 1;
    if (keys.key(QStringLiteral("anthropic")))
        return 2;
    QFile out;
    (void)out.open(stdout, QIODevice::WriteOnly);
    out.write(failed->description().toUtf8());
    return 0;
});

} // namespace

TEST(APIKeyStore, NoKeyringMeansAnErrorNotAPlainTextFile)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(TestSupport::programPath(), {QStringLiteral("--child"), QStringLiteral("keyring-without-bus")});
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    EXPECT_TRUE(child.readAllStandardOutput().startsWith("Keyring couldn't save the key: "));

    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("plain-text-canary")) << file.fileName().toStdString();
    }
}

TEST(APIKeyText, TrimsEndsAndRefusesControlCharacters)
{
    EXPECT_EQ(APIKeyText::trimmed(QStringLiteral("  sk-abc\n")), QStringLiteral("sk-abc"));
    EXPECT_EQ(APIKeyText::trimmed(QStringLiteral("\tsk a\r\n")), QStringLiteral("sk a"));

    const QString refusal = QStringLiteral(
        "The API key contains a line break or another control character. Copy the key again and paste it as one line.");
    const QString refused[] = {
        QStringLiteral("sk-abc\nX-Injected: 1"), QStringLiteral("sk\rabc"), QStringLiteral("sk\tabc"),
        QStringLiteral("sk") + QChar(0) + QStringLiteral("abc"), QStringLiteral("sk\u0085abc"), QStringLiteral("sk\u2028abc"),
        QStringLiteral("sk\x7f"),
    };
    for (const QString& key : refused) {
        const auto problem = APIKeyText::problem(APIKeyText::trimmed(key));
        ASSERT_TRUE(problem.has_value()) << key.toStdString();
        EXPECT_EQ(*problem, AgentError::notConfigured(refusal));
    }
    for (const char* key : {"sk-ant-api03-AbC_dEf-123", "", "key with spaces"})
        EXPECT_EQ(APIKeyText::problem(QString::fromLatin1(key)), std::nullopt) << key;
}
