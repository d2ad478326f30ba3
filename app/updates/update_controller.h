#pragma once

#include "update_configuration.h"
#include "update_error.h"
#include "update_fetch.h"
#include "update_item.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace Quillstar {

// The updater: checks the signed update feed on demand and on a schedule,
// shows what it found through its user interface, and downloads a release
// the user asks for. A download is kept only when its Ed25519 signature
// verifies against the build's public key; it is then saved, never run, as
// a new file in the downloads folder for the user's software installer.
// Main thread only; one session (check, then what follows) at a time.
class UpdateController : public QObject {
    Q_OBJECT

public:
    // The host application's answers and what it is told.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual bool supportsGentleScheduledUpdateReminders() const = 0;
        // Whether a release found by a scheduled check is shown at once.
        virtual bool shouldHandleShowingScheduledUpdate(const UpdateItem& item, bool immediateFocus) = 0;
        virtual void willHandleShowingUpdate(bool handleShowingUpdate, const UpdateItem& item) = 0;
        virtual void didReceiveUserAttention(const UpdateItem& item) = 0;
        virtual void willFinishUpdateSession() = 0;
    };

    // What the updater shows. The user's answers come back through
    // `download()` and `dismiss()`.
    class UserInterface {
    public:
        virtual ~UserInterface() = default;
        virtual void showChecking() = 0;
        virtual void showUpToDate(const QString& currentVersion) = 0;
        virtual void showUpdate(const UpdateItem& item, const QString& currentVersion) = 0;
        virtual void showDownloading(const UpdateItem& item) = 0;
        virtual void showDownloaded(const QString& file) = 0;
        virtual void showError(const UpdateError& error) = 0;
    };
    using UserInterfaceFactory = std::function<std::unique_ptr<UserInterface>(UpdateController&)>;

    struct Settings {
        UpdateConfiguration configuration;
        QString currentVersion;
        QString downloadFolder;
        std::function<bool()> immediateFocus; // the application is in front
    };

    static constexpr qint64 feedLimit = 4 * 1024 * 1024;
    static constexpr qint64 downloadLimit = 512 * 1024 * 1024;

    UpdateController(Settings settings, UpdateFetch fetch, Delegate& delegate, const UserInterfaceFactory& userInterface,
        QObject* parent = nullptr);
    ~UpdateController() override;

    // False while a session runs.
    bool canCheckForUpdates() const { return m_state == State::idle; }

    // The check the user asked for: every outcome is shown.
    void checkForUpdates();
    // A scheduled check: silent unless it finds a release.
    void checkInBackground();
    // Scheduled checks, the first after `first`, then every `interval`.
    void startScheduledChecks(std::chrono::milliseconds first, std::chrono::milliseconds interval);

    // From the user interface: download this release; the window was closed.
    void download(const UpdateItem& item);
    void dismiss();

    // The file name a download of `url` is saved under: its last path
    // segment when that is a plain file name, else "Quillstar update". When
    // the name is taken, " (2)", " (3)", … go before the extension.
    static QString downloadName(const QUrl& url);

signals:
    void canCheckForUpdatesChanged(bool canCheck);

private:
    enum class State { idle, checking, showing, downloading };

    void setState(State state);
    void fetchFeed(bool interactive);
    void feedArrived(bool interactive, const FetchReply& reply);
    void present(const UpdateItem& item);
    void downloadArrived(const UpdateItem& item, const FetchReply& reply);

    Settings m_settings;
    UpdateFetch m_fetch;
    Delegate& m_delegate;
    std::unique_ptr<UserInterface> m_userInterface;
    State m_state = State::idle;
    quint64 m_session = 0; // answers of a session that has ended are dropped
    std::optional<UpdateItem> m_reminder;
    QTimer m_schedule;
};

} // namespace Quillstar
