#pragma once

#include "domain/surface_kind.h"

#include <QMap>
#include <QString>
#include <optional>

namespace QSCore {

struct PortfolioEntry;

// What the user typed into a product form, before anything is saved. A
// platform is chosen by having an entry in `identifiers`, whatever its text.
struct ProductDraft {
    QString name;
    QString summary;
    QMap<SurfaceKind, QString> identifiers;

    // A draft of an existing product; of two surfaces of one kind the first is kept.
    static ProductDraft fromEntry(const PortfolioEntry& entry);

    QString trimmedName() const;
    QString trimmedSummary() const;
    // The trimmed identifier of a chosen platform; a web address gets
    // "https://" when it names no scheme and is not empty.
    std::optional<QString> trimmedIdentifier(SurfaceKind kind) const;
    // The first problem as a sentence, or nothing when the draft may be saved.
    std::optional<QString> validationMessage() const;

    bool operator==(const ProductDraft&) const = default;
};

} // namespace QSCore
