#pragma once

#include "core/all_cases.h"
#include "core/json_codec.h"

#include <QString>
#include <array>
#include <utility>

namespace QSCore {

// The library's one three-step scale, ordered low < medium < high.
enum class RatingLevel { low, medium, high };

QString displayName(RatingLevel level); // "Low", "Medium", "High"
QString fitLabel(RatingLevel level);    // "Weak fit", …
QString riskLabel(RatingLevel level);   // "Low risk", …

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::RatingLevel> {
    static constexpr std::pair<QSCore::RatingLevel, const char*> items[] = {
        {QSCore::RatingLevel::low, "low"},
        {QSCore::RatingLevel::medium, "medium"},
        {QSCore::RatingLevel::high, "high"},
    };
};
