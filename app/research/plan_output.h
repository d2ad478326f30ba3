#pragma once

#include "core/date.h"
#include "data/growth_action.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

namespace Quillstar {

// The answer of a plan job, as the AI wrote it. Nothing of it is trusted
// until `proposals` has looked at it.
struct PlanOutput {
    struct Item {
        QString title;
        QString channel;
        QString reason;
        QString draft;
        std::optional<bool> isEmailDraft;
        QString sourceURL;
        qint64 week = 0;
        qint64 priority = 0;
        std::optional<bool> delegatable;

        bool operator==(const Item&) const = default;
        static constexpr const char* jsonName = "PlanOutput.Item";
        static void fields(auto& f, auto& r)
        {
            f("title", r.title);
            f("channel", r.channel);
            f("reason", r.reason);
            f("draft", r.draft);
            f("isEmailDraft", r.isEmailDraft);
            f("sourceURL", r.sourceURL);
            f("week", r.week);
            f("priority", r.priority);
            f("delegatable", r.delegatable);
        }
    };

    // More than the plan holds may come back; only the first six are looked at.
    static constexpr qsizetype maxProposals = 6;

    QList<Item> actions;

    // New, unsaved actions of the product from the first six items with a
    // title: weeks outside 1 to 4 and priorities outside 1 to 3 become unset,
    // a source link is kept only when it is one of `allowedSources`, and an
    // e-mail draft that mentions none of the product's links gets the
    // product link added at its end.
    QList<GrowthAction> proposals(const QUuid& productID, const QSet<QString>& allowedSources,
                                  const std::optional<QString>& productLink, const QStringList& otherLinks,
                                  const std::function<QSCore::Date()>& now = &QSCore::Date::now) const;

    bool operator==(const PlanOutput&) const = default;
    static constexpr const char* jsonName = "PlanOutput";
    static void fields(auto& f, auto& r) { f("actions", r.actions); }
};

} // namespace Quillstar
