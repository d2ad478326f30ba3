#pragma once

#include "plan_review_state.h"
#include "kit/sheet_scaffold.h"

#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace Quillstar {

class GrowingTextEdit;

// The sheet in which the user picks and edits the proposals of one plan run
// before any becomes an action. `save` stores the chosen ones and says
// whether that worked; only then does the sheet close.
class PlanReviewView : public SheetScaffold {
    Q_OBJECT

public:
    using Save = std::function<bool(const QList<GrowthAction>&)>;
    // Opens the research source in the browser; tests watch it.
    using OpenLink = std::function<void(const QString&)>;

    PlanReviewView(const PlanPreview& preview, Save save, QWidget* parent = nullptr, OpenLink openLink = {});

    const PlanReviewState& state() const { return m_state; }

    // The widgets of one proposal's card, in the order of the proposals.
    struct Row {
        QUuid id;
        QWidget* card;
        QCheckBox* include;
        QLineEdit* title;
        QWidget* details;
        GrowingTextEdit* channel;
        GrowingTextEdit* why;
        GrowingTextEdit* draft;
        QComboBox* week;
        QComboBox* priority;
        QPushButton* source; // absent without a usable link
    };
    const QList<Row>& rows() const { return m_rows; }

private:
    Row buildRow(const GrowthAction& proposal);
    void edit(const QUuid& id, const std::function<void(GrowthAction&)>& change);
    void refresh();

    PlanReviewState m_state;
    Save m_save;
    OpenLink m_openLink;
    QList<Row> m_rows;
};

} // namespace Quillstar
