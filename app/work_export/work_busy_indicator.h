#pragma once

#include <QPointer>
#include <QProgressDialog>

class QWidget;

namespace Quillstar {

// What the window shows while a work command reads or writes the files on a
// worker: a busy indicator over `parent`, without a cancel button, that
// appears only when the work takes longer than a glance and keeps the window
// from taking input while it shows. The command deletes it when it is done.
namespace WorkBusyIndicator {

QPointer<QProgressDialog> open(QWidget* parent, const char* title, const char* label);

} // namespace WorkBusyIndicator

} // namespace Quillstar
