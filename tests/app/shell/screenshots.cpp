// `app_tests --child screenshots <folder>` draws the shell's screens with
// sample work, in a light and a dark appearance, as PNG files in <folder>.
// scripts/screenshots-views runs it.

#include "core/uuid.h"
#include "data/action_store.h"
#include "data/product_store.h"
#include "data/user_defaults.h"
#include "shell/overview_view.h"
#include "shell/settings_window.h"
#include "shell/sheet_scaffold.h"
#include "shell/symbol.h"
#include "shell/sidebar.h"
#include "shell/theme.h"
#include "shell/welcome_view.h"
#include "tests/support/child_mode.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

namespace Quillstar {

namespace {

QPalette lightPalette()
{
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEE));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::WindowText, QColor(0x1D, 0x1D, 0x1F));
    palette.setColor(QPalette::Text, QColor(0x1D, 0x1D, 0x1F));
    return palette;
}

QPalette darkPalette()
{
    QPalette palette;
    const QColor window(0x1E, 0x1E, 0x20), base(0x2A, 0x2A, 0x2D), text(0xEC, 0xEC, 0xEE), button(0x3A, 0x3A, 0x3D);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x8E, 0x8E, 0x93));
    palette.setColor(QPalette::Light, button.lighter(130));
    palette.setColor(QPalette::Midlight, button.lighter(115));
    palette.setColor(QPalette::Mid, button.darker(120));
    palette.setColor(QPalette::Dark, button.darker(150));
    palette.setColor(QPalette::Shadow, Qt::black);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x6E, 0x6E, 0x73));
    return palette;
}

QByteArray sampleIcon()
{
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 128, 128);
    gradient.setColorAt(0, QColor(0x1F, 0x2A, 0x44));
    gradient.setColorAt(1, QColor(0x3B, 0x5B, 0x92));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(0xFF, 0xC8, 0x57));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(64, 58), 26, 26);
    painter.setBrush(QColor(0x8F, 0xD3, 0xFF));
    painter.drawRect(0, 88, 128, 40);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Sample {
    QTemporaryDir folder;
    ProductStore products{folder.filePath(QStringLiteral("products.json"))};
    ActionStore actions{folder.filePath(QStringLiteral("actions.json"))};
};

void fill(Sample& sample)
{
    const QSCore::Date now = QSCore::Date::now();
    const double day = 86400;
    auto product = [&](const char* name, const char* website, std::optional<QByteArray> icon = std::nullopt) {
        Product p{QSCore::newUuid(), QString::fromUtf8(name), QString::fromUtf8(website), {}, {}};
        p.iconPNG = icon;
        sample.products.save(p);
        return p;
    };
    const Product lumen = product("Lumen Notes", "https://lumennotes.app");
    const Product harbor = product("Harbor", "https://harbor.dev/app", sampleIcon());
    const Product ledger = product("Pocket Ledger", "");
    product("Tide Timer", "tidetimer.com");

    const QSCore::Date planStart = now.addingSeconds(-9 * day);
    auto action = [&](const Product& p, const char* title, const char* channel, std::optional<qint64> week,
                      std::optional<qint64> priority, bool done = false) {
        GrowthAction a{QSCore::newUuid(), p.id, QString::fromUtf8(title), QString::fromUtf8(channel), {}, done, planStart};
        a.week = week;
        a.priority = priority;
        if (done)
            a.completedAt = now.addingSeconds(-2 * day);
        sample.actions.save(a);
    };
    action(lumen, "Post a launch thread with three screenshots of the quick capture flow", "Mastodon", 1, 1);
    action(lumen, "Answer five questions about note-taking on a Q&A site", "Stack Exchange", 2, 2);
    action(harbor, "Write a tutorial about self-hosting previews", "Dev.to", 2, 1);
    action(harbor, "Submit to a weekly newsletter about developer tools", "Newsletters", std::nullopt, 2);
    action(ledger, "Share the budgeting template in a personal finance community", "Reddit", 1, 3);
    action(ledger, "Record a 60-second walkthrough", "YouTube Shorts", 3, 1);
    action(lumen, "Ask early users for a short testimonial", "", 4, std::nullopt);
    action(harbor, "Reply to every comment on the launch post", "Hacker News", std::nullopt, std::nullopt);
    action(lumen, "Pitch a guest post to a productivity blog", "Blogs", 3, 2);
    action(ledger, "Set up the landing page analytics", "Website", 1, 1, true);
    action(lumen, "Write the launch announcement", "Blog", 1, 1, true);
}

