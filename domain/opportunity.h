/*
 * Declares a product idea found in a market segment, its optional written brief, and the two enums
 * that classify it. Each struct's fields() names every member under its stored key. The EnumText
 * specializations pair each enum value with its stored text. The brief stays empty until one is
 * written, and briefMarkdown returns nothing while it is.
 */
#pragma once

#include "core/all_cases.h"
#include "core/date.h"
#include "domain/exploration.h"
#include "core/json_codec.h"
#include "domain/rating_level.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <utility>

namespace QSCore {

// Stored as "expand" and "complementary" through the EnumText table below, while displayName gives
// the labels people see.
enum class OpportunityKind { expand, complementary };

// Where an opportunity stands; each value is stored under text identical to its enumerator's name.
enum class OpportunityStatus { open, sentToProduct, addedToPortfolio, dismissed };

QString displayName(OpportunityKind kind);

} // namespace QSCore

// Pairs each enumerator with its stored text, so changing a text here changes what gets written
// and what is recognised on reading.
template <>
struct QSCore::Json::EnumText<QSCore::OpportunityKind> {
    using T = QSCore::OpportunityKind;
    static constexpr std::pair<T, const char*> items[] = {
        {T::expand, "expand"},
        {T::complementary, "complementary"},
    };
};

template <>
struct QSCore::Json::EnumText<QSCore::OpportunityStatus> {
    using T = QSCore::OpportunityStatus;
    static constexpr std::pair<T, const char*> items[] = {
        {T::open, "open"},
        {T::sentToProduct, "sentToProduct"},
        {T::addedToPortfolio, "addedToPortfolio"},
        {T::dismissed, "dismissed"},
    };
};

namespace QSCore {

// The short product brief written for an opportunity.
struct OpportunityBrief {
    QString summary;
    QString audience;
    QString positioning;
    QString differentiator;
    // Each list becomes bullet points in briefMarkdown, and an empty one drops its whole section.
    QList<QString> firstVersion;
    QList<QString> notInFirstVersion;
    QString businessModel;
    QList<QString> validationPlan;
    QList<QString> risks;

    bool operator==(const OpportunityBrief&) const = default;
    static constexpr const char* jsonName = "OpportunityBrief";
    static void fields(auto& f, auto& r)
    {
        f("summary", r.summary);
        f("audience", r.audience);
        f("positioning", r.positioning);
        f("differentiator", r.differentiator);
        f("firstVersion", r.firstVersion);
        f("notInFirstVersion", r.notInFirstVersion);
        f("businessModel", r.businessModel);
        f("validationPlan", r.validationPlan);
        f("risks", r.risks);
    }
};

// One product idea found in a market segment.
struct Opportunity {
    QUuid id;
    QUuid explorationID;
    QUuid segmentID;
    // Defaults to expand, so an Opportunity built without a kind counts as one.
    OpportunityKind kind = OpportunityKind::expand;
    std::optional<QUuid> productID;
    QString title;
    QString whoItsFor;
    QString unmetNeed;
    QString proposal;
    QList<QString> competitors;
    QString reuse;
    RatingLevel demand = RatingLevel::low;
    RatingLevel effort = RatingLevel::low;
    RatingLevel risk = RatingLevel::low;
    RatingLevel fit = RatingLevel::low;
    QString cheapestTest;
    QList<EvidenceSource> evidence;
    OpportunityStatus status = OpportunityStatus::open;
    // Empty until a brief is written; briefMarkdown returns nothing while it is.
    std::optional<OpportunityBrief> brief;
    Date createdAt;
    // Optional lists, so an absent list and an empty one compare unequal under operator==.
    std::optional<QList<ReviewQuote>> reviewQuotes;
    std::optional<QList<QUuid>> sharedProductIDs;

    // The idea in one paragraph, texts as stored.
    QString ideaText() const;
    // The brief as Markdown; nothing until a brief is written.
    std::optional<QString> briefMarkdown() const;

    bool operator==(const Opportunity&) const = default;
    static constexpr const char* jsonName = "Opportunity";
    // Lists every member under its stored key, in declaration order.
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("explorationID", r.explorationID);
        f("segmentID", r.segmentID);
        f("kind", r.kind);
        f("productID", r.productID);
        f("title", r.title);
        f("whoItsFor", r.whoItsFor);
        f("unmetNeed", r.unmetNeed);
        f("proposal", r.proposal);
        f("competitors", r.competitors);
        f("reuse", r.reuse);
        f("demand", r.demand);
        f("effort", r.effort);
        f("risk", r.risk);
        f("fit", r.fit);
        f("cheapestTest", r.cheapestTest);
        f("evidence", r.evidence);
        f("status", r.status);
        f("brief", r.brief);
        f("createdAt", r.createdAt);
        f("reviewQuotes", r.reviewQuotes);
        f("sharedProductIDs", r.sharedProductIDs);
    }
};

} // namespace QSCore
