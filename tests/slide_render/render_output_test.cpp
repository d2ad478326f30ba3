/*
 * Tests SlideRender::RenderOutput. It covers format equality, the choice between PNG and the JPEG
 * ladder under a byte cap, byte-stable PNG output, write and its read-back check, flattening, and
 * PDF output checked with the command-line tools pdfinfo and pdftoppm. It also covers how
 * loadImage scales, turns upright, converts to sRGB, and refuses broken, cut-short or oversized
 * input. The anonymous-namespace helpers build every input in memory: slides rendered from the
 * fixtures, files encoded by Qt, a JPEG with an inserted EXIF segment, a hand-deflated huge PNG,
 * and libheif's own decode as the HEIC reference. The PDF test needs the two tools on the PATH.
 */
#include "large_pictures.h"
#include "slide_fixtures.h"

#include "slide_render/render_output.h"
#include "slide_render/slide_renderer.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <libheif/heif.h>
#include <zlib.h>

using namespace SlideRender;
namespace Output = SlideRender::RenderOutput;

namespace {

// Renders the second slide of the post fixture at the given size, with zero edge fractions and the
// dark theme.
QImage drawnSlide(QSize size = {540, 675})
{
    const auto slides = SlideFixtures::post();
    return SlideRenderer::render(slides[1].slide, {size.width(), size.height(), EdgeFractions::zero()},
                                 SlideFixtures::darkTheme());
}

QImage translucent(QSize size)
{
    // A non-premultiplied, sRGB-tagged image of red at alpha 100. write must refuse it as PNG,
    // while flattened must remove its alpha.
    QImage image(size, QImage::Format_ARGB32);
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(QColor(255, 0, 0, 100));
    return image;
}

// A quality of −1 leaves the writer at its default. The bytes come back empty if the writer fails.
QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// A JPEG whose EXIF data says "rotate 90° clockwise to show".
QByteArray rotatedJpeg(const QImage& image)
{
    QByteArray jpeg = encoded(image, "jpeg", 95);
    // The TIFF block becomes the EXIF payload once the Exif identifier and its two zero bytes are
    // put in front of it.
    const QByteArray tiff = QByteArray("MM\0\x2A\0\0\0\x08", 8) + QByteArray("\0\x01", 2)
        + QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12) + QByteArray(4, '\0');
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // A JPEG segment length counts its own two bytes but not the marker, hence + 2. It is written
    // big-endian.
    const quint16 length = quint16(payload.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
    // After the JFIF segment that follows the start marker.
    const int jfifLength = (uchar(jpeg[4]) << 8) | uchar(jpeg[5]);
    jpeg.insert(4 + jfifLength, segment);
    return jpeg;
}

// A PNG chunk is a big-endian data length, then the type and data, then a big-endian CRC-32 taken
// over the type and data only.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk;
    const quint32 length = qToBigEndian(quint32(data.size()));
    chunk.append(reinterpret_cast<const char*>(&length), 4);
    const QByteArray body = QByteArray(type, 4) + data;
    chunk.append(body);
    const quint32 crc = qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    chunk.append(reinterpret_cast<const char*>(&crc), 4);
    return chunk;
}

// A valid black-and-white PNG of the given size: tiny on disk, because every
// row is zeros, but more pixels than any picture this module accepts.
QByteArray hugeBilevelPng(quint32 side)
{
    // IHDR begins with the width and height as big-endian 32-bit values, here both `side`.
    QByteArray header;
    for (quint32 v : {side, side}) {
        const quint32 big = qToBigEndian(v);
        header.append(reinterpret_cast<const char*>(&big), 4);
    }
    header.append("\x01\x00\x00\x00\x00", 5); // 1 bit, grey, deflate, no filter, no interlace
    z_stream stream{};
    // Level 1, the fastest, is enough, because rows of zeros compress to almost nothing at any
    // level.
    deflateInit(&stream, 1);
    // One filter byte (0, none) followed by one bit per pixel; at 17000 pixels a side that is 1 +
    // 2125 = 2126 zero bytes.
    const QByteArray row(int((side + 7) / 8 + 1), '\0');
    QByteArray out;
    QByteArray buffer(1 << 16, '\0');
    // Rows are fed to deflate one at a time, so the raw image, 17000 × 2126 bytes or about 36 MB
    // at that size, is never held; only the compressed output grows.
    for (quint32 y = 0; y < side; ++y) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        stream.avail_in = uInt(row.size());
        // Z_FINISH on the last row makes deflate flush everything and close the stream.
        const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means deflate may still have output pending, so the loop repeats
        // until it leaves room to spare.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.constData(), buffer.size() - int(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    // The signature, then IHDR, a single IDAT and an empty IEND make the smallest valid PNG
    // layout.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", out)
        + pngChunk("IEND", {});
}

