/*
 * Turns any set of widgets into one clickable area whose sizes all come from its content's box
 * layout, so it also follows wrapped text through height-for-width. Hover changes repaint it.
 * Painting adds an optional rounded fill under the pointer or while pressed, and a focus ring when
 * focused.
 */
#include "plain_button.h"

#include "theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>

namespace Quillstar {

PlainButton::PlainButton(Qt::Orientation orientation, QWidget* parent) : QAbstractButton(parent)
{
    m_content = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    m_content->setContentsMargins(0, 0, 0, 0);
    // Tab reaches it, but a click does not take focus and so leaves no ring behind.
    setFocusPolicy(Qt::TabFocus);
    // Without this attribute no hover events arrive for event() to act on.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PlainButton::setHoverBackground(bool shown)
{
    m_hoverBackground = shown;
    update();
}

QSize PlainButton::sizeHint() const
{
    // Child labels that wrap give the button its height through the layout.
    return m_content->sizeHint();
}

QSize PlainButton::minimumSizeHint() const
{
    return m_content->minimumSize();
}

bool PlainButton::hasHeightForWidth() const
{
    return m_content->hasHeightForWidth();
}

int PlainButton::heightForWidth(int width) const
{
    return m_content->heightForWidth(width);
}

bool PlainButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        // The paint event reads underMouse(), which changes on these events.
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void PlainButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hoverBackground && (underMouse() || isDown())) {
        QColor fill = Theme::tone(palette(), Theme::Tone::quaternary);
        if (isDown())
            fill.setAlphaF(fill.alphaF() * 1.6f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // The fill is inset 2 pixels at the sides and 1 at the top and bottom.
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 6, 6);
    }
    if (hasFocus())
        Theme::drawFocusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 8, palette(), 0.7);
}

} // namespace Quillstar
