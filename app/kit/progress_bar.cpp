/*
 * Draws a fixed 6-pixel-high bar: a fully rounded track in the quaternary tone, with an accent
 * fill as wide as the stored fraction of the track.
 */
#include "progress_bar.h"

#include "theme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Quillstar {

namespace {

constexpr int barHeight = 6;

} // namespace

ProgressBar::ProgressBar(double fraction, QWidget* parent)
    : QWidget(parent), m_fraction(std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0))
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = QRectF(rect());
    const qreal radius = track.height() / 2;
    painter.setBrush(Theme::tone(palette(), Theme::Tone::quaternary));
    painter.drawRoundedRect(track, radius, radius);
    // At 0 only the track shows.
    if (m_fraction <= 0)
        return;
    QRectF filled = track;
    // The fill is never narrower than it is tall, so a small share shows as a round dot: 1% of 300
    // is 3, widened to 6.
    filled.setWidth(std::max(track.height(), track.width() * m_fraction));
    painter.setBrush(Theme::accent(palette()));
    painter.drawRoundedRect(filled, radius, radius);
}

} // namespace Quillstar