// A picture of the folder the make_pictures.py beside it fills.
QByteArray picture(const char* name)
{
    // Returns empty bytes when the file is missing; the tests that use it assert the bytes are not
    // empty before relying on them.
    QFile file(QDir(QStringLiteral(SLIDE_PICTURES_DIR)).filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray progressiveJpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Progressive scans exercise the JPEG reader's other decoding path in the cut-short test.
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// libheif's own conversion of the primary image, turned as the file says,
// premultiplied: what the decoder's conversion of the coded planes must match.
QImage libheifPicture(const QByteArray& bytes)
{
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* decoded = nullptr;
    QImage image;
    // The steps run in order and each one only after the previous succeeds; on any failure, image
    // stays null.
    if (heif_context_read_from_memory_without_copy(context, bytes.constData(), size_t(bytes.size()), nullptr).code
            == heif_error_Ok
        && heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok
        && heif_decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
            == heif_error_Ok) {
        int stride = 0;
        const uint8_t* plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
        // The QImage wraps libheif's plane without owning it, so convertToFormat makes the copy
        // that survives heif_image_release below.
        image = QImage(plane, heif_image_get_primary_width(decoded), heif_image_get_primary_height(decoded), stride,
                       QImage::Format_RGBA8888)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    heif_image_release(decoded);
    heif_image_handle_release(handle);
    heif_context_free(context);
    return image;
}

struct ToolResult {
    int exitCode = -1;
    QString output;
};

// Waits up to a minute. A crash yields −1 as the exit code, and only standard output is kept.
ToolResult runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput())};
}

} // namespace

TEST(RenderOutput, FormatsCompareByKindAndQuality)
{
    // The JPEG quality is part of equality, and a JPEG never equals a PNG.
    EXPECT_EQ(Output::Format(Output::Jpeg{0.8}), Output::Format(Output::Jpeg{0.8}));
    EXPECT_NE(Output::Format(Output::Jpeg{0.8}), Output::Format(Output::Jpeg{0.85}));
    EXPECT_NE(Output::Format(Output::Jpeg{0.8}), Output::Format(Output::Png{}));
    EXPECT_EQ(Output::Format(Output::Png{}), Output::Format(Output::Png{}));
}

TEST(RenderOutput, ByteLimitPicksPngThenEachStepOfTheLadder)
{
    const QImage slide = drawnSlide();
    const QByteArray png = *Output::png(slide);
    std::vector<QByteArray> ladder;
    for (double quality : Output::jpegLadder)
        ladder.push_back(*Output::jpeg(slide, quality));

    // With no cap, PNG is chosen outright.
    EXPECT_EQ(Output::image(slide, std::nullopt), (Output::EncodedImage{png, QStringLiteral("png")}));
    // A cap equal to the PNG size still picks PNG, so the cap is inclusive.
    EXPECT_EQ(Output::image(slide, png.size()), (Output::EncodedImage{png, QStringLiteral("png")}));
    // The ladder can only be reached if the PNG is larger than the first JPEG step, so the test
    // stops early if the slide does not bear that out.
    ASSERT_GT(png.size(), ladder[0].size()) << "a photo slide is larger as PNG";
    for (size_t step = 0; step < ladder.size(); ++step) {
        // Each step must be strictly smaller than the one before, or a cap could be met by two
        // steps and the chosen step would be ambiguous.
        ASSERT_TRUE(step == 0 || ladder[step].size() < ladder[step - 1].size()) << step;
        // A cap that the step just meets and every earlier step misses.
        EXPECT_EQ(Output::image(slide, ladder[step].size()), (Output::EncodedImage{ladder[step], QStringLiteral("jpg")}))
            << "step " << step;
    }
    // One byte under the smallest step fits nothing, so no image results. The same holds for a
    // negative cap and for a null image.
    EXPECT_FALSE(Output::image(slide, ladder.back().size() - 1));
    EXPECT_FALSE(Output::image(slide, -1));
    EXPECT_FALSE(Output::image(QImage(), std::nullopt));
}

