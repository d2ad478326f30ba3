/*
 * Declares the finding severity scale, its display label and the text each level takes in JSON.
 */
#pragma once

#include "core/all_cases.h"
#include "core/json_codec.h"

#include <QString>
#include <array>
#include <utility>

namespace QSCore {

// How much an experience or storefront finding matters.
enum class ExperienceSeverity { minor, moderate, severe };

QString displayName(ExperienceSeverity severity);

} // namespace QSCore

// The texts by which the JSON codec names each severity.
template <>
struct QSCore::Json::EnumText<QSCore::ExperienceSeverity> {
    static constexpr std::pair<QSCore::ExperienceSeverity, const char*> items[] = {
        {QSCore::ExperienceSeverity::minor, "minor"},
        {QSCore::ExperienceSeverity::moderate, "moderate"},
        {QSCore::ExperienceSeverity::severe, "severe"},
    };
};
