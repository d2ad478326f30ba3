/*
 * Defines the ways a recommendation can bring a product new users. It also gives an array of every
 * channel in declaration order for looping over them, and the text each channel is stored under in
 * JSON.
 */
#pragma once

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

// Each enumerator appears once, in the order of the enumeration.
inline constexpr std::array allGrowthChannels{
    GrowthChannel::appStoreOptimization, GrowthChannel::searchAndContent, GrowthChannel::communities,
    GrowthChannel::launches,             GrowthChannel::referrals,        GrowthChannel::crossPromotion,
    GrowthChannel::partnerships,         GrowthChannel::paidAds,
};

std::optional<GrowthChannel> growthChannelFromText(QStringView text);
QString displayName(GrowthChannel channel);

namespace Json {
// Saved records hold these strings, so changing one makes old files fail to read: enumFromText
// finds no match and read throws.
template <> struct EnumText<GrowthChannel> {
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
