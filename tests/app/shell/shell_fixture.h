#pragma once

#include "core/uuid.h"
#include "data/action_store.h"
#include "data/product_store.h"
#include "data/user_defaults.h"
#include "shell/appearance.h"
#include "measurements/measurement_store.h"
#include "research/research_store.h"
#include "tests/support/sample_records.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QStyle>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <optional>

namespace Quillstar::ShellTest {

inline constexpr double day = 86400;

// Stores over a temporary data folder, with helpers that add work to them.
struct Work {
    QTemporaryDir folder;
    ProductStore products{folder.filePath(QStringLiteral("products.json"))};
    ActionStore actions{folder.filePath(QStringLiteral("actions.json"))};
    ResearchStore research{folder.filePath(QStringLiteral("research.json"))};
    MeasurementStore measurements{folder.filePath(QStringLiteral("measurements.json"))};
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};

    Product product(const QString& name, const QString& website = {})
    {
        Product product = Samples::product(name);
        product.website = website;
        products.save(product);
        return product;
    }

    GrowthAction action(const Product& product, const QString& title, QSCore::Date createdAt = QSCore::Date::now(),
                        std::optional<qint64> week = std::nullopt, std::optional<qint64> priority = std::nullopt)
    {
        const GrowthAction action = Samples::action(product.id, title, {.createdAt = createdAt, .week = week, .priority = priority});
        actions.save(action);
        return action;
    }

    GrowthAction completed(const Product& product, const QString& title, QSCore::Date completedAt)
    {
        const GrowthAction action = Samples::action(product.id, title, {.createdAt = completedAt, .completedAt = completedAt});
        actions.save(action);
        return action;
    }

    ResearchFinding finding(const Product& product, ResearchStatus status)
    {
        const ResearchFinding finding = Samples::finding(product.id, QStringLiteral("Forum"), status);
        research.save(finding);
        return finding;
    }

    // A goal of the product, with a reading when `value` is given.
    MeasuredGoal goal(const Product& product, double target, std::optional<double> value = std::nullopt)
    {
        const QSCore::Date now = QSCore::Date::now();
        MeasuredGoal goal = Samples::goal(product.id, target);
        goal.start = now.addingSeconds(-30 * day);
        goal.end = now.addingSeconds(30 * day);
        measurements.addGoal(goal);
        if (value)
            measurements.addReading(Samples::reading(goal, *value, now));
        return goal;
    }
};

// Lets queued work run (views rebuild after the event that changed a store)
// and deletes what the rebuild replaced.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Shows a widget as a window of its own and waits until it is laid out.
inline void present(QWidget& widget, QSize size = {1000, 800})
{
    widget.resize(size);
    widget.show();
    settle();
}

// The application in the light or dark appearance for as long as it lives;
// the style and palette of before come back afterwards.
class AppearanceScope {
public:
    explicit AppearanceScope(Appearance::Mode mode)
        : m_palette(QApplication::palette()), m_style(QApplication::style()->name())
    {
        Appearance::apply(mode);
    }
    AppearanceScope(const AppearanceScope&) = delete;
    AppearanceScope& operator=(const AppearanceScope&) = delete;
    ~AppearanceScope()
    {
        QApplication::setStyle(m_style);
        QApplication::setPalette(m_palette);
    }

private:
    QPalette m_palette;
    QString m_style;
};

// The desktop switching between light and dark while windows are open: the
// application palette of the other appearance, tinted as the application
// tints it, and a theme change to every window.
inline void switchAppearance(Appearance::Mode mode)
{
    Appearance::apply(mode);
    for (QWindow* window : QGuiApplication::allWindows()) {
        QEvent theme(QEvent::ThemeChange);
        QCoreApplication::sendEvent(window, &theme);
    }
    settle();
}

// WCAG 2 relative luminance of an opaque colour.
inline double luminance(const QColor& color)
{
    const auto linear = [](double value) { return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// A colour, with its alpha, laid over an opaque background.
inline QColor over(const QColor& top, const QColor& bottom)
{
    const double alpha = top.alphaF();
    const auto mix = [alpha](double a, double b) { return float(a * alpha + b * (1 - alpha)); };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()), mix(top.blueF(), bottom.blueF()));
}

// WCAG 2 contrast ratio of a colour drawn over an opaque background.
inline double contrast(const QColor& foreground, const QColor& background)
{
    const double a = luminance(over(foreground, background));
    const double b = luminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The most common colour of a picture: the background of text, the fill of a control.
inline QColor mostCommonColour(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int count = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > count) {
            count = it.value();
            most = it.key();
        }
    }
    return QColor(most);
}

// The contrast of the strongest ink in a picture of text against the
// picture's most common colour (its background).
inline double inkContrast(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QColor background = mostCommonColour(image);
    QSet<QRgb> inks;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inks.insert(image.pixel(x, y));
    double strongest = 1;
    for (const QRgb ink : inks)
        strongest = std::max(strongest, contrast(QColor(ink), background));
    return strongest;
}

} // namespace Quillstar::ShellTest
