/*
 * Turns symbol names into tinted pictures and icons. pixmap tries a known symbol first in the
 * current icon theme through the name table, falls back to a bundled SVG, paints the requested
 * colour through the picture's shape and caches the result under a key of name, theme, size,
 * colour and ratio. A name missing from the table yields a transparent square of the right size.
 * The icon engine calls pixmap at paint time with a palette colour chosen by icon mode, so icons
 * follow palette changes.
 */
#include "symbol.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace Quillstar::Symbol {

namespace {

// Symbol name → symbolic icon names of the freedesktop naming scheme. A
// symbol whose look has no faithful counterpart there (the filled and
// decorated forms) lists none and always uses its bundled picture.
const QHash<QString, QStringList>& table()
{
    // Built once, on first use. A name with an empty list goes straight to its bundled picture; a
    // name absent from the table is not known and draws blank.
    static const QHash<QString, QStringList> names = {
        {QStringLiteral("square.grid.2x2"), {QStringLiteral("view-grid-symbolic")}},
        {QStringLiteral("plus"), {QStringLiteral("list-add-symbolic")}},
        {QStringLiteral("plus.circle"), {}},
        {QStringLiteral("plus.circle.fill"), {}},
        {QStringLiteral("arrow.right.circle.fill"), {}},
        {QStringLiteral("checkmark.circle"), {QStringLiteral("emblem-ok-symbolic")}},
        {QStringLiteral("checkmark.circle.fill"), {}},
        {QStringLiteral("xmark.circle.fill"), {}},
        {QStringLiteral("chevron.right"), {QStringLiteral("go-next-symbolic")}},
        {QStringLiteral("bubble.left"), {QStringLiteral("chat-message-new-symbolic")}},
        {QStringLiteral("gearshape"), {QStringLiteral("emblem-system-symbolic"), QStringLiteral("preferences-system-symbolic")}},
        {QStringLiteral("megaphone"), {}},
        {QStringLiteral("megaphone.fill"), {}},
        {QStringLiteral("checklist"), {QStringLiteral("view-list-bullet-symbolic")}},
        {QStringLiteral("calendar"), {QStringLiteral("x-office-calendar-symbolic")}},
        {QStringLiteral("tray.full"), {QStringLiteral("mail-inbox-symbolic")}},
        {QStringLiteral("sparkles"), {}},
        {QStringLiteral("externaldrive"), {QStringLiteral("drive-harddisk-symbolic")}},
        {QStringLiteral("folder"), {QStringLiteral("folder-symbolic")}},
        {QStringLiteral("tray"), {QStringLiteral("mail-inbox-symbolic")}},
        {QStringLiteral("tray.and.arrow.down"), {QStringLiteral("document-save-symbolic")}},
        {QStringLiteral("exclamationmark.triangle"), {QStringLiteral("dialog-warning-symbolic")}},
        {QStringLiteral("square.stack.3d.up"), {}},
        {QStringLiteral("pause.circle"), {}},
        {QStringLiteral("xmark.circle"), {}},
        {QStringLiteral("hammer"), {}},
        {QStringLiteral("checkmark.seal.fill"), {}},
        {QStringLiteral("arrow.up.forward.app"), {}},
        {QStringLiteral("lock"), {QStringLiteral("changes-prevent-symbolic")}},
        {QStringLiteral("gift"), {}},
        {QStringLiteral("trash"), {QStringLiteral("user-trash-symbolic")}},
        {QStringLiteral("target"), {}},
        {QStringLiteral("minus.circle"), {}},
        {QStringLiteral("ellipsis.circle"), {}},
        {QStringLiteral("clock"), {}},
        {QStringLiteral("magnifyingglass"), {QStringLiteral("edit-find-symbolic")}},
        {QStringLiteral("person.3"), {}},
        {QStringLiteral("arrow.up.right.square"), {}},
        {QStringLiteral("arrow.counterclockwise"), {QStringLiteral("view-refresh-symbolic")}},
        {QStringLiteral("rectangle.stack.badge.plus"), {}},
        {QStringLiteral("doc.on.doc"), {QStringLiteral("edit-copy-symbolic")}},
        {QStringLiteral("minus"), {QStringLiteral("list-remove-symbolic")}},
        {QStringLiteral("square.and.arrow.up"), {QStringLiteral("document-send-symbolic")}},
        {QStringLiteral("text.alignleft"), {QStringLiteral("format-justify-left-symbolic")}},
        {QStringLiteral("wand.and.stars"), {}},
        {QStringLiteral("checkmark.seal"), {}},
        {QStringLiteral("lightbulb"), {}},
        {QStringLiteral("exclamationmark.circle.fill"), {}},
        {QStringLiteral("info.circle"), {QStringLiteral("dialog-information-symbolic")}},
        {QStringLiteral("eye"), {QStringLiteral("view-reveal-symbolic")}},
        {QStringLiteral("scope"), {}},
        {QStringLiteral("rectangle.on.rectangle"), {}},
        {QStringLiteral("sparkles.rectangle.stack"), {}},
    };
    return names;
}

QImage bundled(const QString& symbol, QSize pixels)
{
    // The resource path is built from the symbol name, so a bundled picture is found only under
    // the same name as its table key.
    QSvgRenderer renderer(QStringLiteral(":/symbols/%1.svg").arg(symbol));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A missing or broken SVG gives a fully transparent image rather than a null one, so tinting
    // still yields a blank pixmap of the requested size.
    if (!renderer.isValid())
        return image;
    QPainter painter(&image);
    // Rendering without a target rectangle stretches the SVG over the whole image.
    renderer.render(&painter);
    return image;
}

QImage fromTheme(const QString& symbol, QSize pixels)
{
    // Names are tried in order: the first that the theme has and that draws is used, so a later
    // name only matters when the earlier ones fail.
    for (const QString& name : table().value(symbol)) {
        if (!QIcon::hasThemeIcon(name))
            continue;
        const QPixmap pixmap = QIcon::fromTheme(name).pixmap(pixels);
        if (pixmap.isNull())
            continue;
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const QImage drawn = pixmap.toImage();
        // The theme may hand back another size than asked for; drawing into the target rectangle
        // scales it to exactly the requested pixels.
        painter.drawImage(QRect(QPoint(), pixels), drawn, drawn.rect());
        return image;
    }
    // A null image tells the caller to fall back to the bundled picture.
    return {};
}

// Draws the icon of the palette's colour at paint time, so that a change of
// appearance recolours toolbar and menu icons too.
class SymbolIconEngine : public QIconEngine {
public:
    SymbolIconEngine(QString symbol, Theme::Tone tone) : m_symbol(std::move(symbol)), m_tone(tone) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = qMin(rect.width(), rect.height());
        // Centres the largest square that fits: a 24 by 16 rectangle gives side 16 placed 4 pixels
        // in from the left.
        const QRect square(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
        // Passing the device's ratio renders at physical pixels, so icons stay sharp on
        // high-density screens.
        painter->drawPixmap(square, Symbol::pixmap(m_symbol, side, color(mode), ratio));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        QPixmap result(size);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        painter.drawPixmap((size.width() - side) / 2, (size.height() - side) / 2, Symbol::pixmap(m_symbol, side, color(mode)));
        return result;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // Returns the square picture itself, not padded out to the requested size.
        return Symbol::pixmap(m_symbol, qMin(size.width(), size.height()), color(mode), scale);
    }

