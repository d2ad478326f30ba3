#pragma once

#include <QList>

class QWidget;

namespace Quillstar {

// Where the keyboard starts and goes in a sheet: it opens in the first
// field, and Tab goes from field to field, top to bottom, then to the
// buttons under them and round again.
namespace SheetFocus {

// The first field in Tab order that is shown and enabled: the first that
// takes typed text, else the first control outside `bar` that takes focus
// at all; null when there is none.
QWidget* firstField(QWidget* sheet, const QList<QWidget*>& bar = {});
// Readies a sheet that is about to show: its scroll areas leave the Tab
// order (Tab goes to the fields in them, which they scroll into view), and
// the keyboard goes to the first field unless the sheet has already given
// it to a control of its own choosing.
void prepare(QWidget* sheet, const QList<QWidget*>& bar = {});

} // namespace SheetFocus

} // namespace Quillstar
