#pragma once

#include "core/all_cases.h"
#include "domain/builder_profile.h"
#include "core/date.h"
#include "domain/finding_source.h"
#include "core/json_codec.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <utility>

namespace QSCore {

// A saved niche to explore, for the products it lists.
struct Exploration {
    QUuid id;
    QString category;
    QString niche;
    QString description;
    QList<QUuid> productIDs;
    bool isShared = false;
    Date createdAt;

    // An exploration of a draft, its three texts trimmed.
    static Exploration make(QUuid id, const NicheDraft& draft, QList<QUuid> productIDs, bool isShared,
                            Date createdAt);

    bool operator==(const Exploration&) const = default;
    static constexpr const char* jsonName = "Exploration";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("category", r.category);
        f("niche", r.niche);
        f("description", r.description);
        f("productIDs", r.productIDs);
        f("isShared", r.isShared);
        f("createdAt", r.createdAt);
    }
};

enum class EvidenceKind { official, listing, reviews, community, press, other };

QString displayName(EvidenceKind kind);

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::EvidenceKind> {
    using T = QSCore::EvidenceKind;
    static constexpr std::pair<T, const char*> items[] = {
        {T::official, "official"}, {T::listing, "listing"}, {T::reviews, "reviews"},
        {T::community, "community"}, {T::press, "press"},   {T::other, "other"},
    };
};

namespace QSCore {

// One cited source of market research.
struct EvidenceSource {
    QString title;
    QString url; // as given, not validated when stored
    EvidenceKind kind = EvidenceKind::other;

    // The link when it is an http or https address with a host.
    std::optional<UrlParts> webURL() const { return webAddress(url); }

    bool operator==(const EvidenceSource&) const = default;
    static constexpr const char* jsonName = "EvidenceSource";
    static void fields(auto& f, auto& r)
    {
        f("title", r.title);
        f("url", r.url);
        f("kind", r.kind);
    }
};

// One quoted store review.
struct ReviewQuote {
    QString app;
    qint64 rating = 0; // as the store gave it, not limited to a range
    QString text;

    bool operator==(const ReviewQuote&) const = default;
    static constexpr const char* jsonName = "ReviewQuote";
    static void fields(auto& f, auto& r)
    {
        f("app", r.app);
        f("rating", r.rating);
        f("text", r.text);
    }
};

} // namespace QSCore
