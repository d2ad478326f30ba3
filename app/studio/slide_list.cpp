/*
 * Shows a post's outline as a tree and keeps it in step with the studio that owns the post and the
 * selection. `rebuild` makes every row from scratch, while `refresh` either patches texts in place
 * through `update` or, when the rows' order or parts would change, defers a rebuild until the
 * current event is over. Edits from the buttons, from drags in `SlideTree` and from Alt+arrow keys
 * all go through `PostStudio::editPost`. A `m_refreshing` flag keeps the tree's own selection
 * signals from being fed back as user choices while rows are rebuilt or re-selected.
 */
#include "slide_list.h"

#include "post_studio.h"
#include "studio_edits.h"
#include "studio_widgets.h"

#include "kit/symbol_view.h"
#include "kit/theme_colours.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// Item data roles: the row's `PostSelection::Kind` as an int, and the slide id, which `select`
// reads back only for slide rows.
constexpr int kindRole = Qt::UserRole;
constexpr int slideRole = Qt::UserRole + 1;

// Slides are dragged within the "Slides" section only, between the hook and
// the call to action. The drop moves the slides in the post; the rows follow
// when the list is rebuilt from it.
class SlideTree : public QTreeWidget {
public:
    // The chosen row lies on the kit's soft accent, as in the sidebar, so
    // the texts in it keep the colours they read in.
    SlideTree() { ThemeColours::set(this, {QPalette::Highlight}, Theme::selectedRowFill); }

    // The dragged slide's position and the position, counted in the slides
    // as they were, before which it goes.
    std::function<void(qsizetype from, qsizetype offset)> onMove;

    // Places the rows again once a row's height changed: the view keeps the
    // rows' widgets where they were until its next layout.
    void placeRows() { scheduleDelayedItemsLayout(); }

protected:
    // Accepts every drop, valid or not, so nothing falls through to the base class; only a drop
    // from one slide row onto another row of the "Slides" section reaches `onMove`.
    void dropEvent(QDropEvent* event) override
    {
        // Taken over whole, so a drag never moves rows behind the post's back.
        event->setDropAction(Qt::CopyAction);
        // Reporting a copy rather than a move tells the drag's source side not to delete the
        // dragged row; the rows change only when the list is rebuilt from the post.
        event->accept();
        // The "Slides" section is always the first top-level item, because `rebuild` creates it
        // first.
        QTreeWidgetItem* slides = topLevelItem(0);
        QTreeWidgetItem* dragged = currentItem();
        const QPoint at = event->position().toPoint();
        QTreeWidgetItem* over = itemAt(at);
        if (!dragged || dragged->parent() != slides || !over || over->parent() != slides)
            return;
        // Children of the section are the hook at 0, the slides at 1..n and the call to action at
        // n+1, so subtracting one turns child indexes into slide positions.
        const qsizetype count = slides->childCount() - 2; // without the hook and the call to action
        const qsizetype from = slides->indexOfChild(dragged) - 1;
        const qsizetype row = slides->indexOfChild(over) - 1; // -1 the hook, `count` the call to action
        // The upper half of the row under the cursor means "before it", the lower half "after it".
        const bool before = at.y() < visualItemRect(over).center().y();
        // Rejects a drop above the hook or below the call to action. For example, with 3 slides,
        // dropping slide 0 on the lower half of slide 2 gives row 2 and offset 3, which puts it
        // last; the lower half of the hook gives offset 0.
        if ((row < 0 && before) || (row == count && !before) || from < 0 || from >= count)
            return;
        if (onMove)
            onMove(from, std::clamp<qsizetype>(before ? row : row + 1, 0, count));
    }
};

// Horizontal padding on both sides of each row's widget; the headline width is the viewport width
// less twice this.
constexpr int rowMargin = 8;

} // namespace

