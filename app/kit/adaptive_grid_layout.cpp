/*
 * Lays out its items in equal-width columns, as many as fit at the minimum column width, in rows
 * that are each as tall as their tallest cell. One private pass, arrange, both measures and
 * places. heightForWidth runs it without applying and caches the height for that width, and
 * setGeometry runs it to set each item's geometry. invalidate clears that cache; adding or taking
 * an item and changing the spread setting all go through it.
 */
#include "adaptive_grid_layout.h"

#include <QWidget>

namespace Quillstar {

AdaptiveGridLayout::AdaptiveGridLayout(int minimumColumnWidth, int spacing, QWidget* parent)
    : QLayout(parent), m_minimumColumnWidth(minimumColumnWidth)
{
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

AdaptiveGridLayout::~AdaptiveGridLayout()
{
    // The layout owns its items, so each one is taken out and deleted.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void AdaptiveGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* AdaptiveGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int AdaptiveGridLayout::columnCount(int width) const
{
    const int gap = spacing();
    // Adding one gap to the width counts each column as a cell plus a gap, where the last gap is
    // not needed. At a width of 500, a minimum of 150 and a gap of 10, 510/160 gives 3. The result
    // is never fewer than one, even at zero or negative width.
    return qMax(1, (width + gap) / (m_minimumColumnWidth + gap));
}

void AdaptiveGridLayout::setSpreadsFewCells(bool spreads)
{
    m_spreadsFewCells = spreads;
    invalidate();
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    // Recomputes only for a new width; the -1 that invalidate sets forces a new pass.
    if (width != m_heightWidth) {
        const QMargins margins = contentsMargins();
        // Measures on a zero-height rect with the margins removed, then adds the vertical margins
        // back.
        m_height = arrange(QRect(0, 0, width, 0).marginsRemoved(margins), false) + margins.top() + margins.bottom();
        m_heightWidth = width;
    }
    return m_height;
}

void AdaptiveGridLayout::invalidate()
{
    // A cell added, taken or changed in size, or the spacing or margins changed.
    m_heightWidth = -1;
    QLayout::invalidate();
}

QSize AdaptiveGridLayout::sizeHint() const
{
    // The preferred width is one column, and the preferred height is what one column needs at that
    // width.
    return {m_minimumColumnWidth, heightForWidth(m_minimumColumnWidth)};
}

QSize AdaptiveGridLayout::minimumSize() const
{
    // The height follows the width (heightForWidth); only the width has a floor.
    return {m_minimumColumnWidth, 0};
}

void AdaptiveGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Places the items inside the rect less the margins; the height that arrange returns is not
    // needed here.
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int AdaptiveGridLayout::arrange(const QRect& rect, bool apply) const
{
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items) {
        // Hidden or empty items take no cell and leave no gap.
        if (!item->isEmpty())
            shown.append(item);
    }
    if (shown.isEmpty())
        return 0;
    const int gap = spacing();
    int columns = columnCount(rect.width());
    if (m_spreadsFewCells)
        columns = qMin(columns, int(shown.size()));
    // Columns share the width left after the gaps: at 500 wide with 3 columns and a gap of 10,
    // (500-20)/3 gives 160 each. The width stays fractional so that the cells together fill the
    // row exactly.
    const qreal columnWidth = qMax(1.0, (rect.width() - gap * (columns - 1)) / qreal(columns));
    int y = rect.y();
    for (qsizetype first = 0; first < shown.size(); first += columns) {
        const qsizetype last = qMin(first + columns, shown.size());
        int rowHeight = 0;
        for (qsizetype i = first; i < last; ++i) {
            QLayoutItem* item = shown[i];
            const int height = item->hasHeightForWidth() ? item->heightForWidth(int(columnWidth)) : item->sizeHint().height();
            rowHeight = qMax(rowHeight, qMax(height, item->minimumSize().height()));
        }
        if (apply) {
            for (qsizetype i = first; i < last; ++i) {
                const int column = int(i - first);
                // Both edges are rounded from the fractional position, so rounding errors do not
                // add up along a row.
                const int x = rect.x() + qRound(column * (columnWidth + gap));
                const int right = rect.x() + qRound(column * (columnWidth + gap) + columnWidth);
                shown[i]->setGeometry(QRect(x, y, right - x, rowHeight));
            }
        }
        y += rowHeight + gap;
    }
    // Takes back the gap added after the last row, giving the total height from the top of the
    // rect.
    return y - gap - rect.y();
}

} // namespace Quillstar
