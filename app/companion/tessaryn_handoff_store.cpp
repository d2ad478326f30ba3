/*
 * Keeps the main thread's view of the companion: whether it is available, its products, and each
 * handed-over action's status. refresh recomputes all of these from the database and inbox and
 * emits one signal per part that changed. Refresh runs at construction, on each application
 * activation, on a self-rearming timer, and during the short poll chain that send starts. Every
 * timer goes through the injected clock with this object as context.
 */
#include "tessaryn_handoff_store.h"

#include "companion/tessaryn_handoff.h"
#include "companion/tessaryn_import.h"
#include "companion/tessaryn_reader.h"

#include <QGuiApplication>

namespace Quillstar {

TessarynHandoffStore::TessarynHandoffStore(std::shared_ptr<HandoffClock> clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock))
{
    refresh();
    // Without a GUI application the cast fails, and activation refreshes are simply not connected.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refresh();
        });
    }
    scheduleRefresh();
}

std::optional<TessarynHandoffStatus> TessarynHandoffStore::status(const GrowthAction& action) const
{
    if (!action.tessarynSentAt)
        return std::nullopt;
    const auto found = m_statuses.constFind(action.id);
    if (found == m_statuses.constEnd())
        return std::nullopt;
    return *found;
}

void TessarynHandoffStore::refresh()
{
    const QString folder = TessarynImport::folder();
    const bool available = TessarynHandoff::isAvailable();
    // Both reads use the folder fetched once above, so database and inbox come from the same place
    // within one refresh.
    QList<TessarynProduct> products = TessarynReader::products(TessarynImport::databaseFile(folder));
    QHash<QUuid, TessarynHandoffStatus> statuses =
        TessarynReader::statuses(TessarynImport::databaseFile(folder), TessarynImport::inboxFolder(folder));
    // Each part is compared with its previous value, so an unchanged read emits nothing.
    if (available != m_isAvailable) {
        m_isAvailable = available;
        emit availabilityChanged();
    }
    if (products != m_products) {
        m_products = std::move(products);
        emit productsChanged();
    }
    if (statuses != m_statuses) {
        m_statuses = std::move(statuses);
        emit statusesChanged();
    }
}

std::optional<QString> TessarynHandoffStore::send(const GrowthAction& action, const Product& product,
                                                  const TessarynProduct& target)
{
    const auto file = TessarynHandoffFile::make(action, product, target.id, m_clock->now());
    if (auto failure = TessarynHandoff::write(file, TessarynImport::inboxFolder()))
        return failure;
    const auto current = m_statuses.constFind(action.id);
    // The waiting mark is set at once, before the companion has read the file, and is announced
    // only when it differs from the current status.
    if (current == m_statuses.constEnd() || *current != TessarynHandoffStatus::waiting) {
        m_statuses.insert(action.id, TessarynHandoffStatus::waiting);
        emit statusesChanged();
    }
    // The launch result is ignored because the file already sits in the inbox.
    TessarynHandoff::openTessaryn();
    // The first poll fires after two seconds. With pollCount 5, the chain refreshes at most at 2,
    // 4, 6, 8 and 10 seconds.
    m_clock->after(pollInterval, this, [this, id = action.id] { poll(id, 1); });
    return std::nullopt;
}

void TessarynHandoffStore::scheduleRefresh()
{
    // Re-arming inside the callback measures each 30-second wait from the end of the previous
    // refresh.
    m_clock->after(refreshInterval, this, [this] {
        refresh();
        scheduleRefresh();
    });
}

void TessarynHandoffStore::poll(QUuid actionID, int number)
{
    refresh();
    const auto found = m_statuses.constFind(actionID);
    const bool waiting = found != m_statuses.constEnd() && *found == TessarynHandoffStatus::waiting;
    // The chain stops once the status leaves waiting or vanishes, or after poll number 5.
    if (!waiting || number >= pollCount)
        return;
    m_clock->after(pollInterval, this, [this, actionID, number] { poll(actionID, number + 1); });
}

} // namespace Quillstar
