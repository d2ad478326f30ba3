/*
 * Builds the small widgets the studio panes share, and sizes or trims their text. Labels and
 * dividers get their colours through ThemeColours for named palette roles. setCount pins a label
 * to a size that only grows, so later counts redraw without a new layout. firstLines runs
 * QTextLayout over only a bounded prefix of the text and returns a few wrapped lines, the last
 * elided.
 */
#include "studio_widgets.h"

#include "kit/disclosure_button.h"
#include "kit/symbol.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLayoutItem>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>

namespace Quillstar::StudioWidgets {

QIcon icon(const QString& symbol)
{
    return Symbol::icon(symbol);
}

void setSymbol(QAbstractButton* button, const QString& symbol, const QString& text)
{
    const QIcon found = icon(symbol);
    // A null 16×16 pixmap means the symbol has no picture, so the text stands in for it.
    if (found.pixmap(16, 16).isNull())
        button->setText(text);
    else
        button->setIcon(found);
}

QLabel* label(const QString& text, Theme::TextStyle style, Theme::Tone tone, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps post content from being read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(style, weight));
    setTone(label, tone);
    return label;
}

void setTone(QLabel* label, Theme::Tone tone)
{
    ThemeColours::setTone(label, {QPalette::WindowText, QPalette::Text}, tone);
}

void setColor(QLabel* label, const ThemeColours::Colour& color)
{
    ThemeColours::set(label, {QPalette::WindowText, QPalette::Text}, color);
}

QToolButton* disclosure(const QString& title, QWidget* content)
{
    auto* button = new DisclosureButton(title);
    // The content starts hidden to match the collapsed button, and the button's toggled signal
    // then drives its visibility.
    content->setVisible(false);
    QObject::connect(button, &QToolButton::toggled, content, &QWidget::setVisible);
    return button;
}

QFrame* divider(Qt::Orientation orientation, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    ThemeColours::set(line, {QPalette::WindowText}, Theme::separator);
    return line;
}

void clear(QBoxLayout* layout)
{
    // Items are taken from the front until none remain. Widgets are deleted; nested box layouts
    // are emptied first; every item is then deleted.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        else if (auto* inner = qobject_cast<QBoxLayout*>(item->layout()))
            clear(inner);
        delete item;
    }
}

void setCount(QLabel* label, const QString& text)
{
    // Nothing changes when the text is the same and the size is already fixed.
    if (label->text() == text && label->minimumSize() == label->maximumSize())
        return;
    label->setText(text);
    const QSize needed = label->sizeHint();
    // The width never drops below the current minimum. After "100", a later "9" keeps the wider
    // size, while the height follows the size hint.
    const QSize fixed(std::max(needed.width(), label->minimumWidth()), needed.height());
    if (label->minimumSize() != fixed || label->maximumSize() != fixed)
        label->setFixedSize(fixed);
}

QString firstLines(const QString& text, const QFont& font, int width, int lines)
{
    width = std::max(width, 1);
    lines = std::max(lines, 1);
    // No glyph a line could hold is narrower than two pixels (what is,
    // such as a combining mark, only makes fewer characters show), so the
    // lines shown never reach past this much of even a very long text.
    const qsizetype enough = qsizetype(lines) * (width / 2 + 16);
    QString shown = text.left(enough);
    const bool cut = shown.size() < text.size();
    // A cut between the halves of a surrogate pair would leave a lone high surrogate, so it is
    // dropped.
    if (cut && shown.back().isHighSurrogate())
        shown.chop(1);
    // Line separators make QTextLayout break at the text's own newlines.
    shown.replace(u'\n', QChar::LineSeparator);

    const QFontMetrics metrics(font);
    const QChar ellipsis(0x2026);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList result;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Lines before the last are copied with trailing spaces and separators trimmed.
        if (result.size() + 1 < lines) {
            QString part = shown.mid(line.textStart(), line.textLength());
            while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
                part.chop(1);
            result.append(part);
            continue;
        }
        // The last line shown takes the rest of the text, as much as fits.
        QString rest = shown.mid(line.textStart());
        // The rest is flattened into one line so elidedText measures it as a single run.
        rest.replace(QChar::LineSeparator, u' ');
        QString last = metrics.elidedText(rest, Qt::ElideRight, width);
        // When the prefix was cut but its rest still fits, elidedText adds no ellipsis. The rest
        // is then elided to the width less one ellipsis, and the ellipsis is appended to show that
        // the text goes on.
        if (cut && !last.endsWith(ellipsis))
            last = metrics.elidedText(rest, Qt::ElideRight, width - metrics.horizontalAdvance(ellipsis)) + ellipsis;
        result.append(last);
        break;
    }
    layout.endLayout();
    return result.join(u'\n');
}

} // namespace Quillstar::StudioWidgets
