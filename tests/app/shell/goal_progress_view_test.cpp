/*
 * Paints a GoalProgressView inside a Card in both appearances and checks that the accent-coloured
 * share of its bar matches the progress fraction within 0.05. filledShare counts the accent pixels
 * along the bar's middle row of the grabbed picture. The application's palette and style are put
 * back at the end, since applying an appearance changes them for every test that follows.
 */
#include "shell/goal_progress_view.h"

#include "shell/appearance.h"
#include "kit/card.h"
#include "kit/theme.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// The share of the bar's middle row painted in the accent colour.
double filledShare(const QImage& image, const QRect& bar, const QColor& accent)
{
    // Only the middle row is read, away from any rounded ends.
    const int y = bar.center().y();
    int filled = 0;
    for (int x = bar.left(); x <= bar.right(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        // A pixel counts as accent when each channel is within 11 of it: with an accent of (200,
        // 70, 20), a pixel of (210, 75, 18) counts.
        if (std::abs(pixel.red() - accent.red()) < 12 && std::abs(pixel.green() - accent.green()) < 12
            && std::abs(pixel.blue() - accent.blue()) < 12)
            ++filled;
    }
    // For example, 150 accent pixels across a 300-pixel bar give 0.5.
    return double(filled) / bar.width();
}

TEST(GoalProgressView, FillsItsShareInTheAccentColourInBothAppearances)
{
    // Saved so the application's palette and style can be put back once both appearances have been
    // applied.
    const QPalette before = QApplication::palette();
    const QString styleName = QApplication::style()->name();
    // Set QUILLSTAR_SCREENSHOTS to a folder to keep the pictures.
    const QString shots = qEnvironmentVariable("QUILLSTAR_SCREENSHOTS");

    const struct Case {
        const char* name;
        GoalBar::Progress progress;
    } cases[] = {
        {"empty", {0, QStringLiteral("0 of 100 Signups")}},
        {"half", {0.5, QStringLiteral("1,250.5 of 2,500 Signups")}},
        {"full", {1, QStringLiteral("150 of 100 Signups")}},
    };
    for (const Appearance::Mode mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        Appearance::apply(mode);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto* view = new GoalProgressView(c.progress);
            Card card(16);
            card.body()->addWidget(view);
            // 300 pixels wide, as tall as the card asks to be.
            card.resize(300, card.sizeHint().height());
            card.show();
            const QImage image = card.grab().toImage();
            EXPECT_EQ(view->label(), c.progress.label);
            // The bar's geometry is given in the view's coordinates; it is moved into the card's
            // to match the grabbed picture.
            const QRect bar = view->barGeometry().translated(view->mapTo(&card, QPoint(0, 0)));
            // The accent is read from the card's palette, so it is the one for the mode just
            // applied.
            const double share = filledShare(image, bar, Theme::accent(card.palette()));
            EXPECT_NEAR(share, c.progress.fraction, 0.05) << share;
            if (!shots.isEmpty()) {
                const char* suffix = mode == Appearance::Mode::dark ? "-dark.png" : "-light.png";
                image.save(QDir(shots).filePath(QStringLiteral("goal-progress-%1%2").arg(QLatin1StringView(c.name), QLatin1StringView(suffix))));
            }
        }
    }
    // Puts back the style and palette saved at the start.
    QApplication::setStyle(styleName);
    QApplication::setPalette(before);
}

} // namespace
