/*
 * Copies a development build's settings once into the release build's user defaults.
 * `migrateIfNeeded` runs only for the release bundle identifier without an isolated data folder,
 * and only until it has set the migrated flag. It takes each entry that `allowed` accepts and that
 * the target lacks, and returns the number copied. `allowed` checks each key by its kind:
 * connection choices against the known connection IDs, the settings tab against a fixed list,
 * search property keys by their UUID suffix, and per-connection fields by value type and range.
 */
#include "development_settings.h"

#include "ai_settings/ai_settings_keys.h"
#include "domain/connection_key.h"
#include "core/uuid.h"

#include <QSet>
#include <cmath>

namespace Quillstar::DevelopmentSettings {

using Field = AISettingsKeys::Field;

namespace {

// Keys of other subsystems that the copy takes over.
constexpr auto settingsTabKey = "settings.tab";
constexpr auto settingsTabs = {"ai", "data"};

struct ConnectionIDs {
    QSet<QString> all;
    QSet<QString> research; // the connections that can search the web
};

ConnectionIDs connectionIDs()
{
    ConnectionIDs ids;
    for (const QSCore::ConnectionKey& key : QSCore::ConnectionKey::all()) {
        ids.all.insert(key.id());
        // A plan-mode connection of any provider counts as research, as does any mode of the three
        // listed providers.
        if (key.mode == QSCore::ConnectionMode::plan || key.provider == QSCore::AIProvider::anthropic
            || key.provider == QSCore::AIProvider::openAI || key.provider == QSCore::AIProvider::gemini)
            ids.research.insert(key.id());
    }
    return ids;
}

const QString* text(const UserDefaults::Value& value)
{
    return std::get_if<QString>(&value);
}

// A number that is not a Boolean (the typed store keeps those apart) and is finite.
std::optional<double> number(const UserDefaults::Value& value)
{
    // A Boolean is its own alternative in the variant and matches neither branch, so it is
    // rejected; a NaN or infinite double is rejected as well.
    if (const auto* whole = std::get_if<qint64>(&value))
        return double(*whole);
    if (const auto* real = std::get_if<double>(&value); real && std::isfinite(*real))
        return *real;
    return std::nullopt;
}

bool allowed(const QString& key, const UserDefaults::Value& value, const ConnectionIDs& ids)
{
    const QString* textValue = text(value);
    if (key == QLatin1String(AISettingsKeys::researchConnection))
        return textValue && ids.research.contains(*textValue);
    if (key == QLatin1String(AISettingsKeys::researchFallback))
        return textValue && (textValue->isEmpty() || ids.research.contains(*textValue));
    if (key == QLatin1String(AISettingsKeys::planningConnection))
        return textValue && (textValue->isEmpty() || ids.all.contains(*textValue));
    if (key == QLatin1String(settingsTabKey)) {
        for (const char* tab : settingsTabs)
            if (textValue && *textValue == QLatin1String(tab))
                return true;
        return false;
    }
    if (key.startsWith(QLatin1String(searchPropertyKeyPrefix)))
        return textValue && QSCore::parseUuid(QStringView(key).sliced(qstrlen(searchPropertyKeyPrefix)));

    for (const Field field : AISettingsKeys::allFields) {
        const QString prefix = AISettingsKeys::prefix(field);
        // The key must be a field prefix followed by a known connection ID; a prefix followed by
        // an unknown ID is skipped.
        if (!key.startsWith(prefix) || !ids.all.contains(key.sliced(prefix.size())))
            continue;
        switch (field) {
        case Field::model:
        case Field::executablePath: return textValue != nullptr;
        case Field::budget: {
            const auto amount = number(value);
            // A budget must be greater than 0, while a price may be 0.
            return amount && *amount > 0;
        }
        case Field::inputPrice:
        case Field::outputPrice: {
            const auto price = number(value);
            return price && *price >= 0;
        }
        }
    }
    // Any key that matches none of the rules is not copied.
    return false;
}

Entries developmentEntries()
{
    const UserDefaults development(UserDefaults::fileFor(QString::fromLatin1(developmentBundleIdentifier)));
    Entries entries;
    for (const QString& key : development.keys())
        entries.insert(key, *development.value(key));
    return entries;
}

} // namespace

int migrateIfNeeded(const std::optional<QString>& bundleIdentifier, bool isolatedData, UserDefaults& defaults,
                    const std::optional<Entries>& source)
{
    // A build with a data folder of its own is a developer's: it never takes over settings.
    if (!bundleIdentifier || *bundleIdentifier != QLatin1String(releaseBundleIdentifier) || isolatedData)
        return 0;
    const QString flag = QString::fromLatin1(migratedKey);
    if (defaults.boolean(flag).value_or(false))
        return 0;

    const Entries entries = source ? *source : developmentEntries();
    const ConnectionIDs ids = connectionIDs();
    int copied = 0;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        // Keys already in the target are never overwritten, even if the development value differs.
        if (defaults.contains(it.key()) || !allowed(it.key(), it.value(), ids))
            continue;
        defaults.set(it.key(), it.value());
        ++copied;
    }
    // The flag is set even when nothing was copied, so a later launch skips the copy entirely.
    defaults.set(flag, true);
    return copied;
}

} // namespace Quillstar::DevelopmentSettings
