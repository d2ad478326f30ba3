#pragma once

#include <QString>

namespace QSCore {

// One file of a specification export.
struct SpecFile {
    QString name; // without folder
    QString text;

    bool operator==(const SpecFile&) const = default;
};

} // namespace QSCore
