#pragma once

#include "data/user_defaults.h"

#include <QHash>
#include <QString>
#include <optional>

namespace Quillstar {

// A development build runs under a bundle identifier of its own and so keeps
// its settings in a file of its own. The first time a release build starts,
// it takes over, once, the settings a developer has already chosen there:
// the AI connections and their per-connection values, the settings tab and
// the Search Console properties. Only keys the release build does not have
// yet are copied, and only values of the right type and range. API keys
// live in the keyring and are not part of it.
namespace DevelopmentSettings {

// The bundle identifiers of the release and the development build.
inline constexpr auto releaseBundleIdentifier = "com.quillstar.app";
inline constexpr auto developmentBundleIdentifier = "com.quillstar.app.dev";
// True in the release build's settings once the copy has run.
inline constexpr auto migratedKey = "migration.developmentSettings.v1";

using Entries = QHash<QString, UserDefaults::Value>;

// Copies the allowed entries of `source` (by default the development build's
// settings file) into `defaults` when this is the release build, without a
// data folder of its own, and the copy has not run before; then marks it as
// run. The number of keys copied.
int migrateIfNeeded(const std::optional<QString>& bundleIdentifier, bool isolatedData, UserDefaults& defaults,
                    const std::optional<Entries>& source = std::nullopt);

} // namespace DevelopmentSettings

} // namespace Quillstar
