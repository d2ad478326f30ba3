#pragma once

#include "companion/handoff_clock.h"
#include "companion/tessaryn_handoff_status.h"
#include "companion/tessaryn_product.h"
#include "data/growth_action.h"
#include "data/product.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>
#include <chrono>
#include <memory>
#include <optional>

namespace Quillstar {

// The companion's products, whether it is there, and where every
// handed-over action stands in it. Nothing is kept on disk: every refresh
// reads the companion's database and inbox afresh, at start, every 30
// seconds, whenever the application becomes active, and for a short while
// after each send. Main thread only.
class TessarynHandoffStore : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds refreshInterval{30};
    static constexpr std::chrono::seconds pollInterval{2};
    static constexpr int pollCount = 5;

    explicit TessarynHandoffStore(std::shared_ptr<HandoffClock> clock = HandoffClock::eventLoop(),
                                  QObject* parent = nullptr);

    const QHash<QUuid, TessarynHandoffStatus>& statuses() const { return m_statuses; }
    const QList<TessarynProduct>& products() const { return m_products; }
    bool isAvailable() const { return m_isAvailable; }

    // The status an action row shows: none for an action never handed over,
    // and none either when the companion no longer has its hand-off (neither
    // the file nor a recommendation), so that it can be sent again.
    std::optional<TessarynHandoffStatus> status(const GrowthAction& action) const;

    // Reads everything again; publishes only what changed.
    void refresh();

    // Writes the action's hand-off for the companion product into the inbox,
    // marks it waiting, starts the companion and follows the action for about
    // ten seconds. The reason when the file could not be written, in which
    // case nothing else happens.
    [[nodiscard]] std::optional<QString> send(const GrowthAction& action, const Product& product,
                                              const TessarynProduct& target);

signals:
    void availabilityChanged();
    void productsChanged();
    void statusesChanged();

private:
    void scheduleRefresh();
    void poll(QUuid actionID, int number);

    std::shared_ptr<HandoffClock> m_clock;
    QHash<QUuid, TessarynHandoffStatus> m_statuses;
    QList<TessarynProduct> m_products;
    bool m_isAvailable = false;
};

} // namespace Quillstar
