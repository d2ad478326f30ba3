#pragma once

#include "kit/deferred_rebuild.h"
#include "posts/post_selection.h"

#include <QList>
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
// dragging or with Alt+Up and Alt+Down. A row shows at most two lines of
// its headline.
class SlideList : public QWidget {
    Q_OBJECT

public:
    static constexpr auto strengthHelp = "Strength rank. Shorter posts keep the strongest slides.";
    static constexpr auto checkHelp = "Suggestions to help the post get seen and acted on";
    static constexpr auto emptyHeadline = "Empty";

    explicit SlideList(PostStudio& studio, QWidget* parent = nullptr);

    // Shows the studio's post and selection. A changed text changes its row
    // where it is; the rows are made again, once the event that changed them
    // is over (it may come from a row of the list), only when slides were
    // added, removed or moved, the platforms changed, or the post check's
    // suggestions came or went.
    void refresh();
    // Moves the selected slide one place up (-1) or down (+1).
    void moveSelected(int step);

    QTreeWidget* tree() const { return m_tree; }
    QToolButton* addButton() const { return m_add; }
    QToolButton* removeButton() const { return m_remove; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A row of a slide, the summary, the captions or the check, with what
    // changes in it as the post does.
    struct Row {
        PostSelection tag;
        QTreeWidgetItem* item;
        QWidget* widget;
        QLabel* rank = nullptr;
        QLabel* headline = nullptr;
        QString headlineText;
        int shownWidth = 0;
        bool shownEmpty = false;
    };
    // What the rows are made for: their order, and what changes a row's parts.
    struct Shape {
        QList<PostSelection> rows;
        QList<QString> platformIDs;
        bool findings = false;
        bool operator==(const Shape&) const = default;
    };

    Shape shapeNow(qsizetype findings) const;
    void rebuild();
    // Brings the rows' texts and the chosen row in step with the studio.
    void update(qsizetype findings);
    // Shows the headline in at most two lines at the rows' width.
    void showHeadline(Row& row, const QString& headline);
    // Gives the row the height its widget now asks for.
    void resized(Row& row);
    void select(QTreeWidgetItem* item);

    PostStudio& m_studio;
    QTreeWidget* m_tree;
    QToolButton* m_add;
    QToolButton* m_remove;
    QList<Row> m_rows;
    Shape m_shape;
    QLabel* m_checkCount = nullptr;
    int m_headlineWidth = 0;
    bool m_refreshing = false;
    DeferredRebuild m_rebuild{this, [this] { rebuild(); }};
};

} // namespace Quillstar
