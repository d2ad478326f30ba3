#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace Quillstar {

// A labelled link of a product: a store page, the company site.
struct ProductLink {
    QUuid id;
    QString label;
    QString url;

    // The web address to store or use for a typed text: trimmed, "https://"
    // put in front when it has no scheme, then usable and with a dotted host;
    // nothing when the text is not such an address.
    static std::optional<QString> normalized(const QString& text);
    // "App Store", "Mac App Store", "Google Play" or "Steam" for a store page.
    static std::optional<QString> guessLabel(const QString& text);

    bool operator==(const ProductLink&) const = default;
    static constexpr const char* jsonName = "ProductLink";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("label", r.label);
        f("url", r.url);
    }
};

// One piece of the user's software.
struct Product {
    QUuid id;
    QString name;
    QString website; // as typed; normalised where it is used
    QString audience;
    QString goal;
    std::optional<QString> details;
    std::optional<QString> weeklyTime;
    std::optional<QString> tessarynContext;
    std::optional<QString> suggestedGoal;
    std::optional<QByteArray> iconPNG;
    std::optional<QList<ProductLink>> links;
    std::optional<QUuid> tessarynID;

    // The links whose address normalises, with that address and a label.
    QList<ProductLink> usableLinks() const;

    bool operator==(const Product&) const = default;
    static constexpr const char* jsonName = "Product";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("name", r.name);
        f("website", r.website);
        f("audience", r.audience);
        f("goal", r.goal);
        f("details", r.details);
        f("weeklyTime", r.weeklyTime);
        f("tessarynContext", r.tessarynContext);
        f("suggestedGoal", r.suggestedGoal);
        f("iconPNG", r.iconPNG);
        f("links", r.links);
        f("tessarynID", r.tessarynID);
    }
};

} // namespace Quillstar
