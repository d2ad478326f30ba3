#pragma once

#include "kit/theme.h"
#include "kit/theme_colours.h"

#include <QIcon>
#include <QString>

class QAbstractButton;
class QBoxLayout;
class QFont;
class QFrame;
class QLabel;
class QToolButton;
class QWidget;

namespace Quillstar {

// Small pieces the studio's panes share.
namespace StudioWidgets {

// A symbol by its name, from the application's table, or the desktop's
// icon theme where the table has none.
QIcon icon(const QString& symbol);
// Gives a button the symbol, or `text` where no picture of it is at hand.
void setSymbol(QAbstractButton* button, const QString& symbol, const QString& text);
// A plain-text label in one of the text styles.
QLabel* label(const QString& text, Theme::TextStyle style, Theme::Tone tone = Theme::Tone::primary,
              QFont::Weight weight = QFont::Normal, QWidget* parent = nullptr);
// The label's text in a tone, or in a colour of the palette, kept in step
// with the appearance.
void setTone(QLabel* label, Theme::Tone tone);
void setColor(QLabel* label, const ThemeColours::Colour& color);
// A collapsed disclosure: a button titled `title` that shows and hides `content`.
QToolButton* disclosure(const QString& title, QWidget* content);
QFrame* divider(Qt::Orientation orientation, QWidget* parent = nullptr);
// Shows a count that changes as the user types. The label keeps a fixed
// size that only ever grows, so a new count redraws the label alone and
// never lays out the pane it sits in again.
void setCount(QLabel* label, const QString& text);
// Removes and deletes every item of a layout.
void clear(QBoxLayout* layout);
// The first `lines` lines `text` wraps into at `width` in `font`, one to a
// line of the result; the last ends in an ellipsis when the text goes on.
// Only as much of the text as those lines can hold is laid out.
QString firstLines(const QString& text, const QFont& font, int width, int lines);

} // namespace StudioWidgets

} // namespace Quillstar
