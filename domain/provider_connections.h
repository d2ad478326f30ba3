#pragma once

#include "domain/ai_connection.h"

#include <QList>
#include <QString>

namespace QSCore {

// The connections of one provider, for showing connections grouped by company.
struct ProviderConnections {
    AIProvider provider = AIProvider::anthropic;
    QList<AIConnection> connections;

    QString id() const { return Json::enumText(provider); }

    // One group per provider that has connections, in provider order; within
    // a group plan connections come before API-key ones, each in input order.
    // The connections' own provider and mode decide, not their ids.
    static QList<ProviderConnections> grouped(const QList<AIConnection>& connections);

    bool operator==(const ProviderConnections&) const = default;
};

} // namespace QSCore
