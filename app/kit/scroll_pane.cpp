#include "scroll_pane.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace Quillstar {

namespace {

// Room kept between the caret's line and the pane's edge, so that the line
// reads whole, with a little of what comes before or after it.
constexpr int caretRoom = 8;

// The caret of a text control, in the control's coordinates; null for a
// control without one, or whose caret is scrolled out of its own view.
QRect caretRect(const QWidget* control)
{
    QRect caret;
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        caret = plain->cursorRect().translated(plain->viewport()->pos());
    else if (const auto* rich = qobject_cast<const QTextEdit*>(control))
        caret = rich->cursorRect().translated(rich->viewport()->pos());
    else if (control->testAttribute(Qt::WA_InputMethodEnabled))
        caret = control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return caret.intersected(control->rect());
}

} // namespace

ScrollPane::ScrollPane(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (content)
        setWidget(content);

    connect(qApp, &QApplication::focusChanged, this, &ScrollPane::focusMoved);
    // The content grew or shrank around the focused control: its place has
    // moved once the new height has reached the pane.
    connect(verticalScrollBar(), &QAbstractSlider::rangeChanged, this, &ScrollPane::followSoon);
    // The user scrolled: the pane shows what they chose until the keyboard acts again.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { m_following = false; });
}

void ScrollPane::focusMoved(QWidget* old, QWidget* now)
{
    if (m_focus) {
        m_focus->removeEventFilter(this);
        disconnect(m_caretMoves);
    }
    m_focus = nullptr;
    m_showWhole = false;
    QWidget* content = widget();
    // The content itself is watched by QScrollArea already.
    if (!now || !content || now == content || !content->isAncestorOf(now))
        return;

    m_focus = now;
    // A growing field changes height as the user types.
    now->installEventFilter(this);
    const auto caretMoved = [this] {
        m_following = true;
        followSoon();
    };
    if (auto* plain = qobject_cast<QPlainTextEdit*>(now))
        m_caretMoves = connect(plain, &QPlainTextEdit::cursorPositionChanged, this, caretMoved);
    else if (auto* rich = qobject_cast<QTextEdit*>(now))
        m_caretMoves = connect(rich, &QTextEdit::cursorPositionChanged, this, caretMoved);
    else if (auto* line = qobject_cast<QLineEdit*>(now))
        m_caretMoves = connect(line, &QLineEdit::cursorPositionChanged, this, caretMoved);

    // The keyboard coming back from another window (the window activated
    // again, a dialog closed) finds the pane as the user left it.
    const bool returning = now == m_lastFocus && (!old || old->window() != now->window());
    m_lastFocus = now;
    if (!returning) {
        m_following = true;
        // A click lands on what the user already sees, and the pane stays
        // put under the pointer; the keyboard (or the program) may bring in
        // a control from anywhere, and QScrollArea shows it only when Tab
        // came from within the pane.
        m_showWhole = QGuiApplication::mouseButtons() == Qt::NoButton;
    }
    followSoon();
}

void ScrollPane::followSoon()
{
    // A keystroke changes the text, then the field's height, then the boxes
    // around it one pass of the event loop each: the caret's place is read
    // once the event that moved it is over, and again whenever the content's
    // height reaches the pane.
    if (m_followPending || !m_focus)
        return;
    m_followPending = true;
    QMetaObject::invokeMethod(this, &ScrollPane::follow, Qt::QueuedConnection);
}

void ScrollPane::follow()
{
    m_followPending = false;
    QWidget* content = widget();
    if (!m_focus || !m_following || !isVisible() || !content || !content->isAncestorOf(m_focus))
        return;
    if (m_showWhole) {
        m_showWhole = false;
        ensureWidgetVisible(m_focus);
    }
    const QRect caret = caretRect(m_focus);
    if (caret.isNull())
        return;
    const QRect shown(m_focus->mapTo(content, caret.topLeft()), caret.size());
    ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + caretRoom, shown.height() / 2 + caretRoom);
}

bool ScrollPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_focus && event->type() == QEvent::Resize)
        followSoon();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace Quillstar
