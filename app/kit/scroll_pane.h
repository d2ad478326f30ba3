#pragma once

#include <QPointer>
#include <QScrollArea>

namespace Quillstar {

// A frameless scroll area whose content takes the pane's width and scrolls
// up and down. Its bar shows only when the content is taller than the pane,
// so a list that fits carries no empty track beside it.
//
// The pane keeps the keyboard's place in sight: a control that the keyboard
// enters comes into view, and the caret of a focused text field stays in
// view while the user types, moves it with the keys, or the field grows.
// Once the user scrolls the pane away, it leaves the caret where it is until
// the caret moves again or the keyboard moves to another control.
class ScrollPane : public QScrollArea {
    Q_OBJECT

public:
    explicit ScrollPane(QWidget* content = nullptr, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusMoved(QWidget* old, QWidget* now);
    void followSoon();
    void follow();

    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_lastFocus;
    QMetaObject::Connection m_caretMoves;
    bool m_following = false;
    bool m_showWhole = false;
    bool m_followPending = false;
};

} // namespace Quillstar
