#pragma once

#include "core/uuid.h"
#include "data/action_store.h"
#include "data/product_store.h"
#include "data/user_defaults.h"
#include "measurements/measurement_store.h"
#include "research/research_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <optional>

namespace Quillstar::ShellTest {

inline constexpr double day = 86400;

// Stores over a temporary data folder, with helpers that add work to them.
struct Work {
    QTemporaryDir folder;
    ProductStore products{folder.filePath(QStringLiteral("products.json"))};
    ActionStore actions{folder.filePath(QStringLiteral("actions.json"))};
    ResearchStore research{folder.filePath(QStringLiteral("research.json"))};
    MeasurementStore measurements{folder.filePath(QStringLiteral("measurements.json"))};
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};

    Product product(const QString& name, const QString& website = {})
    {
        Product product{QSCore::newUuid(), name, website, {}, {}};
        products.save(product);
        return product;
    }

    GrowthAction action(const Product& product, const QString& title, QSCore::Date createdAt = QSCore::Date::now(),
                        std::optional<qint64> week = std::nullopt, std::optional<qint64> priority = std::nullopt)
    {
        GrowthAction action{QSCore::newUuid(), product.id, title, {}, {}, false, createdAt};
        action.week = week;
        action.priority = priority;
        actions.save(action);
        return action;
    }

    GrowthAction completed(const Product& product, const QString& title, QSCore::Date completedAt)
    {
        GrowthAction action{QSCore::newUuid(), product.id, title, {}, {}, true, completedAt};
        action.completedAt = completedAt;
        actions.save(action);
        return action;
    }

    ResearchFinding finding(const Product& product, ResearchStatus status)
    {
        ResearchFinding finding;
        finding.id = QSCore::newUuid();
        finding.productID = product.id;
        finding.name = QStringLiteral("Forum");
        finding.status = status;
        research.save(finding);
        return finding;
    }

    // A goal of the product, with a reading when `value` is given.
    MeasuredGoal goal(const Product& product, double target, std::optional<double> value = std::nullopt)
    {
        const QSCore::Date now = QSCore::Date::now();
        MeasuredGoal goal{.productID = product.id, .metric = QStringLiteral("Signups"), .target = target,
                          .start = now.addingSeconds(-30 * day), .end = now.addingSeconds(30 * day)};
        measurements.addGoal(goal);
        if (value)
            measurements.addReading(GoalReading{.goalID = goal.id, .through = now, .value = *value, .source = QStringLiteral("Stripe")});
        return goal;
    }
};

// Lets queued work run (views rebuild after the event that changed a store)
// and deletes what the rebuild replaced.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Shows a widget as a window of its own and waits until it is laid out.
inline void present(QWidget& widget, QSize size = {1000, 800})
{
    widget.resize(size);
    widget.show();
    settle();
}

} // namespace Quillstar::ShellTest
