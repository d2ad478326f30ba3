/*
 * Creates a window-modal busy dialog. The range 0..0 gives an indeterminate bar, the empty cancel
 * text leaves out the button, and the dialog shows after half a second.
 */
#include "work_busy_indicator.h"

namespace Quillstar::WorkBusyIndicator {

namespace {

constexpr int showDelay = 500; // milliseconds

} // namespace

QPointer<QProgressDialog> open(QWidget* parent, const char* title, const char* label)
{
    auto* progress = new QProgressDialog(QString::fromUtf8(label), QString(), 0, 0, parent);
    progress->setWindowTitle(QString::fromUtf8(title));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(showDelay);
    return progress;
}

} // namespace Quillstar::WorkBusyIndicator
