#pragma once

#include "domain/ai_provider.h"
#include "domain/connection_mode.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace QSCore {

// The pair that names a connection. Wherever a connection is stored or named,
// its `id` text ("anthropic.plan", "deepSeek.apiKey") stands for it.
struct ConnectionKey {
    AIProvider provider = AIProvider::anthropic;
    ConnectionMode mode = ConnectionMode::plan;

    QString id() const;
    // "Claude plan", "OpenAI API".
    QString title() const;
    QString subtitle() const;
    // Both connections of a provider share one keyring account: one key per provider.
    QString keychainAccount() const;

    // The seven connections the application offers, in the order it shows them.
    static QList<ConnectionKey> all();

    bool operator==(const ConnectionKey&) const = default;
};

inline size_t qHash(const ConnectionKey& key, size_t seed = 0)
{
    return qHashMulti(seed, int(key.provider), int(key.mode));
}

} // namespace QSCore
