/*
 * Holds every growth action in memory and rewrites the whole JSON file on each change. Each public
 * change builds a `Change` callback and hands it to `persist()`. `persist()` streams the stored
 * list as the callback maps each action (kept, replaced or dropped), then any added actions. Only
 * after that write succeeds does it apply the same mapping to `m_actions` and emit `changed()`.
 * The constructor loads the file once; while `canSave()` is false, every change is refused with a
 * message.
 */
#include "action_store.h"

#include "core/uuid.h"

#include <QHash>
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

// The `Change` used by `addPlan` and `merge`: every stored action stays as it is, so only the
// appended list differs.
const GrowthAction* unchanged(const GrowthAction& action)
{
    return &action;
}

} // namespace

ActionStore::ActionStore(std::optional<QString> file, QObject* parent)
    : JsonStore(storeFile(file, QString::fromLatin1(fileName)), parent)
{
    if (auto actions = readFile<QList<GrowthAction>>(openFailure))
        m_actions = std::move(*actions);
}

bool ActionStore::persist(const Change& change, const QList<GrowthAction>& added)
{
    if (!canSave())
        return refuse(refusedChange);
    // The callback runs here and again in the loop below, so it must give the same answer both
    // times, and any replacement it points to must stay alive until that loop ends.
    const bool written = writeWith(
        [&](QSCore::Json::Emitter& out) {
            out.beginArray();
            for (const GrowthAction& stored : std::as_const(m_actions)) {
                if (const GrowthAction* next = change(stored)) {
                    out.item();
                    QSCore::Json::put(out, *next);
                }
            }
            for (const GrowthAction& action : added) {
                out.item();
                QSCore::Json::put(out, action);
            }
            out.endArray();
        },
        writeFailure, true);
    if (!written)
        return false;

    // Compacts in place, with `kept` trailing `i`. Example: deleting the second of three actions
    // skips it, moves the third into slot 1 and resizes the list to 2.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        const GrowthAction* next = change(std::as_const(m_actions)[i]);
        if (!next)
            continue;
        // Any pointer other than the element itself is a replacement owned by the caller, so it is
        // copied; the element itself is moved only when an earlier one was dropped.
        if (next != &std::as_const(m_actions)[i])
            m_actions[kept] = *next;
        else if (kept != i)
            m_actions[kept] = std::move(m_actions[i]);
        ++kept;
    }
    m_actions.resize(kept);
    m_actions.append(added);
    emit changed();
    return true;
}

bool ActionStore::save(const GrowthAction& action)
{
    // Checked first so a new id is appended once instead of mapped; when several stored actions
    // share the id, each is replaced.
    bool replaced = false;
    for (const GrowthAction& stored : m_actions)
        replaced = replaced || stored.id == action.id;
    return persist([&](const GrowthAction& stored) { return stored.id == action.id ? &action : &stored; },
                   replaced ? QList<GrowthAction>{} : QList<GrowthAction>{action});
}

bool ActionStore::addPlan(const QList<GrowthAction>& plan)
{
    // An empty plan writes nothing and sets no message.
    if (plan.isEmpty())
        return false;
    return persist(unchanged, plan);
}

bool ActionStore::delete_(const QUuid& id)
{
    return persist([&](const GrowthAction& a) { return a.id == id ? nullptr : &a; });
}

bool ActionStore::deleteAll(const QUuid& productID)
{
    return persist([&](const GrowthAction& a) { return a.productID == productID ? nullptr : &a; });
}

bool ActionStore::merge(const QList<GrowthAction>& actions)
{
    // Holds the stored ids and every incoming id taken so far, so an id repeated within `actions`
    // is also added only once.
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
    // Nothing new counts as success without touching the file.
    if (kept.isEmpty())
        return true;
    return persist(unchanged, kept);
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
    // Seeded from the first candidate; the loop then lowers it to the smallest week.
    qint64 smallestWeek = *candidates.first().week;
    QSet<QUuid> ids;
    for (const GrowthAction& a : candidates) {
        smallestWeek = std::min(smallestWeek, *a.week);
        ids.insert(a.id);
    }
    const QDateTime local = now.toDateTime().toTimeZone(timeZone);
    const QSCore::Date startOfToday = QSCore::Date::fromDateTime(local.date().startOfDay(timeZone));
    // Example: if the earliest open week is 3, week 1 starts two weeks (1,209,600 seconds) before
    // the start of today, so week 3 begins today. Working in double keeps any 64-bit week from
    // overflowing.
    const QSCore::Date planStart = startOfToday.addingSeconds(-(double(smallestWeek) - 1.0) * secondsPerWeek);

    QHash<QUuid, GrowthAction> moved;
    for (const GrowthAction& a : m_actions) {
        // Each id is rescheduled once; stored actions sharing that id all map to the same moved
        // copy in the lookup below.
        if (!ids.contains(a.id) || moved.contains(a.id))
            continue;
        GrowthAction next = a;
        next.planStart = planStart;
        appendEvent(next, {QSCore::newUuid(), now, QString::fromLatin1(ActionEventKind::rescheduled), std::nullopt});
        moved.insert(a.id, std::move(next));
    }
    return persist([&](const GrowthAction& a) {
        const auto it = moved.constFind(a.id);
        // Points into `moved`, which outlives the `persist` call.
        return it != moved.constEnd() ? &*it : &a;
    });
}

void ActionStore::setComplete(const GrowthAction& action, bool complete, QSCore::Date now)
{
    // Marking an action as it already is adds no event and writes nothing.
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
    // The result of `save` is dropped; a failure shows only through the store's error message.
    save(copy);
}

} // namespace Quillstar
