#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <chrono>
#include <utility>

namespace QSAgents {

// One HTTPS request of an AI provider, as the provider builds it and a
// transport sends it. A plain value, so that what a provider asks for can be
// compared and checked without any network.
struct APIRequest {
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    QByteArray method; // "GET" or "POST"
    QUrl url;
    Headers headers; // sent in this order, names as written
    QByteArray body;
    // The longest the exchange may go without a byte sent or received: a
    // long answer that keeps arriving is not cut off.
    std::chrono::milliseconds timeout{0};

    bool operator==(const APIRequest&) const = default;
};

} // namespace QSAgents
