#include "data/product_artwork.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// The JPEG with an EXIF segment saying "turn 90 degrees clockwise to show"
// (orientation 6), as cameras write it.
QByteArray withExifOrientation6(const QByteArray& jpeg)
{
    static const char segment[] = "\xFF\xE1\x00\x22"                 // APP1, 34 bytes
                                  "Exif\0\0"                           // EXIF header
                                  "II\x2A\x00\x08\x00\x00\x00"           // little-endian TIFF, first IFD at 8
                                  "\x01\x00"                           // one entry
                                  "\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00" // Orientation, SHORT, 1, 6
                                  "\x00\x00\x00\x00";                  // no next IFD
    QByteArray out = jpeg.left(2);
    out.append(segment, sizeof segment - 1);
    out.append(jpeg.mid(2));
    return out;
}

// A wide picture, red on its left half and blue on its right.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

QImage decodedPng(const QByteArray& png)
{
    QImage image;
    EXPECT_TRUE(image.loadFromData(png, "PNG"));
    return image;
}

} // namespace

TEST(ProductArtwork, ShrinksToAtMost256PixelsKeepingTheShape)
{
    struct Case {
        QSize input;
        const char* format;
        QSize output;
    };
    const Case cases[] = {
        {{1024, 512}, "png", {256, 128}},
        {{512, 1024}, "jpeg", {128, 256}},
        {{300, 300}, "png", {256, 256}},
        {{64, 32}, "png", {64, 32}},
        {{4000, 10}, "png", {256, 1}},
    };
    for (const Case& c : cases) {
        const auto png = ProductArtwork::png(encoded(halves(c.input.width(), c.input.height()), c.format));
        ASSERT_TRUE(png) << c.format;
        EXPECT_TRUE(png->startsWith("\x89PNG"));
        EXPECT_EQ(decodedPng(*png).size(), c.output) << c.input.width() << "x" << c.input.height();
    }
}

TEST(ProductArtwork, AppliesTheStoredOrientation)
{
    // Stored wide with an orientation that turns it upright: left half red becomes top red.
    const QByteArray jpeg = withExifOrientation6(encoded(halves(600, 300), "jpeg"));
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader probe(&buffer);
    ASSERT_EQ(probe.transformation(), QImageIOHandler::TransformationRotate90) << "the orientation was not read";

    const QImage icon = ProductArtwork::thumbnail(jpeg);
    ASSERT_EQ(icon.size(), QSize(128, 256));
    EXPECT_GT(QColor(icon.pixel(64, 10)).red(), 200);   // top: red
    EXPECT_GT(QColor(icon.pixel(64, 245)).blue(), 200); // bottom: blue
}

TEST(ProductArtwork, RefusesLargeOrUnreadableData)
{
    const QByteArray png = encoded(halves(40, 20), "png");
    QByteArray padded = png;
    padded.append(ProductArtwork::maxInputBytes - png.size(), '\0');
    EXPECT_EQ(padded.size(), 5'000'000);
    EXPECT_TRUE(ProductArtwork::png(padded)); // exactly the limit is accepted
    padded.append('\0');
    EXPECT_FALSE(ProductArtwork::png(padded));
    EXPECT_TRUE(ProductArtwork::thumbnail(padded).isNull());
    EXPECT_FALSE(ProductArtwork::png("just some text, not a picture"));
    EXPECT_FALSE(ProductArtwork::png(png.left(png.size() / 2)));
    EXPECT_FALSE(ProductArtwork::png({}));
}
