#pragma once

#include "goal_bar.h"

#include <QWidget>

namespace Quillstar {

class TextLabel;

// A product card's goal progress: a bar of total 1 in the accent colour, and
// under it the real value, " of ", the target and the metric in the caption
// style. The card shows one only when the product has a goal.
class GoalProgressView : public QWidget {
    Q_OBJECT

public:
    explicit GoalProgressView(const GoalBar::Progress& progress, QWidget* parent = nullptr);

    double fraction() const { return m_fraction; }
    QString label() const;
    // The bar's own rectangle, for tests that look at its pixels.
    QRect barGeometry() const;

private:
    double m_fraction;
    QWidget* m_bar;
    TextLabel* m_label;
};

} // namespace Quillstar
