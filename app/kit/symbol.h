#pragma once

#include "theme.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace Quillstar {

// The symbols the screens name ("gearshape", "calendar", …): drawn from the
// desktop's icon theme when it has a matching symbolic icon, otherwise from
// the pictures bundled with the application, and always tinted to the colour
// asked for.
namespace Symbol {

// Whether the symbol is in the table.
bool known(const QString& symbol);
// The freedesktop icon names tried for the symbol, best first (may be none).
QStringList themeNames(const QString& symbol);

// The symbol drawn `size` device-independent pixels square in `color`; a
// transparent picture for a symbol outside the table.
QPixmap pixmap(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio = 1.0);

// An icon for buttons and menus that takes its colour from the application
// palette each time it is drawn (disabled icons are drawn faded).
QIcon icon(const QString& symbol, Theme::Tone tone = Theme::Tone::primary);

} // namespace Symbol

} // namespace Quillstar
