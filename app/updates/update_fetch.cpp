/*
 * Builds the network fetch for the update layer: a closure that issues one GET, polices redirects
 * and size while the reply runs, and reports one FetchReply when the reply finishes. The three
 * reply handlers share a heap-held reason, so a refusal recorded by the redirect or progress
 * handler is what the finished handler reports after the abort.
 */
#include "update_fetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <memory>

namespace Quillstar {

namespace {

const QString insecureAddress = QStringLiteral("The address is not a secure (https) address.");
const QString redirectRefused = QStringLiteral("The server sent Quillstar to another address.");
const QString tooLarge = QStringLiteral("The server sent more data than expected.");
const QString serverStatus = QStringLiteral("The server answered with status %1.");
constexpr int transferTimeoutMilliseconds = 60'000;
constexpr int maximumRedirects = 5;

} // namespace

UpdateFetch networkUpdateFetch(QNetworkAccessManager* manager, bool requireHttps)
{
    // The closure may outlive the manager; QPointer turns that case into a reported failure
    // instead of a call on a deleted object.
    QPointer<QNetworkAccessManager> guarded(manager);
    return [guarded, requireHttps](const QUrl& url, qint64 maxBytes, std::function<void(FetchReply)> done) {
        if (!guarded) {
            done({std::nullopt, QStringLiteral("The network is not available.")});
            return;
        }
        if (requireHttps && url.scheme() != QStringLiteral("https")) {
            done({std::nullopt, insecureAddress});
            return;
        }
        QNetworkRequest request(url);
        // With UserVerifiedRedirectPolicy, Qt waits for redirectAllowed on each hop, so every
        // target passes the handler below before it is followed.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setMaximumRedirectsAllowed(maximumRedirects);
        request.setTransferTimeout(transferTimeoutMilliseconds);
        QNetworkReply* reply = guarded->get(request);

        // Whatever happens first (too much data, a refused redirect, the end)
        // answers, and only once.
        auto answered = std::make_shared<std::optional<QString>>();
        QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, url, requireHttps, answered](const QUrl& target) {
            const QUrl next = url.resolved(target);
            // The target is resolved against the first address, not the previous hop, and must
            // keep its host (in any case), port and scheme.
            const bool sameHost = next.host().compare(url.host(), Qt::CaseInsensitive) == 0 && next.port() == url.port();
            if (sameHost && next.scheme() == url.scheme() && (!requireHttps || next.scheme() == QStringLiteral("https"))) {
                emit reply->redirectAllowed();
                return;
            }
            *answered = redirectRefused;
            reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes, answered](qint64 received, qint64 total) {
            // total is -1 when the server sends no length, so in that case only the received count
            // can trip the limit.
            if (received > maxBytes || total > maxBytes) {
                *answered = tooLarge;
                reply->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, maxBytes, answered, done = std::move(done)] {
            reply->deleteLater();
            // A recorded reason wins over the cancellation error that abort leaves on the reply.
            if (*answered) {
                done({std::nullopt, **answered});
                return;
            }
            // A server that answered is reported by its status, not by Qt's wording.
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // Status is checked before error(), so a 404 is reported as status 404 rather than in
            // Qt's text; a reply with no status falls through to the network error.
            if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
                done({std::nullopt, serverStatus.arg(status.toInt())});
                return;
            }
            if (reply->error() != QNetworkReply::NoError) {
                done({std::nullopt, reply->errorString()});
                return;
            }
            // Reading one byte past the limit tells an exactly full body from an oversized one:
            // with maxBytes 100, getting 101 bytes back means too much.
            QByteArray body = reply->read(maxBytes + 1);
            if (body.size() > maxBytes) {
                done({std::nullopt, tooLarge});
                return;
            }
            done({std::move(body), {}});
        });
    };
}

} // namespace Quillstar
