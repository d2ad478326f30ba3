#pragma once

#include "core/all_cases.h"
#include "core/date.h"
#include "core/json_codec.h"
#include "core/record_hash.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <utility>

namespace QSCore {

// Whether a shipped piece of work helped.
enum class OutcomeVerdict { improved, noChange, worse, notEnoughData };

QString displayName(OutcomeVerdict verdict);

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::OutcomeVerdict> {
    using T = QSCore::OutcomeVerdict;
    static constexpr std::pair<T, const char*> items[] = {
        {T::improved, "improved"},
        {T::noChange, "noChange"},
        {T::worse, "worse"},
        {T::notEnoughData, "notEnoughData"},
    };
};

namespace QSCore {

// The measured outcome of one shipped piece of work: the verdict and the
// numbers of the review windows before and after it shipped.
struct WorkOutcome {
    QUuid lineageID;
    QUuid productID;
    OutcomeVerdict verdict = OutcomeVerdict::notEnoughData;
    QString summary; // fixed sentences joined by one space; may be empty
    qint64 reviewsBefore = 0;
    qint64 reviewsAfter = 0;
    std::optional<double> ratingBefore; // absent when no review before carries a rating
    std::optional<double> ratingAfter;
    std::optional<double> problemShareBefore; // 0…1; both shares or neither
    std::optional<double> problemShareAfter;
    Date measuredAt;

    const QUuid& id() const { return lineageID; }

    bool operator==(const WorkOutcome&) const = default;
    static constexpr const char* jsonName = "WorkOutcome";
    static void fields(auto& f, auto& r)
    {
        f("lineageID", r.lineageID);
        f("productID", r.productID);
        f("verdict", r.verdict);
        f("summary", r.summary);
        f("reviewsBefore", r.reviewsBefore);
        f("reviewsAfter", r.reviewsAfter);
        f("ratingBefore", r.ratingBefore);
        f("ratingAfter", r.ratingAfter);
        f("problemShareBefore", r.problemShareBefore);
        f("problemShareAfter", r.problemShareAfter);
        f("measuredAt", r.measuredAt);
    }
};

} // namespace QSCore
