#pragma once

#include <QPlainTextEdit>

namespace Quillstar {

// A plain-text field that grows from `minimumLines` to `maximumLines` lines
// with its text and scrolls beyond; Tab moves the focus on.
class GrowingTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent = nullptr);

    // Shows `text` unless the field already holds it, keeping the cursor
    // and the undo history while the user types.
    void setTextIfChanged(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int heightFor(int lines) const;
    void fit();

    int m_minimumLines;
    int m_maximumLines;
};

} // namespace Quillstar
