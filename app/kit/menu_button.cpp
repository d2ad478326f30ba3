/*
 * Draws a tool button whose menu opens on press, with a chevron in a strip of its own at the right
 * end. The size hints widen the style's size by that strip. The paint event draws the bare frame,
 * then the text and icon in the space short of the strip, then strokes the chevron inside it.
 */
#include "menu_button.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace Quillstar {

namespace {

// The chevron's room at the right end, and its size.
constexpr int chevronRoom = 14;
constexpr qreal chevronWidth = 7;
constexpr qreal chevronHeight = 4;

} // namespace

MenuButton::MenuButton(const QString& text, QWidget* parent) : QToolButton(parent)
{
    setText(text);
    // A press opens the menu at once, with no separate arrow part to aim at.
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

QSize MenuButton::sizeHint() const
{
    return QToolButton::sizeHint() + QSize(chevronRoom, 0);
}

QSize MenuButton::minimumSizeHint() const
{
    // The same as the size hint, so a layout never squeezes away the chevron's room.
    return sizeHint();
}

void MenuButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The style would draw its own arrow over the text's corner.
    option.features &= ~QStyleOptionToolButton::HasMenu;

    // The copy keeps the text and icon for the label pass, while the frame pass draws the bevel
    // alone.
    QStyleOptionToolButton label = option;
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &label, this);
    // The label stops inside the frame and 12 pixels short of its right edge, overlapping the
    // chevron's 14-pixel room by 2.
    label.rect = rect().adjusted(frame, frame, -frame - chevronRoom + 2, -frame);
    painter.drawControl(QStyle::CE_ToolButtonLabel, label);

    // For a 100 by 24 button with a 1-pixel frame the centre is (92, 12.5), so the chevron runs
    // from (88.5, 10.5) down to (92, 14.5) and up to (95.5, 10.5).
    const QPointF centre(width() - frame - chevronRoom / 2.0, height() / 2.0 + 0.5);
    QPainterPath chevron;
    chevron.moveTo(centre.x() - chevronWidth / 2, centre.y() - chevronHeight / 2);
    chevron.lineTo(centre.x(), centre.y() + chevronHeight / 2);
    chevron.lineTo(centre.x() + chevronWidth / 2, centre.y() - chevronHeight / 2);
    painter.setRenderHint(QPainter::Antialiasing);
    // The chevron takes the disabled colour along with the text.
    QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);
}

} // namespace Quillstar