SlideList::SlideList(PostStudio& studio, QWidget* parent) : QWidget(parent), m_studio(studio)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* tree = new SlideTree;
    // Moves one slide, then calls `refresh`; the changed order differs from `m_shape`, so the rows
    // are rebuilt later rather than inside this drop event.
    tree->onMove = [this](qsizetype from, qsizetype offset) {
        m_studio.editPost([&](SocialPost& post) { StudioEdits::moveSlides(post, {from}, offset); });
        refresh();
    };
    m_tree = tree;
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Internal-move mode lets rows be dragged inside the tree; where a dragged row lands is
    // decided only by `SlideTree::dropEvent`.
    m_tree->setDragDropMode(QAbstractItemView::InternalMove);
    m_tree->setDefaultDropAction(Qt::MoveAction);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setIndentation(0);
    m_tree->setAccessibleName(QStringLiteral("Slides"));
    // The tree's filter catches Alt+Up and Alt+Down; the viewport's filter catches resizes that
    // change the headline width.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    column->addWidget(m_tree, 1);
    column->addWidget(StudioWidgets::divider(Qt::Horizontal, this));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(10, 10, 10, 10);
    bar->setSpacing(8);
    m_add = new QToolButton(this);
    StudioWidgets::setSymbol(m_add, QStringLiteral("plus"), QStringLiteral("+"));
    m_add->setAutoRaise(true);
    m_add->setToolTip(QStringLiteral("Add a slide"));
    m_add->setAccessibleName(QStringLiteral("Add Slide"));
    m_remove = new QToolButton(this);
    StudioWidgets::setSymbol(m_remove, QStringLiteral("minus"), QStringLiteral("\u2212"));
    m_remove->setAutoRaise(true);
    m_remove->setToolTip(QStringLiteral("Remove the selected slide"));
    m_remove->setAccessibleName(QStringLiteral("Remove Slide"));
    bar->addWidget(m_add);
    bar->addWidget(m_remove);
    bar->addStretch(1);
    bar->addWidget(StudioWidgets::label(QStringLiteral("Drag to reorder"), Theme::TextStyle::caption, Theme::Tone::tertiary));
    column->addLayout(bar);

    // The new slide goes after the selected slide (or at the end) and becomes the selection.
    connect(m_add, &QToolButton::clicked, this, [this] {
        PostSelection added;
        m_studio.editPost([&](SocialPost& post) { added = StudioEdits::addSlide(post, m_studio.selection()); });
        m_studio.setSelection(added);
    });
    // The selection changes only when a slide was actually removed; otherwise `removeSlide`
    // returns nothing and the selection stays.
    connect(m_remove, &QToolButton::clicked, this, [this] {
        std::optional<PostSelection> next;
        m_studio.editPost([&](SocialPost& post) { next = StudioEdits::removeSlide(post, m_studio.selection()); });
        if (next)
            m_studio.setSelection(*next);
    });
    // Every change of the current item, including ones the code makes itself, goes through
    // `select`, which ignores those made while `m_refreshing` is set.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { select(item); });
    rebuild();
}

// The remove button is updated first, so it is right even while a rebuild is still pending.
void SlideList::refresh()
{
    m_remove->setEnabled(StudioEdits::canRemoveSlide(m_studio.post(), m_studio.selection()));
    // A pending rebuild will redo every row and call `update` itself, so patching rows now would
    // be wasted.
    if (m_rebuild.pending())
        return;
    const qsizetype findings = m_studio.findings().size();
    // Only the parts that decide which rows and widgets exist are compared; a change in the number
    // of findings alone goes through `update`, which rewrites the count in place.
    if (shapeNow(findings) != m_shape) {
        m_rebuild.schedule();
        return;
    }
    update(findings);
}

// The row tags follow the order of the "Slides" section; the summary, captions and check rows are
// always present, so they are left out. `findings` is reduced to "any or none", because only that
// decides whether the count label and which icon are made.
SlideList::Shape SlideList::shapeNow(qsizetype findings) const
{
    const SocialPost& post = m_studio.post();
    Shape shape;
    shape.rows.append({PostSelection::Kind::hook});
    for (const PostSlide& slide : post.slides)
        shape.rows.append(PostSelection::slide(slide.id));
    shape.rows.append({PostSelection::Kind::callToAction});
    shape.platformIDs = post.platformIDs;
    shape.findings = findings > 0;
    return shape;
}

