/*
 * Path-text helpers for a code folder: a slash-ended form, a surface summary and a nesting test.
 */
#include "code_location.h"

#include <QStringList>

namespace QSCore {

namespace {
const QString noPlatforms = QStringLiteral("No platforms chosen");
}

QString CodeLocation::normalizedPath() const
{
    return path.endsWith(u'/') ? path : path + u'/';
}

QString CodeLocation::platformSummary() const
{
    if (surfaces.isEmpty())
        return noPlatforms;
    QStringList names;
    for (SurfaceKind kind : surfaces)
        names << displayName(kind);
    return names.join(QStringLiteral(", "));
}

bool CodeLocation::overlaps(const CodeLocation& other) const
{
    const QString mine = normalizedPath();
    const QString theirs = other.normalizedPath();
    // The added slash keeps "/a/b" apart from "/a/bc", yet "/a/b" still overlaps "/a".
    return mine.startsWith(theirs) || theirs.startsWith(mine);
}

} // namespace QSCore
