#pragma once

#include "companion/tessaryn_handoff_status.h"
#include "data/growth_action.h"
#include "kit/card.h"

#include <QUrl>
#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QMenu;

namespace Quillstar {

class PlainButton;

// The card of one growth action in the Plan tab. It owns no data and changes
// no store: every click goes to a callback, and the Plan tab builds the row
// again from the action's new value after a change.
class ActionRow : public Card {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(bool complete)> toggle;
        std::function<void()> edit;
        std::function<void()> makePost;
        std::function<void(bool expanded)> setExpanded;
        std::function<void(const QUrl&)> openLink;
        std::function<void(const QString&)> copy;
        // Hands the action to Tessaryn; without it the menu does not offer it.
        std::function<void()> sendToTessaryn;
        // The action's hand-off status now, read when the menu opens.
        std::function<std::optional<TessarynHandoffStatus>()> tessarynStatus;
        // The line under the row that follows the action's hand-off status.
        std::function<QWidget*(QWidget* parent)> statusLine;
    };

    // What the hand-off button on the row's line depends on besides the
    // action and its status; `{}` offers none.
    struct Handoff {
        bool delegatable;       // work Tessaryn's coding agents could do
        bool tessarynAvailable; // Tessaryn can take hand-offs here
    };

    ActionRow(const GrowthAction& action, bool expanded, Callbacks callbacks, Handoff handoff = {},
              QWidget* parent = nullptr);

    const GrowthAction& action() const { return m_action; }
    // Expands or collapses the details when there are any, else opens the editor.
    void open();
    // The card's context menu as it would be shown now.
    QMenu* makeContextMenu(QWidget* parent);

    QCheckBox* checkbox() const { return m_checkbox; }
    PlainButton* mainButton() const { return m_main; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* makeDetails();

    GrowthAction m_action;
    bool m_expanded;
    bool m_hasDetails;
    Callbacks m_callbacks;
    QCheckBox* m_checkbox = nullptr;
    PlainButton* m_main = nullptr;
};

} // namespace Quillstar
