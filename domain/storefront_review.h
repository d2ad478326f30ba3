/*
 * Describes one review of a surface's store listing and the findings it proposes, each tagged with
 * the area it concerns and a severity. Both structs pass each JSON key with its member to f in
 * fixed order through fields(), and compare member by member through the defaulted operator==. The
 * EnumText specialization at the foot maps each area to its text, which rawValue and
 * storefrontArea both read.
 */
#pragma once

#include "core/all_cases.h"
#include "core/date.h"
#include "domain/experience_severity.h"
#include "core/json_codec.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <array>
#include <optional>
#include <utility>

namespace QSCore {

// The part of a store listing a finding concerns.
enum class StorefrontArea { headline, description, visuals, callToAction, pricing, trust, other };

QString displayName(StorefrontArea area);
QString rawValue(StorefrontArea area);
// Looks the text up in the EnumText table below, the same table rawValue reads, so the two
// directions always agree.
std::optional<StorefrontArea> storefrontArea(QStringView rawValue);

// One proposed change to a listing.
struct StorefrontFinding {
    QUuid id;
    StorefrontArea area = StorefrontArea::other;
    ExperienceSeverity severity = ExperienceSeverity::minor;
    QString issue;
    QString why;
    QString current; // empty when something is missing rather than wrong
    QString suggested;

    // The change in one line, as an idea to act on.
    QString ideaText() const;

    // Compares every member, id included, so two findings with the same wording but different ids
    // are unequal.
    bool operator==(const StorefrontFinding&) const = default;
    static constexpr const char* jsonName = "StorefrontFinding";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("area", r.area);
        f("severity", r.severity);
        f("issue", r.issue);
        f("why", r.why);
        f("current", r.current);
        f("suggested", r.suggested);
    }
};

// One review of one surface's storefront.
struct StorefrontReview {
    QUuid id;
    QUuid productID;
    QUuid surfaceID;
    QString summary;
    QStringList strengths;
    // The findings are held in order, and list equality in operator== depends on that order.
    QList<StorefrontFinding> findings;
    QStringList competitorsCompared;
    Date createdAt;

    bool operator==(const StorefrontReview&) const = default;
    static constexpr const char* jsonName = "StorefrontReview";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("surfaceID", r.surfaceID);
        f("summary", r.summary);
        f("strengths", r.strengths);
        f("findings", r.findings);
        f("competitorsCompared", r.competitorsCompared);
        f("createdAt", r.createdAt);
    }
};

} // namespace QSCore

// One entry for each of the seven areas, each spelt exactly as its enumerator; this text is both
// the JSON form and the rawValue.
template <>
struct QSCore::Json::EnumText<QSCore::StorefrontArea> {
    using T = QSCore::StorefrontArea;
    static constexpr std::pair<T, const char*> items[] = {
        {T::headline, "headline"}, {T::description, "description"}, {T::visuals, "visuals"},
        {T::callToAction, "callToAction"}, {T::pricing, "pricing"}, {T::trust, "trust"}, {T::other, "other"},
    };
};