// `m_refreshing` stays set while the tree is cleared and refilled, so the current-item changes
// this causes do not reach the studio as selections.
void SlideList::rebuild()
{
    const SocialPost& post = m_studio.post();
    m_refreshing = true;
    m_rows.clear();
    // Clearing the tree deletes the old row widgets, the count label among them, so the pointer is
    // dropped before it can dangle.
    m_checkCount = nullptr;
    m_tree->clear();
    const qsizetype findings = m_studio.findings().size();
    m_shape = shapeNow(findings);
    m_headlineWidth = m_tree->viewport()->width() - 2 * rowMargin;
    const auto section = [&](const QString& title) {
        auto* header = new QTreeWidgetItem(m_tree);
        header->setFlags(Qt::ItemIsEnabled);
        header->setData(0, Qt::AccessibleTextRole, title);
        // In line with the rows' text, and apart from the group above.
        auto* heading = new QWidget;
        auto* line = new QVBoxLayout(heading);
        // The header just created is already counted, so the first section sees a count of 1 and
        // gets the smaller top margin of 6.
        line->setContentsMargins(rowMargin, m_tree->topLevelItemCount() > 1 ? 14 : 6, rowMargin, 2);
        line->addWidget(StudioWidgets::label(title, Theme::TextStyle::caption, Theme::Tone::secondary, QFont::DemiBold));
        header->setSizeHint(0, heading->sizeHint());
        m_tree->setItemWidget(header, 0, heading);
        header->setExpanded(true);
        return header;
    };
    // Returns a reference into `m_rows`, which stays valid only until the next append; `slideRow`
    // uses it right away.
    const auto row = [&](QTreeWidgetItem* parent, const PostSelection& tag, QWidget* widget, bool draggable) -> Row& {
        auto* item = new QTreeWidgetItem(parent);
        item->setData(0, kindRole, int(tag.kind));
        item->setData(0, slideRole, tag.slideID);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (draggable)
            flags |= Qt::ItemIsDragEnabled;
        item->setFlags(flags);
        item->setSizeHint(0, widget->sizeHint());
        m_tree->setItemWidget(item, 0, widget);
        m_rows.append(Row{tag, item, widget});
        return m_rows.last();
    };
    // A slide's row: its title and strength over its headline.
    const auto slideRow = [&](QTreeWidgetItem* parent, const PostSelection& tag, const QString& title, bool ranked) {
        using namespace StudioWidgets;
        auto* widget = new QWidget;
        auto* column = new QVBoxLayout(widget);
        column->setContentsMargins(rowMargin, 2, rowMargin, 2);
        column->setSpacing(2);
        auto* first = new QHBoxLayout;
        first->addWidget(label(title, Theme::TextStyle::callout, Theme::Tone::primary, QFont::DemiBold));
        first->addStretch(1);
        QLabel* badge = nullptr;
        // Only real slides carry a strength badge; it stays hidden until `update` has a rank to
        // show.
        if (ranked) {
            badge = label({}, Theme::TextStyle::caption, Theme::Tone::secondary);
            badge->setToolTip(QString::fromUtf8(strengthHelp));
            badge->setHidden(true);
            first->addWidget(badge);
        }
        column->addLayout(first);
        // The headline's lines are worked out for the row's width, so the
        // label never asks for more room than the row has.
        auto* headline = label({}, Theme::TextStyle::caption, Theme::Tone::secondary);
        headline->setObjectName(QStringLiteral("headline"));
        // An ignored horizontal policy keeps long headlines from widening the row; `showHeadline`
        // shortens the text to fit instead.
        headline->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(headline);
        // Only slide rows can be dragged; the hook, the call to action and the summary stay put.
        Row& made = row(parent, tag, widget, tag.kind == PostSelection::Kind::slide);
        made.rank = badge;
        made.headline = headline;
    };

    QTreeWidgetItem* slides = section(QStringLiteral("Slides"));
    slideRow(slides, {PostSelection::Kind::hook}, QStringLiteral("Hook"), false);
    for (qsizetype i = 0; i < post.slides.size(); ++i)
        slideRow(slides, PostSelection::slide(post.slides[i].id), QStringLiteral("Slide %1").arg(i + 1), true);
    slideRow(slides, {PostSelection::Kind::callToAction}, QStringLiteral("Call to action"), false);
    // The section takes drops between its rows only.
    slides->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
    QTreeWidgetItem* shorter = section(QStringLiteral("For shorter posts"));
    slideRow(shorter, {PostSelection::Kind::summary}, QStringLiteral("Summary"), false);

    QTreeWidgetItem* text = section(QStringLiteral("Text"));
    auto* captions = new QWidget;
    auto* captionsRow = new QHBoxLayout(captions);
    captionsRow->setContentsMargins(rowMargin, 2, rowMargin, 2);
    captionsRow->addWidget(new SymbolView(QStringLiteral("text.alignleft"), 14));
    captionsRow->addWidget(StudioWidgets::label(QStringLiteral("Captions"), Theme::TextStyle::body));
    captionsRow->addStretch(1);
    row(text, {PostSelection::Kind::captions}, captions, false);

    QTreeWidgetItem* before = section(QStringLiteral("Before posting"));
    auto* check = new QWidget;
    check->setToolTip(QString::fromUtf8(checkHelp));
    auto* checkRow = new QHBoxLayout(check);
    checkRow->setContentsMargins(rowMargin, 2, rowMargin, 2);
    checkRow->addWidget(new SymbolView(m_shape.findings ? QStringLiteral("wand.and.stars") : QStringLiteral("checkmark.seal"), 14));
    checkRow->addWidget(StudioWidgets::label(QStringLiteral("Post check"), Theme::TextStyle::body));
    checkRow->addStretch(1);
    // The count label exists only while there are findings, which is why a change between none and
    // some forces a rebuild.
    if (m_shape.findings) {
        m_checkCount = StudioWidgets::label({}, Theme::TextStyle::caption, Theme::Tone::secondary);
        m_checkCount->setObjectName(QStringLiteral("checkCount"));
        checkRow->addWidget(m_checkCount);
    }
    row(before, {PostSelection::Kind::check}, check, false);

    m_tree->expandAll();
    m_refreshing = false;
    // Fills in ranks, headlines, the count and the current row on the rows that were just made.
    update(findings);
}

