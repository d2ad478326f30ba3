/*
 * Draws one symbol as a fixed square widget, asking Symbol::pixmap for a new picture on each paint
 * in a colour taken from the current palette.
 */
#include "symbol_view.h"

#include "symbol.h"

#include <QPainter>

namespace Quillstar {

SymbolView::SymbolView(const QString& symbol, int size, Theme::Tone tone, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_size(size), m_tone(tone)
{
    setFixedSize(size, size);
}

SymbolView::SymbolView(const QString& symbol, int size, ThemeColours::Colour colour, QWidget* parent)
    : SymbolView(symbol, size, Theme::Tone::primary, parent)
{
    m_colour = std::move(colour);
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A set colour function wins over the tone; passing the device pixel ratio keeps the picture
    // sharp.
    painter.drawPixmap(0, 0, Symbol::pixmap(m_symbol, m_size, m_colour ? m_colour(palette()) : Theme::tone(palette(), m_tone),
                                                 devicePixelRatioF()));
}

} // namespace Quillstar
