#pragma once

#include "core/all_cases.h"
#include "core/date.h"
#include "domain/experience_severity.h"
#include "core/json_codec.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace QSCore {

// A finding pinned to a point of one captured screen.
struct ExperienceFinding {
    QUuid id;
    QString title;
    QString detail;
    QString suggestion;
    ExperienceSeverity severity = ExperienceSeverity::minor;
    QUuid screenID;
    double x = 0; // fraction of the picture's width, 0…1
    double y = 0; // fraction of the picture's height, 0…1

    // A finding with its pin clamped into the picture. Reading JSON keeps the
    // stored position as it is.
    static ExperienceFinding make(QUuid id, QString title, QString detail, QString suggestion,
                                  ExperienceSeverity severity, QUuid screenID, double x, double y);

    bool operator==(const ExperienceFinding&) const = default;
    static constexpr const char* jsonName = "ExperienceFinding";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("title", r.title);
        f("detail", r.detail);
        f("suggestion", r.suggestion);
        f("severity", r.severity);
        f("screenID", r.screenID);
        f("x", r.x);
        f("y", r.y);
    }
};

// A review of one user journey on one surface of a product.
struct ExperienceReview {
    QUuid id;
    QUuid productID;
    QUuid surfaceID;
    std::optional<QUuid> runID;
    QString journey;
    QString summary;
    QString coverageNote;
    QList<QUuid> screenIDs;
    QList<ExperienceFinding> findings;
    Date createdAt;

    bool operator==(const ExperienceReview&) const = default;
    static constexpr const char* jsonName = "ExperienceReview";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("surfaceID", r.surfaceID);
        f("runID", r.runID);
        f("journey", r.journey);
        f("summary", r.summary);
        f("coverageNote", r.coverageNote);
        f("screenIDs", r.screenIDs);
        f("findings", r.findings);
        f("createdAt", r.createdAt);
    }
};

} // namespace QSCore
