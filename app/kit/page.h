#pragma once

#include "scroll_pane.h"

class QVBoxLayout;

namespace Quillstar {

// The scrolling page every screen stands on: one column of blocks, 24 apart,
// at most 880 wide and centred in the window.
class Page : public ScrollPane {
    Q_OBJECT

public:
    static constexpr int maximumWidth = 880;
    static constexpr int spacing = 24;

    explicit Page(QWidget* parent = nullptr);

    // The column the page's blocks are added to.
    QVBoxLayout* column() const { return m_column; }
    void addWidget(QWidget* widget);
    // Removes every block (they are deleted once control returns to the event loop).
    void clear();

private:
    QVBoxLayout* m_column;
};

} // namespace Quillstar
