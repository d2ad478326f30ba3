#pragma once

#include "core/date.h"
#include "kit/growing_text_edit.h"

#include <QDateEdit>
#include <QLabel>
#include <QTimeZone>

class QVBoxLayout;

namespace Quillstar {

class FormSection;
class SheetScaffold;

// The pieces the measurement sheets share.
namespace EditorFields {

// A text in the system red of the appearance, such as a field's hint.
class RedText : public QLabel {
    Q_OBJECT

public:
    explicit RedText(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A date picker that shows the day only, in the user's locale.
class DayPicker : public QDateEdit {
    Q_OBJECT

public:
    DayPicker(QSCore::Date date, const QTimeZone& zone, QWidget* parent = nullptr);
    // Shows the day of `date` without telling anyone.
    void showDay(QSCore::Date date);

private:
    QTimeZone m_zone;
};

// A note field of the form's control width that grows downwards as its
// text needs, up to a few lines.
class NoteField : public GrowingTextEdit {
    Q_OBJECT

public:
    explicit NoteField(QWidget* parent = nullptr);
};

// The column of a grouped form in the sheet's content area, with its margins.
QVBoxLayout* formColumn(SheetScaffold& sheet);
// A form of one section.
FormSection* formIn(SheetScaffold& sheet);

} // namespace EditorFields

} // namespace Quillstar
