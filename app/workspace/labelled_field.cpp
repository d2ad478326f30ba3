/*
 * Builds one form row with a fixed-width body label at the top left and the field stretching over
 * the rest, and gives the field the label text as its accessible name.
 */
#include "labelled_field.h"

#include "shell/text_label.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QWidget>

namespace Quillstar {

namespace {

constexpr int labelWidth = 120;

} // namespace

QWidget* labelledField(const QString& label, QWidget* field)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* text = new TextLabel(label, Theme::TextStyle::body);
    text->setFixedWidth(labelWidth);
    // Top alignment keeps the label level with the first line of a multi-line field.
    line->addWidget(text, 0, Qt::AlignTop);
    line->addWidget(field, 1);
    field->setAccessibleName(label);
    return row;
}

} // namespace Quillstar
