/*
 * Draws a wheel of eight spokes around the widget's centre and advances it by one spoke on each
 * timer tick. The timer runs only between show and hide, so a hidden indicator never repaints
 * itself. Each tick moves the step on and asks for a repaint, and paintEvent works out each
 * spoke's opacity from how far it lies behind the step.
 */
#include "activity_indicator.h"

#include "theme.h"

#include <QPainter>
#include <QTimerEvent>

namespace Quillstar {

namespace {

constexpr int spokes = 8;
constexpr int stepMilliseconds = 90;

} // namespace

ActivityIndicator::ActivityIndicator(int size, QWidget* parent) : QWidget(parent), m_size(size)
{
    setFixedSize(size, size);
}

void ActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal outer = m_size / 2.0 - 1;
    const qreal inner = outer * 0.45;
    const QColor base = Theme::tone(palette(), Theme::Tone::primary);
    for (int i = 0; i < spokes; ++i) {
        QColor color = base;
        // The spoke at the current step is darkest; the others fade behind it.
        const int age = (m_step - i + spokes) % spokes;
        color.setAlphaF(float(0.85 - 0.09 * age));
        // The pen is an eighth of the size wide, but at least 1.5: the default size of 14 gives
        // 1.75.
        painter.setPen(QPen(color, qMax(1.5, m_size / 8.0), Qt::SolidLine, Qt::RoundCap));
        painter.save();
        painter.rotate(360.0 * i / spokes);
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer));
        painter.restore();
    }
}

void ActivityIndicator::showEvent(QShowEvent* event)
{
    m_timer.start(stepMilliseconds, this);
    QWidget::showEvent(event);
}

void ActivityIndicator::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void ActivityIndicator::timerEvent(QTimerEvent* event)
{
    // Only ticks of this widget's own timer move the wheel; any other timer is handed to the base
    // class.
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_step = (m_step + 1) % spokes;
    update();
}

} // namespace Quillstar
