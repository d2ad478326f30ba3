#pragma once

#include "agents/agent_provider.h"
#include "agents/agent_result.h"
#include "agents/api_key_store.h"
#include "ai_settings/ai_settings_keys.h"
#include "ai_settings/provider_constructors.h"
#include "domain/ai_connection.h"
#include "domain/connection_key.h"
#include "data/user_defaults.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace Quillstar {

class AIUsageStore;

// The user's choice of AI connections, and the providers made from it.
//
// A connection plays one of three roles: the research connection, an
// optional research fallback, and an optional separate planning connection.
// Everything else about a connection (model, tool path, budget, prices) is
// kept per connection id in the user defaults, shared by every role it
// plays; API keys are keyring items, one per provider. Providers are built
// afresh on every call from the values stored at that moment.
//
// Main thread only. One instance lives as long as the application; it runs
// the one-time takeover of a development build's settings before it reads
// any setting.
class AISettings : public QObject {
    Q_OBJECT

public:
    // What the settings form saves for one connection. Numbers are US dollars
    // (a monthly budget, prices per million tokens); nothing means not set.
    // An empty key keeps the key already saved.
    struct Entry {
        QString id;
        QString model;
        QString apiKey;
        std::optional<double> budget;
        std::optional<double> inputPrice;
        std::optional<double> outputPrice;
    };

    explicit AISettings(UserDefaults& defaults = UserDefaults::standard(),
                        QSAgents::APIKeyStore keys = QSAgents::APIKeyStore(QString::fromLatin1(QSAgents::aiKeyService)),
                        ProviderConstructors constructors = ProviderConstructors::installed(),
                        QObject* parent = nullptr);

    // The connections that can research the web, in the order they are
    // offered: every plan connection and the Claude, OpenAI and Gemini APIs.
    static const QList<QSCore::ConnectionKey>& choices();

    // The research connection's id, as stored even when it names no choice.
    const QString& selectedID() const { return m_selectedID; }
    // The research connection's model.
    const QString& model() const { return m_model; }
    // The research fallback's id; empty for none.
    const QString& fallbackID() const { return m_fallbackID; }
    // The planning connection's id; empty when planning takes the research route.
    const QString& planningID() const { return m_planningID; }

    // The research connection, when `selectedID` names one of `choices`.
    std::optional<QSCore::ConnectionKey> key() const;
    // "Claude plan, or OpenAI API if needed".
    QString label() const;
    QString planningLabel() const;
    // The research route as one text; a research schedule compares it to the
    // text it stored to learn whether the route changed since it was confirmed.
    QString routingSignature() const;

    // The stored values of a connection; empty or nothing when absent or of another type.
    QString modelFor(const QString& id) const;
    QString executablePathFor(const QString& id) const;
    std::optional<double> number(AISettingsKeys::Field field, const QString& id) const;

    // The connection of a key with its stored values and the given model.
    QSCore::AIConnection connection(const QSCore::ConnectionKey& key, const QString& model) const;

    // Saves the research connection and its fallback. Nothing is written when
    // a value is refused or the key cannot be stored; the refusal says why.
    [[nodiscard]] std::optional<QSAgents::AgentError> save(const Entry& entry, const QString& fallbackID);
    // Saves the separate planning connection, which may be any of the seven;
    // an empty id turns it off and changes nothing else.
    [[nodiscard]] std::optional<QSAgents::AgentError> savePlanning(const Entry& entry);
    // Reads the research connection's model again, after something other
    // than `save` wrote it (an import).
    void reloadModel();
    // Forgets a connection's tool path, so that its tool is found the usual way.
    void clearExecutablePath(const QString& id);

    // The research route: the research connection, then the fallback, each
    // metered by `usage`; a connection that cannot be built is left out, and
    // when neither can be, the first one's reason is given.
    QSAgents::AgentResult<QSAgents::AgentProviderPtr> provider(AIUsageStore& usage) const;
    // The planning connection alone, metered, when one is set; otherwise the research route.
    QSAgents::AgentResult<QSAgents::AgentProviderPtr> planningProvider(AIUsageStore& usage) const;

    // The unmetered provider of a connection (for the model list and the
    // connection test, which pass the key typed in the form).
    QSAgents::AgentResult<QSAgents::AgentProviderPtr>
    makeProvider(const QSCore::AIConnection& connection, const std::optional<QString>& apiKey, bool requireModel) const;

    // `makeProvider` as a value of its own, for a worker thread: reading the
    // keyring may wait on the user, which the window must not.
    using ProviderFactory = std::function<QSAgents::AgentResult<QSAgents::AgentProviderPtr>(
        const QSCore::AIConnection&, const std::optional<QString>& apiKey, bool requireModel)>;
    ProviderFactory providerFactory() const;

signals:
    // A published value changed, after it was stored.
    void changed();

private:
    std::optional<QSAgents::AgentError> storeKey(const QSCore::ConnectionKey& key, const QString& apiKey) const;
    void writeNumbers(const Entry& entry);

    UserDefaults& m_defaults;
    QSAgents::APIKeyStore m_keys;
    ProviderConstructors m_constructors;
    QString m_selectedID;
    QString m_model;
    QString m_fallbackID;
    QString m_planningID;
};

} // namespace Quillstar
