#include "settings_window_expansion.h"

#include <QEvent>
#include <QScreen>
#include <QWindow>

namespace Quillstar {

SettingsWindowExpansion::SettingsWindowExpansion(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
}

void SettingsWindowExpansion::setExpanded(bool expanded)
{
    m_expanded = expanded;
    QMetaObject::invokeMethod(this, &SettingsWindowExpansion::expandIfNeeded, Qt::QueuedConnection);
}

bool SettingsWindowExpansion::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Moving into a window (being shown in it) checks at once.
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        expandIfNeeded();
    return handled;
}

std::optional<QRect> SettingsWindowExpansion::grownFrame(const QRect& frame, const QRect& visible, int targetHeight)
{
    const int target = qMin(targetHeight, visible.height());
    if (frame.height() >= target - tolerance)
        return std::nullopt;
    const int top = qMax(frame.top(), visible.top());
    const int bottomLimit = visible.top() + visible.height();
    const int y = qMin(top, bottomLimit - target);
    return QRect(frame.x(), y, frame.width(), target);
}

void SettingsWindowExpansion::expandIfNeeded()
{
    if (!m_expanded)
        return;
    QWidget* window = this->window();
    if (!window || window == this || !window->isWindow() || !window->isVisible())
        return;
    QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect visible = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    // Everything of the window that is not this tab's content: the title bar,
    // the tab bar and the margins around the page.
    const QWidget* page = parentWidget() ? parentWidget() : this;
    const int chrome = frame.height() - page->height();
    const auto grown = grownFrame(frame, visible, contentHeight + chrome);
    if (!grown)
        return;
    // Qt places a window by its frame but sizes it by its client area.
    const QMargins decoration(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                              frame.bottom() - client.bottom());
    window->move(grown->topLeft());
    window->resize(grown->width() - decoration.left() - decoration.right(),
                   grown->height() - decoration.top() - decoration.bottom());
}

} // namespace Quillstar
