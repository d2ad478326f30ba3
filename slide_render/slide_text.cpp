#include "slide_text.h"

#include "slide_renderer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <mutex>

namespace SlideRender::SlideRenderer {

namespace {

// Debian's font packages; the same files on every machine give the same fit.
constexpr const char* fontFiles[] = {
    "/usr/share/fonts/opentype/inter/Inter-Regular.otf",
    "/usr/share/fonts/opentype/inter/Inter-Bold.otf",
    "/usr/share/fonts/opentype/inter/Inter-ExtraBold.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf",
    "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
};

// Tried in order for every character: the text face, the Helvetica-metric
// face standing in when the first is missing, then emoji and CJK.
const QStringList& familyChain()
{
    static const QStringList families = {
        QStringLiteral("Inter"),
        QStringLiteral("Nimbus Sans"),
        QStringLiteral("Noto Color Emoji"),
        QStringLiteral("Noto Sans CJK JP"),
    };
    return families;
}

QImage measuringDevice()
{
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(dotsPerMeterAt72Dpi);
    device.setDotsPerMeterY(dotsPerMeterAt72Dpi);
    return device;
}

// Keeps UTF-16 offsets (the emphasis range counts on them) while turning
// every line break into the separator the layout breaks lines at. A CR LF
// pair is one break: its LF becomes a zero-width space on the next line.
QString withLineSeparators(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            text[i] = QChar::LineSeparator;
            text[i + 1] = QChar(0x200B);
            ++i;
        } else if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == u'\v' || c == u'\f'
                   || c == QChar(0x85)) {
            text[i] = QChar::LineSeparator;
        }
    }
    return text;
}

qsizetype layOutLines(QTextLayout& layout, double width)
{
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(0.0, width));
    }
    layout.endLayout();
    return layout.lineCount();
}

} // namespace

void loadFonts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const char* file : fontFiles)
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    });
}

QFont font(double size, Weight weight)
{
    loadFonts();
    QFont font;
    font.setFamilies(familyChain());
    font.setPointSizeF(size > 0 ? size : 1);
    switch (weight) {
    case Weight::regular:
        font.setWeight(QFont::Normal);
        break;
    case Weight::bold:
        font.setWeight(QFont::Bold);
        break;
    case Weight::heavy:
        font.setWeight(QFont::ExtraBold);
        break;
    }
    // The machine's font settings must not change how a slide looks.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    font.setKerning(true);
    return font;
}

QColor toQColor(const RenderColor& color)
{
    const auto unit = [](double v) { return v > 0 ? std::min(v, 1.0) : 0.0; };
    return QColor::fromRgbF(float(unit(color.red)), float(unit(color.green)), float(unit(color.blue)),
                            float(unit(color.alpha)));
}

StyledText attributed(const QString& text, double size, Weight weight, const RenderColor& color, double lineSpacing)
{
    StyledText styled;
    styled.text = withLineSeparators(text);
    styled.font = font(size, weight);
    styled.size = size;
    styled.color = toQColor(color);
    styled.lineHeight = lineSpacing;
    return styled;
}

double laidOutHeight(const StyledText& text, double width)
{
    if (text.text.isEmpty())
        return 0;
    QImage device = measuringDevice();
    QTextLayout layout(text.text, text.font, &device);
    return double(layOutLines(layout, width)) * text.lineHeight;
}

double singleLineWidth(const StyledText& text)
{
    if (text.text.isEmpty())
        return 0;
    QImage device = measuringDevice();
    QTextLayout layout(text.text, text.font, &device);
    layout.setTextOption(QTextOption(Qt::AlignLeft | Qt::AlignAbsolute));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    double width = 0;
    // One line however long: the limit lies far beyond any canvas, so
    // nothing wraps but an explicit line break, which ends the measure.
    constexpr double unbounded = 1e6;
    if (line.isValid()) {
        line.setLineWidth(unbounded);
        width = line.naturalTextWidth();
    }
    layout.endLayout();
    return width;
}

void drawTextBlock(QPainter& painter, const StyledText& text, const QRectF& rect)
{
    if (text.text.isEmpty())
        return;
    QTextLayout layout(text.text, text.font, painter.device());
    if (text.accentRange) {
        QTextLayout::FormatRange accent;
        accent.start = int(text.accentRange->first);
        accent.length = int(text.accentRange->second);
        accent.format.setForeground(text.accentColor);
        layout.setFormats({accent});
    }
    const qsizetype lines = layOutLines(layout, rect.width());
    const double grow = 0.04 * text.size;
    const double top = rect.top() - grow;
    const double available = rect.height() + 2 * grow;
    const double descent = QFontMetricsF(text.font, painter.device()).descent();
    // Tolerates the rounding of the sums that made the rectangle.
    constexpr double slack = 1e-6;

    painter.save();
    painter.setPen(text.color);
    for (qsizetype k = 0; k < lines; ++k) {
        if (double(k + 1) * text.lineHeight > available + slack)
            break;
        QTextLine line = layout.lineAt(int(k));
        const double baseline = top + double(k) * text.lineHeight + text.lineHeight - descent;
        line.setPosition(QPointF(0, baseline - line.ascent()));
        line.draw(&painter, QPointF(rect.left(), 0));
    }
    painter.restore();
}

} // namespace SlideRender::SlideRenderer
