#pragma once

#include "core/date.h"
#include "research_finding.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace Quillstar {

// The answer of a channel-research job, as the AI wrote it. Nothing of it is
// trusted until `validFindings` has looked at it.
struct ResearchOutput {
    struct Item {
        QString name;
        QString kind;
        QString audience;
        QString reason;
        QString approach;
        QString rules;
        QString sourceURL;

        bool operator==(const Item&) const = default;
        static constexpr const char* jsonName = "ResearchOutput.Item";
        static void fields(auto& f, auto& r)
        {
            f("name", r.name);
            f("kind", r.kind);
            f("audience", r.audience);
            f("reason", r.reason);
            f("approach", r.approach);
            f("rules", r.rules);
            f("sourceURL", r.sourceURL);
        }
    };

    QList<Item> findings;

    // The items with a name and a usable source link, as new findings of the
    // product with the status `new`, in the answer's order.
    QList<ResearchFinding> validFindings(const QUuid& productID, QSCore::Date date) const;

    bool operator==(const ResearchOutput&) const = default;
    static constexpr const char* jsonName = "ResearchOutput";
    static void fields(auto& f, auto& r) { f("findings", r.findings); }
};

} // namespace Quillstar
