#pragma once

#include <QWidget>

class QVBoxLayout;

namespace Quillstar {

class FormRow;
class TextLabel;

// A section of a grouped form: an optional header, its rows on a card with
// hairlines between the rows that are shown, and footer lines under it.
class FormSection : public QWidget {
    Q_OBJECT

public:
    explicit FormSection(const QString& header = {}, QWidget* parent = nullptr);

    FormRow* addRow(const QString& label, QWidget* control);
    FormRow* addRow(QWidget* content);
    // A block of rows of its own (such as a model picker) inside the card.
    void addBlock(QWidget* block);
    TextLabel* addFooter(const QString& text);

    QWidget* card() const { return m_card; }

private:
    QVBoxLayout* m_rows;
    QVBoxLayout* m_footers;
    QWidget* m_card;
};

} // namespace Quillstar