    QIconEngine* clone() const override { return new SymbolIconEngine(m_symbol, m_tone); }
    QString key() const override { return QStringLiteral("QuillstarSymbol"); }
    QString iconName() override { return m_symbol; }

private:
    QColor color(QIcon::Mode mode) const
    {
        // The application palette is read on every call, so the first paint after an appearance
        // change already uses the new colours.
        const QPalette palette = QApplication::palette();
        if (mode == QIcon::Disabled)
            return Theme::tone(palette, Theme::Tone::tertiary);
        // Selected items take the highlighted-text colour, except accent-toned symbols, which keep
        // their accent.
        if (mode == QIcon::Selected && m_tone != Theme::Tone::accent)
            return palette.color(QPalette::HighlightedText);
        return Theme::tone(palette, m_tone);
    }

    QString m_symbol;
    Theme::Tone m_tone;
};

} // namespace

bool known(const QString& symbol)
{
    return table().contains(symbol);
}

QStringList themeNames(const QString& symbol)
{
    return table().value(symbol);
}

QPixmap pixmap(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio)
{
    // A ratio of zero or below counts as 1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Example: size 16 at ratio 1.5 gives 24 by 24 pixels; qMax keeps at least one pixel when size
    // is 0.
    const QSize pixels(qMax(1, qRound(size * ratio)), qMax(1, qRound(size * ratio)));
    // Views draw the same few symbols again at every paint; each drawing
    // looks the icon theme up and renders a picture. The theme's name is part
    // of the key, so a change of theme draws afresh.
    const QString key = QStringLiteral("symbol:%1:%2:%3:%4:%5")
                            .arg(symbol, QIcon::themeName())
                            .arg(pixels.width())
                            .arg(quint64(color.rgba64()), 0, 16)
                            .arg(ratio);
    // The ratio is part of the key because pixels alone are ambiguous: 16 at 2.0 and 32 at 1.0
    // both give 32 pixels but need different device ratios.
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;
    QImage image;
    if (known(symbol)) {
        image = fromTheme(symbol, pixels);
        if (image.isNull())
            image = bundled(symbol, pixels);
    } else {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    // Symbolic pictures carry only their shape: paint the colour through it.
    QPainter painter(&image);
    // SourceIn keeps each pixel's alpha and replaces its colour, so the fill takes the symbol's
    // shape and a transparent image stays transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(ratio);
    // The cache may evict entries; a later miss simply draws the picture again.
    QPixmapCache::insert(key, result);
    return result;
}

QIcon icon(const QString& symbol, Theme::Tone tone)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new SymbolIconEngine(symbol, tone));
}

} // namespace Quillstar::Symbol
