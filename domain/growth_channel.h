/*
 * Declares the growth channels a recommendation can name, with functions to parse and display
 * them. It also declares the JSON text table that Json::enumFromText reads. The strings in that
 * table are what JSON holds, so changing one changes which texts parse.
 */
#pragma once

#include "core/all_cases.h"
#include "core/json_codec.h"

#include <QString>

#include <array>
#include <optional>

namespace QSCore {

// The ways a recommendation can bring a product new users.
enum class GrowthChannel {
    appStoreOptimization,
    searchAndContent,
    communities,
    launches,
    referrals,
    crossPromotion,
    partnerships,
    paidAds,
};

std::optional<GrowthChannel> growthChannel(QStringView text);
QString displayName(GrowthChannel channel);

namespace Json {
template <> struct EnumText<GrowthChannel> {
    // Each case appears once, paired with the identifier-style text used in JSON.
    static constexpr std::pair<GrowthChannel, const char*> items[] = {
        {GrowthChannel::appStoreOptimization, "appStoreOptimization"},
        {GrowthChannel::searchAndContent, "searchAndContent"},
        {GrowthChannel::communities, "communities"},
        {GrowthChannel::launches, "launches"},
        {GrowthChannel::referrals, "referrals"},
        {GrowthChannel::crossPromotion, "crossPromotion"},
        {GrowthChannel::partnerships, "partnerships"},
        {GrowthChannel::paidAds, "paidAds"},
    };
};
} // namespace Json

} // namespace QSCore
