#pragma once

#include "core/date.h"
#include "core/json_codec.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace QSCore {

// A product that deserves attention now; identified by the product.
struct DigestFocus {
    QUuid productID;
    QString productName;
    QString why;
    QString nextStep;

    const QUuid& id() const { return productID; }

    bool operator==(const DigestFocus&) const = default;
    static constexpr const char* jsonName = "DigestFocus";
    static void fields(auto& f, auto& r)
    {
        f("productID", r.productID);
        f("productName", r.productName);
        f("why", r.why);
        f("nextStep", r.nextStep);
    }
};

// An idea several products share; identified by its title. The two lists
// hold what the digest's writer put there, independently of each other.
struct DigestSharedIdea {
    QString title;
    QString detail;
    QList<QUuid> productIDs;
    QList<QString> productNames;

    const QString& id() const { return title; }

    bool operator==(const DigestSharedIdea&) const = default;
    static constexpr const char* jsonName = "DigestSharedIdea";
    static void fields(auto& f, auto& r)
    {
        f("title", r.title);
        f("detail", r.detail);
        f("productIDs", r.productIDs);
        f("productNames", r.productNames);
    }
};

// A short written overview across all of the user's products at one moment.
struct PortfolioDigest {
    QUuid id;
    QString headline;
    QList<DigestFocus> focus;            // in the order shown
    QList<DigestSharedIdea> sharedIdeas; // in the order shown
    Date createdAt;

    bool operator==(const PortfolioDigest&) const = default;
    static constexpr const char* jsonName = "PortfolioDigest";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("headline", r.headline);
        f("focus", r.focus);
        f("sharedIdeas", r.sharedIdeas);
        f("createdAt", r.createdAt);
    }
};

} // namespace QSCore
