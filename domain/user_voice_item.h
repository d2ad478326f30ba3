#pragma once

#include "core/date.h"
#include "core/json_codec.h"
#include "domain/review_record.h"
#include "domain/review_source.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace QSCore {

// One kept store review of a product surface, later assigned to a theme.
struct UserVoiceItem {
    QUuid id;
    QUuid productID;
    QUuid surfaceID;
    ReviewSource source = ReviewSource::appStoreFeed;
    QString externalID;
    std::optional<qint64> rating;
    QString title; // may be empty
    QString text;
    Date reviewedAt;
    std::optional<QString> appVersion;
    std::optional<QString> locale;
    std::optional<QUuid> themeID;
    std::optional<Date> triagedAt;

    // A new item of a review, with a fresh id and no theme yet; the review's
    // values are kept exactly.
    static UserVoiceItem make(const QUuid& productID, const QUuid& surfaceID, ReviewSource source,
                              const ReviewRecord& record);

    bool operator==(const UserVoiceItem&) const = default;
    static constexpr const char* jsonName = "UserVoiceItem";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("surfaceID", r.surfaceID);
        f("source", r.source);
        f("externalID", r.externalID);
        f("rating", r.rating);
        f("title", r.title);
        f("text", r.text);
        f("reviewedAt", r.reviewedAt);
        f("appVersion", r.appVersion);
        f("locale", r.locale);
        f("themeID", r.themeID);
        f("triagedAt", r.triagedAt);
    }
};

} // namespace QSCore
