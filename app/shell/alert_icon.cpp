/*
 * Returns the alert picture at size 56 and the widget's device pixel ratio: the application's
 * window icon when set, otherwise the style's warning icon.
 */
#include "alert_icon.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace Quillstar::AlertIcon {

QPixmap pixmap(const QWidget& widget)
{
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        return icon.pixmap(QSize(size, size), widget.devicePixelRatioF());
    return widget.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(QSize(size, size), widget.devicePixelRatioF());
}

} // namespace Quillstar::AlertIcon
