/*
 * Declares a research finding, its three kinds with display names and JSON texts, and the test for
 * resting only on unofficial sources.
 */
#pragma once

#include "core/date.h"
#include "domain/finding_source.h"
#include "core/json_codec.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <utility>

namespace QSCore {

enum class FindingKind { goalLed, market, growth };

QString displayName(FindingKind kind);

// One finding of a product's research.
struct Finding {
    QUuid id;
    std::optional<QUuid> runID;
    QUuid productID;
    FindingKind kind = FindingKind::goalLed;
    QString title;
    QString summary;
    QList<FindingSource> sources; // in citing order
    Date createdAt;

    // True when the finding rests only on sources marked as not official.
    bool isUnconfirmed() const;

    // Compares every member, sources and dates included.
    bool operator==(const Finding&) const = default;
    static constexpr const char* jsonName = "Finding";
    // The JSON key for each member is given explicitly here, so a member can be renamed without
    // touching these texts.
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("runID", r.runID);
        f("productID", r.productID);
        f("kind", r.kind);
        f("title", r.title);
        f("summary", r.summary);
        f("sources", r.sources);
        f("createdAt", r.createdAt);
    }
};

} // namespace QSCore

// The JSON texts for each finding kind, spelled as the enumerators.
template <>
struct QSCore::Json::EnumText<QSCore::FindingKind> {
    static constexpr std::pair<QSCore::FindingKind, const char*> items[] = {
        {QSCore::FindingKind::goalLed, "goalLed"},
        {QSCore::FindingKind::market, "market"},
        {QSCore::FindingKind::growth, "growth"},
    };
};
