#include "symbol_view.h"

#include "symbol.h"

#include <QPainter>

namespace Quillstar {

SymbolView::SymbolView(const QString& symbol, int size, Theme::Tone tone, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_size(size), m_tone(tone)
{
    setFixedSize(size, size);
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, Symbol::pixmap(m_symbol, m_size, Theme::tone(palette(), m_tone), devicePixelRatioF()));
}

} // namespace Quillstar
