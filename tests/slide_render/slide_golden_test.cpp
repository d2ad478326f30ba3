#include "slide_fixtures.h"

#include "slide_render/slide_renderer.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace SlideRender;

namespace {

// Goldens are kept at half size: the layout scales with the canvas, and a
// half-size slide still shows every part while keeping the files small.
constexpr double goldenScale = 0.5;
// Anti-aliasing and the resampling of pictures may differ a little between
// library versions; a real change moves far more pixels than this.
constexpr int channelTolerance = 24;
constexpr double allowedShare = 0.001;

QString goldenPath(const QString& name)
{
    return QDir(QStringLiteral(SLIDE_GOLDEN_DIR)).filePath(name);
}

} // namespace

TEST(SlideGolden, FixturePostMatchesOnEveryCanvasShape)
{
    const bool update = qEnvironmentVariableIsSet("SLIDE_RENDER_UPDATE_GOLDEN");
    const auto slides = SlideFixtures::post();
    for (const auto& [canvasName, canvas] : SlideFixtures::canvases()) {
        for (const auto& [slideName, slide] : slides) {
            const QString name = QStringLiteral("%1-%2.png").arg(QLatin1String(canvasName), QLatin1String(slideName));
            const bool light = QLatin1String(slideName) == QLatin1String("summary")
                || QLatin1String(slideName) == QLatin1String("screenshot");
            const QImage drawn = SlideRenderer::render(
                slide, canvas.scaled(goldenScale),
                light ? SlideFixtures::lightGradientTheme() : SlideFixtures::darkTheme());
            ASSERT_FALSE(drawn.isNull()) << name.toStdString();
            if (update) {
                ASSERT_TRUE(drawn.save(goldenPath(name))) << name.toStdString();
                continue;
            }
            const QImage golden(goldenPath(name));
            ASSERT_FALSE(golden.isNull()) << "missing golden " << name.toStdString();
            const double share = SlideFixtures::differingShare(drawn, golden, channelTolerance);
            if (share > allowedShare)
                drawn.save(SlideFixtures::artifactPath(name));
            EXPECT_LE(share, allowedShare) << name.toStdString() << " differs; drawn copy in "
                                           << SlideFixtures::artifactPath(name).toStdString();
        }
    }
}
