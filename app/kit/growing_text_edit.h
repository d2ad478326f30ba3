#pragma once

#include <QPlainTextEdit>

namespace Quillstar {

// A text field that grows with its text from a least to a most number of
// lines (no most when 0), then scrolls. Tab moves on to the next field.
class GrowingTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Shows `text` unless the field already holds it, keeping the cursor
    // and the undo history while the user types.
    void setTextIfChanged(const QString& text);

    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void fitHeight();

    int m_minimumLines;
    int m_maximumLines;
};

} // namespace Quillstar
