#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>

class QPainter;
class QRectF;

namespace Quillstar {

// The colours and text styles every screen shares. Colours that depend on the
// appearance are worked out from the palette they are drawn with, so a dark
// palette applied at start-up (or by the desktop later) takes effect at the
// next paint.
namespace Theme {

// The application's tint: a warm orange, a little lighter on dark backgrounds.
QColor accent(const QPalette& palette);
// The tint of prominent buttons, the same in every appearance.
QColor buttonAccent();
// Text links: the accent, a shade darker in light and lighter in dark, so
// that small text keeps a contrast of 4.5:1 on cards and windows.
QColor link(const QPalette& palette);

// The fill of a small control that is switched on (a chosen day) and the
// ink on it: the button accent with white in light; in dark, where the
// button accent stands too close to the dark around it, a lighter accent
// with dark ink. Either stands 3:1 apart from a card and carries its ink at 4.5:1.
QColor onFill(const QPalette& palette);
QColor onFillInk(const QPalette& palette);

// Whether the palette is a dark appearance (its window colour is dark).
bool isDark(const QPalette& palette);

// The fill of a control in a state that shades it (under the pointer,
// pressed), `factor` as QColor::darker and QColor::lighter take it: darker
// under light ink and lighter under dark ink, so that a state only ever
// sets the ink further apart from its fill.
QColor stateFill(const QColor& fill, const QColor& ink, int factor);

// The eight badge colours, in order: blue, purple, pink, indigo, teal,
// orange, red, green. Only the product badge reads them.
QList<QColor> badgePalette(const QPalette& palette);
// Red, orange and green for errors, warnings and passed checks: the system
// colours deepened in light and lifted in dark, so that text in them keeps a
// contrast of 4.5:1 on windows and cards.
QColor red(const QPalette& palette);
// The red of a destructive button's title ("Delete…"), 4.5:1 on the fill
// the style gives a push button in every state: a shade deeper than the red
// above in light, where pressing darkens the fill; in dark, where the style
// fills buttons lighter than the palette's button colour and lighter still
// under the pointer, a paler red.
QColor redOnButton(const QPalette& palette);
QColor orange(const QPalette& palette);
QColor green(const QPalette& palette);

// Label colours by emphasis: text, secondary and tertiary (every one of them
// readable: 4.5:1 on windows, cards and the sidebar), and quaternary, which
// only fills shapes behind text.
enum class Tone { primary, secondary, tertiary, quaternary, accent, onAccent };
QColor tone(const QPalette& palette, Tone tone);

// The background of cards and the outline drawn around them.
QColor controlBackground(const QPalette& palette);
QColor separator(const QPalette& palette);
// The background of the sidebar column.
QColor sidebarBackground(const QPalette& palette);
// The soft accent behind the chosen row of a list.
QColor selectedRowFill(const QPalette& palette);

// Text styles, scaled from the application's font so that the user's font
// size setting carries through.
enum class TextStyle { largeTitle, title, title2, title3, headline, body, callout, caption };
QFont font(TextStyle style, QFont::Weight weight = QFont::Normal);
// The application font's size in points for the body style.
qreal bodyPointSize();

// The keyboard focus ring around a control: the accent at `strength`,
// `width` wide, over the rounded rectangle `shape`. Leaves the painter's pen
// and brush set to it.
void drawFocusRing(QPainter& painter, const QRectF& shape, qreal radius, const QPalette& palette, qreal strength = 0.6,
                   qreal width = 2);

// Gives the palette the application's tint for highlights and links, and
// placeholder text in the tertiary tone.
void tint(QPalette& palette);

} // namespace Theme

} // namespace Quillstar