QWidget* mainWindow(QWidget* sidebar, QWidget* detail)
{
    auto* window = new QSplitter;
    window->setChildrenCollapsible(false);
    window->addWidget(sidebar);
    window->addWidget(detail);
    window->setHandleWidth(1);
    window->setSizes({230, 870});
    window->resize(1100, 740);
    return window;
}

void save(QWidget* widget, const QString& path)
{
    widget->show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    widget->grab().save(path);
}

// Every bundled symbol, large and at the sizes the screens use.
void drawSymbols(const QString& path)
{
    const QStringList names = QDir(QStringLiteral(":/symbols")).entryList();
    QImage sheet(16 + 64 * int(names.size()), 112, QImage::Format_ARGB32);
    sheet.fill(QApplication::palette().color(QPalette::Window));
    QPainter painter(&sheet);
    const QColor color = QApplication::palette().color(QPalette::WindowText);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString symbol = names[i].chopped(4);
        const int x = 16 + 64 * int(i);
        painter.drawPixmap(x, 16, Symbol::pixmap(symbol, 48, color));
        painter.drawPixmap(x, 76, Symbol::pixmap(symbol, 18, color));
        painter.drawPixmap(x + 24, 78, Symbol::pixmap(symbol, 14, color));
    }
    painter.end();
    sheet.save(path);
}

int drawScreens(const QStringList& arguments)
{
    const QString folder = arguments.value(0, QStringLiteral("."));
    QDir().mkpath(folder);
    const QString fonts = QStringLiteral("/usr/share/fonts/opentype/inter/");
    for (const char* face : {"Inter-Regular.otf", "Inter-Medium.otf", "Inter-SemiBold.otf", "Inter-Bold.otf"})
        QFontDatabase::addApplicationFont(fonts + QString::fromLatin1(face));
    QFont font(QStringLiteral("Inter"));
    font.setPointSizeF(10);
    QApplication::setFont(font);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    for (const bool dark : {false, true}) {
        QPalette palette = dark ? darkPalette() : lightPalette();
        Theme::tint(palette);
        QApplication::setPalette(palette);
        const QString suffix = dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");
        drawSymbols(folder + QStringLiteral("/symbols") + suffix);

        {
            Sample empty;
            QWidget* window = mainWindow(new Sidebar(empty.products, empty.actions), new WelcomeView);
            save(window, folder + QStringLiteral("/welcome") + suffix);
            delete window;
        }
        {
            Sample sample;
            fill(sample);
            auto* sidebar = new Sidebar(sample.products, sample.actions);
            QWidget* window = mainWindow(sidebar, new OverviewView(sample.products, sample.actions));
            save(window, folder + QStringLiteral("/overview") + suffix);
            window->resize(1100, 1400);
            save(window, folder + QStringLiteral("/overview-full") + suffix);
            delete window;

            {
                Sample fresh;
                fresh.products.save(sample.products.products().first());
                QWidget* start = mainWindow(new Sidebar(fresh.products, fresh.actions), new OverviewView(fresh.products, fresh.actions));
                save(start, folder + QStringLiteral("/overview-new") + suffix);
                delete start;
            }

            // The frame of the editing sheets, with a small form inside.
            SheetScaffold sheet(QStringLiteral("Edit Action"), 520, 380, QStringLiteral("Save"));
            sheet.setOnDelete([] {});
            auto* form = new QFormLayout;
            form->setContentsMargins(24, 16, 24, 16);
            form->setHorizontalSpacing(12);
            form->setVerticalSpacing(10);
            form->addRow(QStringLiteral("Title"), new QLineEdit(QStringLiteral("Write a tutorial about self-hosting previews")));
            form->addRow(QStringLiteral("Channel"), new QLineEdit(QStringLiteral("Dev.to")));
            form->addRow(QStringLiteral("Notes"), new QPlainTextEdit);
            sheet.content()->addLayout(form);
            save(&sheet, folder + QStringLiteral("/sheet") + suffix);

            UserDefaults defaults(sample.folder.filePath(QStringLiteral("defaults.json")));
            SettingsWindow settings(sample.products, defaults);
            save(&settings, folder + QStringLiteral("/settings") + suffix);
        }
    }
    return 0;
}

const TestSupport::ChildMode screenshots("screenshots", drawScreens);

} // namespace

} // namespace Quillstar
