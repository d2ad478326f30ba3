#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace Quillstar {

// One release offered by the update feed.
struct UpdateItem {
    QString version;        // compared with ours
    QString displayVersion; // shown to people
    QString title;
    QUrl downloadURL;       // always https
    std::optional<qint64> length;
    QByteArray signature;   // Ed25519 over the downloaded bytes, 64 bytes

    bool operator==(const UpdateItem&) const = default;
};

} // namespace Quillstar
