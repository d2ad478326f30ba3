/*
 * Paints a rounded card behind a vertical layout that is padded on every side, and offers the same
 * painting as a free function for views that draw a card themselves. An interactive card turns on
 * hover events and repaints when the pointer enters and leaves, so the highlighted fill and accent
 * outline follow the pointer.
 */
#include "card.h"

#include "theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace Quillstar {

namespace {
constexpr qreal cornerRadius = 10;
} // namespace

Card::Card(int padding, QWidget* parent) : QFrame(parent), m_padding(padding), m_body(new QVBoxLayout(this))
{
    m_body->setContentsMargins(padding, padding, padding, padding);
    m_body->setSpacing(0);
    // A card fills the width it is given and takes the height its content asks for.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void Card::setInteractive(bool interactive)
{
    m_interactive = interactive;
    setAttribute(Qt::WA_Hover, interactive);
    update();
}

void Card::enterEvent(QEnterEvent* event)
{
    if (m_interactive)
        update();
    QFrame::enterEvent(event);
}

void Card::leaveEvent(QEvent* event)
{
    if (m_interactive)
        update();
    QFrame::leaveEvent(event);
}

void Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCard(painter, rect(), palette(), m_interactive && underMouse());
}

void paintCard(QPainter& painter, const QRectF& rect, const QPalette& palette, bool highlighted)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a paint device the ratio is taken as 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A hairline: half a point where the screen has the pixels for it.
    const qreal line = qMax(0.5, 1.0 / ratio);
    // Inset by half the line so that the stroke, which is centred on the edge, stays inside the
    // rect.
    const QRectF inside = rect.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    QColor fill = Theme::controlBackground(palette);
    if (highlighted)
        fill = Theme::isDark(palette) ? fill.lighter(112) : fill.darker(101);
    painter.setBrush(fill);
    QColor outline = highlighted ? Theme::accent(palette) : Theme::separator(palette);
    if (highlighted)
        outline.setAlphaF(0.55f);
    painter.setPen(QPen(outline, highlighted ? 1.0 : line));
    painter.drawRoundedRect(inside, cornerRadius, cornerRadius);
    painter.restore();
}

Card* card(QWidget* content, int padding)
{
    // Created without a parent; adding it to a layout gives it one.
    auto* wrapper = new Card(padding);
    wrapper->body()->addWidget(content);
    return wrapper;
}

} // namespace Quillstar
