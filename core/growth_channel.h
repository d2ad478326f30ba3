#pragma once

#include "core/json_codec.h"

#include <utility>

namespace QSCore {

// The channel a piece of growth work goes through.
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

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::GrowthChannel> {
    using T = QSCore::GrowthChannel;
    static constexpr std::pair<T, const char*> items[] = {
        {T::appStoreOptimization, "appStoreOptimization"},
        {T::searchAndContent, "searchAndContent"},
        {T::communities, "communities"},
        {T::launches, "launches"},
        {T::referrals, "referrals"},
        {T::crossPromotion, "crossPromotion"},
        {T::partnerships, "partnerships"},
        {T::paidAds, "paidAds"},
    };
};
