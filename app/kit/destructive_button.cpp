/*
 * Makes a push button with its title in the theme's red, and draws it as the style would but
 * without the default-button look.
 */
#include "destructive_button.h"

#include "theme.h"
#include "theme_colours.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace Quillstar {

DestructiveButton::DestructiveButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    // Worked out again when the appearance changes.
    ThemeColours::set(this, {QPalette::ButtonText}, Theme::redOnButton);
}

void DestructiveButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Clearing only this flag before drawing removes the default tint; the focus and press states
    // stay as the style gives them.
    option.features &= ~QStyleOptionButton::DefaultButton;
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace Quillstar
