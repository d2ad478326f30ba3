#pragma once

#include "growth_action.h"
#include "json_store.h"

#include <QTimeZone>

#include <functional>

namespace Quillstar {

// Every growth action of every product, kept in actions.json.
class ActionStore : public JsonStore {
    Q_OBJECT

public:
    static constexpr auto fileName = "actions.json";

    explicit ActionStore(std::optional<QString> file = std::nullopt, QObject* parent = nullptr);

    const QList<GrowthAction>& actions() const { return m_actions; }

    // Replaces every action with the same id in place, or appends it.
    bool save(const GrowthAction& action);
    // Appends a reviewed plan's actions; false without a message for an empty plan.
    bool addPlan(const QList<GrowthAction>& plan);
    bool delete_(const QUuid& id);
    bool deleteAll(const QUuid& productID);
    // Appends the actions whose ids are new; true without writing when none is.
    bool merge(const QList<GrowthAction>& actions);
    // Moves the product's unfinished plan so that its earliest open week starts
    // at the start of today in `timeZone`; false without a message when nothing moves.
    bool restartPlan(const QUuid& productID, QSCore::Date now, const QTimeZone& timeZone = QTimeZone::systemTimeZone());
    // Marks done or open again with a history event; failures show only in `errorMessage`.
    void setComplete(const GrowthAction& action, bool complete, QSCore::Date now = QSCore::Date::now());

    // The open actions of the product that have a week, in order.
    static QList<GrowthAction> restartable(const QList<GrowthAction>& actions, const QUuid& productID);

private:
    // What becomes of a stored action in a change: itself, a replacement, or
    // nothing (removed).
    using Change = std::function<const GrowthAction*(const GrowthAction&)>;
    // Writes the stored list as `change` maps it, followed by `added`, straight
    // from the current list; only after the write succeeded is the list changed
    // in place, so no change copies the whole list.
    bool persist(const Change& change, const QList<GrowthAction>& added = {});

    QList<GrowthAction> m_actions;
};

} // namespace Quillstar
