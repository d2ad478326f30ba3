#pragma once

#include "update_controller.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace Quillstar {

// Hosts the updater in the application. It switches the updater on only when
// the build carries a usable feed address and public key, and mirrors two
// facts for the menus: whether a check may start now, and the version of a
// release that a scheduled check found and left to the application to
// announce (a gentle reminder). Main thread only.
class Updates : public QObject, private UpdateController::Delegate {
    Q_OBJECT

public:
    // What the updater is built with; tests supply their own.
    struct Environment {
        UpdateFetch fetch;                                  // default: the network, https only
        UpdateController::UserInterfaceFactory userInterface; // default: the update window
        std::function<bool()> immediateFocus;              // default: the application is active
        std::function<void()> activate;                    // brings the application forward
        QString downloadFolder;                            // default: the user's downloads folder
        std::optional<std::chrono::milliseconds> firstScheduledCheck = std::chrono::minutes(1);
        std::chrono::milliseconds scheduledInterval = std::chrono::hours(24);
    };

    explicit Updates(QObject* parent = nullptr);
    Updates(Environment environment, QObject* parent = nullptr);
    ~Updates() override;

    bool canCheck() const { return m_canCheck; }
    const std::optional<QString>& availableVersion() const { return m_availableVersion; }

    // Switches the updater on when the information list's settings are
    // usable; does nothing when it is already on or they are not. Safe to
    // call again: a later call reads the settings afresh.
    void start();
    // The check the user asked for: brings the application forward and
    // starts an interactive check; does nothing while `canCheck` is false.
    void checkNow();

    // The updater, once started.
    UpdateController* controller() const { return m_controller.get(); }

    void setActivation(std::function<void()> activate) { m_environment.activate = std::move(activate); }

signals:
    void canCheckChanged();
    void availableVersionChanged();

private:
    bool supportsGentleScheduledUpdateReminders() const override { return true; }
    bool shouldHandleShowingScheduledUpdate(const UpdateItem& item, bool immediateFocus) override;
    void willHandleShowingUpdate(bool handleShowingUpdate, const UpdateItem& item) override;
    void didReceiveUserAttention(const UpdateItem& item) override;
    void willFinishUpdateSession() override;

    void setCanCheck(bool canCheck);
    void setAvailableVersion(std::optional<QString> version);

    Environment m_environment;
    std::unique_ptr<QObject> m_network; // owns the default fetch's manager
    std::unique_ptr<UpdateController> m_controller;
    bool m_canCheck = false;
    std::optional<QString> m_availableVersion;
};

} // namespace Quillstar
