/*
 * Paints a one-pixel line across the widget in the separator colour, skipping the first inset
 * pixels.
 */
#include "divider.h"

#include "theme.h"

#include <QPainter>

namespace Quillstar {

Divider::Divider(int inset, QWidget* parent) : QWidget(parent), m_inset(inset)
{
    // The height is fixed at one pixel so that layouts never stretch the line into a band.
    setFixedHeight(1);
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect().adjusted(m_inset, 0, 0, 0), Theme::separator(palette()));
}

} // namespace Quillstar
