/*
 * Chooses where the keyboard starts in a sheet. firstField walks the sheet's focus chain once,
 * skipping the bar's buttons and anything Tab cannot reach, and returns the first control that
 * takes typed text, else the first focusable one. prepare takes scroll areas out of the Tab order,
 * then focuses that field only when the sheet has not already focused a control of its own.
 */
#include "sheet_focus.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QWidget>

namespace Quillstar::SheetFocus {

namespace {

bool takesTab(const QWidget* widget, const QWidget* sheet)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() && widget->isVisibleTo(sheet)
        && sheet->isAncestorOf(widget) && !widget->focusProxy();
}

bool takesText(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    // A combo box counts as a text field only when it is editable.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return false;
}

} // namespace

QWidget* firstField(QWidget* sheet, const QList<QWidget*>& bar)
{
    QWidget* firstControl = nullptr;
    // The focus chain is circular, so the walk ends on coming back round to the sheet itself.
    for (QWidget* widget = sheet->nextInFocusChain(); widget != sheet; widget = widget->nextInFocusChain()) {
        if (bar.contains(widget) || !takesTab(widget, sheet))
            continue;
        if (takesText(widget))
            return widget;
        if (!firstControl)
            firstControl = widget;
    }
    return firstControl;
}

void prepare(QWidget* sheet, const QList<QWidget*>& bar)
{
    for (QScrollArea* area : sheet->findChildren<QScrollArea*>())
        area->setFocusPolicy(Qt::NoFocus);
    // A focus widget that is one of the bar's buttons counts as no choice, so the first field
    // still wins over a default button.
    if (QWidget* chosen = sheet->focusWidget(); chosen && chosen != sheet && !bar.contains(chosen))
        return;
    // Not as if tabbed into: the field keeps its text unselected, so that
    // typing adds to a name rather than replacing it.
    if (QWidget* field = firstField(sheet, bar))
        field->setFocus(Qt::OtherFocusReason);
}

} // namespace Quillstar::SheetFocus
