#pragma once

// Small valid records of each kind the application keeps, for tests. Every
// builder gives a fresh id and fixed texts and dates, so that only what a test
// sets itself tells its records apart; a test that checks a field sets it.

#include "core/date.h"
#include "data/growth_action.h"
#include "data/post_slide.h"
#include "data/product.h"
#include "data/social_post.h"
#include "measurements/goal_reading.h"
#include "measurements/manual_outcome.h"
#include "measurements/measured_goal.h"
#include "research/research_finding.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace Samples {

// When sample records were made, unless a test says otherwise: 2025-01-01T00:00:00Z.
inline constexpr QSCore::Date day0{757382400.0};
inline constexpr double day = 86400;

// A product whose website is made from its name ("Tide Pool" gives
// https://tidepool.example), with an audience and a growth goal.
Quillstar::Product product(const QString& name = QStringLiteral("Tidepool"));

// What sets a sample action apart. The fields are in the order designated
// initialisers must name them: `{.channel = u"Reddit"_qs, .week = 1}`.
struct ActionDetails {
    QString channel;
    QSCore::Date createdAt = day0;
    std::optional<qint64> week;
    std::optional<qint64> priority;
    bool complete = false;
    std::optional<QSCore::Date> completedAt; // only on a complete action
};

// An action of the product, created on day 0 and open unless `details` say otherwise.
Quillstar::GrowthAction action(const QUuid& productID, const QString& title, const ActionDetails& details = {});

// A community of the product researched on day 0, whose link is made from its
// name as a product's website is.
Quillstar::ResearchFinding finding(const QUuid& productID, const QString& name,
                                   Quillstar::ResearchStatus status = Quillstar::ResearchStatus::new_);

Quillstar::PostSlide slide(const QString& headline, std::optional<qint64> rank = std::nullopt);

// A post with these body slides between the hook "Hook" and the call to
// action "Try it". Its dates are those of a post made now, as the post's own.
Quillstar::SocialPost post(const QList<Quillstar::PostSlide>& slides = {},
                           std::optional<Quillstar::PostSlide> summary = std::nullopt);

// A goal of the product over the 90 days from day 0.
Quillstar::MeasuredGoal goal(const QUuid& productID, double target = 100, const QString& metric = QStringLiteral("Signups"));

// A running total of the goal from "Stripe", through the goal's first moment
// unless `through` is given, recorded on day 0.
Quillstar::GoalReading reading(const Quillstar::MeasuredGoal& goal, double value,
                               std::optional<QSCore::Date> through = std::nullopt);

// A result of the product from "Plausible" for day 0 alone, recorded that day.
Quillstar::ManualOutcome outcome(const QUuid& productID, const QString& metric = QStringLiteral("Visits"), double value = 1);

} // namespace Samples
