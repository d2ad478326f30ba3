#pragma once

#include "core/date.h"
#include "core/json_codec.h"
#include "data/growth_action.h"
#include "data/product.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace Quillstar {

// A date written as an internet date-time in UTC with whole seconds
// ("2026-05-04T09:30:00Z"), the form the companion reads in hand-off files.
struct InternetDate {
    QSCore::Date date;

    bool operator==(const InternetDate&) const = default;
};

void read(const QJsonValue& value, InternetDate& out);
void take(QSCore::Json::Reader& in, InternetDate& out);
void put(QSCore::Json::Emitter& out, const InternetDate& value);

// One action handed to the companion: the file `Inbox/<action id>.json`.
struct TessarynHandoffFile {
    struct Link {
        QString label;
        QString url;

        bool operator==(const Link&) const = default;
        static constexpr const char* jsonName = "Link";
        static void fields(auto& f, auto& r)
        {
            f("label", r.label);
            f("url", r.url);
        }
    };

    static constexpr auto websiteLabel = "Website";
    static constexpr auto linkLabel = "Link";

    qint64 version = 1;
    QUuid actionID;
    QUuid productID; // the companion product chosen for the action
    QString productName;
    QString title;
    QString channel;
    QString notes;
    QString draft;
    QString goal;
    std::optional<qint64> week;
    std::optional<qint64> priority;
    QList<Link> links;
    InternetDate sentAt;

    // The hand-off of an action of the product to the companion product.
    static TessarynHandoffFile make(const GrowthAction& action, const Product& product, const QUuid& tessarynProductID,
                                    QSCore::Date now);

    // Pretty-printed with sorted keys.
    QByteArray encoded() const;

    bool operator==(const TessarynHandoffFile&) const = default;
    static constexpr const char* jsonName = "TessarynHandoffFile";
    static void fields(auto& f, auto& r)
    {
        f("version", r.version);
        f("actionID", r.actionID);
        f("productID", r.productID);
        f("productName", r.productName);
        f("title", r.title);
        f("channel", r.channel);
        f("notes", r.notes);
        f("draft", r.draft);
        f("goal", r.goal);
        f("week", r.week);
        f("priority", r.priority);
        f("links", r.links);
        f("sentAt", r.sentAt);
    }
};

} // namespace Quillstar