// The row whose tag equals the studio's selection becomes current; if none matches, the current
// item is cleared. `m_refreshing` keeps `setCurrentItem` from calling back into the studio.
void SlideList::update(qsizetype findings)
{
    const SocialPost& post = m_studio.post();
    const PostSelection selection = m_studio.selection();
    m_refreshing = true;
    QTreeWidgetItem* selected = nullptr;
    for (Row& row : m_rows) {
        if (row.tag == selection)
            selected = row.item;
        if (!row.headline)
            continue;
        const std::optional<PostSlide> slide = m_studio.slide(row.tag);
        if (row.rank) {
            const std::optional<qint64> rank = slide ? slide->rank : std::nullopt;
            // A rank of 3 shows as "#3"; a missing rank leaves the text empty and hides the badge.
            // The row is resized only when the text changed.
            const QString text = rank ? QStringLiteral("#%1").arg(*rank) : QString();
            if (row.rank->text() != text) {
                row.rank->setText(text);
                row.rank->setHidden(!rank);
                resized(row);
            }
        }
        showHeadline(row, slide ? slide->headline : QString());
    }
    if (m_checkCount)
        m_checkCount->setText(QString::number(findings));
    // The current item is set only when it differs, so no extra change signal is emitted.
    if (m_tree->currentItem() != selected)
        m_tree->setCurrentItem(selected);
    m_remove->setEnabled(StudioEdits::canRemoveSlide(post, selection));
    m_refreshing = false;
}

