// WebP and TIFF pictures as cwebp, webpmux, Pillow and libtiff's tools write
// them (made by pictures/make-pictures), read through the slide decoder.
#include "slide_fixtures.h"

#include "slide_render/render_output.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace Output = SlideRender::RenderOutput;

namespace {

QByteArray picture(const char* name)
{
    QFile file(QDir(QStringLiteral(SLIDE_PICTURES_DIR)).filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr QRgb green = qRgb(30, 160, 90);
constexpr QRgb grey = qRgb(113, 113, 113); // the green as Pillow turns it grey
constexpr QRgb white = qRgb(255, 255, 255);
constexpr int opaqueColumns = 33;

// The scene every picture shows upright: 64 × 48, a field with a white
// square of 20 pixels in its top-left corner (no strip or tile is that
// high, so rows read in the wrong order show), translucent pictures
// transparent from column 33 on.
QImage scene(QRgb field, bool translucent)
{
    QImage image(64, 48, translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(field);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 20, QColor(white));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (translucent)
        painter.fillRect(opaqueColumns, 0, image.width() - opaqueColumns, image.height(), Qt::transparent);
    return image;
}

::testing::AssertionResult near(const QColor& seen, QRgb expected, int tolerance)
{
    const int differences[] = {seen.red() - qRed(expected), seen.green() - qGreen(expected), seen.blue() - qBlue(expected)};
    for (const int difference : differences) {
        if (std::abs(difference) > tolerance)
            return ::testing::AssertionFailure() << "seen " << seen.red() << ", " << seen.green() << ", " << seen.blue()
                                                 << " for " << qRed(expected) << ", " << qGreen(expected) << ", "
                                                 << qBlue(expected);
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(RenderOutput, ReadsWebpAndTiffUprightInSrgb)
{
    struct Case {
        const char* file;
        QRgb field;
        int tolerance; // lossy coding moves colours a little
        bool translucent = false;
    };
    const Case cases[] = {
        {"lossy.webp", green, 6},
        {"lossless.webp", green, 1},
        {"alpha.webp", green, 6, true},
        {"alpha-lossless.webp", green, 1, true},
        {"orientation.webp", green, 6},    // EXIF: turn 90° clockwise
        {"adobe-rgb.webp", green, 3},      // stored as 93, 159, 94 in Adobe RGB
        {"lzw.tif", green, 1},
        {"lzw-16.tif", green, 1},          // 16 bits with horizontal differencing; low bytes 0x80
        {"deflate-16-big-endian.tif", green, 1},
        {"grey-16.tif", grey, 1},
        {"alpha.tif", green, 1, true},     // unassociated alpha
        {"palette.tif", green, 1},
        {"adobe-rgb.tif", green, 3},
        {"orientation.tif", green, 1},     // Orientation: mirrored across the diagonal
        {"tiled.tif", green, 1},
        {"tiled-orientation.tif", green, 1}, // Orientation: turn 90° anticlockwise
        {"planes-apart.tif", green, 1},
        {"jpeg-ycbcr.tif", green, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = picture(c.file);
        ASSERT_FALSE(bytes.isEmpty());
        // Whole, every pixel where the scene has it (lossy coding blurs the
        // square's edges a little).
        const QImage whole = Output::loadImage(bytes, 2400);
        EXPECT_LT(SlideFixtures::differingShare(whole, scene(c.field, c.translucent), c.tolerance + 24), 0.01);

        const QImage image = Output::loadImage(bytes, 32);
        ASSERT_EQ(image.size(), QSize(32, 24));
        EXPECT_EQ(image.colorSpace(), QColorSpace(QColorSpace::SRgb));
        EXPECT_EQ(image.hasAlphaChannel(), c.translucent);
        EXPECT_TRUE(near(image.pixelColor(3, 3), white, c.tolerance)) << "the white square is in the top-left corner";
        EXPECT_TRUE(near(image.pixelColor(3, 20), c.field, c.tolerance)) << "bottom left";
        if (c.translucent) {
            EXPECT_EQ(image.pixelColor(28, 12).alpha(), 0);
            // Column 16 is half of the last opaque column and half of the
            // first transparent one: what lies under the transparency (a
            // magenta) must not show.
            const QColor edge = image.pixelColor(16, 12);
            EXPECT_NEAR(edge.alpha(), 128, 2);
            EXPECT_TRUE(near(edge, c.field, c.tolerance + 4)) << "the edge";
        } else {
            EXPECT_TRUE(near(image.pixelColor(28, 3), c.field, c.tolerance)) << "top right";
            EXPECT_TRUE(near(image.pixelColor(28, 20), c.field, c.tolerance)) << "bottom right";
        }

        EXPECT_TRUE(Output::loadImage(bytes.left(bytes.size() / 2), 2400).isNull()) << "cut at half its bytes";
    }
}
