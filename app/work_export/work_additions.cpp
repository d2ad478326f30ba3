/*
 * Works out which records of an export are new here: products by id first, then the items owned by
 * a known product, then the readings owned by a known goal. Each list is deduplicated against the
 * current records and within the archive itself. The resulting lists feed the counted description
 * in the restore confirmation and pick the archive schedules of the added products.
 */
#include "work_additions.h"

#include "core/locale_text.h"

#include <QSet>

namespace Quillstar {

namespace {

const QString nothingNew = QStringLiteral("Nothing new");

struct Noun {
    const char* singular;
    const char* plural;
};
constexpr Noun productNoun{"product", "products"};
constexpr Noun actionNoun{"action", "actions"};
constexpr Noun findingNoun{"channel", "channels"};
constexpr Noun goalNoun{"goal", "goals"};
constexpr Noun resultNoun{"result", "results"};
constexpr Noun reportNoun{"search report", "search reports"};

template <class T>
QSet<QUuid> idsOf(const QList<T>& items)
{
    QSet<QUuid> ids;
    for (const T& item : items)
        ids.insert(item.id);
    return ids;
}

// The archive's items that belong to a known owner and have an id not seen
// here or earlier in the archive. An item left out claims no id.
template <class T, class Owner>
QList<T> added(const QList<T>& incoming, const QList<T>& current, const QSet<QUuid>& owners, Owner owner)
{
    // Example: current ids {A}, owners {P}, incoming A/P, B/Q, C/P, C/P gives only the first C. A
    // is already here, B's owner is unknown, and the second C repeats an id claimed earlier in the
    // archive.
    QSet<QUuid> ids = idsOf(current);
    QList<T> result;
    for (const T& item : incoming) {
        if (!owners.contains(owner(item)) || ids.contains(item.id))
            continue;
        ids.insert(item.id);
        result.append(item);
    }
    return result;
}

} // namespace

WorkAdditions WorkAdditions::of(const WorkArchive& archive, const QList<Product>& products,
                                const QList<GrowthAction>& actions, const QList<ResearchFinding>& findings,
                                const MeasurementData& measurements)
{
    WorkAdditions additions;
    QSet<QUuid> known = idsOf(products);
    for (const Product& product : archive.products) {
        // A product already here is skipped and never replaced; of two archive products with the
        // same id, only the first is added.
        if (known.contains(product.id))
            continue;
        known.insert(product.id);
        additions.products.append(product);
    }

    const auto productOf = [](const auto& item) { return item.productID; };
    additions.actions = added(archive.actions, actions, known, productOf);
    additions.findings = added(archive.research, findings, known, productOf);
    MeasurementData& adding = additions.measurements;
    adding.goals = added(archive.measurements.goals, measurements.goals, known, productOf);

    // Readings hang off goals, not products, so their owners are the goals here plus the goals
    // just added; that is why the goals are computed first.
    const QSet<QUuid> goals = idsOf(measurements.goals) + idsOf(adding.goals);
    adding.readings = added(archive.measurements.readings, measurements.readings, goals,
                            [](const GoalReading& reading) { return reading.goalID; });
    adding.outcomes = added(archive.measurements.outcomes, measurements.outcomes, known, productOf);
    adding.searchReports = added(archive.measurements.searchReports, measurements.searchReports, known, productOf);
    return additions;
}

QString WorkAdditions::description(const QLocale& locale) const
{
    // Readings and outcomes are counted together as results, so 1 reading and 1 outcome give "2
    // results".
    const std::pair<qsizetype, Noun> counts[] = {
        {products.size(), productNoun},
        {actions.size(), actionNoun},
        {findings.size(), findingNoun},
        {measurements.goals.size(), goalNoun},
        {measurements.readings.size() + measurements.outcomes.size(), resultNoun},
        {measurements.searchReports.size(), reportNoun},
    };
    QStringList parts;
    for (const auto& [count, noun] : counts) {
        if (count != 0)
            parts.append(QString::number(count) + QLatin1Char(' ')
                         + QString::fromLatin1(count == 1 ? noun.singular : noun.plural));
    }
    return parts.isEmpty() ? nothingNew : QSCore::LocaleText::list(parts, locale);
}

bool WorkAdditions::isEmpty() const
{
    return products.isEmpty() && actions.isEmpty() && findings.isEmpty() && measurements.goals.isEmpty()
        && measurements.readings.isEmpty() && measurements.outcomes.isEmpty() && measurements.searchReports.isEmpty();
}

QList<ProductSchedule> WorkAdditions::schedules(const WorkArchive& archive) const
{
    QSet<QUuid> added;
    for (const Product& product : products)
        added.insert(product.id);
    QList<ProductSchedule> result;
    for (const ProductSchedule& schedule : archive.schedules) {
        // Only products added by this export bring their schedules; a schedule of a product
        // already here is left out.
        if (added.contains(schedule.productID))
            result.append(schedule);
    }
    return result;
}

} // namespace Quillstar
