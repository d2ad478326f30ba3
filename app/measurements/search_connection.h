#pragma once

#include "connectors/google_play_connector.h"

namespace Quillstar {

// The application's reading of a Google service-account key file.
using SearchServiceAccount = QSConnectors::GooglePlayConnector::ServiceAccount;

namespace SearchConnection {

// The key file's account when it names an address and a key, and at most
// Google's own token endpoint; otherwise throws SearchError::invalidAccount.
SearchServiceAccount inspect(const QString& keyText);

} // namespace SearchConnection

} // namespace Quillstar
