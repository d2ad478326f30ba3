#pragma once

#include <QLayout>
#include <QList>

namespace Quillstar {

// A grid with as many equal columns as fit at their minimum width: cells
// flow left to right, then down, and each row is as tall as its tallest cell.
class AdaptiveGridLayout : public QLayout {
    Q_OBJECT

public:
    AdaptiveGridLayout(int minimumColumnWidth, int spacing, QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    // The number of columns at a width.
    int columnCount(int width) const;
    // A grid of fewer cells than fit in a row spreads them over the whole row.
    void setSpreadsFewCells(bool spreads);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    // The last height worked out for a width: layouts ask for it again and
    // again while they settle, and each answer asks every cell.
    mutable int m_heightWidth = -1;
    mutable int m_height = 0;
    int m_minimumColumnWidth;
    bool m_spreadsFewCells = false;
};

} // namespace Quillstar