TEST(RenderOutput, PngLevelIsFixed)
{
    // Same image, same bytes: the PNG-or-JPEG choice under a cap cannot
    // depend on the machine's defaults.
    const QImage slide = drawnSlide({270, 338});
    // A copy is a separate QImage with the same pixels, and it must encode to the same bytes.
    EXPECT_EQ(*Output::png(slide), *Output::png(slide.copy()));
    // Output::png must give exactly what Qt's PNG writer gives at quality 33.
    EXPECT_EQ(*Output::png(slide), encoded(slide, "png", 33));
}

TEST(RenderOutput, WriteChecksWhatItWrote)
{
    QTemporaryDir dir;
    const QImage slide = drawnSlide();
    struct Case {
        const char* name;
        QImage image;
        Output::Format format;
        std::optional<RenderError> error;
    };
    // write reads back what it wrote. Alpha in a PNG and a missing colour space both fail that
    // check, while a missing folder or a null image means nothing is written.
    const Case cases[] = {
        {"slide.png", slide, Output::Png{}, std::nullopt},
        {"slide.jpg", slide, Output::Jpeg{0.8}, std::nullopt},
        {"alpha.png", translucent({40, 30}), Output::Png{}, RenderError::verificationFailed},
        {"flattened.png", Output::flattened(translucent({40, 30}), RenderColor::white()), Output::Png{}, std::nullopt},
        {"untagged.png", QImage(40, 30, QImage::Format_RGB32), Output::Png{}, RenderError::verificationFailed},
        {"missing-folder/x.png", slide, Output::Png{}, RenderError::couldNotWrite},
        {"null.png", QImage(), Output::Png{}, RenderError::couldNotWrite},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        EXPECT_EQ(Output::write(c.image, path, c.format), c.error) << c.name;
        // A file that fails verification is left on disk; only couldNotWrite leaves no file.
        EXPECT_EQ(QFile::exists(path), c.error != RenderError::couldNotWrite) << c.name << ": the file stays";
    }
    EXPECT_EQ(description(RenderError::verificationFailed),
              QStringLiteral("The written image failed its size, colour or transparency check."));
}

TEST(RenderOutput, FlattenedLaysTransparencyOntoTheColour)
{
    const QImage flat = Output::flattened(translucent({10, 10}), RenderColor::white());
    ASSERT_FALSE(flat.isNull());
    EXPECT_FALSE(flat.hasAlphaChannel());
    EXPECT_EQ(flat.colorSpace(), QColorSpace(QColorSpace::SRgb));
    const QRgb pixel = flat.pixel(5, 5);
    // Red is 255 on both layers, so it stays 255.
    EXPECT_NEAR(qRed(pixel), 255, 1);
    EXPECT_NEAR(qGreen(pixel), 155, 2); // 100/255 red over white
    // A null image flattens to a null image.
    EXPECT_TRUE(Output::flattened(QImage(), RenderColor::white()).isNull());
}

