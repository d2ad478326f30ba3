/*
 * Works out the kit's colours and fonts from the palette passed in and the application font,
 * keeping no state of its own, so callers ask again at each paint. Most colours branch on isDark,
 * which reads the window colour's lightness; tone, separator and the fills fade or shade palette
 * colours, while accent and status colours are fixed values picked per appearance. tint writes the
 * accent into a palette's highlight and link roles.
 */
#include "theme.h"

#include <QApplication>
#include <QPainter>

namespace Quillstar::Theme {

namespace {

QColor rgb(double red, double green, double blue, double alpha = 1.0)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// The light and dark forms of one system colour.
QColor pick(const QPalette& palette, QRgb light, QRgb dark)
{
    // Uses the same rule as isDark, so a colour always matches the appearance the rest of the
    // theme chose.
    return QColor::fromRgb(isDark(palette) ? dark : light);
}

// Sizes relative to the body text, in the proportions of the platform that
// the screens were first drawn for (body 13, callout 12, caption 10, …).
qreal scale(TextStyle style)
{
    // At a body size of 13 points a caption comes to 10.5; at 10 points, largeTitle is 10 × 26 /
    // 13 = 20.
    switch (style) {
    case TextStyle::largeTitle: return 26.0 / 13.0;
    case TextStyle::title: return 22.0 / 13.0;
    case TextStyle::title2: return 17.0 / 13.0;
    case TextStyle::title3: return 15.0 / 13.0;
    case TextStyle::headline: return 1.0;
    case TextStyle::body: return 1.0;
    case TextStyle::callout: return 12.0 / 13.0;
    case TextStyle::caption: return 10.5 / 13.0;
    }
    return 1.0;
}

} // namespace

bool isDark(const QPalette& palette)
{
    // Lightness under half means dark: a window of lightness 0.2 is dark, one of 0.9 light.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor stateFill(const QColor& fill, const QColor& ink, int factor)
{
    // Moves the fill away from the ink: with white ink over a mid fill, factor 118 darkens it;
    // with black ink it lightens it.
    return ink.lightnessF() > fill.lightnessF() ? fill.darker(factor) : fill.lighter(factor);
}

QColor accent(const QPalette& palette)
{
    return isDark(palette) ? rgb(0.86, 0.34, 0.13) : rgb(0.78, 0.28, 0.08);
}

QColor link(const QPalette& palette)
{
    return isDark(palette) ? rgb(0.93, 0.42, 0.20) : rgb(0.70, 0.24, 0.06);
}

QColor buttonAccent()
{
    return rgb(0.78, 0.28, 0.08);
}

QColor onFill(const QPalette& palette)
{
    // In dark this uses the lighter link shade instead of the fixed button accent.
    return isDark(palette) ? link(palette) : buttonAccent();
}

QColor onFillInk(const QPalette& palette)
{
    // In dark the ink is the window colour, dark against the light fill.
    return isDark(palette) ? palette.color(QPalette::Window) : QColor(Qt::white);
}

QList<QColor> badgePalette(const QPalette& palette)
{
    return {
        pick(palette, 0xFF007AFF, 0xFF0A84FF), // blue
        pick(palette, 0xFFAF52DE, 0xFFBF5AF2), // purple
        pick(palette, 0xFFFF2D55, 0xFFFF375F), // pink
        pick(palette, 0xFF5856D6, 0xFF5E5CE6), // indigo
        pick(palette, 0xFF30B0C7, 0xFF40C8E0), // teal
        pick(palette, 0xFFFF9500, 0xFFFF9F0A), // orange
        pick(palette, 0xFFFF3B30, 0xFFFF453A), // red
        pick(palette, 0xFF28CD41, 0xFF32D74B), // green
    };
}

QColor red(const QPalette& palette)
{
    return pick(palette, 0xFFC4141C, 0xFFFF857D);
}

QColor redOnButton(const QPalette& palette)
{
    return pick(palette, 0xFFB3141C, 0xFFFFBAB4);
}

QColor orange(const QPalette& palette)
{
    return pick(palette, 0xFFA84300, 0xFFFF9F0A);
}

QColor green(const QPalette& palette)
{
    return pick(palette, 0xFF19772F, 0xFF32D74B);
}

QColor tone(const QPalette& palette, Tone tone)
{
    const QColor text = palette.color(QPalette::WindowText);
    switch (tone) {
    case Tone::primary: return text;
    // Strong enough for 4.5:1 on every background the kit lays it on.
    case Tone::secondary: return withAlpha(text, isDark(palette) ? 0.7 : 0.6);
    // The faintest text, hints and empty values: as faint as 4.5:1 allows.
    case Tone::tertiary: return withAlpha(text, 0.57);
    case Tone::quaternary: return withAlpha(text, 0.12);
    case Tone::accent: return accent(palette);
    case Tone::onAccent: return Qt::white;
    }
    return text;
}

QColor controlBackground(const QPalette& palette)
{
    return palette.color(QPalette::Base);
}

QColor separator(const QPalette& palette)
{
    return withAlpha(palette.color(QPalette::WindowText), isDark(palette) ? 0.16 : 0.12);
}

QColor sidebarBackground(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    // darker(104) divides the brightness by 1.04 and lighter(118) multiplies it by 1.18, so the
    // sidebar sits a step away from the window in both appearances.
    return isDark(palette) ? window.lighter(118) : window.darker(104);
}

QColor selectedRowFill(const QPalette& palette)
{
    return withAlpha(accent(palette), isDark(palette) ? 0.32 : 0.16);
}

qreal bodyPointSize()
{
    const qreal size = QApplication::font().pointSizeF();
    // A font sized in pixels reports a point size of -1, so 10 points is used instead.
    return size > 0 ? size : 10.0;
}

QFont font(TextStyle style, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPointSizeF(bodyPointSize() * scale(style));
    // Headline keeps the body size but is DemiBold unless the caller asks for another weight.
    if (style == TextStyle::headline && weight == QFont::Normal)
        weight = QFont::DemiBold;
    font.setWeight(weight);
    return font;
}

void drawFocusRing(QPainter& painter, const QRectF& shape, qreal radius, const QPalette& palette, qreal strength, qreal width)
{
    QColor ring = accent(palette);
    // The default strength of 0.6 draws the ring at 60% of the accent's opacity.
    ring.setAlphaF(float(strength));
    painter.setPen(QPen(ring, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(shape, radius, radius);
}

void tint(QPalette& palette)
{
    const QColor color = accent(palette);
    // White on the lighter dark-appearance accent would read at under 4.5:1.
    const QColor onHighlight = isDark(palette) ? QColor(Qt::black) : QColor(Qt::white);
    // The Disabled group is left as the palette had it.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, color);
        palette.setColor(group, QPalette::HighlightedText, onHighlight);
        palette.setColor(group, QPalette::Link, color);
        // tone reads WindowText from the palette being edited, which tint does not change, so the
        // placeholder is that text at 0.57 alpha.
        palette.setColor(group, QPalette::PlaceholderText, tone(palette, Tone::tertiary));
    }
}

} // namespace Quillstar::Theme
