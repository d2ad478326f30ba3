#pragma once

#include "core/date.h"

#include <QHash>
#include <QString>

#include <optional>

namespace QSCore {

// One customer review as a review connector returns it. A transient value:
// it is never stored, so it has no JSON form.
struct ReviewRecord {
    QString externalID;
    std::optional<qint64> rating;
    QString title;
    QString text;
    Date reviewedAt;
    std::optional<QString> appVersion;
    std::optional<QString> locale;

    bool operator==(const ReviewRecord&) const = default;
};

size_t qHash(const ReviewRecord& record, size_t seed = 0);

} // namespace QSCore
