#include "editor_fields.h"

#include "core/locale_text.h"
#include "kit/form_row.h"
#include "kit/form_section.h"
#include "measurements/measurement_input.h"
#include "kit/sheet_scaffold.h"
#include "kit/theme.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Quillstar::EditorFields {

namespace {

constexpr int formMargin = 20;
constexpr int noteLines = 4;

} // namespace

RedText::RedText(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void RedText::paintEvent(QPaintEvent*)
{
    // Painted here so that the red follows the palette without changing it.
    QPainter painter(this);
    painter.setPen(Theme::red(palette()));
    painter.setFont(font());
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextWordWrap, text());
}

DayPicker::DayPicker(QSCore::Date date, const QTimeZone& zone, QWidget* parent) : QDateEdit(parent), m_zone(zone)
{
    setCalendarPopup(true);
    // The form the results write dates in, so a day reads the same in
    // the editor and on the tab.
    setDisplayFormat(QSCore::LocaleText::dateFieldFormat(locale()));
    setFixedWidth(FormRow::controlWidth);
    showDay(date);
}

void DayPicker::showDay(QSCore::Date date)
{
    const QSignalBlocker quiet(this);
    setDate(MeasurementInput::day(date, m_zone));
}

NoteField::NoteField(QWidget* parent) : GrowingTextEdit(1, noteLines, parent)
{
    setFixedWidth(FormRow::controlWidth);
}

QVBoxLayout* formColumn(SheetScaffold& sheet)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(formMargin, 12, formMargin, 12);
    column->setSpacing(14);
    sheet.content()->addLayout(column);
    return column;
}

FormSection* formIn(SheetScaffold& sheet)
{
    QVBoxLayout* column = formColumn(sheet);
    auto* form = new FormSection;
    column->addWidget(form);
    column->addStretch(1);
    return form;
}

} // namespace Quillstar::EditorFields
