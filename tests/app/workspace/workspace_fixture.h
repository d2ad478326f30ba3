#pragma once

#include "core/uuid.h"
#include "data/growth_action.h"
#include "data/product.h"
#include "tests/app/research/research_fixture.h"

namespace WorkspaceTest {

using ResearchTest::at;

// An unfinished action of the product, made at `createdAt`.
inline Quillstar::GrowthAction action(const QUuid& productID, const char* title, const char* channel = "",
                                      QSCore::Date createdAt = at("2025-03-01T10:00:00Z"))
{
    Quillstar::GrowthAction a;
    a.id = QSCore::newUuid();
    a.productID = productID;
    a.title = QString::fromUtf8(title);
    a.channel = QString::fromUtf8(channel);
    a.createdAt = createdAt;
    return a;
}

inline Quillstar::GrowthAction withPriority(Quillstar::GrowthAction a, std::optional<qint64> priority)
{
    a.priority = priority;
    return a;
}

inline Quillstar::GrowthAction inWeek(Quillstar::GrowthAction a, qint64 week)
{
    a.week = week;
    return a;
}

inline Quillstar::GrowthAction completed(Quillstar::GrowthAction a, std::optional<QSCore::Date> when)
{
    a.isComplete = true;
    a.completedAt = when;
    return a;
}

inline Quillstar::GrowthAction withPost(Quillstar::GrowthAction a)
{
    a.post = Quillstar::SocialPost{};
    return a;
}

inline QStringList titles(const QList<Quillstar::GrowthAction>& actions)
{
    QStringList list;
    for (const Quillstar::GrowthAction& a : actions)
        list.append(a.title);
    return list;
}

} // namespace WorkspaceTest
