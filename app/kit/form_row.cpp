/*
 * Builds a form row from a wrapping label and a control, or from a single widget, with the same
 * margins in both cases so that rows of either kind line up.
 */
#include "form_row.h"

#include "text_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace Quillstar {

namespace {

constexpr int horizontalMargin = 14;
constexpr int verticalMargin = 7;

} // namespace

FormRow::FormRow(const QString& label, QWidget* control, QWidget* parent) : QWidget(parent), m_control(control)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalMargin, verticalMargin, horizontalMargin, verticalMargin);
    layout->setSpacing(12);
    m_label = new TextLabel(label, Theme::TextStyle::body);
    m_label->setWordWrap(true);
    // The label takes the stretch, so any extra width goes to the text and the control stays at
    // the right.
    layout->addWidget(m_label, 1, Qt::AlignVCenter);
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control))
        control->setFixedWidth(controlWidth);
    layout->addWidget(control, 0, Qt::AlignVCenter);
}

FormRow::FormRow(QWidget* content, QWidget* parent) : QWidget(parent), m_control(content)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalMargin, verticalMargin, horizontalMargin, verticalMargin);
    layout->addWidget(content);
}

} // namespace Quillstar
