#pragma once

#include "core/date.h"
#include "social_post.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <array>
#include <optional>

namespace Quillstar {

// A dated entry in an action's history ("Completed", "Rescheduled", …).
struct ActionEvent {
    QUuid id;
    QSCore::Date date;
    QString kind;
    std::optional<QString> publishedURL; // only on "Completed" events

    bool operator==(const ActionEvent&) const = default;
    static constexpr const char* jsonName = "ActionEvent";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("date", r.date);
        f("kind", r.kind);
        f("publishedURL", r.publishedURL);
    }
};

namespace ActionEventKind {
inline constexpr auto rescheduled = "Rescheduled";
inline constexpr auto completed = "Completed";
inline constexpr auto reopened = "Reopened";
inline constexpr auto sentToTessaryn = "Sent to Tessaryn";
inline constexpr auto postExported = "Post exported";
} // namespace ActionEventKind

// Where an action stands in the four-week plan at a moment; never stored.
enum class ActionTiming { overdue = 0, thisWeek = 1, upcoming = 2, unscheduled = 3, completed = 4 };

inline constexpr std::array<ActionTiming, 5> allActionTimings = {
    ActionTiming::overdue, ActionTiming::thisWeek, ActionTiming::upcoming, ActionTiming::unscheduled, ActionTiming::completed,
};

// The timing with that raw value; nothing outside 0 to 4.
std::optional<ActionTiming> actionTiming(int rawValue);

// A half-open span of time: start up to, not including, end.
struct DateRange {
    QSCore::Date start;
    QSCore::Date end;
    bool contains(QSCore::Date date) const { return date >= start && date < end; }
    bool operator==(const DateRange&) const = default;
};

inline constexpr double secondsPerWeek = 604800.0;

// One concrete thing the user does to make a product known.
struct GrowthAction {
    QUuid id;
    QUuid productID;
    QString title;
    QString channel;
    QString notes;
    bool isComplete = false;
    QSCore::Date createdAt;
    std::optional<QSCore::Date> completedAt;
    std::optional<qint64> priority; // 1 high, 2 medium, 3 low
    std::optional<qint64> week;     // week of the plan, counted from 1
    std::optional<QString> draft;
    std::optional<QString> sourceURL;
    std::optional<QString> campaignURL;
    std::optional<QString> publishedURL;
    std::optional<QList<ActionEvent>> history;
    std::optional<QSCore::Date> planStart; // start of week 1 after a restart
    std::optional<bool> delegatable;
    std::optional<QSCore::Date> tessarynSentAt;
    // Read by the post's own lenient reader; shared between copies of the action.
    QSCore::SharedOptional<SocialPost> post;

    // The span of the action's week: weeks are fixed spans of 604,800 seconds
    // counted from the plan start (or the creation time).
    std::optional<DateRange> dueRange() const;
    ActionTiming timing(QSCore::Date now) const;

    bool operator==(const GrowthAction&) const = default;
    static constexpr const char* jsonName = "GrowthAction";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("title", r.title);
        f("channel", r.channel);
        f("notes", r.notes);
        f("isComplete", r.isComplete);
        f("createdAt", r.createdAt);
        f("completedAt", r.completedAt);
        f("priority", r.priority);
        f("week", r.week);
        f("draft", r.draft);
        f("sourceURL", r.sourceURL);
        f("campaignURL", r.campaignURL);
        f("publishedURL", r.publishedURL);
        f("history", r.history);
        f("planStart", r.planStart);
        f("delegatable", r.delegatable);
        f("tessarynSentAt", r.tessarynSentAt);
        f("post", r.post);
    }
};

} // namespace Quillstar
