#include "api_transport.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <climits>
#include <memory>

namespace QSAgents {

namespace {

constexpr auto timedOutText = "%1 did not answer in time.";
constexpr auto redirectedText = "%1 sent the request on to another address, which Quillstar does not follow.";
constexpr auto redirectLoopText = "%1 redirected the request too many times.";
constexpr auto secureConnectionText = "The secure connection to %1 could not be made (%2).";
constexpr auto unreachableText = "Could not reach %1 (%2).";
constexpr auto cutOffText = "The connection to %1 ended before its answer was complete.";
constexpr auto tooLargeText = "The answer from %1 was too large to read.";
constexpr auto failedText = "The request to %1 failed (%2).";
constexpr auto unsafeHeaderText =
    "A request header held a line break or another control character, so the request was not sent.";

constexpr int maxRedirects = 10;

// A header that held a line break could smuggle further headers (or a second
// request) onto the wire.
bool isSafeHeaderText(const QByteArray& text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7f;
    });
}

// Qt reports an HTTP error status as a reply error, yet the reply holds the
// whole answer then. These are the errors that only stand for a status.
bool standsForAStatus(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
        || (code >= QNetworkReply::ProtocolInvalidOperationError && code <= QNetworkReply::ProtocolFailure)
        || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int defaultPort(const QUrl& url)
{
    return url.scheme() == QLatin1String("https") ? 443 : 80;
}

// Where a key may go: the scheme, host and port it was meant for, and no
// credentials of the redirect's own.
bool isSameOrigin(const QUrl& target, const QUrl& origin)
{
    return target.isValid() && target.userInfo().isEmpty() && target.scheme() == origin.scheme()
        && target.host() == origin.host() && target.port(defaultPort(target)) == origin.port(defaultPort(origin));
}

AgentError failure(const char* text, const QString& host)
{
    return AgentError::failed(QString::fromLatin1(text).arg(host));
}

AgentError failure(const char* text, const QString& host, const QString& detail)
{
    return AgentError::failed(QString::fromLatin1(text).arg(host, detail));
}

AgentError noAnswer(const QNetworkReply& reply, const QString& host)
{
    switch (reply.error()) {
    // A transfer time-out aborts the reply as a cancellation would; the
    // caller's own cancellation was told apart before.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return failure(timedOutText, host);
    case QNetworkReply::SslHandshakeFailedError:
        return failure(secureConnectionText, host, reply.errorString());
    case QNetworkReply::RemoteHostClosedError:
        if (reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            return failure(cutOffText, host);
        return failure(unreachableText, host, reply.errorString());
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return failure(unreachableText, host, reply.errorString());
    default:
        return failure(failedText, host, reply.errorString());
    }
}

QNetworkRequest networkRequest(const APIRequest& request)
{
    QNetworkRequest out(request.url);
    out.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    out.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects are followed below, where it is decided whether the key may go along.
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // HTTP/1.1 only: the one protocol path the tests exercise end to end.
    out.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Zero would mean no time-out at all.
    out.setTransferTimeout(int(std::clamp<qint64>(request.timeout.count(), 1, INT_MAX)));
    for (const auto& [name, value] : request.headers)
        out.setRawHeader(name, value);
    return out;
}

// One HTTP exchange: the answer, and where it redirects to if it does.
struct Hop {
    APIHTTPResponse response;
    QByteArray location;
};

AgentResult<Hop> exchange(QNetworkAccessManager& network, const APIRequest& request, const QSCore::CancelToken& cancel)
{
    const QString host = request.url.host();
    const QNetworkRequest outgoing = networkRequest(request);
    std::unique_ptr<QNetworkReply> reply(request.method == "GET" && request.body.isEmpty()
                                             ? network.get(outgoing)
                                             : network.sendCustomRequest(outgoing, request.method, request.body));

    bool tooLarge = false;
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&tooLarge, r = reply.get()](qint64 received, qint64) {
                         if (received > maxAPIAnswerBytes && !tooLarge) {
                             tooLarge = true;
                             r->abort();
                         }
                     });
    {
        // The reply lives on this thread: the cancelling thread only posts the abort.
        QSCore::CancelCallback abortOnCancel(cancel, [r = reply.get()] {
            QMetaObject::invokeMethod(r, [r] { r->abort(); }, Qt::QueuedConnection);
        });
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    if (cancel.isCancelled())
        return Cancelled{};
    if (tooLarge)
        return failure(tooLargeText, host);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError && !(standsForAStatus(error) && status.isValid()))
        return noAnswer(*reply, host);
    QByteArray body = reply->readAll();
    if (body.size() > maxAPIAnswerBytes)
        return failure(tooLargeText, host);
    return Hop{{status.isValid() ? status.toInt() : 0, std::move(body)}, reply->rawHeader("Location")};
}

} // namespace

AgentResult<APIHTTPResponse> defaultAPITransport(const APIRequest& request, const QSCore::CancelToken& cancel)
{
    for (const auto& [name, value] : request.headers)
        if (!isSafeHeaderText(name) || !isSafeHeaderText(value))
            return AgentError::failed(QString::fromLatin1(unsafeHeaderText));
    if (cancel.isCancelled())
        return Cancelled{};

    // The manager belongs to this thread and lives only for this exchange, so
    // nothing (connections, cookies, credentials) outlasts it.
    QNetworkAccessManager network;
    network.setAutoDeleteReplies(false);

    APIRequest current = request;
    for (int redirects = 0;; ++redirects) {
        AgentResult<Hop> hop = exchange(network, current, cancel);
        if (!hop.hasValue())
            return hop.isCancelled() ? AgentResult<APIHTTPResponse>(Cancelled{}) : AgentResult<APIHTTPResponse>(hop.error());
        const int status = hop.value().response.status;
        if (!isRedirect(status) || hop.value().location.isEmpty())
            return std::move(hop.value().response);

        const QString host = request.url.host();
        const QUrl target = current.url.resolved(QUrl::fromEncoded(hop.value().location, QUrl::StrictMode));
        if (!isSameOrigin(target, request.url))
            return failure(redirectedText, host);
        if (redirects == maxRedirects)
            return failure(redirectLoopText, host);
        current.url = target;
        // As browsers do: 303, and 301 or 302 after a POST,
        // continue with a GET without the body; 307 and 308 repeat the request.
        if (status == 303 || ((status == 301 || status == 302) && current.method == "POST")) {
            current.method = "GET";
            current.body.clear();
        }
    }
}

} // namespace QSAgents
