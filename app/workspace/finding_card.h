#pragma once

#include "core/calendar.h"
#include "research/research_finding.h"
#include "kit/card.h"

#include <functional>

class QPushButton;
class QToolButton;

namespace Quillstar {

// One researched channel on the Channels tab, with the buttons that record
// the user's decision on it.
class FindingCard : public Card {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(ResearchStatus)> setStatus;
        std::function<void()> edit;
        std::function<void(const QString&)> openLink;
    };

    FindingCard(const ResearchFinding& finding, Actions actions, const QSCore::Calendar& calendar,
                QWidget* parent = nullptr);

    const ResearchFinding& finding() const { return m_finding; }
    QToolButton* menuButton() const { return m_menu; }
    // The decision buttons shown, by title; absent ones are not built.
    QPushButton* button(const QString& title) const;
    QPushButton* sourceLink() const { return m_source; }

private:
    ResearchFinding m_finding;
    Actions m_actions;
    QToolButton* m_menu;
    QPushButton* m_source = nullptr;
};

} // namespace Quillstar
