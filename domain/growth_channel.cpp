/*
 * Converts growth channels to and from text. growthChannel() parses the JSON names through the
 * enum table in the header, and displayName() gives the label shown to people.
 */
#include "growth_channel.h"

namespace QSCore {

std::optional<GrowthChannel> growthChannel(QStringView text)
{
    return Json::enumFromText<GrowthChannel>(text);
}

QString displayName(GrowthChannel channel)
{
    switch (channel) {
    case GrowthChannel::appStoreOptimization: return QStringLiteral("App store search");
    case GrowthChannel::searchAndContent: return QStringLiteral("SEO and content");
    case GrowthChannel::communities: return QStringLiteral("Communities");
    case GrowthChannel::launches: return QStringLiteral("Launches");
    case GrowthChannel::referrals: return QStringLiteral("Referrals");
    case GrowthChannel::crossPromotion: return QStringLiteral("Cross-promotion");
    case GrowthChannel::partnerships: return QStringLiteral("Partnerships");
    case GrowthChannel::paidAds: return QStringLiteral("Paid ads");
    }
    // Reached only for a value outside the listed cases, such as one cast from an integer; the
    // label is then empty.
    return {};
}

} // namespace QSCore
