/*
 * Paints a fixed 34 × 20 pill switch: an accent track when on, a quaternary one when off, at half
 * alpha when disabled, with a white knob at the matching end.
 */
#include "toggle_switch.h"

#include "theme.h"

#include <QPainter>

namespace Quillstar {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& palette = this->palette();
    // The 1-pixel inset leaves room for the focus ring, which is drawn on the track outline and
    // reaches 0.75 pixels outside it.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = isChecked() ? Theme::accent(palette) : Theme::tone(palette, Theme::Tone::quaternary);
    if (!isEnabled())
        fill.setAlphaF(fill.alphaF() * 0.5f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    if (hasFocus())
        Theme::drawFocusRing(painter, track, track.height() / 2, palette, 0.5, 1.5);
    // The knob fills the track height less 2 pixels on each side: an 18-pixel track gives a
    // 14-pixel knob, set 2 pixels in from either end.
    const qreal knob = track.height() - 4;
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(isEnabled() ? QColor(Qt::white) : QColor(235, 235, 235));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

} // namespace Quillstar
