/*
 * Holds the feedback sheet's state, persists the reply address and drives the token-then-send
 * exchange through `FeedbackSender`. Every change is announced through `changed()`. A send takes a
 * stored token, or fetches one first, then posts; a failure records the error and fetches a new
 * token before clearing `m_isSending`, so `canSend()` stays false until that fetch answers. The
 * reference and the reply address feed the sent sentence.
 */
#include "feedback_sheet_model.h"

#include "data/info_list.h"
#include "data/user_defaults.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>

namespace Quillstar {

namespace {

const QString disclosureText = QStringLiteral("Sent with your message: Quillstar %1 and %2. Nothing else from the app is included.");
const QString sentLeadIn = QStringLiteral("Your message reached the Quillstar team");
const QString sentReference = QStringLiteral(" (reference %1)");
const QString sentReply = QStringLiteral(". Any reply will go to %1");

} // namespace

// `m_network` is declared before `m_sender` in the class, so it exists by the time the sender is
// built with it.
FeedbackSheetModel::FeedbackSheetModel(UserDefaults& defaults, const QUrl& base, std::chrono::milliseconds timeout,
                                       FeedbackSender::OpenURL openURL, QObject* parent)
    : QObject(parent),
      m_defaults(defaults),
      m_network(new QNetworkAccessManager(this)),
      m_sender(m_network, base, timeout),
      m_openURL(std::move(openURL))
{
}

FeedbackSender::OpenURL FeedbackSheetModel::defaultOpenURL()
{
    // The callback's result is whether the desktop could open the URL.
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QString FeedbackSheetModel::email() const
{
    return m_defaults.string(QString::fromLatin1(emailKey)).value_or(QString());
}

void FeedbackSheetModel::setEmail(const QString& email)
{
    // The address lives in the settings, so the comparison is made against the stored value and
    // not a member.
    if (email == this->email())
        return;
    m_defaults.set(QString::fromLatin1(emailKey), email);
    emit changed();
}

void FeedbackSheetModel::setKind(FeedbackKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit changed();
}

void FeedbackSheetModel::setMessage(const QString& message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit changed();
}

bool FeedbackSheetModel::canSend() const
{
    // A message of only spaces or line breaks trims to empty and cannot be sent.
    return !m_message.trimmed().isEmpty() && !m_isSending;
}

void FeedbackSheetModel::appear()
{
    // Only a success is kept; an error is dropped, and `send()` then fetches a token itself.
    m_sender.token(this, [this](const FeedbackSender::Result& result) {
        if (const auto* token = std::get_if<QString>(&result)) {
            m_token = *token;
            emit changed();
        }
    });
}

void FeedbackSheetModel::send()
{
    if (!canSend())
        return;
    m_isSending = true;
    m_error.reset();
    if (m_token) {
        // `std::exchange` empties `m_token` as it takes it, so this token is used for one post
        // only.
        const QString token = *std::exchange(m_token, std::nullopt);
        emit changed();
        sendWith(token);
        return;
    }
    emit changed();
    m_sender.token(this, [this](const FeedbackSender::Result& result) {
        // Any token that `appear()` stored in the meantime is dropped; this send uses the one it
        // just fetched.
        m_token.reset();
        if (const auto* error = std::get_if<FeedbackError>(&result))
            return fail(*error);
        sendWith(std::get<QString>(result));
    });
}

void FeedbackSheetModel::sendWith(const QString& token)
{
    m_sender.send(token, m_kind, m_message, email(), this, [this](const FeedbackSender::Result& result) {
        if (const auto* error = std::get_if<FeedbackError>(&result))
            return fail(*error);
        m_reference = std::get<QString>(result);
        // `m_isSending` is cleared only on success here; a failure clears it in `fail()`.
        m_isSending = false;
        emit changed();
    });
}

void FeedbackSheetModel::fail(const FeedbackError& error)
{
    m_error = error.message();
    emit changed();
    // The next send needs a token of its own; the sheet stays busy until it is here.
    m_sender.token(this, [this](const FeedbackSender::Result& result) {
        if (const auto* token = std::get_if<QString>(&result))
            m_token = *token;
        else
            m_token.reset();
        m_isSending = false;
        emit changed();
    });
}

bool FeedbackSheetModel::emailInstead()
{
    if (FeedbackSender::email(m_kind, m_message, m_openURL))
        return true;
    // The mail program did not take the message, so the error names the support address to write
    // to instead.
    m_error = FeedbackError::noMailApp(InfoList::main().supportEmail).message();
    emit changed();
    return false;
}

QString FeedbackSheetModel::disclosure()
{
    return disclosureText.arg(FeedbackSender::appVersion(), FeedbackSender::system());
}

QString FeedbackSheetModel::sentSentence() const
{
    QString sentence = sentLeadIn;
    // An empty reference is left out, as is a missing one.
    if (m_reference && !m_reference->isEmpty())
        sentence += sentReference.arg(*m_reference);
    const QString address = email();
    // Example: reference "R1" and no reply address give "Your message reached the Quillstar team
    // (reference R1).".
    if (!address.isEmpty())
        sentence += sentReply.arg(address);
    return sentence + QLatin1Char('.');
}

} // namespace Quillstar
