#pragma once

#include "core/json_codec.h"
#include "domain/surface_kind.h"

#include <QList>
#include <QString>

namespace QSCore {

// The user as a maker of products. A single record: made with id 1.
struct BuilderProfile {
    qint64 id = 1;
    bool isSolo = true;
    QList<SurfaceKind> platforms; // in the user's order, duplicates kept
    bool runsBackend = false;
    bool paysForMarketing = false;
    QString notes; // may be empty

    static BuilderProfile make(bool isSolo, QList<SurfaceKind> platforms, bool runsBackend, bool paysForMarketing,
                               QString notes)
    {
        return {1, isSolo, std::move(platforms), runsBackend, paysForMarketing, std::move(notes)};
    }

    // The profile as one short paragraph of plain sentences.
    QString summary() const;

    bool operator==(const BuilderProfile&) const = default;
    static constexpr const char* jsonName = "BuilderProfile";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("isSolo", r.isSolo);
        f("platforms", r.platforms);
        f("runsBackend", r.runsBackend);
        f("paysForMarketing", r.paysForMarketing);
        f("notes", r.notes);
    }
};

// The unsaved form of a niche to explore; texts as the user typed them.
struct NicheDraft {
    QString category;
    QString niche;
    QString description;

    bool operator==(const NicheDraft&) const = default;
};

} // namespace QSCore
