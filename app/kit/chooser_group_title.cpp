/*
 * Marks group title rows in a chooser's model with a data role of their own, and installs a
 * delegate on the chooser's view that draws those rows as headings. Every other row, and every
 * row's size, goes to the delegate the chooser had before, so ordinary rows keep the style's look.
 * Title rows are made with no item flags, so they can be neither selected nor enabled.
 */
#include "chooser_group_title.h"

#include "theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QStandardItem>
#include <QStyledItemDelegate>

namespace Quillstar::ChooserGroupTitle {

namespace {

// A role of its own past Qt::UserRole; only this file reads or writes it.
constexpr int titleRole = Qt::UserRole + 0x5154;
constexpr int indent = 8;

// Hands every row but the titles to the chooser's own delegate.
class TitleDelegate : public QStyledItemDelegate {
public:
    TitleDelegate(QAbstractItemDelegate* rows, QObject* parent) : QStyledItemDelegate(parent), m_rows(rows) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Ordinary rows go to the earlier delegate, or to the default drawing if that delegate is
        // gone.
        if (!index.data(titleRole).toBool()) {
            if (m_rows)
                m_rows->paint(painter, option, index);
            else
                QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The view hands rows that cannot be chosen the disabled colours.
        QPalette palette = option.widget ? option.widget->palette() : option.palette;
        // Forcing the active colour group keeps the heading out of the disabled palette that a row
        // with no flags would be given.
        palette.setCurrentColorGroup(QPalette::Active);
        painter->save();
        painter->setFont(Theme::font(Theme::TextStyle::callout, QFont::DemiBold));
        painter->setPen(Theme::tone(palette, Theme::Tone::secondary));
        painter->drawText(option.rect.adjusted(indent, 0, -indent, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A title row is at least as big as an ordinary row, and wide and tall enough for its text
        // in the heading font plus the indents and 6 pixels.
        const QSize size = m_rows ? m_rows->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
        if (!index.data(titleRole).toBool())
            return size;
        const QFontMetrics metrics(Theme::font(Theme::TextStyle::callout, QFont::DemiBold));
        return {qMax(size.width(), metrics.horizontalAdvance(index.data().toString()) + 2 * indent),
                qMax(size.height(), metrics.height() + 6)};
    }

private:
    // A guarded pointer: if the earlier delegate is deleted it reads as null and the fallback
    // drawing is used.
    QPointer<QAbstractItemDelegate> m_rows;
};

} // namespace

QStandardItem* item(const QString& title)
{
    auto* row = new QStandardItem(title);
    row->setFlags(Qt::NoItemFlags);
    row->setData(true, titleRole);
    return row;
}

void install(QComboBox* chooser)
{
    // Installing twice would wrap the title delegate inside another one; this check makes repeated
    // calls harmless.
    if (dynamic_cast<TitleDelegate*>(chooser->itemDelegate()))
        return;
    // Set on the view: the chooser's own setter would delete the delegate
    // that still draws the other rows.
    chooser->view()->setItemDelegate(new TitleDelegate(chooser->itemDelegate(), chooser));
}

} // namespace Quillstar::ChooserGroupTitle
