#include "appearance.h"

#include "kit/theme.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace Quillstar::Appearance {

namespace {

QPalette darkPalette()
{
    // Cards and fields stand a step lighter than the window, so their edges
    // and the boxes drawn on them stay visible.
    const QColor window(0x1e, 0x1e, 0x20);
    const QColor base(0x2a, 0x2a, 0x2d);
    const QColor button(0x3a, 0x3a, 0x3d);
    const QColor text(0xec, 0xec, 0xee);
    const QColor disabledText(0x6e, 0x6e, 0x73);
    const QColor highlight(0x3d, 0x7b, 0xd9);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x8e, 0x8e, 0x93));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, button.lighter(130));
    palette.setColor(QPalette::Midlight, button.lighter(115));
    palette.setColor(QPalette::Mid, button.darker(120));
    palette.setColor(QPalette::Dark, button.darker(150));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x6a, 0xa8, 0xff));
    palette.setColor(QPalette::LinkVisited, QColor(0xb0, 0x8c, 0xff));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

// Where Debian's fonts-inter package puts the faces the screens are drawn with.
const QString fontFolder = QStringLiteral("/usr/share/fonts/opentype/inter/");
constexpr const char* fontFiles[] = {
    "Inter-Regular.otf", "Inter-Italic.otf", "Inter-Medium.otf", "Inter-MediumItalic.otf",
    "Inter-SemiBold.otf", "Inter-SemiBoldItalic.otf", "Inter-Bold.otf", "Inter-BoldItalic.otf",
};

// Tints the palette again when the desktop switches between light and dark,
// since the accent is a little lighter on dark backgrounds.
class TintFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            tint();
        return false;
    }
};

} // namespace

std::optional<Mode> forced(const InfoList& list, const std::optional<QString>& variable)
{
    if (!list.developmentDataDirectory || !variable)
        return std::nullopt;
    if (*variable == QStringLiteral("dark"))
        return Mode::dark;
    if (*variable == QStringLiteral("light"))
        return Mode::light;
    return std::nullopt;
}

void applyOverride()
{
    std::optional<QString> variable;
    if (qEnvironmentVariableIsSet(environmentVariable))
        variable = qEnvironmentVariable(environmentVariable);
    if (const auto mode = forced(InfoList::main(), variable))
        apply(*mode);
}

void apply(Mode mode)
{
    // Fusion draws with the palette alone, so both looks are complete
    // whatever the desktop's own style would do.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(mode == Mode::dark ? darkPalette() : QApplication::style()->standardPalette());
    tint();
}

void tint()
{
    QPalette palette = QApplication::palette();
    const QColor accent = Theme::accent(palette);
    // Setting the palette announces a change, which comes back here.
    if (palette.isBrushSet(QPalette::Active, QPalette::Highlight) && palette.color(QPalette::Active, QPalette::Highlight) == accent)
        return;
    Theme::tint(palette);
    QApplication::setPalette(palette);
}

std::optional<QString> loadFont()
{
    std::optional<QString> family;
    for (const char* file : fontFiles) {
        const int id = QFontDatabase::addApplicationFont(fontFolder + QString::fromLatin1(file));
        if (id >= 0 && !family)
            family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    if (family && family->isEmpty())
        family.reset();
    return family;
}

void start()
{
    if (const auto family = loadFont()) {
        // The user's text size carries through; only the face is ours.
        QFont font = QApplication::font();
        font.setFamilies({*family});
        QApplication::setFont(font);
    }
    applyOverride();
    tint();
    followPaletteChanges(qApp);
}

void followPaletteChanges(QObject* owner)
{
    qApp->installEventFilter(new TintFollower(owner));
}

} // namespace Quillstar::Appearance
