#pragma once

#include "core/all_cases.h"
#include "core/date.h"
#include "domain/finding_source.h"
#include "core/json_codec.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <utility>

namespace QSCore {

enum class CompetitorStatus { suggested, confirmed, dismissed };

enum class CompetitorKind { direct, alternative };

QString displayName(CompetitorKind kind);

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::CompetitorStatus> {
    using T = QSCore::CompetitorStatus;
    static constexpr std::pair<T, const char*> items[] = {
        {T::suggested, "suggested"},
        {T::confirmed, "confirmed"},
        {T::dismissed, "dismissed"},
    };
};

template <>
struct QSCore::Json::EnumText<QSCore::CompetitorKind> {
    using T = QSCore::CompetitorKind;
    static constexpr std::pair<T, const char*> items[] = {
        {T::direct, "direct"},
        {T::alternative, "alternative"},
    };
};

namespace QSCore {

// A competitor of a product: suggested first, then confirmed or dismissed.
struct Competitor {
    QUuid id;
    QUuid productID;
    QString name;
    QString url; // may be empty or not a link
    CompetitorKind kind = CompetitorKind::direct;
    QString summary;
    QString whyItCompetes;
    QList<QString> strengths;
    QList<QString> weaknesses;
    QList<FindingSource> sources;
    CompetitorStatus status = CompetitorStatus::suggested;
    qint64 rank = 0;
    Date updatedAt;

    // The link when it is a web address with a host.
    std::optional<UrlParts> webURL() const { return webAddress(url); }

    // Whether a name and link met elsewhere describe this competitor: the
    // same host (any scheme, case, a leading "www." and the path aside), or
    // else the same letters and digits of the name.
    bool isSame(const QString& otherName, const QString& otherURL) const;

    bool operator==(const Competitor&) const = default;
    static constexpr const char* jsonName = "Competitor";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("name", r.name);
        f("url", r.url);
        f("kind", r.kind);
        f("summary", r.summary);
        f("whyItCompetes", r.whyItCompetes);
        f("strengths", r.strengths);
        f("weaknesses", r.weaknesses);
        f("sources", r.sources);
        f("status", r.status);
        f("rank", r.rank);
        f("updatedAt", r.updatedAt);
    }
};

} // namespace QSCore