TEST(RenderOutput, PdfHasOnePageOfEachImageSizeAndOnlyTheGivenInformation)
{
    QTemporaryDir dir;
    const QList<QImage> pages = {drawnSlide({300, 200}), drawnSlide({200, 300}), drawnSlide({250, 250})};
    const QString untitled = dir.filePath(QStringLiteral("untitled.pdf"));
    const QString titled = dir.filePath(QStringLiteral("titled.pdf"));
    const auto plain = Output::pdf(pages, std::nullopt);
    const QString title = QStringLiteral("Launch day — «ünïcode» (really) 🚀");
    const auto named = Output::pdf(pages, title);
    ASSERT_TRUE(plain && named);
    // Two runs over the same pages must give byte-identical PDFs, so the output can hold nothing
    // that varies between runs.
    EXPECT_EQ(*Output::pdf(pages, std::nullopt), *plain) << "no dates or ids: same pages, same bytes";
    for (const auto& [path, bytes] : {std::pair{untitled, *plain}, std::pair{titled, *named}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // -f 1 -l 3 makes pdfinfo print the size of each of pages 1 through 3.
    const ToolResult info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                 QStringLiteral("-l"), QStringLiteral("3"), untitled});
    ASSERT_EQ(info.exitCode, 0) << info.output.toStdString();
    EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+300 x 200 pts"))));
    EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+200 x 300 pts"))));
    EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Page\\s+3 size:\\s+250 x 250 pts"))));
    // Creator is the only information field written when there is no title.
    EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Creator:\\s+SlideRender\\n"))));
    for (const char* absent : {"Title:", "Producer:", "CreationDate:", "ModDate:"})
        EXPECT_FALSE(info.output.contains(QLatin1String(absent))) << absent;

    const ToolResult withTitle = runTool(QStringLiteral("pdfinfo"), {titled});
    ASSERT_EQ(withTitle.exitCode, 0);
    // The title is escaped because its parentheses and other characters are special in a regular
    // expression. It also checks that non-ASCII text and the emoji survive into the PDF.
    EXPECT_TRUE(withTitle.output.contains(
        QRegularExpression(QStringLiteral("Title:\\s+") + QRegularExpression::escape(title) + QStringLiteral("\n"))))
        << withTitle.output.toStdString();

    // Drawn back at one pixel per point, every page is its image.
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // At 72 dpi one point is one pixel, so a 300 × 200-point page comes back as 300 × 200 pixels,
    // written as prefix-1.png and so on.
    ASSERT_EQ(runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                   untitled, prefix})
                  .exitCode,
              0);
    for (int page = 0; page < pages.size(); ++page) {
        const QImage back(QStringLiteral("%1-%2.png").arg(prefix).arg(page + 1));
        ASSERT_EQ(back.size(), pages[page].size()) << page;
        // The viewer smooths the image a little at edges and text; flat
        // areas keep their colour.
        EXPECT_LT(SlideFixtures::meanDifference(back, pages[page]), 8.0) << page;
        // A pixel at the middle of the width, two rows down, lies in a flat area, so its colour
        // must survive within 3.
        const QRgb drawn = pages[page].pixel(pages[page].width() / 2, 2);
        const QRgb shown = back.pixel(back.width() / 2, 2);
        EXPECT_NEAR(qRed(shown), qRed(drawn), 3) << page;
        EXPECT_NEAR(qBlue(shown), qBlue(drawn), 3) << page;
    }
    // An empty page list gives no PDF.
    EXPECT_FALSE(Output::pdf({}, title));
}

