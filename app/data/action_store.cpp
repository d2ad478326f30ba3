#include "action_store.h"

#include "core/uuid.h"

#include <QSet>
#include <algorithm>

namespace Quillstar {

namespace {

const QString openFailure = QStringLiteral("Your actions could not be opened. No changes will be saved. ");
const QString refusedChange = QStringLiteral("Your actions could not be opened, so changes cannot be saved.");
const QString writeFailure = QStringLiteral("Your action could not be saved. ");

void appendEvent(GrowthAction& action, ActionEvent event)
{
    if (!action.history)
        action.history.emplace();
    action.history->append(std::move(event));
}

} // namespace

ActionStore::ActionStore(std::optional<QString> file, QObject* parent)
    : JsonStore(storeFile(file, QString::fromLatin1(fileName)), parent)
{
    if (auto actions = readFile<QList<GrowthAction>>(openFailure))
        m_actions = std::move(*actions);
}

bool ActionStore::persist(QList<GrowthAction> next)
{
    return JsonStore::persist(m_actions, std::move(next), {refusedChange, writeFailure});
}

bool ActionStore::save(const GrowthAction& action)
{
    QList<GrowthAction> next = m_actions;
    bool replaced = false;
    for (GrowthAction& stored : next) {
        if (stored.id == action.id) {
            stored = action;
            replaced = true;
        }
    }
    if (!replaced)
        next.append(action);
    return persist(std::move(next));
}

bool ActionStore::addPlan(const QList<GrowthAction>& plan)
{
    if (plan.isEmpty())
        return false;
    return persist(m_actions + plan);
}

bool ActionStore::delete_(const QUuid& id)
{
    QList<GrowthAction> next = m_actions;
    next.removeIf([&](const GrowthAction& a) { return a.id == id; });
    return persist(std::move(next));
}

bool ActionStore::deleteAll(const QUuid& productID)
{
    QList<GrowthAction> next = m_actions;
    next.removeIf([&](const GrowthAction& a) { return a.productID == productID; });
    return persist(std::move(next));
}

bool ActionStore::merge(const QList<GrowthAction>& actions)
{
    QSet<QUuid> known;
    for (const GrowthAction& a : m_actions)
        known.insert(a.id);
    QList<GrowthAction> kept;
    for (const GrowthAction& a : actions) {
        if (known.contains(a.id))
            continue;
        known.insert(a.id);
        kept.append(a);
    }
    if (kept.isEmpty())
        return true;
    return persist(m_actions + kept);
}

QList<GrowthAction> ActionStore::restartable(const QList<GrowthAction>& actions, const QUuid& productID)
{
    QList<GrowthAction> result;
    for (const GrowthAction& a : actions)
        if (a.productID == productID && !a.isComplete && a.week)
            result.append(a);
    return result;
}

bool ActionStore::restartPlan(const QUuid& productID, QSCore::Date now, const QTimeZone& timeZone)
{
    const QList<GrowthAction> candidates = restartable(m_actions, productID);
    if (candidates.isEmpty())
        return false;
    qint64 smallestWeek = *candidates.first().week;
    QSet<QUuid> ids;
    for (const GrowthAction& a : candidates) {
        smallestWeek = std::min(smallestWeek, *a.week);
        ids.insert(a.id);
    }
    const QDateTime local = now.toDateTime().toTimeZone(timeZone);
    const QSCore::Date startOfToday = QSCore::Date::fromDateTime(local.date().startOfDay(timeZone));
    const QSCore::Date planStart = startOfToday.addingSeconds(-(double(smallestWeek) - 1.0) * secondsPerWeek);

    QList<GrowthAction> next = m_actions;
    for (GrowthAction& a : next) {
        if (!ids.contains(a.id))
            continue;
        a.planStart = planStart;
        appendEvent(a, {QSCore::newUuid(), now, QString::fromLatin1(ActionEventKind::rescheduled), std::nullopt});
    }
    return persist(std::move(next));
}

void ActionStore::setComplete(const GrowthAction& action, bool complete, QSCore::Date now)
{
    if (complete == action.isComplete)
        return;
    GrowthAction copy = action;
    copy.isComplete = complete;
    if (complete) {
        copy.completedAt = now;
        appendEvent(copy, {QSCore::newUuid(), now, QString::fromLatin1(ActionEventKind::completed), action.publishedURL});
    } else {
        copy.completedAt.reset();
        appendEvent(copy, {QSCore::newUuid(), now, QString::fromLatin1(ActionEventKind::reopened), std::nullopt});
    }
    save(copy);
}

} // namespace Quillstar
