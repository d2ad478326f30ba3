#pragma once

#include <QScrollArea>

namespace Quillstar {

// A frameless scroll area whose content takes the pane's width and scrolls
// up and down. Its bar shows only when the content is taller than the pane,
// so a list that fits carries no empty track beside it.
class ScrollPane : public QScrollArea {
    Q_OBJECT

public:
    explicit ScrollPane(QWidget* content = nullptr, QWidget* parent = nullptr);
};

} // namespace Quillstar
