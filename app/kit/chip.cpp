/*
 * Draws a capsule label: a translucent fill, an optional dot and the text. sizeHint and paintEvent
 * use the same padding, dot and gap constants, so the drawn text fits the size asked for. The
 * dot's colour function is called with the current palette each time the chip is painted or its
 * dot is asked for.
 */
#include "chip.h"

#include "theme.h"

#include <QPainter>

namespace Quillstar {

namespace {
constexpr int horizontalPadding = 7;
constexpr int verticalPadding = 2;
constexpr int dotSize = 6;
constexpr int gap = 5;
} // namespace

Chip::Chip(const QString& text, ThemeColours::Colour dot, QWidget* parent) : QWidget(parent), m_text(text), m_dot(std::move(dot))
{
    setFont(Theme::font(Theme::TextStyle::caption, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

std::optional<QColor> Chip::dot() const
{
    // An empty colour function means there is no dot.
    if (!m_dot)
        return std::nullopt;
    return m_dot(palette());
}

QSize Chip::sizeHint() const
{
    const QFontMetrics metrics(font());
    // For example, padding of 7 on each side, text 40 wide, and a dot of 6 plus a gap of 5 give a
    // width of 65.
    int width = 2 * horizontalPadding + metrics.horizontalAdvance(m_text);
    if (m_dot)
        width += dotSize + gap;
    return {width, metrics.height() + 2 * verticalPadding};
}

void Chip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule(rect());
    QColor fill = Theme::tone(palette(), Theme::Tone::quaternary);
    fill.setAlphaF(fill.alphaF() * 0.6f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // A radius of half the height rounds the ends into semicircles.
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);

    qreal x = horizontalPadding;
    if (m_dot) {
        painter.setBrush(m_dot(palette()));
        painter.drawEllipse(QRectF(x, (height() - dotSize) / 2.0, dotSize, dotSize));
        x += dotSize + gap;
    }
    painter.setPen(Theme::tone(palette(), Theme::Tone::secondary));
    painter.setFont(font());
    // The text starts after the dot when there is one, and is centred vertically.
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

} // namespace Quillstar