TEST(RenderOutput, LoadsPicturesBoundedAndUpright)
{
    const QImage photo = SlideFixtures::photo(4000, 3000);
    // 4000 × 3000 with its longer side bounded to 2400 comes out as 2400 × 1800.
    const QImage bounded = Output::loadImage(encoded(photo, "jpeg", 90), 2400);
    EXPECT_EQ(bounded.size(), QSize(2400, 1800));
    EXPECT_EQ(bounded.format(), QImage::Format_RGB32);
    EXPECT_EQ(bounded.colorSpace(), QColorSpace(QColorSpace::SRgb));
    // fullResolution keeps the full 4000 × 3000.
    EXPECT_EQ(Output::loadImage(encoded(photo, "png"), Output::fullResolution).size(), QSize(4000, 3000));

    // Top quarter green: shown rotated clockwise, green is on the right.
    QImage sideways(300, 200, QImage::Format_RGB32);
    sideways.fill(Qt::red);
    QPainter(&sideways).fillRect(QRect(0, 0, 300, 50), QColor(0, 255, 0));
    // Turning clockwise sends the green top quarter to the right side. The 300 × 200 image becomes
    // 200 × 300, and x 195 lies in that green strip.
    const QImage upright = Output::loadImage(rotatedJpeg(sideways), 2400);
    ASSERT_EQ(upright.size(), QSize(200, 300));
    EXPECT_GT(qGreen(upright.pixel(195, 150)), 200);
    EXPECT_LT(qGreen(upright.pixel(5, 150)), 60);

    const QImage withAlpha = Output::loadImage(encoded(translucent({30, 20}), "png"), 2400);
    EXPECT_TRUE(withAlpha.hasAlphaChannel()) << "flattening is the caller's choice";

    QImage p3(20, 20, QImage::Format_RGB32);
    p3.fill(QColor(255, 0, 0));
    // Full red in Display P3 lies outside sRGB, so after conversion it must clip to sRGB red.
    p3.setColorSpace(QColorSpace::DisplayP3);
    const QImage converted = Output::loadImage(encoded(p3, "png"), 2400);
    EXPECT_EQ(converted.colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_GT(qRed(converted.pixel(10, 10)), 250);
    EXPECT_LT(qGreen(converted.pixel(10, 10)), 10) << "P3 red lies beyond sRGB red and clips to it";
}

TEST(RenderOutput, ReadsHeic)
{
    // 64 × 48, as a phone writes it: the top quarter white, the rest green.
    QFile picture(QDir(QStringLiteral(SLIDE_PICTURES_DIR)).filePath(QStringLiteral("screenshot.heic")));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    const QByteArray file = picture.readAll();
    // A longer side of 32 halves the 64 × 48 picture to 32 × 24.
    const QImage image = Output::loadImage(file, 32);
    ASSERT_EQ(image.size(), QSize(32, 24));
    EXPECT_EQ(image.colorSpace(), QColorSpace(QColorSpace::SRgb));
    const QRgb green = image.pixel(16, 16);
    EXPECT_NEAR(qRed(green), 30, 12);
    EXPECT_NEAR(qGreen(green), 160, 12);
    EXPECT_NEAR(qBlue(green), 90, 12);
    EXPECT_GT(qRed(image.pixel(16, 1)), 220);
    // Half a file must give a null image, not a partial picture.
    EXPECT_TRUE(Output::loadImage(file.left(file.size() / 2), 2400).isNull());
}

TEST(RenderOutput, RefusesWhatIsNoWholePicture)
{
    const QImage photo = SlideFixtures::photo(600, 400);
    const QByteArray jpeg = encoded(photo, "jpeg", 90);
    const QByteArray png = encoded(photo, "png");
    QByteArray damaged = png;
    // Every seventh byte from offset 100 is flipped. The signature and IHDR, the first 33 bytes,
    // stay intact, so the file still reads as a PNG while its data is broken.
    for (qsizetype i = 100; i < damaged.size(); i += 7)
        damaged[i] = char(damaged[i] ^ 0x5A);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"text", QByteArray("This is not a picture at all.\n")},
        {"empty", QByteArray()},
        {"truncated JPEG", jpeg.left(jpeg.size() * 2 / 3)},
        {"truncated PNG", png.left(png.size() * 2 / 3)},
        {"damaged PNG", damaged},
        {"header only", png.left(40)},
        {"more pixels than full resolution", hugeBilevelPng(17000)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Output::loadImage(c.bytes, 2400).isNull()) << c.name;
    EXPECT_FALSE(Output::loadImage(jpeg, 2400).isNull());
    // A bound of 0 pixels gives a null image even for a good file.
    EXPECT_TRUE(Output::loadImage(jpeg, 0).isNull());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    file.close();
    // The path overload bounds the same way: 600 × 400 at 300 becomes 300 × 200, and a missing
    // file gives a null image.
    EXPECT_EQ(Output::loadImage(path, 300).size(), QSize(300, 200));
    EXPECT_TRUE(Output::loadImage(dir.filePath(QStringLiteral("absent.jpg")), 300).isNull());
}

// A download that stopped leaves the start of a file: its header promises
// rows its data no longer holds. Every reader must refuse it rather than
// fill the rest in, and a phone's photo must not pass on the strength of the
// whole thumbnail in its EXIF data.
TEST(RenderOutput, RefusesPicturesCutShort)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QImage photo = SlideFixtures::photo(600, 400);
    const Case cases[] = {
        {"phone JPEG with an EXIF thumbnail", picture("phone.jpg")},
        {"progressive JPEG", progressiveJpeg(photo)},
        {"PNG", encoded(photo, "png")},
        {"24-bit BMP", picture("photo-24.bmp")},
        {"32-bit BMP", picture("photo-32.bmp")},
        {"8-bit palette BMP", picture("photo-8.bmp")},
        {"1-bit BMP", picture("photo-1.bmp")},
        {"run-length BMP", LargePictures::runLengthBmp({300, 200})},
        {"GIF", picture("photo.gif")},
        {"PPM", picture("photo.ppm")},
        {"PGM", picture("photo.pgm")},
        {"PBM", picture("photo.pbm")},
        {"XBM", picture("photo.xbm")},
        {"HEIC", picture("photo.heic")},
        {"HEIC grid turned by its rotation box", picture("grid-turned.heic")},
        {"10-bit HEIC", picture("photo-10bit.heic")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        EXPECT_FALSE(Output::loadImage(c.bytes, 2400).isNull()) << "whole";
        // Keeping 90% leaves most rows present, so a reader that filled in the missing rest would
        // wrongly pass there.
        for (const double kept : {0.5, 0.9}) {
            EXPECT_TRUE(Output::loadImage(c.bytes.left(qsizetype(double(c.bytes.size()) * kept)), 2400).isNull())
                << "cut at " << kept;
        }
    }
}

