#pragma once

#include <QString>
#include <QUuid>

namespace Quillstar {

// A product of the companion as this application sees it; never stored here.
struct TessarynProduct {
    QUuid id;
    QString name; // empty when the companion has none

    bool operator==(const TessarynProduct&) const = default;
};

} // namespace Quillstar