// Skips the work when the same headline was already shown at the same width; an empty label means
// it was never shown.
void SlideList::showHeadline(Row& row, const QString& headline)
{
    if (row.headlineText == headline && !row.headline->text().isEmpty() && row.shownWidth == m_headlineWidth)
        return;
    row.headlineText = headline;
    row.shownWidth = m_headlineWidth;
    const bool empty = headline.isEmpty();
    // An empty headline shows the "Empty" placeholder in a tertiary tone; any other headline is
    // cut to its first two lines at `m_headlineWidth`.
    const QString text = empty ? QString::fromUtf8(emptyHeadline) : StudioWidgets::firstLines(headline, row.headline->font(), m_headlineWidth, 2);
    // The tone is set on the first showing and whenever the row switches between placeholder and
    // real text.
    if (empty != row.shownEmpty || row.headline->text().isEmpty()) {
        StudioWidgets::setTone(row.headline, empty ? Theme::Tone::tertiary : Theme::Tone::secondary);
        row.shownEmpty = empty;
    }
    if (row.headline->text() == text)
        return;
    row.headline->setText(text);
    resized(row);
}

// Changing an item's size hint does not move the row widgets below it, so `placeRows` asks the
// view for a new layout. This happens only when the hint really changed.
void SlideList::resized(Row& row)
{
    const QSize hint = row.widget->sizeHint();
    if (row.item->sizeHint(0) == hint)
        return;
    row.item->setSizeHint(0, hint);
    // The cast holds because `m_tree` is always the `SlideTree` made in the constructor.
    static_cast<SlideTree*>(m_tree)->placeRows();
}

void SlideList::select(QTreeWidgetItem* item)
{
    if (m_refreshing)
        return;
    // A click into empty space or on a section header keeps the selection,
    // chosen again once the click is over.
    if (!item || !item->parent()) {
        m_rebuild.schedule();
        return;
    }
    const auto kind = PostSelection::Kind(item->data(0, kindRole).toInt());
    // Only slide rows carry an id; every other kind is paired with a null id.
    m_studio.setSelection({kind, kind == PostSelection::Kind::slide ? item->data(0, slideRole).toUuid() : QUuid()});
}

// Does nothing unless a slide is selected and the move keeps it within the slides.
void SlideList::moveSelected(int step)
{
    const PostSelection selection = m_studio.selection();
    if (selection.kind != PostSelection::Kind::slide)
        return;
    const QList<PostSlide>& slides = m_studio.post().slides;
    qsizetype at = -1;
    for (qsizetype i = 0; i < slides.size(); ++i)
        if (slides[i].id == selection.slideID)
            at = i;
    const qsizetype to = at + step;
    if (at < 0 || to < 0 || to >= slides.size())
        return;
    // The offset counts positions in the list before the move, with the moving slide still in it,
    // so moving down needs one past the target. For example, in A B C, moving B down gives to=2
    // and offset 3, and the result is A C B; moving it up gives offset 0, and the result is B A C.
    m_studio.editPost([&](SocialPost& post) { StudioEdits::moveSlides(post, {at}, step > 0 ? to + 1 : to); });
    refresh();
}

bool SlideList::eventFilter(QObject* watched, QEvent* event)
{
    // The headlines wrap at the rows' width, which the scroll bar changes.
    if (watched == m_tree->viewport() && event->type() == QEvent::Resize
        && m_tree->viewport()->width() - 2 * rowMargin != m_headlineWidth) {
        // The scroll bar appearing or going changes the viewport width; every headline is then cut
        // again to the new width.
        m_headlineWidth = m_tree->viewport()->width() - 2 * rowMargin;
        for (Row& row : m_rows)
            if (row.headline)
                showHeadline(row, row.headlineText);
        // The resize is still passed on, so the viewport lays itself out as usual.
        return false;
    }
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Alt on its own counts; the key press is consumed so the tree does not also move its
        // current row.
        if (key->modifiers() == Qt::AltModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            moveSelected(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Quillstar
