#pragma once

#include <QAbstractButton>

class QBoxLayout;

namespace Quillstar {

// A button without chrome whose content is any set of widgets: its whole
// rectangle responds to clicks. Rows, cards and footer entries are built on it.
class PlainButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PlainButton(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    QBoxLayout* content() const { return m_content; }
    // Rows show a soft background under the pointer; cards draw their own.
    void setHoverBackground(bool shown);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QBoxLayout* m_content;
    bool m_hoverBackground = false;
};

} // namespace Quillstar
