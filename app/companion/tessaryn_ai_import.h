#pragma once

#include "agents/keyring_secret_store.h"
#include "agents/secret_store.h"
#include "domain/ai_connection.h"
#include "data/user_defaults.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

namespace Quillstar {

// One AI connection as the companion keeps it.
struct ImportedAIConnection {
    QSCore::AIConnection connection;

    const QString& id() const { return connection.id; }

    bool operator==(const ImportedAIConnection&) const = default;
};

// Why the companion's AI settings or one of its keys could not be read; the
// description is shown unchanged.
struct TessarynAIImportError {
    enum class Kind { database, keychain, invalidConnection };

    static constexpr auto databaseLeadIn = "Tessaryn AI settings could not be read: ";
    static constexpr auto keychainLeadIn = "Keyring could not import an API key: ";
    static constexpr auto invalidConnectionSentence = "A Tessaryn AI connection is not recognized.";
    static constexpr auto databaseNotFound = "Database not found on this computer.";
    static constexpr auto couldNotOpen = "Could not open the database.";
    static constexpr auto keyNotText = "The saved key is not UTF-8 text.";

    Kind kind = Kind::database;
    QString reason;

    static TessarynAIImportError database(QString reason) { return {Kind::database, std::move(reason)}; }
    static TessarynAIImportError keychain(QString reason) { return {Kind::keychain, std::move(reason)}; }
    static TessarynAIImportError invalidConnection() { return {Kind::invalidConnection, {}}; }

    QString description() const;

    bool operator==(const TessarynAIImportError&) const = default;
};

// Copies the companion's AI connections once: what is missing here is
// filled in, nothing set here is overwritten, no connection is switched on
// or chosen, and nothing is written back to the companion.
namespace TessarynAIImport {

// The companion's keyring service; accounts are the providers' text values.
inline constexpr auto companionKeyService = "com.tessaryn.api-key";
inline constexpr auto noSavedKey = ": no saved key found.";

using PreviewResult = std::variant<QList<ImportedAIConnection>, TessarynAIImportError>;
// The companion's connections in the order of their ids. One row that is not
// one of the seven connections fails the whole list.
PreviewResult preview(const QString& databaseFile);

using KeyResult = std::variant<std::optional<QString>, TessarynAIImportError>;
// The key saved under the service and account; nothing when there is none.
KeyResult readKey(const QString& service, const QString& account,
                  const std::shared_ptr<QSAgents::SecretStore>& secrets = QSAgents::KeyringSecretStore::shared());

// Writes the chosen connections' missing settings into the defaults and,
// with `copyKeys`, copies the API keys this application lacks. One message
// per key that could not be copied ("Claude API: no saved key found.");
// every connection is handled whatever happened to the others.
QStringList apply(const QList<ImportedAIConnection>& connections, bool copyKeys, UserDefaults& defaults,
                  const std::shared_ptr<QSAgents::SecretStore>& secrets = QSAgents::KeyringSecretStore::shared());

} // namespace TessarynAIImport

} // namespace Quillstar
