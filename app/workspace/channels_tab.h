#pragma once

#include "core/calendar.h"
#include "core/date.h"
#include "data/product.h"
#include "research/research_finding.h"
#include "research/schedule_store.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace Quillstar {

class FindingCard;
class ResearchStore;
class SectionHeader;
class TextLabel;

// The product screen's Channels tab: the product's findings grouped by the
// user's decision, research and scheduling. Everything shown is read from
// the stores each time they change; the tab keeps only whether the
// not-relevant findings are open.
class ChannelsTab : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> research;                              // asks first, then runs
        std::function<void(const ResearchFinding&)> openFinding;    // the finding editor
        std::function<void()> openSchedule;                          // the schedule sheet
        std::function<void(const QString&)> openLink;               // a usable source link
    };

    static constexpr auto title = "Channels";
    static constexpr auto addChannelTitle = "Add Channel";
    static constexpr auto researchTitle = "Research";
    static constexpr auto warning =
        "Check each source and its current rules before taking part. Findings are not independently verified.";
    static constexpr auto emptyTitle = "No channels yet";
    static constexpr auto emptyDescription =
        "Research finds communities and publications where this product's audience can be reached.";

    ChannelsTab(const Product& product, ResearchStore& research, ScheduleStore& schedules, Actions actions,
                QWidget* parent = nullptr, ScheduleClock clock = {});

    SectionHeader* header() const { return m_header; }
    QPushButton* addChannelButton() const { return m_addChannel; }
    QPushButton* researchButton() const { return m_research; }
    QWidget* progress() const { return m_progress; }
    TextLabel* scheduleLine() const { return m_scheduleLine; }
    TextLabel* scheduleError() const { return m_scheduleError; }
    QPushButton* scheduleButton() const { return m_scheduleButton; }
    QToolButton* notRelevantToggle() const { return m_notRelevantToggle; }
    QList<FindingCard*> cards() const;
    // The titles of the groups shown, top to bottom.
    QStringList groupTitles() const;
    bool showsWarning() const;
    bool showsEmptyState() const;

private:
    void rebuild();
    void refreshRunning();
    void addGroup(QVBoxLayout* column, const QString& title, const QList<ResearchFinding>& findings);
    FindingCard* card(const ResearchFinding& finding);

    Product m_product;
    QPointer<ResearchStore> m_store;
    QPointer<ScheduleStore> m_schedules;
    Actions m_actions;
    ScheduleClock m_clock;
    bool m_showDismissed = false;
    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
    SectionHeader* m_header = nullptr;
    QWidget* m_progress = nullptr;
    QPushButton* m_addChannel = nullptr;
    QPushButton* m_research = nullptr;
    TextLabel* m_scheduleLine = nullptr;
    TextLabel* m_scheduleError = nullptr;
    QPushButton* m_scheduleButton = nullptr;
    QToolButton* m_notRelevantToggle = nullptr;
};

} // namespace Quillstar
