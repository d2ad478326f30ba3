#include "page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Quillstar {

Page::Page(QWidget* parent) : ScrollPane(nullptr, parent)
{
    setBackgroundRole(QPalette::Window);

    auto* canvas = new QWidget;
    canvas->setBackgroundRole(QPalette::Window);
    auto* row = new QHBoxLayout(canvas);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* block = new QWidget;
    block->setMaximumWidth(maximumWidth);
    block->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_column = new QVBoxLayout(block);
    m_column->setContentsMargins(32, 24, 32, 24);
    m_column->setSpacing(spacing);
    m_column->addStretch(1);

    // The block takes all the width up to its maximum; what is left is
    // shared by the margins on both sides, which centres it.
    row->addStretch(1);
    row->addWidget(block, 1000);
    row->addStretch(1);
    setWidget(canvas);
}

void Page::addWidget(QWidget* widget)
{
    // Before the closing stretch, which keeps short pages at the top.
    m_column->insertWidget(m_column->count() - 1, widget);
}

void Page::clear()
{
    while (m_column->count() > 1) {
        QLayoutItem* item = m_column->takeAt(0);
        if (QWidget* widget = item->widget()) {
            // Out of the page at once, deleted once the event that led here is over.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace Quillstar
