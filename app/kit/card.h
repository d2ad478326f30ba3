#pragma once

#include <QFrame>

class QVBoxLayout;

namespace Quillstar {

// The container of every block on a screen: its content padded on all sides
// on the control background, in a rounded rectangle with a hairline outline.
class Card : public QFrame {
    Q_OBJECT

public:
    explicit Card(int padding, QWidget* parent = nullptr);

    int padding() const { return m_padding; }
    QVBoxLayout* body() const { return m_body; }
    // A card that stands for a button shows the pointer's presence.
    void setInteractive(bool interactive);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_padding;
    QVBoxLayout* m_body;
    bool m_interactive = false;
};

// Wraps `content` in a card with the given padding.
Card* card(QWidget* content, int padding);

// Paints the card shape into `rect`: shared with views that draw a card themselves.
void paintCard(QPainter& painter, const QRectF& rect, const QPalette& palette, bool highlighted = false);

} // namespace Quillstar
