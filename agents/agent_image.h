#pragma once

#include <QByteArray>
#include <QString>

namespace QSAgents {

// One picture sent with a request.
struct AgentImage {
    QByteArray data;   // the encoded picture file
    QString mediaType; // "image/png", "image/jpeg"

    // The extension of a file holding the picture: "png" for exactly
    // "image/png", "jpg" for anything else.
    QString fileExtension() const;

    bool operator==(const AgentImage&) const = default;
};

} // namespace QSAgents
