/*
 * Lays out sheet forms: a padded column inside a scroll pane for the caller to fill, and rows that
 * put a fixed-width label beside a field. A field row lets the field take the remaining width,
 * while a choice row keeps the chooser at its own width with empty space after it.
 */
#include "sheet_form.h"

#include "kit/scroll_pane.h"
#include "kit/text_label.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace Quillstar::SheetForm {

namespace {

// Each label has this width, so the fields of one form line up at the same horizontal position.
constexpr int labelWidth = 120;
constexpr int firstLineOffset = 4;

QWidget* labelledRow(const QString& label, QWidget* field, bool fill)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* text = new TextLabel(label, Theme::TextStyle::body);
    text->setFixedWidth(labelWidth);
    // Level with the first line of text in the field beside it.
    auto* labelColumn = new QVBoxLayout;
    labelColumn->setContentsMargins(0, firstLineOffset, 0, 0);
    labelColumn->addWidget(text);
    labelColumn->addStretch(1);
    line->addLayout(labelColumn);
    // fill gives the field all the spare width; otherwise a stretch after it takes the space.
    if (fill) {
        line->addWidget(field, 1);
    } else {
        line->addWidget(field);
        line->addStretch(1);
    }
    // The label's text also becomes the field's accessible name.
    field->setAccessibleName(label);
    return row;
}

} // namespace

// Adds the scroll pane to content and returns the inner column, which the caller fills.
QVBoxLayout* scrollingColumn(QVBoxLayout* content)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(18);
    content->addWidget(new ScrollPane(page));
    return column;
}

QWidget* labelledField(const QString& label, QWidget* field)
{
    return labelledRow(label, field, true);
}

QWidget* labelledChoice(const QString& label, QWidget* chooser)
{
    return labelledRow(label, chooser, false);
}

} // namespace Quillstar::SheetForm
