/*
 * Validates key-file text: a parse failure, an empty address, an empty key or a foreign token
 * endpoint each throws invalidAccount.
 */
#include "search_connection.h"

#include "measurements/search_error.h"

namespace Quillstar::SearchConnection {

SearchServiceAccount inspect(const QString& keyText)
{
    const auto account = SearchServiceAccount::fromJSON(keyText);
    // A key with no token endpoint at all is accepted.
    if (!account || account->client_email.isEmpty() || account->private_key.isEmpty()
        || (account->token_uri && *account->token_uri != QLatin1String(QSConnectors::googleTokenEndpoint)))
        throw SearchError::invalidAccount();
    return *account;
}

} // namespace Quillstar::SearchConnection
