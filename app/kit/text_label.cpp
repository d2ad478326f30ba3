/*
 * Lays out and paints plain text as a widget. lines(width) is the one place the text is broken
 * into rows, and sizeHint, heightForWidth and paintEvent all call it, so the height a layout is
 * given matches what is painted. Unwrapped text is flattened to one elided line; wrapped text goes
 * through QTextLayout, with the last allowed row elided when lines are capped.
 */
#include "text_label.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

namespace Quillstar {

namespace {

// Readable paragraphs: a wrapping label asks for no more than this width.
constexpr int preferredParagraphWidth = 420;

// Turns hard breaks into spaces so the text reads as one run, e.g. "a\nb" becomes "a b".
QString singleLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    return text;
}

} // namespace

TextLabel::TextLabel(const QString& text, Theme::TextStyle style, Theme::Tone tone, QWidget* parent)
    : QWidget(parent), m_text(text), m_style(style), m_tone(tone)
{
    setFont(Theme::font(m_style));
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextLabel::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void TextLabel::setWeight(QFont::Weight weight)
{
    m_weight = weight;
    // No updateGeometry here: setFont sends a FontChange, which changeEvent turns into one.
    setFont(Theme::font(m_style, weight));
}

void TextLabel::setTone(Theme::Tone tone)
{
    m_tone = tone;
    update();
}

void TextLabel::setMaximumLines(int lines)
{
    m_maximumLines = qMax(0, lines);
    // A cap of one line means no wrapping; any other cap, or 0 for none, wraps.
    m_wrap = m_maximumLines != 1;
    updateGeometry();
}

void TextLabel::setWordWrap(bool wrap)
{
    m_wrap = wrap;
    if (!wrap)
        m_maximumLines = 0;
    updateGeometry();
}

void TextLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

int TextLabel::lineHeight() const
{
    return qCeil(QFontMetricsF(font()).height());
}

QStringList TextLabel::lines(int width) const
{
    const QFontMetricsF metrics(font());
    if (!m_wrap)
        return {metrics.elidedText(singleLine(m_text), Qt::ElideRight, qMax(0, width))};

    QString text = m_text;
    // Hard breaks become line separators, which QTextLayout breaks at inside one paragraph; they
    // are stripped from each row again below.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList result;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Clamped to at least 1 so the layout never gets a zero or negative width.
        line.setLineWidth(qMax(1, width));
        // With a cap of 3, rows 0 and 1 are kept as laid out and the third takes all remaining
        // text, elided.
        if (m_maximumLines > 0 && result.size() == m_maximumLines - 1) {
            // The last allowed line takes the rest of the text, cut short.
            result.append(metrics.elidedText(singleLine(text.mid(line.textStart())), Qt::ElideRight, width));
            break;
        }
        result.append(text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator));
    }
    layout.endLayout();
    // Empty text still yields one empty row, so heightForWidth gives one line height rather than
    // 0.
    if (result.isEmpty())
        result.append(QString());
    return result;
}

QSize TextLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const int natural = qCeil(metrics.horizontalAdvance(singleLine(m_text))) + 1;
    if (!m_wrap)
        return {natural, lineHeight()};
    // A wrapping label asks for its natural width up to 420, and the height of the rows at that
    // width; text 900 wide asks for 420.
    const int width = qMin(natural, preferredParagraphWidth);
    return {width, heightForWidth(width)};
}

QSize TextLabel::minimumSizeHint() const
{
    if (!m_wrap)
        return {qMin(sizeHint().width(), QFontMetrics(font()).horizontalAdvance(QStringLiteral("M…")) * 2), lineHeight()};
    return {QFontMetrics(font()).horizontalAdvance(QStringLiteral("MMMM")), lineHeight()};
}

bool TextLabel::hasHeightForWidth() const
{
    return m_wrap;
}

int TextLabel::heightForWidth(int width) const
{
    if (!m_wrap)
        return lineHeight();
    return int(lines(width).size()) * lineHeight();
}

void TextLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Theme::tone(palette(), m_tone));
    const QFontMetricsF metrics(font());
    const QStringList shown = lines(width());
    const int height = lineHeight();
    int top = 0;
    // Single-line text is centred vertically in a taller widget; wrapped rows start at the top.
    if (shown.size() * height < this->height() && !m_wrap)
        top = (this->height() - height) / 2;
    for (const QString& line : shown) {
        qreal x = 0;
        const qreal advance = metrics.horizontalAdvance(line);
        if (m_alignment & Qt::AlignHCenter)
            x = (width() - advance) / 2;
        else if (m_alignment & Qt::AlignRight)
            x = width() - advance;
        painter.drawText(QPointF(x, top + metrics.ascent()), line);
        top += height;
    }
}

void TextLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

} // namespace Quillstar
