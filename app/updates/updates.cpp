/*
 * Connects the application to the update controller. start builds the controller once from the
 * main information list and the Environment, fills each unset hook with its real default, and
 * keeps canCheck in step with the controller. The Delegate overrides turn the controller's
 * handling of scheduled finds into the availableVersion property the menus watch.
 */
#include "updates.h"

#include "update_window.h"

#include "data/info_list.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QStandardPaths>

namespace Quillstar {

Updates::Updates(QObject* parent) : Updates(Environment{}, parent) {}

Updates::Updates(Environment environment, QObject* parent) : QObject(parent), m_environment(std::move(environment)) {}

Updates::~Updates() = default;

void Updates::start()
{
    // A running controller is kept as it is; a start that found no usable configuration leaves
    // m_controller empty, so a later call tries again.
    if (m_controller)
        return;
    const auto configuration = UpdateConfiguration::from(InfoList::main());
    if (!configuration)
        return;

    UpdateController::Settings settings;
    settings.configuration = *configuration;
    settings.currentVersion = InfoList::main().version;
    settings.downloadFolder = !m_environment.downloadFolder.isEmpty()
        ? m_environment.downloadFolder
        : QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    settings.immediateFocus = m_environment.immediateFocus
        ? m_environment.immediateFocus
        : [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    UpdateFetch fetch = m_environment.fetch;
    if (!fetch) {
        auto* manager = new QNetworkAccessManager;
        // m_network is declared before m_controller, so the controller is destroyed first and the
        // manager outlives it.
        m_network.reset(manager);
        fetch = networkUpdateFetch(manager);
    }
    const UpdateController::UserInterfaceFactory userInterface = m_environment.userInterface
        ? m_environment.userInterface
        : [](UpdateController& controller) -> std::unique_ptr<UpdateController::UserInterface> {
              return std::make_unique<UpdateWindow>(controller);
          };

    // The cast names the privately inherited Delegate base, which only this class can reach.
    m_controller = std::make_unique<UpdateController>(std::move(settings), std::move(fetch), static_cast<UpdateController::Delegate&>(*this), userInterface);
    connect(m_controller.get(), &UpdateController::canCheckForUpdatesChanged, this, &Updates::setCanCheck);
    // The connection reports only changes, so the current value is copied once by hand.
    setCanCheck(m_controller->canCheckForUpdates());
    // An unset firstScheduledCheck means no scheduled checks at all, only those the user asks for.
    if (m_environment.firstScheduledCheck)
        m_controller->startScheduledChecks(*m_environment.firstScheduledCheck, m_environment.scheduledInterval);
}

void Updates::checkNow()
{
    if (!m_canCheck || !m_controller)
        return;
    if (m_environment.activate)
        m_environment.activate();
    m_controller->checkForUpdates();
}

bool Updates::shouldHandleShowingScheduledUpdate(const UpdateItem&, bool immediateFocus)
{
    return immediateFocus;
}

void Updates::willHandleShowingUpdate(bool handleShowingUpdate, const UpdateItem& item)
{
    // When the updater will not show the release itself, its displayVersion is published for the
    // menus; otherwise any earlier one is cleared.
    setAvailableVersion(handleShowingUpdate ? std::nullopt : std::optional(item.displayVersion));
}

void Updates::didReceiveUserAttention(const UpdateItem&)
{
    setAvailableVersion(std::nullopt);
}

void Updates::willFinishUpdateSession()
{
    setAvailableVersion(std::nullopt);
}

void Updates::setCanCheck(bool canCheck)
{
    if (m_canCheck == canCheck)
        return;
    m_canCheck = canCheck;
    emit canCheckChanged();
}

void Updates::setAvailableVersion(std::optional<QString> version)
{
    if (m_availableVersion == version)
        return;
    m_availableVersion = std::move(version);
    emit availableVersionChanged();
}

} // namespace Quillstar
