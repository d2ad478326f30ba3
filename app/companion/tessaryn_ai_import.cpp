/*
 * Reads the companion's AI connections from its database and copies them into this application's
 * settings and keyring. preview runs one query and turns each row into a connection, failing the
 * whole result on the first bad row. apply then walks the chosen connections, writing a setting
 * only where the defaults lack it, and for API-key connections copyKey looks in this application's
 * keyring service first and falls back to the companion's. Failures are returned as values inside
 * variants; apply gathers one message per failed key instead of stopping.
 */
#include "tessaryn_ai_import.h"

#include "agents/api_key_store.h"
#include "ai_settings/ai_settings_keys.h"
#include "companion/companion_database.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace Quillstar {

// Database and keyring errors put their lead-in before the reason; an invalid connection uses its
// fixed sentence and ignores the reason.
QString TessarynAIImportError::description() const
{
    switch (kind) {
    case Kind::database: return QString::fromUtf8(databaseLeadIn) + reason;
    case Kind::keychain: return QString::fromUtf8(keychainLeadIn) + reason;
    case Kind::invalidConnection: return QString::fromUtf8(invalidConnectionSentence);
    }
    // Reached only for a kind value outside the enum.
    return {};
}

namespace TessarynAIImport {

namespace {

// connectionOf reads these columns by position (0 id, 1 provider, 2 mode, 3 isEnabled, 4 model,
// and so on), so their order here must stay in step with it; ORDER BY id gives preview its order.
const QString connectionsQuery =
    QStringLiteral("SELECT id, provider, mode, isEnabled, model, executablePath, monthlyBudgetUSD, inputPricePerMTok, "
                   "outputPricePerMTok FROM aiConnection ORDER BY id");

// A row is rejected when the provider or mode text is unknown, when that pair is not in
// ConnectionKey::all(), or when the stored id differs from the pair's id. isEnabled counts any
// nonzero integer as true.
std::optional<ImportedAIConnection> connectionOf(const CompanionDatabase::Statement& row)
{
    using namespace QSCore;
    const auto provider = Json::enumFromText<AIProvider>(row.text(1));
    const auto mode = Json::enumFromText<ConnectionMode>(row.text(2));
    if (!provider || !mode)
        return std::nullopt;
    const ConnectionKey key{*provider, *mode};
    if (!ConnectionKey::all().contains(key) || row.text(0) != key.id())
        return std::nullopt;
    return ImportedAIConnection{AIConnection::forKey(key, row.integer(3) != 0, row.text(4), row.text(5), row.real(6),
                                                     row.real(7), row.real(8))};
}

// Writes only when the companion has a value and the key is absent here; a value already set here
// is never overwritten, whatever it is.
void fillMissing(UserDefaults& defaults, AISettingsKeys::Field field, const QString& id,
                 const std::optional<UserDefaults::Value>& value)
{
    const QString key = AISettingsKeys::key(field, id);
    if (value && !defaults.contains(key))
        defaults.set(key, *value);
}

// Wraps a number in the defaults' value type, so an absent number stays absent and fillMissing
// skips it.
std::optional<UserDefaults::Value> number(const std::optional<double>& value)
{
    return value ? std::optional<UserDefaults::Value>(*value) : std::nullopt;
}

// The message of a key that could not be copied, or nothing when it was
// copied or is already here.
std::optional<QString> copyKey(const QSCore::ConnectionKey& key, const std::shared_ptr<QSAgents::SecretStore>& secrets)
{
    const QString title = key.title();
    const QString account = key.keychainAccount();
    const auto failed = [&](const TessarynAIImportError& error) { return title + QStringLiteral(": ") + error.description(); };

    // Any key already stored under this application's service, whatever its text, means nothing is
    // copied.
    const KeyResult own = readKey(QString::fromLatin1(QSAgents::aiKeyService), account, secrets);
    if (const auto* error = std::get_if<TessarynAIImportError>(&own))
        return failed(*error);
    if (std::get<std::optional<QString>>(own))
        return std::nullopt;

    // The companion's key is looked up under the same account as this application's.
    const KeyResult theirs = readKey(QString::fromLatin1(companionKeyService), account, secrets);
    if (const auto* error = std::get_if<TessarynAIImportError>(&theirs))
        return failed(*error);
    const auto& companionKey = std::get<std::optional<QString>>(theirs);
    // A missing or empty companion key reports e.g. "Claude API" + ": no saved key found.", since
    // noSavedKey already starts with the colon.
    if (!companionKey || companionKey->isEmpty())
        return title + QString::fromLatin1(noSavedKey);
    const QSAgents::APIKeyStore store(QString::fromLatin1(QSAgents::aiKeyService), secrets);
    // A failed save gives the same "title: description" shape as a failed read.
    if (const auto error = store.save(*companionKey, account))
        return title + QStringLiteral(": ") + error->description();
    return std::nullopt;
}

} // namespace

PreviewResult preview(const QString& databaseFile)
{
    // The existence check comes first so a missing file gets its own reason rather than the
    // general open failure.
    if (!QFileInfo::exists(databaseFile))
        return TessarynAIImportError::database(QString::fromUtf8(TessarynAIImportError::databaseNotFound));
    auto opened = CompanionDatabase::open(databaseFile);
    if (!opened.database)
        return TessarynAIImportError::database(QString::fromUtf8(TessarynAIImportError::couldNotOpen));
    const CompanionDatabase& database = *opened.database;
    auto statement = database.prepare(connectionsQuery);
    if (!statement.isValid())
        return TessarynAIImportError::database(database.errorMessage());
    QList<ImportedAIConnection> connections;
    // Steps until the statement is done; an error partway through discards the rows read so far.
    for (;;) {
        switch (statement.step()) {
        case CompanionDatabase::Statement::Step::done: return connections;
        case CompanionDatabase::Statement::Step::error: return TessarynAIImportError::database(database.errorMessage());
        case CompanionDatabase::Statement::Step::row: break;
        }
        auto connection = connectionOf(statement);
        // A single unrecognised row fails the whole preview rather than being skipped.
        if (!connection)
            return TessarynAIImportError::invalidConnection();
        connections.append(std::move(*connection));
    }
}

KeyResult readKey(const QString& service, const QString& account, const std::shared_ptr<QSAgents::SecretStore>& secrets)
{
    const std::optional<QByteArray> bytes = secrets->read(service, account);
    // A missing entry is an empty result, not an error.
    if (!bytes)
        return std::optional<QString>();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    // Bytes that are not valid UTF-8 become a keychain error; any text that decodes is returned,
    // even an empty one.
    if (decoder.hasError())
        return TessarynAIImportError::keychain(QString::fromUtf8(TessarynAIImportError::keyNotText));
    return std::optional<QString>(std::move(text));
}

QStringList apply(const QList<ImportedAIConnection>& connections, bool copyKeys, UserDefaults& defaults,
                  const std::shared_ptr<QSAgents::SecretStore>& secrets)
{
    using AISettingsKeys::Field;
    QStringList messages;
    for (const ImportedAIConnection& item : connections) {
        const QSCore::AIConnection& connection = item.connection;
        // Each of the five settings goes through fillMissing on its own, so one present setting
        // does not block the others.
        fillMissing(defaults, Field::model, connection.id, connection.model);
        fillMissing(defaults, Field::executablePath, connection.id, connection.executablePath);
        fillMissing(defaults, Field::budget, connection.id, number(connection.monthlyBudgetUSD));
        fillMissing(defaults, Field::inputPrice, connection.id, number(connection.inputPricePerMTok));
        fillMissing(defaults, Field::outputPrice, connection.id, number(connection.outputPricePerMTok));
        // Connections not using an API key, or all connections when copyKeys is off, get their
        // settings only; messages follow the connections' order.
        if (!copyKeys || connection.mode != QSCore::ConnectionMode::apiKey)
            continue;
        if (auto message = copyKey(connection.key(), secrets))
            messages.append(std::move(*message));
    }
    return messages;
}

} // namespace TessarynAIImport

} // namespace Quillstar
