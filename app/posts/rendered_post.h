#pragma once

#include "social_platform.h"

#include <QList>
#include <QString>
#include <optional>

namespace Quillstar {

// What one platform export wrote.
struct RenderedPost {
    SocialPlatform platform;
    QList<QString> files; // paths: the images or PDF, then the text files
    QString caption;
    std::optional<QString> title;

    bool operator==(const RenderedPost&) const = default;
};

} // namespace Quillstar
