#pragma once

#include "connectors/connector_fetch.h"
#include "core/date.h"
#include "measurements/search_report.h"

#include <QString>
#include <QUuid>

#include <functional>

namespace Quillstar {

// Turns a service-account key and a Search Console property into one report
// of the daily clicks and impressions of 28 Pacific-time days. Runs on a
// worker thread; keeps nothing between calls. Failures are thrown as
// SearchError, ConnectorError or the transport's error.
struct SearchConsoleReader {
    std::function<QString()> token;
    QSConnectors::ConnectorFetch fetch;

    // A reader whose token comes from the key through Google's token
    // exchange. Throws ConnectorError for a key file it cannot read.
    static SearchConsoleReader production(const QString& credentials);

    SearchReport query(const QUuid& productID, const QString& property, const QString& account, QSCore::Date now) const;

    // "sc-domain:" and a bare domain, or an http(s) address prefix without
    // query or fragment. Nothing is trimmed.
    static bool validProperty(const QString& property);
};

} // namespace Quillstar
