#pragma once

#include "kit/deferred_rebuild.h"

#include <QWidget>

class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quillstar {

class PostStudio;

// The outline of the post: hook, slides and call to action, then the
// summary, the captions and the post check. The selected row is the
// studio's selection; slides are added, removed and reordered here, by
// dragging or with Alt+Up and Alt+Down.
class SlideList : public QWidget {
    Q_OBJECT

public:
    static constexpr auto strengthHelp = "Strength rank. Shorter posts keep the strongest slides.";
    static constexpr auto checkHelp = "Suggestions to help the post get seen and acted on";
    static constexpr auto emptyHeadline = "Empty";

    explicit SlideList(PostStudio& studio, QWidget* parent = nullptr);

    // Rebuilds the rows from the studio's post and selection, once the
    // event that changed them is over (it may come from a row of the list).
    void refresh();
    // Moves the selected slide one place up (-1) or down (+1).
    void moveSelected(int step);

    QTreeWidget* tree() const { return m_tree; }
    QToolButton* addButton() const { return m_add; }
    QToolButton* removeButton() const { return m_remove; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void select(QTreeWidgetItem* item);

    PostStudio& m_studio;
    QTreeWidget* m_tree;
    QToolButton* m_add;
    QToolButton* m_remove;
    bool m_refreshing = false;
    DeferredRebuild m_rebuild{this, [this] { rebuild(); }};
};

} // namespace Quillstar
