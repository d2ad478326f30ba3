#include "goal_progress_view.h"

#include "kit/progress_bar.h"
#include "kit/text_label.h"
#include "kit/theme.h"

#include <QVBoxLayout>

namespace Quillstar {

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
