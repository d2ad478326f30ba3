#pragma once

#include "feedback_kind.h"
#include "feedback_sender.h"

#include <QObject>
#include <QString>
#include <optional>

class QNetworkAccessManager;

namespace Quillstar {

class UserDefaults;

// The state and flow of the feedback sheet, without any widget.
//
// A token is fetched when the sheet appears and used for at most one POST:
// it is cleared before every send, and a fresh one is fetched after every
// failure, so the user can send again at once. Closing the sheet (destroying
// the model) keeps only the reply address, which lives in the settings.
class FeedbackSheetModel : public QObject {
    Q_OBJECT

public:
    static constexpr auto emailKey = "feedback.email";

    // Talks to the endpoint at `base` (the maker's site unless a test says
    // otherwise) and opens mail links with `openURL`.
    explicit FeedbackSheetModel(UserDefaults& defaults, const QUrl& base = FeedbackSender::productionBase(),
                                std::chrono::milliseconds timeout = FeedbackSender::defaultTimeout,
                                FeedbackSender::OpenURL openURL = defaultOpenURL(), QObject* parent = nullptr);

    static FeedbackSender::OpenURL defaultOpenURL();

    QString email() const;
    void setEmail(const QString& email);
    FeedbackKind kind() const { return m_kind; }
    void setKind(FeedbackKind kind);
    const QString& message() const { return m_message; }
    void setMessage(const QString& message);

    const std::optional<QString>& token() const { return m_token; }
    bool isSending() const { return m_isSending; }
    const std::optional<QString>& error() const { return m_error; }
    // Set once the endpoint accepted the message.
    const std::optional<QString>& reference() const { return m_reference; }

    // There is something to send, and no send is under way.
    bool canSend() const;

    // Fetches the first token; a failure shows nothing (the first send fetches one).
    void appear();
    // Sends the message; the outcome arrives as a change.
    void send();
    // Hands the message to the mail program. True when it took it (the sheet
    // then closes); otherwise the error says where to write instead.
    bool emailInstead();

    // "Sent with your message: …" under the address field.
    static QString disclosure();
    // The sentence of the sent view.
    QString sentSentence() const;

signals:
    void changed();

private:
    void sendWith(const QString& token);
    void fail(const FeedbackError& error);

    UserDefaults& m_defaults;
    QNetworkAccessManager* m_network; // a child, so it and its replies go with the model
    FeedbackSender m_sender;
    FeedbackSender::OpenURL m_openURL;

    FeedbackKind m_kind = FeedbackKind::idea;
    QString m_message;
    std::optional<QString> m_token;
    bool m_isSending = false;
    std::optional<QString> m_error;
    std::optional<QString> m_reference;
};

} // namespace Quillstar
