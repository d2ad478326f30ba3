/*
 * Holds the schedule sheet's choices for one product and turns them into the ProductSchedule that
 * a save writes. The choices start from the product's stored schedule when one exists. Days are
 * kept as a set that toggles, and schedule sorts them into a list.
 */
#include "schedule_sheet_state.h"

#include <algorithm>

namespace Quillstar {

namespace {

// The only day selected when the product has no stored schedule.
constexpr qint64 monday = 2;
constexpr int defaultHour = 9;

} // namespace

ScheduleSheetState::ScheduleSheetState(Product product, const QList<ProductSchedule>& schedules)
    : m_product(std::move(product))
{
    const auto stored = std::find_if(schedules.begin(), schedules.end(),
                                     [&](const ProductSchedule& schedule) { return schedule.productID == m_product.id; });
    if (stored == schedules.end()) {
        m_selectedDays = {monday};
        m_hour = defaultHour;
        m_enabled = false;
        return;
    }
    // Duplicate stored weekdays collapse into a single entry in the set.
    m_selectedDays = QSet<qint64>(stored->weekdays.begin(), stored->weekdays.end());
    // A file may hold any hour; the picker offers 0 to 23 only.
    m_hour = int(std::clamp<qint64>(stored->hour, 0, 23));
    m_enabled = stored->enabled;
}

void ScheduleSheetState::toggleDay(qint64 weekday)
{
    // remove returns false when the day was absent, so one call either adds or removes.
    if (!m_selectedDays.remove(weekday))
        m_selectedDays.insert(weekday);
}

QString ScheduleSheetState::switchLabel() const
{
    return QStringLiteral("Research ") + m_product.name + QStringLiteral(" automatically");
}

QString ScheduleSheetState::consentMessage(const QString& aiLabel) const
{
    return QStringLiteral("On this schedule, ") + m_product.name +
           QStringLiteral("'s description, website, audience and goal will be sent to ") + aiLabel +
           QStringLiteral(" for web research. The data and results may change over time. Provider charges may apply.");
}

ProductSchedule ScheduleSheetState::schedule(QSCore::Date now, const ScheduleRoute& route) const
{
    // The set has no fixed order; sorting turns, e.g., {5, 1, 3} into [1, 3, 5], so equal choices
    // write equal lists.
    QList<qint64> weekdays(m_selectedDays.begin(), m_selectedDays.end());
    std::sort(weekdays.begin(), weekdays.end());
    // Fields not set here, such as lastError and inFlightSlot, keep the values a fresh
    // ProductSchedule holds.
    ProductSchedule result;
    result.productID = m_product.id;
    result.weekdays = weekdays;
    result.hour = m_hour;
    result.enabled = m_enabled;
    result.confirmedAt = now;
    result.connectionID = route.selectedID;
    result.model = route.model;
    result.routingSignature = route.routingSignature;
    return result;
}

} // namespace Quillstar
