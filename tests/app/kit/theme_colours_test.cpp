#include "kit/theme_colours.h"

#include "kit/theme.h"
#include "shell/appearance.h"
#include "tests/app/shell/shell_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace Quillstar {

namespace {

using Appearance::Mode;

const char* name(Mode mode)
{
    return mode == Mode::dark ? "dark" : "light";
}

struct Bound {
    const char* what;
    // Makes the widget and gives it its colour.
    QWidget* (*make)();
    // The colour it paints with, and the one the theme gives that role.
    QColor (*painted)(const QWidget&);
    QColor (*wanted)(const QPalette&);
};

const Bound boundColours[] = {
    {"an error in red",
     []() -> QWidget* {
         auto* label = new QLabel(QStringLiteral("The address already has campaign tags."));
         ThemeColours::set(label, {QPalette::WindowText}, Theme::red);
         return label;
     },
     [](const QWidget& w) { return w.palette().color(QPalette::WindowText); }, Theme::red},
    {"a link drawn as a button",
     []() -> QWidget* {
         auto* button = new QPushButton(QStringLiteral("Research source"));
         ThemeColours::set(button, {QPalette::ButtonText}, Theme::link);
         return button;
     },
     [](const QWidget& w) { return w.palette().color(QPalette::ButtonText); }, Theme::link},
    {"a hint in the secondary tone",
     []() -> QWidget* {
         auto* label = new QLabel(QStringLiteral("Drag to reorder"));
         ThemeColours::setTone(label, {QPalette::WindowText, QPalette::Text}, Theme::Tone::secondary);
         return label;
     },
     [](const QWidget& w) { return w.palette().color(QPalette::Text); },
     [](const QPalette& p) { return Theme::tone(p, Theme::Tone::secondary); }},
    {"a link written into a style sheet",
     []() -> QWidget* {
         auto* button = new QPushButton(QStringLiteral("Import from Tessaryn"));
         ThemeColours::setStyleSheet(button, [](const QPalette& p) {
             return QStringLiteral("QPushButton { border: none; color: %1; }").arg(Theme::link(p).name());
         });
         return button;
     },
     [](const QWidget& w) { return w.palette().color(QPalette::ButtonText); }, Theme::link},
};

// A window holding one widget, shown.
struct Window {
    explicit Window(QWidget* content) : widget(content)
    {
        (new QVBoxLayout(&window))->addWidget(content);
        window.show();
        ShellTest::settle();
    }
    QWidget window;
    QWidget* widget;
};

} // namespace

// A colour given through the kit is the theme's colour of the appearance the
// widget shows in, whether the widget was made before the desktop switched or after.
TEST(ThemeColours, BoundColoursFollowTheAppearanceBothWays)
{
    for (const Mode from : {Mode::light, Mode::dark}) {
        const Mode to = from == Mode::light ? Mode::dark : Mode::light;
        for (const Bound& c : boundColours) {
            Appearance::apply(from);
            Window before(c.make());
            const QColor first = c.painted(*before.widget);
            ShellTest::switchAppearance(to);
            Window fresh(c.make());
            const QColor wanted = c.wanted(QApplication::palette());
            // A style sheet names colours in eight bits a channel.
            EXPECT_NE(first.rgba(), wanted.rgba()) << c.what << " (the appearances differ)";
            EXPECT_EQ(c.painted(*before.widget).rgba(), wanted.rgba()) << c.what << ", " << name(from) << " to " << name(to);
            EXPECT_EQ(c.painted(*fresh.widget).rgba(), wanted.rgba()) << c.what << ", fresh in " << name(to);
        }
    }
    Appearance::apply(Mode::light);
}

// Colours are worked out from what the widget inherits: setting a tone again
// never fades it twice, a later colour for a role replaces the earlier one,
// and a widget moved onto a tinted box takes its tone from the box.
TEST(ThemeColours, ColoursComeFromTheInheritedPalette)
{
    Appearance::apply(Mode::light);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* counter = new QLabel(QStringLiteral("281/280"));
    column->addWidget(counter);
    auto* box = new QWidget;
    QPalette tinted = box->palette();
    tinted.setColor(QPalette::WindowText, QColor(0x20, 0x40, 0x80));
    box->setPalette(tinted);
    column->addWidget(box);
    window.show();
    ShellTest::settle();
    const auto text = [](const QWidget* w) { return w->palette().color(QPalette::WindowText); };

    ThemeColours::setTone(counter, {QPalette::WindowText}, Theme::Tone::secondary);
    ThemeColours::setTone(counter, {QPalette::WindowText}, Theme::Tone::secondary);
    EXPECT_EQ(text(counter), Theme::tone(QApplication::palette(), Theme::Tone::secondary));

    ThemeColours::set(counter, {QPalette::WindowText}, Theme::red);
    ThemeColours::setTone(counter, {QPalette::WindowText}, Theme::Tone::secondary);
    ShellTest::switchAppearance(Mode::dark);
    EXPECT_EQ(text(counter), Theme::tone(QApplication::palette(), Theme::Tone::secondary));

    (new QVBoxLayout(box))->addWidget(counter);
    ShellTest::settle();
    EXPECT_EQ(text(counter), Theme::tone(box->palette(), Theme::Tone::secondary));
    EXPECT_EQ(text(counter).rgb(), QColor(0x20, 0x40, 0x80).rgb());
    Appearance::apply(Mode::light);
}

} // namespace Quillstar
