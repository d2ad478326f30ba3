/*
 * Keeps a plain-text field as tall as its text: every text change refits the fixed height to the
 * lines laid out, kept within the clamped minimum and maximum.
 */
#include "growing_text_edit.h"

#include <QTextBlock>

namespace Quillstar {

// The minimum is at least 1 and the maximum at least the minimum, so (0, 0) becomes one line.
GrowingTextEdit::GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent)
    : QPlainTextEdit(parent), m_minimumLines(std::max(1, minimumLines)), m_maximumLines(std::max(m_minimumLines, maximumLines))
{
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fit);
    fit();
}

void GrowingTextEdit::setTextIfChanged(const QString& text)
{
    if (toPlainText() != text)
        setPlainText(text);
}

int GrowingTextEdit::heightFor(int lines) const
{
    const QMargins margins = contentsMargins();
    return fontMetrics().lineSpacing() * lines + int(document()->documentMargin() * 2) + margins.top() + margins.bottom() + 2;
}

QSize GrowingTextEdit::sizeHint() const
{
    // Reports the height that fit set, so layouts keep it.
    return {200, height()};
}

QSize GrowingTextEdit::minimumSizeHint() const
{
    return {80, heightFor(m_minimumLines)};
}

void GrowingTextEdit::fit()
{
    int lines = 0;
    // Counts the wrapped lines of each block, and one line for a block with no layout. In a
    // 3-to-10 field, 12 lines give the height of 10, and the rest scrolls.
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    setFixedHeight(heightFor(std::clamp(lines, m_minimumLines, m_maximumLines)));
}

} // namespace Quillstar
