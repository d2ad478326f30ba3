#include "growing_text_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

#include <climits>
#include <cmath>

namespace Quillstar {

GrowingTextEdit::GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent)
    : QPlainTextEdit(parent), m_minimumLines(minimumLines), m_maximumLines(maximumLines)
{
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Below the most lines the field shows all its text, so a bar would only crowd it.
    setVerticalScrollBarPolicy(maximumLines > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fitHeight);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &GrowingTextEdit::fitHeightSoon);
    fitHeight();
}

QSize GrowingTextEdit::sizeHint() const
{
    // The height is fitted as the field changes; measuring again here would
    // lay the text out on every layout pass.
    return {QPlainTextEdit::sizeHint().width(), minimumHeight()};
}

// The height that shows the field's lines as they wrap at its present width.
// The plain text layout lays out a paragraph only when it is drawn, so each
// one is laid out here first: counting lines of paragraphs not yet drawn
// would take every one of them for a single line.
int GrowingTextEdit::fittingHeight() const
{
    // A plain text edit's document always has the plain text layout.
    auto* layout = static_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
    const int most = m_maximumLines > 0 ? m_maximumLines : INT_MAX;
    int lines = 0;
    qreal height = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && lines < most; block = block.next()) {
        if (!block.isVisible())
            continue;
        // A laid-out paragraph has a line even when it is empty.
        layout->ensureBlockLayout(block);
        const QTextLayout* text = block.layout();
        for (int i = 0; i < text->lineCount() && lines < most; ++i, ++lines)
            height += text->lineAt(i).height();
    }
    if (lines < m_minimumLines)
        height += (m_minimumLines - lines) * fontMetrics().lineSpacing();
    // The editor scrolls once its lines and both document margins come
    // within a pixel of the viewport's height.
    const QMargins frame = contentsMargins();
    const QMargins viewport = viewportMargins();
    return int(std::ceil(height + 2 * document()->documentMargin())) + 1 + frame.top() + frame.bottom() + viewport.top()
           + viewport.bottom();
}

void GrowingTextEdit::fitHeight()
{
    const int height = fittingHeight();
    if (height != this->height() || minimumHeight() != maximumHeight())
        setFixedHeight(height);
}

void GrowingTextEdit::fitHeightSoon()
{
    // A resize of the viewport arrives while the scroll area places its
    // children, and a field resized then would keep a viewport of the old
    // height: the new height is worked out once that is over.
    if (m_fitPending)
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitPending = false;
            fitHeight();
        },
        Qt::QueuedConnection);
}

void GrowingTextEdit::resizeEvent(QResizeEvent* event)
{
    // The editor lays its text out again at the new width first.
    QPlainTextEdit::resizeEvent(event);
    fitHeightSoon();
}

void GrowingTextEdit::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    fitHeight();
}

void GrowingTextEdit::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitHeight();
}

void GrowingTextEdit::setTextIfChanged(const QString& text)
{
    if (toPlainText() != text)
        setPlainText(text);
}

} // namespace Quillstar
