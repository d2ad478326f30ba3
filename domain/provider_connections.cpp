/*
 * Groups AI connections by provider and, inside each provider, by connection mode, following the
 * order that allCases gives for both enums.
 */
#include "provider_connections.h"

namespace QSCore {

QList<ProviderConnections> ProviderConnections::grouped(const QList<AIConnection>& connections)
{
    QList<ProviderConnections> groups;
    for (AIProvider provider : allCases<AIProvider>) {
        ProviderConnections group{provider, {}};
        // Mode is the outer loop and connections the inner one, so connections of one mode keep
        // their input order.
        for (ConnectionMode mode : allCases<ConnectionMode>)
            for (const AIConnection& connection : connections)
                if (connection.provider == provider && connection.mode == mode)
                    group.connections.append(connection);
        // A provider with no connections adds no group.
        if (!group.connections.isEmpty())
            groups.append(std::move(group));
    }
    return groups;
}

} // namespace QSCore
