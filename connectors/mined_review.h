#pragma once

#include <QHash>
#include <QString>

namespace QSConnectors {

// One critical review of a competitor's app, cleared of personal data.
struct MinedReview {
    QString appName;
    QString appURL; // empty when the store gives none
    qint64 rating = 0;
    QString text;   // scrubbed, at most 400 characters

    bool operator==(const MinedReview&) const = default;
};

inline size_t qHash(const MinedReview& review, size_t seed = 0)
{
    return qHashMulti(seed, review.appName, review.appURL, review.rating, review.text);
}

} // namespace QSConnectors
