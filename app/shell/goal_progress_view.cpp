/*
 * Draws a product card's goal progress: a private `ProgressBar` paints a rounded grey track and an
 * accent fill for the fraction, and `GoalProgressView` stacks it over a one-line caption. The
 * caption's text is also the widget's accessible name, so assistive tools read the real value.
 */
#include "goal_progress_view.h"

#include "kit/text_label.h"
#include "kit/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

constexpr int barHeight = 6;

// The track with its filled share, drawn like the platform's linear progress bar.
class ProgressBar : public QWidget {
public:
    explicit ProgressBar(double fraction) : m_fraction(fraction)
    {
        setFixedHeight(barHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF track = QRectF(rect());
        // Half the height as radius gives both ends a full round cap.
        const qreal radius = track.height() / 2;
        painter.setBrush(Theme::tone(palette(), Theme::Tone::quaternary));
        painter.drawRoundedRect(track, radius, radius);
        // A fraction of 0 or below draws only the track, so a goal with no progress shows no fill
        // at all.
        if (m_fraction <= 0)
            return;
        QRectF filled = track;
        // The fill is at least as wide as it is tall: on a 200 px track at fraction 0.01, 2 px
        // becomes 6 px, so small progress still shows as a round dot.
        filled.setWidth(std::max(track.height(), track.width() * m_fraction));
        painter.setBrush(Theme::accent(palette()));
        painter.drawRoundedRect(filled, radius, radius);
    }

private:
    double m_fraction;
};

} // namespace

GoalProgressView::GoalProgressView(const GoalBar::Progress& progress, QWidget* parent)
    : QWidget(parent), m_fraction(progress.fraction), m_bar(new ProgressBar(progress.fraction)),
      m_label(new TextLabel(progress.label, Theme::TextStyle::caption, Theme::Tone::secondary))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_bar);
    m_label->setMaximumLines(1);
    column->addWidget(m_label);
    setAccessibleName(progress.label);
}

QString GoalProgressView::label() const
{
    return m_label->text();
}

QRect GoalProgressView::barGeometry() const
{
    return m_bar->geometry();
}

} // namespace Quillstar
