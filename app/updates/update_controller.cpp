/*
 * Runs update checks and downloads as a state machine: idle, checking, showing, downloading. Each
 * fetch captures a session number and a QPointer to the controller. A reply that comes after
 * dismiss(), after destruction, or after a newer fetch is therefore dropped. feedArrived either
 * shows the result or, for a scheduled check, may hold the release as a reminder for the next
 * manual check. A download is checked for size and signature before save() writes it to a fresh
 * numbered file.
 */
#include "update_controller.h"

#include "update_feed.h"
#include "update_signature.h"

#include "core/url_parts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <variant>

namespace Quillstar {

namespace {

const QString fallbackName = QStringLiteral("Quillstar update");

// A name a server chose becomes a file name only when it is plainly one.
bool plainFileName(const QString& name)
{
    // The name starts with a letter or digit and has at most 200 characters, all letters, digits,
    // dot, underscore, plus or minus. This rules out slashes, spaces and a leading dot.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(u"[A-Za-z0-9][A-Za-z0-9._+-]{0,199}"));
    return pattern.match(name).hasMatch();
}

QString numbered(const QString& name, int number)
{
    if (number == 1)
        return name;
    // The number goes before the extension, and before ".tar.gz" as a whole.
    QString suffix = QFileInfo(name).suffix();
    // For "app.tar.gz" the suffix "gz" becomes "tar.gz", so number 2 gives "app (2).tar.gz". The
    // length test keeps a bare ".tar.gz" (7 characters) from counting.
    if (name.endsWith(QStringLiteral(".tar.") + suffix) && name.size() > suffix.size() + 5)
        suffix = QStringLiteral("tar.") + suffix;
    // A name with no extension just gets the number: "setup" with 3 gives "setup (3)".
    const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    return suffix.isEmpty() ? QStringLiteral("%1 (%2)").arg(base).arg(number) : QStringLiteral("%1 (%2).%3").arg(base).arg(number).arg(suffix);
}

// Writes the bytes into a file of their own that did not exist before (a
// file already there is never replaced); removes it again when writing fails.
std::variant<QString, UpdateError> save(const QByteArray& bytes, const QString& folder, const QString& name)
{
    if (!QDir().mkpath(folder))
        return UpdateError(UpdateError::Case::saveFailed, QStringLiteral("The folder %1 could not be created.").arg(folder));
    for (int number = 1; number <= 1000; ++number) {
        QFile file(QDir(folder).filePath(numbered(name, number)));
        // NewOnly refuses a file that exists, so a taken name moves on to the next number. Any
        // other failure ends the save.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            return UpdateError(UpdateError::Case::saveFailed, file.errorString());
        }
        // A short write or a failed flush removes the partial file before reporting.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            const QString reason = file.errorString();
            file.close();
            file.remove();
            return UpdateError(UpdateError::Case::saveFailed, reason);
        }
        file.close();
        return file.fileName();
    }
    return UpdateError(UpdateError::Case::saveFailed, QStringLiteral("Too many files of that name exist."));
}

} // namespace

