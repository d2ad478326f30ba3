#pragma once

#include "core/date.h"
#include "data/growth_action.h"
#include "data/product.h"

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;

namespace Quillstar {

class PlainButton;

// One row of the overview's Next actions: a box that completes the action,
// and the action with its product, channel and timing, which opens the
// product's plan when pressed.
class NextActionRow : public QWidget {
    Q_OBJECT

public:
    static constexpr auto completePrefix = "Complete ";
    static constexpr auto overdueTitle = "Overdue";
    static constexpr auto thisWeekTitle = "This week";

    // `product` is the action's product, when it can be found.
    NextActionRow(const GrowthAction& action, const std::optional<Product>& product, QSCore::Date now,
                  QWidget* parent = nullptr);

    const GrowthAction& action() const { return m_action; }
    QCheckBox* checkBox() const { return m_check; }
    PlainButton* body() const { return m_body; }
    // The timing chip's text, or nothing when the row has no chip.
    std::optional<QString> chipText() const { return m_chipText; }

    std::function<void()> onComplete;
    std::function<void()> onOpen;

private:
    GrowthAction m_action;
    QCheckBox* m_check;
    PlainButton* m_body;
    std::optional<QString> m_chipText;
};

} // namespace Quillstar
