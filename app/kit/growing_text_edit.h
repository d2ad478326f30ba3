#pragma once

#include <QPlainTextEdit>

namespace Quillstar {

// A text field that grows with its text from a least to a most number of
// lines (no most when 0), then scrolls. Its height follows the lines its text
// takes at its width: measured again whenever the text, the width or the
// font changes, and before it first shows, so text set while the field is
// hidden or not yet laid out is never cut. Tab moves on to the next field.
class GrowingTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent = nullptr);

    // The most lines the field grows to before it scrolls; 0 for none.
    int maximumLines() const { return m_maximumLines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Shows `text` unless the field already holds it, keeping the cursor
    // and the undo history while the user types.
    void setTextIfChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int fittingHeight() const;
    void fitHeight();
    void fitHeightSoon();

    int m_minimumLines;
    int m_maximumLines;
    bool m_fitPending = false;
};

} // namespace Quillstar
