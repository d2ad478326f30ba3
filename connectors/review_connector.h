#pragma once

#include "domain/review_record.h"
#include "domain/review_source.h"

#include <QList>
#include <QString>

namespace QSConnectors {

// A source of customer reviews. Each call blocks its worker thread, sends
// its requests one after the other and throws a ConnectorFailure on failure.
class ReviewConnector {
public:
    virtual ~ReviewConnector() = default;

    virtual QSCore::ReviewSource source() const = 0;
    // Checks that the connector's credentials work; nothing to check by default.
    virtual void validate() const {}
    // The reviews of one app, named by the store's identifier of the app.
    virtual QList<QSCore::ReviewRecord> fetchReviews(const QString& identifier) const = 0;
};

} // namespace QSConnectors
