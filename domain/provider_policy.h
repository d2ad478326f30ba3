#pragma once

#include "domain/connection_key.h"

#include <QString>
#include <optional>

namespace QSCore {

// Cautions shown beside a connection.
namespace ProviderPolicy {

// The caution for a connection, or nothing when there is none to give.
std::optional<QString> note(const ConnectionKey& key);

} // namespace ProviderPolicy

} // namespace QSCore