// HEIC is read as libheif's planes and interleaved a row at a time: the
// colours are libheif's own, whatever the bit depth, matrix, range, chroma or
// alpha, and the picture is turned and mirrored as its rotation and mirror
// boxes say. Each shows a white band across the top of the scene and a red one
// down its left side (make_pictures.py).
TEST(RenderOutput, ReadsHeicAsLibheifConvertsIt)
{
    enum class Side { top, bottom, left, right };
    struct Case {
        const char* file;
        QSize size;
        Side white; // where the scene's top is shown
        Side red;   // and its left side
        bool grey = false;
    };
    const Case cases[] = {
        {"photo.heic", {98, 62}, Side::top, Side::left},
        {"photo-odd.heic", {97, 61}, Side::top, Side::left},
        {"photo-422.heic", {98, 62}, Side::top, Side::left},
        {"photo-444.heic", {98, 62}, Side::top, Side::left},
        {"photo-10bit.heic", {98, 62}, Side::top, Side::left},
        {"photo-bt709-limited.heic", {98, 62}, Side::top, Side::left},
        {"photo-grey.heic", {98, 62}, Side::top, Side::left, true},
        {"photo-alpha.heic", {98, 62}, Side::top, Side::left},
        {"photo-turned.heic", {62, 98}, Side::left, Side::bottom},
        {"photo-mirrored.heic", {98, 62}, Side::top, Side::right},
        {"photo-turned-mirrored.heic", {62, 98}, Side::left, Side::top},
        {"photo-cropped-turned.heic", {50, 80}, Side::left, Side::bottom}, // turned by libheif
        {"grid-turned.heic", {700, 1100}, Side::right, Side::top},
    };
    // Each point lies one pixel in from the middle of an edge; for 98 × 62, the top point is (49,
    // 1) and the right point is (96, 31).
    const auto middleOf = [](Side side, QSize size) {
        switch (side) {
        case Side::top:
            return QPoint(size.width() / 2, 1);
        case Side::bottom:
            return QPoint(size.width() / 2, size.height() - 2);
        case Side::left:
            return QPoint(1, size.height() / 2);
        case Side::right:
            return QPoint(size.width() - 2, size.height() / 2);
        }
        return QPoint();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = picture(c.file);
        const QImage reference = libheifPicture(bytes);
        const QImage read = Output::loadImage(bytes, Output::fullResolution);
        // The reference must have the expected size too, or a wrong fixture would pass unnoticed.
        ASSERT_EQ(reference.size(), c.size);
        ASSERT_EQ(read.size(), c.size);
        // The libheif reference is premultiplied, so the decoded image is converted to the same
        // form before comparing.
        const QImage ours = read.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        qint64 total = 0;
        int worst = 0;
        for (int y = 0; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x) {
                const QRgb a = ours.pixel(x, y);
                const QRgb b = reference.pixel(x, y);
                for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b), qAlpha(a) - qAlpha(b)}) {
                    total += std::abs(d);
                    worst = std::max(worst, std::abs(d));
                }
            }
        }
        // The mean absolute difference over all four channels must stay under 1 level, and no
        // single channel may differ by more than 8.
        EXPECT_LT(double(total) / (double(c.size.width()) * c.size.height() * 4), 1.0);
        EXPECT_LE(worst, 8);
        if (read.hasAlphaChannel())
            continue; // the scene shows through less at one end
        // The white band is sampled where the scene's top should appear after any turning or
        // mirroring, and the red band where its left side should appear.
        const QColor white = read.pixelColor(middleOf(c.white, c.size));
        const QColor red = read.pixelColor(middleOf(c.red, c.size));
        EXPECT_GT(std::min({white.red(), white.green(), white.blue()}), 200) << "the scene's top";
        // A grey picture has no red band to check.
        if (!c.grey) {
            EXPECT_TRUE(red.red() > 150 && red.green() < 80) << "the scene's left side";
        }
    }
}
