/*
 * Keeps the user's AI connection choices in the user defaults and turns them into providers. The
 * constructor runs the development-settings migration first, then caches the research id, its
 * model, the fallback id and the planning id. `save` and `savePlanning` check an Entry, store its
 * key in the keyring and write the per-connection values; only after that do they update the
 * cached ids and emit `changed`. `provider` and `planningProvider` read the cached ids and the
 * stored per-connection values on every call. They build each provider through
 * `ResearchProvider::make`, wrap it in a `MeteredProvider` charged to the given usage store, and
 * combine the research route's providers in a `RoutedProvider`.
 */
#include "ai_settings.h"

#include "agents/api_key_text.h"
#include "ai_settings/ai_usage_store.h"
#include "ai_settings/development_settings.h"
#include "ai_settings/metered_provider.h"
#include "ai_settings/research_provider.h"
#include "ai_settings/routed_provider.h"
#include "data/info_list.h"

#include <cmath>

namespace Quillstar {

using QSAgents::AgentError;
using QSAgents::AgentProviderPtr;
using QSAgents::AgentResult;
using QSCore::AIConnection;
using QSCore::ConnectionKey;
using QSCore::ConnectionMode;
using Field = AISettingsKeys::Field;

namespace {

// Used as the research id whenever the defaults hold none: the Anthropic plan connection.
const QString defaultResearchID = ConnectionKey{QSCore::AIProvider::anthropic, ConnectionMode::plan}.id();
const QString notConfigured = QStringLiteral("Not configured");
// `label` joins these as research title + ", or " + fallback title + " if needed".
const QString fallbackJoin = QStringLiteral(", or ");
const QString fallbackTail = QStringLiteral(" if needed");
const QString chooseConnection = QStringLiteral("Choose an AI connection.");
const QString choosePlanningConnection = QStringLiteral("Choose a planning connection.");
const QString invalidBudget = QStringLiteral("A token budget needs a positive amount and both token prices.");
const QString invalidPrice = QStringLiteral("Token prices must be zero or greater.");

// Turns a Latin-1 key name constant into the QString that the defaults lookups take.
QString text(const char* key)
{
    return QString::fromLatin1(key);
}

// Returns the first key whose id matches, or nothing. This is how a stored id that names no key
// comes to read as not configured.
std::optional<ConnectionKey> findKey(const QList<ConnectionKey>& keys, const QString& id)
{
    for (const ConnectionKey& key : keys)
        if (key.id() == id)
            return key;
    return std::nullopt;
}

// Budget and prices as the form gives them; negative zero is a price of zero.
std::optional<AgentError> numbersProblem(const AISettings::Entry& entry)
{
    // A budget is refused when it is not finite, is zero or less, or lacks either price. For
    // example, a budget of 20 with an input price of 3 and no output price gives `invalidBudget`.
    if (entry.budget
        && (!std::isfinite(*entry.budget) || *entry.budget <= 0 || !entry.inputPrice || !entry.outputPrice))
        return AgentError::notConfigured(invalidBudget);
    // Prices are checked only after the budget, so a budget of -5 together with a price of -1
    // reports `invalidBudget` first.
    for (const auto& price : {entry.inputPrice, entry.outputPrice})
        if (price && (!std::isfinite(*price) || *price < 0))
            return AgentError::notConfigured(invalidPrice);
    return std::nullopt;
}

} // namespace

AISettings::AISettings(UserDefaults& defaults, QSAgents::APIKeyStore keys, ProviderConstructors constructors,
                       QObject* parent)
    : QObject(parent), m_defaults(defaults), m_keys(std::move(keys)), m_constructors(std::move(constructors))
{
    const InfoList& info = InfoList::main();
    // Runs before any read below, so those reads see the migrated values. An empty bundle
    // identifier is passed as nothing.
    DevelopmentSettings::migrateIfNeeded(
        info.bundleIdentifier.isEmpty() ? std::nullopt : std::optional<QString>(info.bundleIdentifier),
        info.developmentDataDirectory.has_value(), m_defaults);

    // A stored id is kept even when it names no choice; `key()` then returns nothing and the label
    // reads "Not configured".
    m_selectedID = m_defaults.string(text(AISettingsKeys::researchConnection)).value_or(defaultResearchID);
    m_model = modelFor(m_selectedID);
    // An empty string stands for "no fallback" here, and for "planning takes the research route"
    // on the next line.
    m_fallbackID = m_defaults.string(text(AISettingsKeys::researchFallback)).value_or(QString());
    m_planningID = m_defaults.string(text(AISettingsKeys::planningConnection)).value_or(QString());
}

const QList<ConnectionKey>& AISettings::choices()
{
    // Built once, on the first call, in `ConnectionKey::all()` order. It takes every plan
    // connection, but only the Anthropic, OpenAI and Gemini API-key connections.
    static const QList<ConnectionKey> keys = [] {
        QList<ConnectionKey> list;
        for (const ConnectionKey& key : ConnectionKey::all())
            if (key.mode == ConnectionMode::plan || key.provider == QSCore::AIProvider::anthropic
                || key.provider == QSCore::AIProvider::openAI || key.provider == QSCore::AIProvider::gemini)
                list.append(key);
        return list;
    }();
    return keys;
}

std::optional<ConnectionKey> AISettings::key() const
{
    return findKey(choices(), m_selectedID);
}

QString AISettings::label() const
{
    const std::optional<ConnectionKey> research = key();
    const QString base = research ? research->title() : notConfigured;
    const std::optional<ConnectionKey> fallback = findKey(choices(), m_fallbackID);
    // A fallback equal to the research connection is not mentioned. An unknown research id with a
    // valid fallback still gives "Not configured, or X if needed".
    if (fallback && fallback->id() != m_selectedID)
        return base + fallbackJoin + fallback->title() + fallbackTail;
    return base;
}

QString AISettings::planningLabel() const
{
    // An empty planning id means planning uses the research route, so its label is the research
    // label.
    if (m_planningID.isEmpty())
        return label();
    // Searched in all keys rather than `choices()`, because the planning role may use any
    // connection.
    const std::optional<ConnectionKey> planning = findKey(ConnectionKey::all(), m_planningID);
    return planning ? planning->title() : notConfigured;
}

QString AISettings::routingSignature() const
{
    const QChar bar = QLatin1Char('|');
    // Fields are joined with '|': research id, research model, fallback id, fallback model. For
    // example, "a", "m", "b", "n" with no tool paths give "a|m|b|n".
    QString signature = m_selectedID + bar + m_model + bar + m_fallbackID + bar + modelFor(m_fallbackID);
    const QString researchTool = executablePathFor(m_selectedID);
    const QString fallbackTool = executablePathFor(m_fallbackID);
    // Tool paths are appended only when one of them is set, so a route without tool paths keeps
    // the four-field form.
    if (!researchTool.isEmpty() || !fallbackTool.isEmpty())
        signature += bar + researchTool + bar + fallbackTool;
    return signature;
}

QString AISettings::modelFor(const QString& id) const
{
    // A missing value reads as an empty string.
    return m_defaults.string(AISettingsKeys::key(Field::model, id)).value_or(QString());
}

QString AISettings::executablePathFor(const QString& id) const
{
    return m_defaults.string(AISettingsKeys::key(Field::executablePath, id)).value_or(QString());
}

std::optional<double> AISettings::number(Field field, const QString& id) const
{
    return m_defaults.real(AISettingsKeys::key(field, id));
}

AIConnection AISettings::connection(const ConnectionKey& key, const QString& model) const
{
    const QString id = key.id();
    // Budget and prices come from this id's stored values, so every role that uses the id shares
    // them.
    return AIConnection::forKey(key, true, model, executablePathFor(id), number(Field::budget, id),
                                number(Field::inputPrice, id), number(Field::outputPrice, id));
}

std::optional<AgentError> AISettings::storeKey(const ConnectionKey& key, const QString& apiKey) const
{
    // Saved as the connection test sends it: a key that passes the test must
    // not fail every job because of a space or line break around it.
    const QString trimmed = QSAgents::APIKeyText::trimmed(apiKey);
    // Plan connections, and keys that are blank after trimming, store nothing and succeed. This is
    // how an empty key field keeps the saved key.
    if (key.mode != ConnectionMode::apiKey || trimmed.isEmpty())
        return std::nullopt;
    // Text that `APIKeyText` rejects is refused before the keyring is touched.
    if (auto problem = QSAgents::APIKeyText::problem(trimmed))
        return problem;
    // A keyring failure becomes a failed error that carries the failure's description.
    if (auto failure = m_keys.save(trimmed, key.keychainAccount()))
        return AgentError::failed(failure->description());
    return std::nullopt;
}

void AISettings::writeNumbers(const Entry& entry)
{
    const std::pair<Field, std::optional<double>> numbers[] = {
        {Field::budget, entry.budget},
        {Field::inputPrice, entry.inputPrice},
        {Field::outputPrice, entry.outputPrice},
    };
    // A set number is written and a missing one is removed, so clearing a field in the form erases
    // the stored value instead of leaving the old one.
    for (const auto& [field, value] : numbers) {
        const QString key = AISettingsKeys::key(field, entry.id);
        if (value)
            m_defaults.set(key, *value);
        else
            m_defaults.remove(key);
    }
}

std::optional<AgentError> AISettings::save(const Entry& entry, const QString& fallbackID)
{
    // Only research choices are accepted. Checks and the key store come before any defaults write,
    // so a refusal leaves the stored settings as they were.
    const std::optional<ConnectionKey> chosen = findKey(choices(), entry.id);
    if (!chosen)
        return AgentError::notConfigured(chooseConnection);
    if (auto problem = numbersProblem(entry))
        return problem;
    if (auto failure = storeKey(*chosen, entry.apiKey))
        return failure;

    // A fallback equal to the research id is stored as empty, so the route never lists one
    // connection twice.
    const QString fallback = fallbackID == entry.id ? QString() : fallbackID;
    m_defaults.set(text(AISettingsKeys::researchConnection), entry.id);
    m_defaults.set(AISettingsKeys::key(Field::model, entry.id), entry.model);
    m_defaults.set(text(AISettingsKeys::researchFallback), fallback);
    writeNumbers(entry);

    // The cached values change only after the writes; then `changed()` tells listeners.
    m_selectedID = entry.id;
    m_model = entry.model;
    m_fallbackID = fallback;
    emit changed();
    return std::nullopt;
}

std::optional<AgentError> AISettings::savePlanning(const Entry& entry)
{
    // An empty id skips the checks and the per-connection writes; only the planning id is cleared
    // below.
    if (!entry.id.isEmpty()) {
        const std::optional<ConnectionKey> chosen = findKey(ConnectionKey::all(), entry.id);
        if (!chosen)
            return AgentError::notConfigured(choosePlanningConnection);
        if (auto problem = numbersProblem(entry))
            return problem;
        if (auto failure = storeKey(*chosen, entry.apiKey))
            return failure;
        m_defaults.set(AISettingsKeys::key(Field::model, entry.id), entry.model);
        writeNumbers(entry);
    }
    m_defaults.set(text(AISettingsKeys::planningConnection), entry.id);
    m_planningID = entry.id;
    emit changed();
    return std::nullopt;
}

void AISettings::reloadModel()
{
    const QString model = modelFor(m_selectedID);
    // Emits nothing when the stored model equals the cached one.
    if (model == m_model)
        return;
    m_model = model;
    emit changed();
}

void AISettings::clearExecutablePath(const QString& id)
{
    const QString key = AISettingsKeys::key(Field::executablePath, id);
    // Emits nothing when no path was ever stored for this id.
    if (!m_defaults.contains(key))
        return;
    m_defaults.remove(key);
    emit changed();
}

AgentResult<AgentProviderPtr> AISettings::makeProvider(const AIConnection& connection,
                                                       const std::optional<QString>& apiKey, bool requireModel) const
{
    return ResearchProvider::make(connection, apiKey, requireModel, m_constructors, m_keys);
}

AISettings::ProviderFactory AISettings::providerFactory() const
{
    // The lambda captures its own copies of `m_constructors` and `m_keys`, so it does not read
    // through this object when it runs on a worker thread.
    return [constructors = m_constructors, keys = m_keys](const AIConnection& connection,
                                                          const std::optional<QString>& apiKey, bool requireModel) {
        return ResearchProvider::make(connection, apiKey, requireModel, constructors, keys);
    };
}

AgentResult<AgentProviderPtr> AISettings::provider(AIUsageStore& usage) const
{
    const std::optional<ConnectionKey> research = key();
    if (!research)
        return AgentError::notConfigured(chooseConnection);
    QList<ConnectionKey> route{*research};
    // The fallback joins the route only when it is a valid choice and differs from the research
    // connection.
    if (const auto fallback = findKey(choices(), m_fallbackID); fallback && fallback->id() != m_selectedID)
        route.append(*fallback);

    QList<AgentProviderPtr> providers;
    std::optional<AgentError> firstError;
    for (const ConnectionKey& routeKey : route) {
        // The research connection uses the cached model, which can differ from the defaults until
        // `reloadModel` runs; the fallback reads its stored model.
        const QString model = routeKey.id() == m_selectedID ? m_model : modelFor(routeKey.id());
        auto made = makeProvider(connection(routeKey, model), std::nullopt, true);
        // A failure does not stop the loop. Only the first error is kept, and any providers that
        // were built still form the route.
        if (made.hasValue())
            providers.append(std::make_shared<MeteredProvider>(std::move(made).value(), usage));
        else if (!firstError)
            firstError = made.error();
    }
    // The route always holds the research key, so an empty provider list means `firstError` was
    // set.
    if (providers.isEmpty())
        return *firstError;
    // For example, if research fails and the fallback builds, this returns a `RoutedProvider` of
    // the fallback alone.
    return AgentProviderPtr(std::make_shared<RoutedProvider>(std::move(providers)));
}

AgentResult<AgentProviderPtr> AISettings::planningProvider(AIUsageStore& usage) const
{
    // With no separate planning connection, planning uses the whole research route, fallback
    // included.
    if (m_planningID.isEmpty())
        return provider(usage);
    const std::optional<ConnectionKey> planning = findKey(ConnectionKey::all(), m_planningID);
    if (!planning)
        return AgentError::notConfigured(choosePlanningConnection);
    // The planning connection uses its stored model and gets no fallback; it is metered but not
    // routed.
    auto made = makeProvider(connection(*planning, modelFor(m_planningID)), std::nullopt, true);
    if (!made.hasValue())
        return made.error();
    return AgentProviderPtr(std::make_shared<MeteredProvider>(std::move(made).value(), usage));
}

} // namespace Quillstar