UpdateController::UpdateController(
    Settings settings, UpdateFetch fetch, Delegate& delegate, const UserInterfaceFactory& userInterface, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_fetch(std::move(fetch)), m_delegate(delegate)
{
    // The interface is made only after the members are set, and it gets the controller so it can
    // call download() and dismiss().
    m_userInterface = userInterface(*this);
    connect(&m_schedule, &QTimer::timeout, this, &UpdateController::checkInBackground);
}

UpdateController::~UpdateController() = default;

void UpdateController::setState(State state)
{
    // The signal fires only when entering or leaving idle changes canCheckForUpdates().
    const bool could = canCheckForUpdates();
    m_state = state;
    if (could != canCheckForUpdates())
        emit canCheckForUpdatesChanged(canCheckForUpdates());
}

void UpdateController::checkForUpdates()
{
    if (!canCheckForUpdates())
        return;
    // A release held back by a scheduled check is shown at once without fetching the feed again.
    if (m_reminder) {
        const UpdateItem item = *std::exchange(m_reminder, std::nullopt);
        m_delegate.didReceiveUserAttention(item);
        present(item);
        return;
    }
    m_userInterface->showChecking();
    fetchFeed(true);
}

void UpdateController::checkInBackground()
{
    if (!canCheckForUpdates())
        return;
    fetchFeed(false);
}

void UpdateController::startScheduledChecks(std::chrono::milliseconds first, std::chrono::milliseconds interval)
{
    QTimer::singleShot(first, this, &UpdateController::checkInBackground);
    m_schedule.start(interval);
}

void UpdateController::fetchFeed(bool interactive)
{
    setState(State::checking);
    // Raising the session number makes every earlier fetch's reply stale.
    const quint64 session = ++m_session;
    QPointer<UpdateController> self(this);
    m_fetch(m_settings.configuration.feedURL, feedLimit, [self, session, interactive](FetchReply reply) {
        if (self && self->m_session == session && self->m_state == State::checking)
            self->feedArrived(interactive, reply);
    });
}

void UpdateController::feedArrived(bool interactive, const FetchReply& reply)
{
    std::optional<UpdateError> failure;
    std::optional<UpdateItem> found;
    if (!reply.body) {
        failure = UpdateError(UpdateError::Case::feedUnreachable, reply.failure);
    } else {
        auto parsed = UpdateFeed::parse(*reply.body);
        if (auto* error = std::get_if<UpdateError>(&parsed))
            failure = *error;
        else
            found = UpdateFeed::newest(std::get<QList<UpdateItem>>(parsed), m_settings.currentVersion);
    }

    // A scheduled check stays silent on errors and when nothing newer is found.
    if (!interactive) {
        if (!found) {
            setState(State::idle);
            return;
        }
        const bool focus = m_settings.immediateFocus && m_settings.immediateFocus();
        // When the delegate supports reminders and declines to show the release now, it is kept as
        // `m_reminder` and the controller goes idle. The next checkForUpdates() then presents it.
        if (m_delegate.supportsGentleScheduledUpdateReminders() && !m_delegate.shouldHandleShowingScheduledUpdate(*found, focus)) {
            m_reminder = found;
            m_delegate.willHandleShowingUpdate(false, *found);
            setState(State::idle);
            return;
        }
        present(*found);
        return;
    }

    setState(State::showing);
    if (failure)
        m_userInterface->showError(*failure);
    else if (found)
        present(*found);
    else
        m_userInterface->showUpToDate(m_settings.currentVersion);
}

void UpdateController::present(const UpdateItem& item)
{
    // Presenting clears any held reminder so it is not shown twice.
    m_reminder.reset();
    setState(State::showing);
    m_delegate.willHandleShowingUpdate(true, item);
    m_userInterface->showUpdate(item, m_settings.currentVersion);
}

void UpdateController::download(const UpdateItem& item)
{
    // A download is taken only while a release is being shown; in any other state the request is
    // ignored.
    if (m_state != State::showing)
        return;
    setState(State::downloading);
    m_userInterface->showDownloading(item);
    const quint64 session = ++m_session;
    QPointer<UpdateController> self(this);
    // The announced length serves as the fetch limit; without one, downloadLimit does.
    m_fetch(item.downloadURL, item.length.value_or(downloadLimit), [self, session, item](FetchReply reply) {
        if (self && self->m_session == session && self->m_state == State::downloading)
            self->downloadArrived(item, reply);
    });
}

void UpdateController::downloadArrived(const UpdateItem& item, const FetchReply& reply)
{
    // Every outcome returns to showing, so the window can report and the user can try download()
    // again or dismiss.
    setState(State::showing);
    if (!reply.body) {
        m_userInterface->showError(UpdateError(UpdateError::Case::downloadFailed, reply.failure));
        return;
    }
    // An announced length must match exactly, one byte more or less included.
    if (item.length && reply.body->size() != *item.length) {
        m_userInterface->showError(UpdateError(UpdateError::Case::sizeMismatch));
        return;
    }
    // Nothing unverified ever reaches the disk.
    if (!UpdateSignature::verify(*reply.body, item.signature, m_settings.configuration.publicKey)) {
        m_userInterface->showError(UpdateError(UpdateError::Case::signatureInvalid));
        return;
    }
    auto saved = save(*reply.body, m_settings.downloadFolder, downloadName(item.downloadURL));
    if (auto* error = std::get_if<UpdateError>(&saved))
        m_userInterface->showError(*error);
    else
        m_userInterface->showDownloaded(std::get<QString>(saved));
}

void UpdateController::dismiss()
{
    if (m_state == State::idle)
        return;
    // Raising the session drops any reply still in flight.
    ++m_session;
    setState(State::idle);
    m_delegate.willFinishUpdateSession();
}

QString UpdateController::downloadName(const QUrl& url)
{
    // Fully decoding first means an escaped slash such as %2F is decoded and then fails the
    // pattern.
    const QString name = url.fileName(QUrl::FullyDecoded);
    return plainFileName(name) ? name : fallbackName;
}

} // namespace Quillstar
