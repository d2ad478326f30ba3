#pragma once

#include "feedback_error.h"
#include "feedback_kind.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <variant>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

namespace Quillstar {

// The exchange with the maker's feedback endpoint, and the e-mail fallback.
//
// Both requests go to one address: a GET for a one-time token, then a POST of
// the message with that token. Answers are judged by their JSON body alone;
// the HTTP status is not looked at.
class FeedbackSender {
public:
    static constexpr auto endpointPath = "/api/feedback.php";
    static constexpr auto appHeader = "X-Quillstar-App";
    static constexpr std::chrono::milliseconds defaultTimeout{20000};

    // The token, the reference of a sent message, or why it failed.
    using Result = std::variant<QString, FeedbackError>;
    using Done = std::function<void(const Result&)>;
    // Opens a link with the desktop's handler; false when nothing takes it.
    using OpenURL = std::function<bool(const QUrl&)>;

    // The maker's site, from the build's feedback host (always HTTPS).
    static QUrl productionBase();

    // Requests go to `base` with the endpoint's path; a request on which
    // nothing moves for `timeout` fails. The network manager must outlive
    // the sender's requests.
    explicit FeedbackSender(QNetworkAccessManager* network, const QUrl& base = productionBase(),
                            std::chrono::milliseconds timeout = defaultTimeout);

    const QUrl& endpoint() const { return m_endpoint; }

    // Fetches a one-time token. `done` runs on the main thread, unless
    // `context` was destroyed first.
    void token(QObject* context, Done done) const;
    // Posts the message; `done` receives the endpoint's reference ("" when it
    // gave none) or the failure.
    void send(const QString& token, FeedbackKind kind, const QString& message, const QString& email, QObject* context,
              Done done) const;

    // "<version> (<build>)", each "?" when the build does not say.
    static QString appVersion();
    // The operating system as people know it.
    static QString system();
    // The compact JSON body of a POST.
    static QByteArray body(const QString& token, FeedbackKind kind, const QString& message, const QString& email);

    // The e-mail fallback as a mailto link to the support address, with
    // subject and body percent-encoded whole.
    static QUrl mailURL(FeedbackKind kind, const QString& message);
    static QString mailSubject(FeedbackKind kind);
    static QString mailText(const QString& message);
    // Hands the message to the desktop's mail program; false when none takes it.
    static bool email(FeedbackKind kind, const QString& message, const OpenURL& open);

private:
    void exchange(QNetworkReply* reply, QObject* context, std::function<void(bool answered, const QByteArray& body)> done) const;

    QPointer<QNetworkAccessManager> m_network;
    QUrl m_endpoint;
    std::chrono::milliseconds m_timeout;
};

} // namespace Quillstar
