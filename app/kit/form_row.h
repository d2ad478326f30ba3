#pragma once

#include <QWidget>

class QHBoxLayout;

namespace Quillstar {

class TextLabel;

// One row of a grouped form: a label on the left and its control on the
// right, or one widget across the whole row. The section it sits in draws
// the hairlines between rows.
class FormRow : public QWidget {
    Q_OBJECT

public:
    // Width of text fields and choosers, so that the rows line up.
    static constexpr int controlWidth = 220;

    FormRow(const QString& label, QWidget* control, QWidget* parent = nullptr);
    // A row that is all content.
    explicit FormRow(QWidget* content, QWidget* parent = nullptr);

    TextLabel* label() const { return m_label; }
    QWidget* control() const { return m_control; }

private:
    TextLabel* m_label = nullptr;
    QWidget* m_control = nullptr;
};

} // namespace Quillstar
