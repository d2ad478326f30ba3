/*
 * Builds the updater's settings from the information list, giving nothing unless both the feed
 * address and the signing key pass their checks.
 */
#include "update_configuration.h"

#include "update_signature.h"

#include "core/url_parts.h"

namespace Quillstar {

std::optional<UpdateConfiguration> UpdateConfiguration::from(const InfoList& list)
{
    const auto parts = QSCore::UrlParts::parse(list.updateFeedURL);
    // The scheme comparison is case-sensitive, and an address carrying user info is refused.
    if (!parts || parts->scheme != QStringLiteral("https") || !parts->host || parts->host->isEmpty() || parts->userInfo)
        return std::nullopt;
    const QUrl feed(list.updateFeedURL, QUrl::StrictMode);
    if (!feed.isValid())
        return std::nullopt;
    const auto key = UpdateSignature::publicKey(list.updatePublicKey);
    if (!key)
        return std::nullopt;
    return UpdateConfiguration{feed, *key};
}

} // namespace Quillstar
