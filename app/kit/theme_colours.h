#pragma once

#include "theme.h"

#include <QPalette>
#include <QString>
#include <functional>
#include <initializer_list>

class QWidget;

namespace Quillstar {

// Colours a widget takes from the theme, kept in step with the appearance.
// A colour written into a widget's palette or style sheet once stays when the
// desktop switches between light and dark while the widget is open; one given
// here is worked out again whenever the palette the widget inherits, the style
// or the theme changes. It is always worked out from the inherited palette
// (the parent's, or the application's for a window), never from the widget's
// own tinted one, so a tone is never faded twice.
namespace ThemeColours {

using Colour = std::function<QColor(const QPalette&)>;
using StyleSheet = std::function<QString(const QPalette&)>;

// Paints `roles` of the widget's palette, in every colour group, in `colour`
// of the inherited palette. A later call for a role replaces the earlier one.
void set(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, Colour colour);
// The same with one of the theme's label tones.
void setTone(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, Theme::Tone tone);
// Gives the widget the style sheet that `sheet` writes from the inherited
// palette. A style sheet cuts the widget off from later palettes, so every
// style sheet, even one that names no colour, is given here: the widget's
// palette then still follows its parent's.
void setStyleSheet(QWidget* widget, StyleSheet sheet);
void setStyleSheet(QWidget* widget, const QString& sheet);

// The palette a widget's own colours are worked out from: its parent's, or
// the application's when it is a window or has no parent yet.
QPalette inherited(const QWidget& widget);

} // namespace ThemeColours

} // namespace Quillstar
