/*
 * Paints a checkable button itself: while off, a faint quaternary fill outlined by the separator;
 * while on, the onFill colour with onFillInk text and a drawn check mark. Hover events trigger a
 * repaint because the off fill depends on whether the pointer is over the button, and the size
 * hint reserves room for the check in both states.
 */
#include "toggle_button.h"

#include "theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace Quillstar {

namespace {

constexpr int horizontalPadding = 6;
constexpr int checkSize = 9;
constexpr int checkGap = 3;

} // namespace

ToggleButton::ToggleButton(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    // Needed for the HoverEnter and HoverLeave events that event() repaints on.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Room for the check mark whether or not it is shown, so that turning a
    // button on moves nothing.
    const int width = metrics.horizontalAdvance(text()) + checkSize + checkGap + 2 * horizontalPadding;
    // Ten pixels of height above the font's, five above and five below the vertically centred
    // text.
    return {width, metrics.height() + 10};
}

bool ToggleButton::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(event);
}

void ToggleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& palette = this->palette();
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor ink = Theme::tone(palette, Theme::Tone::primary);
    if (isChecked()) {
        ink = Theme::onFillInk(palette);
        QColor fill = Theme::onFill(palette);
        // The ink is dark on the lighter accent of the dark appearance.
        if (isDown())
            fill = Theme::stateFill(fill, ink, 118);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
    } else {
        QColor fill = Theme::tone(palette, Theme::Tone::quaternary);
        // The quaternary alpha of 0.12 becomes 0.06 at rest, stays 0.12 under the pointer and is
        // about 0.19 while pressed.
        fill.setAlphaF(fill.alphaF() * (isDown() ? 1.6f : underMouse() ? 1.0f : 0.5f));
        painter.setPen(QPen(Theme::separator(palette), 1));
        painter.setBrush(fill);
    }
    // The opacity covers everything painted after it, the check and the text included.
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.drawRoundedRect(shape, 6, 6);
    if (hasFocus())
        Theme::drawFocusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 6, palette);

    const QFontMetrics metrics(font());
    // Check, gap and text are centred as one block: text 30 wide in a 60-wide button gives content
    // 42, so x starts at 9.
    const int content = metrics.horizontalAdvance(text()) + checkSize + checkGap;
    int x = (width() - content) / 2;
    if (isChecked()) {
        const QRectF box(x, (height() - checkSize) / 2.0, checkSize, checkSize);
        QPainterPath check;
        check.moveTo(box.left() + 0.5, box.top() + 0.55 * checkSize);
        check.lineTo(box.left() + 0.38 * checkSize, box.bottom() - 1);
        // The check stays inside the 9-pixel box: a short stroke down to 38% across, then a long
        // one up to the top right.
        check.lineTo(box.right() - 0.5, box.top() + 1.5);
        painter.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    }
    // The text starts past the check's slot even when unchecked, matching sizeHint.
    x += checkSize + checkGap;
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextHideMnemonic, this->text());
}

} // namespace Quillstar
