#include "prominent_button.h"

#include "theme.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace Quillstar {

namespace {

QMargins padding(ProminentButton::Size size)
{
    return size == ProminentButton::Size::large ? QMargins(18, 8, 18, 8) : QMargins(12, 4, 12, 4);
}

int largeHeight()
{
    return QFontMetrics(Theme::font(Theme::TextStyle::body)).height() + 16;
}

} // namespace

ProminentButton::ProminentButton(const QString& text, Size size, QWidget* parent) : QPushButton(text, parent), m_size(size)
{
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setIconSize(QSize(14, 14));
}

QSize ProminentButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QMargins margins = padding(m_size);
    int width = metrics.size(Qt::TextHideMnemonic, text()).width() + margins.left() + margins.right();
    if (!icon().isNull())
        width += iconSize().width() + 6;
    if (m_size == Size::large)
        return {width, largeHeight()};
    // As tall as the standard buttons beside it.
    const QSize standard = QPushButton::sizeHint();
    return {qMax(width, 64), qMax(standard.height(), metrics.height() + margins.top() + margins.bottom())};
}

void ProminentButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A button that can't be pressed loses the accent altogether: a faded
    // accent still reads as the way forward on a dark background.
    QColor fill = isEnabled() ? Theme::buttonAccent() : palette().color(QPalette::Disabled, QPalette::Button);
    const QColor ink = isEnabled() ? QColor(Qt::white) : palette().color(QPalette::Disabled, QPalette::ButtonText);
    // White on the accent reads at 4.8:1 with little to spare: the pointer
    // and a press deepen the accent rather than lighten it.
    if (isEnabled() && isDown())
        fill = Theme::stateFill(fill, ink, 118);
    else if (isEnabled() && underMouse())
        fill = Theme::stateFill(fill, ink, 108);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(shape, 6, 6);
    if (hasFocus())
        Theme::drawFocusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 6, palette(), 0.5);

    const QFontMetrics metrics(font());
    const int textWidth = metrics.size(Qt::TextHideMnemonic, text()).width();
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 6;
    int x = (width() - textWidth - iconWidth) / 2;
    if (!icon().isNull()) {
        const QPixmap pixmap = icon().pixmap(iconSize(), devicePixelRatioF(), QIcon::Normal);
        painter.drawPixmap(x, (height() - iconSize().height()) / 2, pixmap);
        x += iconWidth;
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextHideMnemonic, this->text());
}

void makeLarge(QPushButton* button)
{
    button->setMinimumSize(button->sizeHint().width() + 16, largeHeight());
}

} // namespace Quillstar
