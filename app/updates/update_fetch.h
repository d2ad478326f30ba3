#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace Quillstar {

// What a fetch of the update layer brought back: the body of a successful
// (2xx) answer, or the reason it failed.
struct FetchReply {
    std::optional<QByteArray> body;
    QString failure;
};

// Fetches one address, reading at most `maxBytes`, and calls `done` once on
// the calling thread. Tests hand the update layer a fetch of their own.
using UpdateFetch = std::function<void(const QUrl& url, qint64 maxBytes, std::function<void(FetchReply)> done)>;

// The fetch over the network: https only (`requireHttps` is for tests on the
// loopback interface), redirects followed only to the same host and scheme,
// certificates always checked.
UpdateFetch networkUpdateFetch(QNetworkAccessManager* manager, bool requireHttps = true);

} // namespace Quillstar
