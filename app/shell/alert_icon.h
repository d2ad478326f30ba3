#pragma once

#include <QPixmap>

class QWidget;

namespace Quillstar {

// The picture beside the text of the application's alerts and confirmations:
// the application's own icon, as the About box and the update window show
// it, or the style's warning sign where the application has no icon.
namespace AlertIcon {

inline constexpr int size = 56;

QPixmap pixmap(const QWidget& widget);

} // namespace AlertIcon

} // namespace Quillstar
