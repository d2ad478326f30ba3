#pragma once

#include "core/date.h"
#include "data/product.h"
#include "product_schedule.h"

#include <QList>
#include <QSet>
#include <QString>

namespace Quillstar {

// What a confirmed schedule records of the AI settings: the research route
// chosen at the moment of saving.
struct ScheduleRoute {
    QString selectedID;
    QString model;
    QString routingSignature;
};

// The research schedule sheet without its widgets: the switch, days and hour
// the user picks for one product, and the schedule a save confirms.
class ScheduleSheetState {
public:
    static constexpr auto title = "Research Schedule";
    static constexpr auto confirmTitle = "Save";
    static constexpr int width = 500;
    static constexpr int heightOn = 400;
    static constexpr int heightOff = 220;
    static constexpr auto daysLabel = "Days";
    static constexpr auto timeLabel = "Time";
    static constexpr auto footer = "Research runs while the app is open and your computer is awake. A missed run "
                                   "happens the next time the app is available.";
    static constexpr auto consentTitle = "Allow scheduled research?";
    static constexpr auto consentCancel = "Cancel";
    static constexpr auto consentAllow = "Allow";

    // Starts from the product's stored schedule, or Monday at 9 switched off.
    ScheduleSheetState(Product product, const QList<ProductSchedule>& schedules);

    const Product& product() const { return m_product; }
    const QSet<qint64>& selectedDays() const { return m_selectedDays; }
    int hour() const { return m_hour; }
    bool enabled() const { return m_enabled; }

    void toggleDay(qint64 weekday);
    void setHour(int hour) { m_hour = hour; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    QString switchLabel() const;
    int height() const { return m_enabled ? heightOn : heightOff; }
    bool confirmDisabled() const { return m_enabled && m_selectedDays.isEmpty(); }
    // A switched-on schedule sends the product's details to the AI on its
    // own, so saving it asks first, every time.
    bool needsConsent() const { return m_enabled; }
    QString consentMessage(const QString& aiLabel) const;

    // The schedule a save writes: confirmed now for the current route, with
    // the record of earlier runs cleared.
    ProductSchedule schedule(QSCore::Date now, const ScheduleRoute& route) const;

private:
    Product m_product;
    QSet<qint64> m_selectedDays;
    int m_hour = 9;
    bool m_enabled = false;
};

} // namespace Quillstar
