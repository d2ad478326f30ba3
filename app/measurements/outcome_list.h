#pragma once

#include "measurements/manual_outcome.h"
#include "kit/card.h"

#include <functional>

class QToolButton;

namespace Quillstar {

class ResultsText;

// The results entered by hand, one row each on one card, dividers between.
class OutcomeList : public Card {
    Q_OBJECT

public:
    OutcomeList(const QList<ManualOutcome>& outcomes, const ResultsText& text,
                std::function<void(const ManualOutcome&)> remove, QWidget* parent = nullptr);

    // The rows' delete buttons, in list order.
    const QList<QToolButton*>& deleteButtons() const { return m_deleteButtons; }

private:
    QList<QToolButton*> m_deleteButtons;
};

} // namespace Quillstar
