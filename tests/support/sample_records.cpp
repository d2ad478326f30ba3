/*
 * Factories for sample domain records. Each gives the record a fresh UUID and fills in fixed
 * values, with dates anchored at `day0`. Callers pass only the fields their test cares about.
 */
#include "sample_records.h"

#include "core/uuid.h"

using namespace Quillstar;

namespace Samples {

namespace {

QString addressOf(const QString& name)
{
    return QStringLiteral("https://") + name.toLower().remove(u' ') + QStringLiteral(".example");
}

} // namespace

Product product(const QString& name)
{
    Product p;
    // Each call makes a new id, so two products with the same name still differ.
    p.id = QSCore::newUuid();
    p.name = name;
    p.website = addressOf(name);
    p.audience = QStringLiteral("Indie makers");
    p.goal = QStringLiteral("100 signups in 90 days");
    return p;
}

GrowthAction action(const QUuid& productID, const QString& title, const ActionDetails& details)
{
    GrowthAction a;
    a.id = QSCore::newUuid();
    a.productID = productID;
    a.title = title;
    a.channel = details.channel;
    a.createdAt = details.createdAt;
    a.week = details.week;
    a.priority = details.priority;
    // Setting `completedAt` alone also marks the action complete.
    a.isComplete = details.complete || details.completedAt;
    a.completedAt = details.completedAt;
    return a;
}

ResearchFinding finding(const QUuid& productID, const QString& name, ResearchStatus status)
{
    ResearchFinding f;
    f.id = QSCore::newUuid();
    f.productID = productID;
    f.name = name;
    f.kind = QStringLiteral("Community");
    f.sourceURL = addressOf(name);
    f.researchedAt = day0;
    f.status = status;
    return f;
}

PostSlide slide(const QString& headline, std::optional<qint64> rank)
{
    PostSlide s;
    s.headline = headline;
    s.rank = rank;
    return s;
}

SocialPost post(const QList<PostSlide>& slides, std::optional<PostSlide> summary)
{
    SocialPost p;
    // The hook and the call to action always have fixed headlines; only the middle slides and the
    // summary vary.
    p.hook = slide(QStringLiteral("Hook"));
    p.slides = slides;
    p.summary = std::move(summary);
    p.callToAction = slide(QStringLiteral("Try it"));
    return p;
}

MeasuredGoal goal(const QUuid& productID, double target, const QString& metric)
{
    // The goal runs from `day0` to 90 times `day` seconds later.
    return {.id = QSCore::newUuid(), .productID = productID, .metric = metric, .target = target, .start = day0,
            .end = day0.addingSeconds(90 * day)};
}

GoalReading reading(const MeasuredGoal& goal, double value, std::optional<QSCore::Date> through)
{
    // Without `through`, the reading is dated at the goal's start.
    return {.id = QSCore::newUuid(), .goalID = goal.id, .through = through.value_or(goal.start), .value = value,
            .source = QStringLiteral("Stripe"), .note = {}, .recordedAt = day0};
}

ManualOutcome outcome(const QUuid& productID, const QString& metric, double value)
{
    // The outcome covers the single day `day0`, with no channel and an empty note.
    return {.id = QSCore::newUuid(), .productID = productID, .metric = metric, .value = value, .channel = {},
            .source = QStringLiteral("Plausible"), .start = day0, .end = day0, .note = {}, .recordedAt = day0};
}

} // namespace Samples
