#pragma once

#include "core/date.h"

#include <QString>
#include <optional>

namespace QSCore {

// One review as a store connector returns it. Never stored.
struct ReviewRecord {
    QString externalID;
    std::optional<qint64> rating;
    QString title; // empty where the store has none
    QString text;
    Date reviewedAt;
    std::optional<QString> appVersion;
    std::optional<QString> locale;

    bool operator==(const ReviewRecord&) const = default;
};

} // namespace QSCore
