/*
 * A plain text edit whose fixed height follows its wrapped line count, kept between a minimum and,
 * when positive, a maximum. Every text change or document size change runs fitHeight, which takes
 * the height from sizeHint.
 */
#include "growing_text_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

#include <algorithm>

namespace Quillstar {

GrowingTextEdit::GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent)
    : QPlainTextEdit(parent), m_minimumLines(minimumLines), m_maximumLines(maximumLines)
{
    setTabChangesFocus(true);
    // The fixed vertical policy means only fitHeight decides the height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fitHeight);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &GrowingTextEdit::fitHeight);
}

QSize GrowingTextEdit::sizeHint() const
{
    // The plain text layout counts wrapped lines of every block.
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::max(lines, m_minimumLines);
    // A maximum of 0 or less means no cap, as the campaign link's (1, 0) uses.
    if (m_maximumLines > 0)
        lines = std::min(lines, m_maximumLines);
    const int margins = contentsMargins().top() + contentsMargins().bottom() + int(2 * document()->documentMargin());
    // For example, 3 lines at a line spacing of 17 with no margins give a height of 51.
    return {QPlainTextEdit::sizeHint().width(), lines * fontMetrics().lineSpacing() + margins};
}

void GrowingTextEdit::fitHeight()
{
    const int height = sizeHint().height();
    if (height != this->height()) {
        setFixedHeight(height);
        // The layout must re-read the size hint once the height has changed.
        updateGeometry();
    }
}

} // namespace Quillstar
