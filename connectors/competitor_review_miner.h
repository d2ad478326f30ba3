#pragma once

#include "connectors/connector_fetch.h"
#include "connectors/mined_review.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace QSConnectors {

// Finds competitors in the public App Store search and gathers their newest
// critical reviews. It never fails: whatever cannot be found or read is
// passed over.
class CompetitorReviewMiner {
public:
    CompetitorReviewMiner(int maximumApps, int reviewsPerApp, ConnectorFetch fetch)
        : m_fetch(std::move(fetch)), m_maximumApps(maximumApps), m_reviewsPerApp(reviewsPerApp)
    {
    }

    QList<MinedReview> mine(const QStringList& competitors) const;
    // Whether the store's app name stands for the competitor.
    static bool isMatch(const QString& competitor, const QString& appName);
    // A name's comparison words: lower-cased, split at every character that
    // is neither a letter nor a number, the ignored words left out.
    static QStringList words(const QString& name);

private:
    struct FoundApp {
        QString name;
        QString bundleID;
        QString url;
    };
    std::optional<FoundApp> findApp(const QString& name) const;

    ConnectorFetch m_fetch;
    int m_maximumApps;
    int m_reviewsPerApp;
};

} // namespace QSConnectors
