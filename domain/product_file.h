#pragma once

#include "domain/product_capability.h"
#include "domain/surface_kind.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace QSCore {

// What a product's Markdown product file says about the product. Only a text
// carrying the format marker is read; lines it cannot place are counted.
struct ProductFile {
    struct Platform {
        std::optional<SurfaceKind> kind; // unset when the line names no known kind
        QStringList paths;

        bool operator==(const Platform&) const = default;
    };

    struct Capability {
        CapabilityStatus status = CapabilityStatus::built;
        QString title; // at most 120 characters
        QList<SurfaceKind> surfaces;
        QString detail; // at most 300 characters
        QStringList files; // at most 3

        bool operator==(const Capability&) const = default;
    };

    QString name;
    QString lastUpdated; // as written, not parsed
    QString summary;     // at most 600 characters
    QList<Platform> platforms;
    QList<Capability> capabilities;
    QStringList knownGaps;    // each at most 300 characters
    QStringList improvements; // each at most 300 characters
    qint64 skippedLines = 0;

    // The record of a product file's text; nothing when the marker is missing.
    static std::optional<ProductFile> parse(const QString& text);

    bool operator==(const ProductFile&) const = default;
};

} // namespace QSCore
