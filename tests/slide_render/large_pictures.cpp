/*
 * Builds the encoded picture files that the slide decoder's budget tests read. PNG and JPEG come
 * from libpng and libjpeg, run-length BMP and GIF are laid out byte by byte, WebP comes from
 * libwebp, and TIFF comes from libtiff through a temporary file. HEIC is made by patching the
 * declared sizes of a fixture file. The PNG, JPEG, BMP and TIFF writers emit each row from two
 * prepared rows of 64-pixel squares, so they never hold the whole bitmap. A generator that fails
 * returns an empty QByteArray, which the reading test checks for before decoding. table builds its
 * list once, on first call; reported builds its larger list again on each call.
 */
#include "large_pictures.h"

#include <QDir>
#include <QFile>
#include <QRgb>
#include <QTemporaryDir>
#include <QtEndian>

#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace LargePictures {

namespace {

// Squares of 64 pixels in two tones: rows repeat for 64 rows at a time, so
// the files stay small, as screenshots of flat colour do.
bool isLightSquare(int x, int y)
{
    // The square at the origin is light. For example, x 70 and y 10 give 1 + 0, an odd sum, so
    // dark; x 10 and y 10 give 0, so light.
    return ((x / 64) + (y / 64)) % 2 == 0;
}

enum class Png { grey, colour, paletteWithTransparency };

// This is libpng's write callback. The io pointer is the QByteArray handed to png_set_write_fn,
// and each piece of output libpng produces is appended to it.
void appendToBytes(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// The output goes to memory, so there is nothing to flush, but libpng still takes a flush
// function.
void flushNothing(png_structp) {}

QByteArray pngFile(QSize size, Png kind, bool interlaced)
{
    QByteArray bytes;
    // With no error functions given, libpng's default handling reports an error by jumping back to
    // png_jmpbuf, which is set just below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // After any libpng error inside a later call, control comes back here with setjmp returning
    // nonzero. The structs are destroyed and empty bytes are returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendToBytes, flushNothing);
    // The palette type stores one 8-bit index per pixel.
    const int colorType = kind == Png::grey ? PNG_COLOR_TYPE_GRAY : kind == Png::colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE;
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), 8, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The two-entry palette gets a tRNS table: index 0, used for light squares, stays opaque,
    // while index 1, used for dark squares, gets alpha 96. The squares therefore differ in alpha
    // as well as in colour.
    if (kind == Png::paletteWithTransparency) {
        png_color palette[2] = {{230, 60, 40}, {20, 90, 200}};
        png_byte alpha[2] = {255, 96};
        png_set_PLTE(png, info, palette, 2);
        png_set_tRNS(png, info, alpha, 2, nullptr);
    }
    // With the Up filter, a row equal to the one above it filters to zeros. Each 64-row band
    // therefore compresses to almost nothing, even at maximum compression level 9.
    png_set_filter(png, 0, PNG_FILTER_UP);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // png_set_interlace_handling returns the number of Adam7 passes. libpng expects every row to
    // be written once in each pass and picks out that pass's pixels itself, hence the outer loop
    // below.
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    // Grey and palette pixels are one byte each; RGB pixels are three.
    const int channels = kind == Png::colour ? 3 : 1;
    // The two rows the squares make, each repeated for 64 rows.
    std::vector<png_byte> bands[2];
    for (int band = 0; band < 2; ++band) {
        // The multiplication is done in size_t, so a wide row cannot overflow int.
        bands[band].resize(size_t(size.width()) * size_t(channels));
        for (int x = 0; x < size.width(); ++x) {
            // band * 64 gives y 0 or y 64. isLightSquare only looks at the parity of y / 64, so
            // these two rows stand for every band.
            const bool light = isLightSquare(x, band * 64);
            png_byte* pixel = bands[band].data() + size_t(x) * size_t(channels);
            if (kind == Png::grey) {
                pixel[0] = light ? 200 : 40;
            } else if (kind == Png::colour) {
                pixel[0] = light ? 240 : 30;
                pixel[1] = light ? 180 : 60;
                pixel[2] = light ? 40 : 150;
            } else {
                // These are palette indices, not grey levels: 0 for light and 1 for dark.
                pixel[0] = light ? 0 : 1;
            }
        }
    }
    // Row y reuses band (y / 64) % 2; for example, y 130 gives 2 % 2, band 0.
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < size.height(); ++y)
            png_write_row(png, bands[(y / 64) % 2].data());
    }
    // png_write_end must follow the last row of the last pass, or the IDAT stream is left
    // unterminated.
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

enum class Jpeg { grey, colour, progressiveFullChroma };

// manager comes first, so the jpeg_error_mgr pointer libjpeg holds in info->err can be cast back
// to this struct to reach jump.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// This replaces libjpeg's default error_exit, which ends the process, with a jump back into
// jpegFile.
void jpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

QByteArray jpegFile(QSize size, Jpeg kind)
{
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    // jpeg_mem_dest fills these with a buffer that libjpeg allocates with malloc, so both the
    // error path and the normal path release it with free.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // On a libjpeg error, control resumes here: the compressor and any partly written buffer are
    // released, and empty bytes are returned.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = kind == Jpeg::grey ? 1 : 3;
    info.in_color_space = kind == Jpeg::grey ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so that field must be set first; quality 90 is
    // applied after the defaults, which would otherwise reset it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    // Setting sampling factor 1 on all three components turns off chroma subsampling. Combined
    // with progressive scans, this is the JPEG kind the table expects refused at 7000 a side but
    // read at the 8K screenshot size.
    if (kind == Jpeg::progressiveFullChroma) {
        for (int c = 0; c < 3; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> bands[2];
    for (int band = 0; band < 2; ++band) {
        bands[band].resize(size_t(size.width()) * size_t(info.input_components));
        for (int x = 0; x < size.width(); ++x) {
            const bool light = isLightSquare(x, band * 64);
            JSAMPLE* pixel = bands[band].data() + size_t(x) * size_t(info.input_components);
            if (kind == Jpeg::grey) {
                pixel[0] = light ? 200 : 40;
            } else {
                pixel[0] = light ? 240 : 30;
                pixel[1] = light ? 180 : 60;
                pixel[2] = light ? 40 : 150;
            }
        }
    }
    // next_scanline advances by one with each jpeg_write_scanlines call, so it serves as the row
    // index for choosing a band.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {bands[(info.next_scanline / 64) % 2].data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied into the QByteArray before libjpeg's buffer is freed.
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

// Writes the low `length` bytes of value, least significant first; for example, 0x0102 with length
// 2 gives the bytes 02 01.
void appendLittle(QByteArray& bytes, quint32 value, int length)
{
    for (int i = 0; i < length; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// Runs of 64 pixels, in two colours.
QByteArray runLengthBmpFile(QSize size)
{
    // RLE8 encoded runs are pairs of a count and a palette index. Each run covers one square's
    // width, and the last run of a row is cut to the width that remains. For 8700 pixels that is
    // 135 runs of 64 and one of 60.
    QByteArray pixels;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); x += 64) {
            pixels.append(char(std::min(64, size.width() - x)));
            // Trailing comment: BMP stores rows bottom-up, so stored row y is picture row height −
            // 1 − y.
            pixels.append(char(isLightSquare(x, size.height() - 1 - y) ? 1 : 0)); // bottom row first
        }
        pixels.append("\0\0", 2); // end of row
    }
    pixels.append("\0\1", 2); // end of picture
    // The 14-byte file header, the 40-byte info header and two palette entries of four bytes each
    // make 62 bytes before the pixels.
    constexpr quint32 headers = 14 + 40 + 2 * 4;
    QByteArray bytes("BM");
    // The total file size, then a reserved zero, then the offset of the pixel data.
    appendLittle(bytes, headers + quint32(pixels.size()), 4);
    appendLittle(bytes, 0, 4);
    appendLittle(bytes, headers, 4);
    // The info header's own size, followed by width and height. A positive height marks the rows
    // as stored bottom-up.
    appendLittle(bytes, 40, 4);
    appendLittle(bytes, quint32(size.width()), 4);
    appendLittle(bytes, quint32(size.height()), 4);
    appendLittle(bytes, 1, 2);  // planes
    appendLittle(bytes, 8, 2);  // bits a pixel
    appendLittle(bytes, 1, 4);  // BI_RLE8
    // For run-length data, the image size field must hold the byte count of the encoded pixels.
    appendLittle(bytes, quint32(pixels.size()), 4);
    // The horizontal and vertical resolution fields, in pixels per metre.
    appendLittle(bytes, 2835, 4);
    appendLittle(bytes, 2835, 4);
    appendLittle(bytes, 2, 4); // colours used
    // The count of important colours.
    appendLittle(bytes, 2, 4);
    appendLittle(bytes, 0x001E3C96, 4); // the dark colour, then the light one
    appendLittle(bytes, 0x00F0B428, 4);
    return bytes + pixels;
}

// A GIF whose screen is `size` and whose one frame is a single pixel: the
// reader fills the whole screen all the same.
QByteArray gifScreen(QSize size)
{
    // The logical screen width and height, little-endian, follow the signature; these are the
    // sizes the reader allocates for.
    QByteArray bytes("GIF89a");
    appendLittle(bytes, quint32(size.width()), 2);
    appendLittle(bytes, quint32(size.height()), 2);
    bytes.append(char(0x80)); // a global table of two colours
    bytes.append(char(0));    // background colour
    // The pixel aspect ratio byte, left at zero.
    bytes.append(char(0));
    // The two three-byte entries of the global colour table.
    bytes.append("\xE6\x3C\x28\x14\x5A\xC8", 6);
    // An image descriptor for a one-pixel frame at the top left, with no local colour table.
    bytes.append(',');
    appendLittle(bytes, 0, 2);
    appendLittle(bytes, 0, 2);
    appendLittle(bytes, 1, 2);
    appendLittle(bytes, 1, 2);
    bytes.append(char(0));
    // Codes of 3 bits: clear (4), colour 1, end (5), packed from the low bit.
    bytes.append(char(2)); // minimum code size
    bytes.append(char(2)); // two bytes of data
    bytes.append(char(0x4C)).append(char(0x01)); // 100 001 101
    // A zero-length block ends the image data, and ';' ends the file.
    bytes.append(char(0));
    bytes.append(';');
    return bytes;
}

QByteArray pictureFile(const char* name)
{
    // SLIDE_PICTURES_DIR comes from the build. A missing file gives empty bytes, which the tests'
    // non-empty checks report.
    QFile file(QDir(QStringLiteral(SLIDE_PICTURES_DIR)).filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fixture HEIC with every size it declares changed: the reader must
// refuse it from those alone.
QByteArray heicDeclaring(QSize size)
{
    QByteArray bytes = pictureFile("screenshot.heic");
    if (bytes.isEmpty())
        return {};
    const quint32 sides[2] = {qToBigEndian(quint32(size.width())), qToBigEndian(quint32(size.height()))};
    // An ispe property is a full box: after its four type bytes come four bytes of version and
    // flags, then a 32-bit big-endian width and height. Eight bytes are therefore replaced at box
    // + 8. The loop patches every occurrence, including those of grid tiles.
    for (qsizetype box = bytes.indexOf("ispe"); box >= 0; box = bytes.indexOf("ispe", box + 1))
        bytes.replace(box + 8, 8, QByteArray(reinterpret_cast<const char*>(sides), 8));
    return bytes;
}

enum class Webp { lossy, lossless };

// A WebP of the squares in the colour PNG's two colours, coded straight from
// the planes of a lossy picture or the pixels of a lossless one, at
// libwebp's fastest setting.
QByteArray webpFile(QSize size, Webp kind)
{
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture))
        return {};
    // Method 0 is libwebp's fastest. With lossless on, quality 0 likewise asks for the least
    // effort.
    config.method = 0;
    config.lossless = kind == Webp::lossless;
    config.quality = kind == Webp::lossless ? 0 : 75;
    // use_argb decides what WebPPictureAlloc provides: one ARGB buffer for lossless, or Y, U and V
    // planes for lossy.
    picture.use_argb = kind == Webp::lossless;
    picture.width = size.width();
    picture.height = size.height();
    if (!WebPPictureAlloc(&picture))
        return {};
    const QRgb light = qRgb(240, 180, 40);
    const QRgb dark = qRgb(30, 60, 150);
    // BT.601 with studio swing, as libwebp converts RGB.
    const auto y = [](QRgb c) { return uint8_t(std::lround(16 + 0.257 * qRed(c) + 0.504 * qGreen(c) + 0.098 * qBlue(c))); };
    const auto u = [](QRgb c) { return uint8_t(std::lround(128 - 0.148 * qRed(c) - 0.291 * qGreen(c) + 0.439 * qBlue(c))); };
    const auto v = [](QRgb c) { return uint8_t(std::lround(128 + 0.439 * qRed(c) - 0.368 * qGreen(c) - 0.071 * qBlue(c))); };
    // block maps plane coordinates back to picture pixels. For a chroma plane with block 2, sample
    // (40, 10) is tested as pixel (80, 20), so the chroma squares line up with the luma squares.
    const auto fill = [](auto* plane, int stride, int width, int height, int block, auto lightValue, auto darkValue) {
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x)
                plane[row * stride + x] = isLightSquare(x * block, row * block) ? lightValue : darkValue;
    };
    if (kind == Webp::lossless) {
        // QRgb and libwebp's argb words share the 0xAARRGGBB layout, so the colours go in
        // unchanged.
        fill(picture.argb, picture.argb_stride, picture.width, picture.height, 1, uint32_t(light), uint32_t(dark));
    } else {
        // The chroma planes are half size, rounded up, so an odd width such as 7681 still gets
        // 3841 samples.
        const int chromaWidth = (picture.width + 1) / 2;
        const int chromaHeight = (picture.height + 1) / 2;
        fill(picture.y, picture.y_stride, picture.width, picture.height, 1, y(light), y(dark));
        fill(picture.u, picture.uv_stride, chromaWidth, chromaHeight, 2, u(light), u(dark));
        fill(picture.v, picture.uv_stride, chromaWidth, chromaHeight, 2, v(light), v(dark));
    }
    // The memory writer collects the encoder's output through the WebPMemoryWrite callback set on
    // the picture.
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool encoded = WebPEncode(&config, &picture);
    // The picture's planes are freed first; the encoded bytes live in the writer until
    // WebPMemoryWriterClear.
    WebPPictureFree(&picture);
    QByteArray bytes = encoded ? QByteArray(reinterpret_cast<const char*>(writer.mem), qsizetype(writer.size)) : QByteArray();
    WebPMemoryWriterClear(&writer);
    return bytes;
}

// A lossless WebP of one colour whose header declares `size`: its pixels
// cost no bits, but the decoder must refuse it from the header alone.
QByteArray losslessWebpDeclaring(QSize size)
{
    const uint32_t pixel = 0xFF1E3C96;
    uint8_t* out = nullptr;
    // A 1 × 1 picture with a stride of 4 bytes; the returned length is 0 if encoding fails, and
    // that leaves the bytes too short for the check below.
    const size_t length = WebPEncodeLosslessBGRA(reinterpret_cast<const uint8_t*>(&pixel), 1, 1, 4, &out);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(length));
    WebPFree(out);
    // The VP8L header after the file's and the chunk's: a signature byte,
    // then 14 bits each of width − 1 and height − 1.
    constexpr qsizetype header = 20;
    // The RIFF header takes 12 bytes and the chunk's fourcc and size take 8 more, so the VP8L data
    // starts at 20. If the layout is not the one expected, empty bytes are returned instead of
    // patching the wrong place.
    if (bytes.size() < header + 5 || bytes.mid(12, 4) != "VP8L" || uchar(bytes[header]) != 0x2F)
        return {};
    // The four bytes after the signature hold width − 1 in the low 14 bits and height − 1 in the
    // next 14. The top four bits hold further header flags.
    quint32 bits = qFromLittleEndian<quint32>(bytes.constData() + header + 1);
    // The mask keeps the top four bits and clears the 28 size bits before the new sizes go in;
    // 16383 a side is written as 16382 in each field.
    bits = (bits & ~0x0FFFFFFFu) | quint32(size.width() - 1) | quint32(size.height() - 1) << 14;
    qToLittleEndian(bits, bytes.data() + header + 1);
    return bytes;
}

enum class Tiff { colourStrips, greyOneStrip, tileDeclared };

// An LZW TIFF written by libtiff to a file: RGB squares in strips of
// libtiff's default size, grey squares in one strip, or one tile of the
// whole `size` holding a few bytes only.
QByteArray tiffFile(QSize size, Tiff kind)
{
    // libtiff writes to a path. The temporary folder and its file are removed when folder goes out
    // of scope, after the bytes have been read back.
    QTemporaryDir folder;
    const QByteArray path = QDir(folder.path()).filePath(QStringLiteral("large.tif")).toLocal8Bit();
    TIFF* tiff = TIFFOpen(path.constData(), "w");
    if (!tiff)
        return {};
    const bool grey = kind == Tiff::greyOneStrip;
    const auto width = uint32_t(size.width());
    const auto height = uint32_t(size.height());
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, grey ? 1 : 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    bool written = true;
    // The header declares one tile as large as the whole picture, yet only 16 raw bytes are
    // written for it, so the declared size alone must make the reader refuse.
    if (kind == Tiff::tileDeclared) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, height);
        char data[16] = {};
        // TIFFWriteRawTile stores the bytes as given and returns −1 on failure.
        written = TIFFWriteRawTile(tiff, 0, data, sizeof data) >= 0;
    } else {
        // Colour rows go in strips of the size libtiff picks. Grey rows all go in one strip, so a
        // reader that decodes whole strips would need the full bitmap at once.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, grey ? height : TIFFDefaultStripSize(tiff, 0));
        const int channels = grey ? 1 : 3;
        std::vector<uint8_t> bands[2];
        for (int band = 0; band < 2; ++band) {
            bands[band].resize(size_t(width) * size_t(channels));
            for (uint32_t x = 0; x < width; ++x) {
                const bool light = isLightSquare(int(x), band * 64);
                uint8_t* pixel = bands[band].data() + size_t(x) * size_t(channels);
                if (grey) {
                    pixel[0] = light ? 200 : 40;
                } else {
                    pixel[0] = light ? 240 : 30;
                    pixel[1] = light ? 180 : 60;
                    pixel[2] = light ? 40 : 150;
                }
            }
        }
        // Writing stops at the first failed scanline, and the empty result then marks the file as
        // not made.
        for (uint32_t y = 0; written && y < height; ++y)
            written = TIFFWriteScanline(tiff, bands[(y / 64) % 2].data(), y, 0) >= 0;
    }
    // TIFFClose writes the directory and closes the file; only after that is the file complete
    // enough to read back.
    TIFFClose(tiff);
    QFile file(QString::fromLocal8Bit(path));
    return written && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr QSize underWhole(8600, 8600); // decoded whole at 4 bytes a pixel: just under the budget
constexpr QSize gifUnder(6000, 6000);   // a GIF holds its screen twice
constexpr QSize gifOver(6200, 6200);
constexpr QSize screen8k(7680, 4320);
// 7680 × 4320 with its longer side scaled to 2400 gives 4320 × 2400 / 7680 = 1350.
constexpr QSize read8k(2400, 1350);
constexpr QSize readSquare(readPixels, readPixels);
constexpr QSize photo48(8064, 6048); // a phone's photo at its highest setting
// 6048 / 8064 is 0.75, so a longer side of 2400 gives 1800.
constexpr QSize read48(2400, 1800);

} // namespace

const QList<Picture>& table()
{
    // Built on the first call and kept for later ones. Each entry gives a name, the bytes, the
    // declared size, whether the decoder must refuse the picture, and the exact size expected at
    // readPixels. An empty size skips the size and pixel checks; the 10-bit HEIC's 5664 × 4248 is
    // also 4:3, so it shares read48.
    static const QList<Picture> pictures = {
        {"grey PNG, just under the budget whole", pngFile(underWhole, Png::grey, false), underWhole, false, readSquare},
        {"grey PNG, just over the budget whole", pngFile(overWhole, Png::grey, false), overWhole, false, readSquare},
        {"colour PNG, just over", pngFile(overWhole, Png::colour, false), overWhole, false, readSquare},
        {"palette PNG with transparency, just over", pngFile(overWhole, Png::paletteWithTransparency, false), overWhole,
         false, readSquare},
        {"interlaced grey PNG, just over", pngFile(overWhole, Png::grey, true), overWhole, true, {}},
        {"interlaced colour PNG", pngFile({640, 400}, Png::colour, true), {640, 400}, false, {640, 400}},
        {"grey JPEG, just over", jpegFile(overWhole, Jpeg::grey), overWhole, false, readSquare},
        {"colour JPEG, just over", jpegFile(overWhole, Jpeg::colour), overWhole, false, readSquare},
        {"progressive JPEG without chroma subsampling, over", jpegFile({7000, 7000}, Jpeg::progressiveFullChroma),
         {7000, 7000}, true, {}},
        {"run-length BMP, 8K screenshot", runLengthBmpFile(screen8k), screen8k, false, read8k},
        {"run-length BMP, just over", runLengthBmpFile(overWhole), overWhole, true, {}},
        {"GIF screen, just under", gifScreen(gifUnder), gifUnder, false, {}},
        {"GIF screen, just over", gifScreen(gifOver), gifOver, true, {}},
        {"HEIC declaring 16000 a side", heicDeclaring({16000, 16000}), {16000, 16000}, true, {}},
        // Made by heif-enc, laid out as phones write them (make_pictures.py).
        {"HEIC 48 MP, one image", pictureFile("heic-48mp.heic"), photo48, false, read48},
        {"HEIC 48 MP, 512-pixel grid turned by its rotation box", pictureFile("heic-48mp-grid-turned.heic"),
         photo48.transposed(), false, read48.transposed()},
        {"HEIC 24 MP, 10-bit", pictureFile("heic-24mp-10bit.heic"), {5664, 4248}, false, read48},
        {"8K screenshot, PNG", pngFile(screen8k, Png::colour, false), screen8k, false, read8k},
        {"8K screenshot, JPEG", jpegFile(screen8k, Jpeg::colour), screen8k, false, read8k},
        {"8K screenshot, progressive JPEG without chroma subsampling", jpegFile(screen8k, Jpeg::progressiveFullChroma),
         screen8k, false, read8k},
        {"8K screenshot, lossy WebP", webpFile(screen8k, Webp::lossy), screen8k, false, read8k},
        {"8K screenshot, lossless WebP", webpFile(screen8k, Webp::lossless), screen8k, false, read8k},
        {"lossless WebP declaring 16383 a side", losslessWebpDeclaring({16383, 16383}), {16383, 16383}, true, {}},
        {"8K screenshot, LZW TIFF", tiffFile(screen8k, Tiff::colourStrips), screen8k, false, read8k},
        {"grey LZW TIFF in one strip, just over", tiffFile(overWhole, Tiff::greyOneStrip), overWhole, false, readSquare},
        {"TIFF declaring one tile of 16000 a side", tiffFile({16000, 16000}, Tiff::tileDeclared), {16000, 16000}, true, {}},
    };
    return pictures;
}

// This and runLengthBmp make the file-local generators available to other tests.
QByteArray greyPng(QSize size)
{
    return pngFile(size, Png::grey, false);
}

QByteArray runLengthBmp(QSize size)
{
    return runLengthBmpFile(size);
}

// Unlike table, this list is built anew on each call rather than cached.
QList<Picture> reported()
{
    return {
        {"grey PNG, 12000 a side", pngFile({12000, 12000}, Png::grey, false), {12000, 12000}, false, readSquare},
        {"grey PNG, 16000 a side", pngFile({16000, 16000}, Png::grey, false), {16000, 16000}, false, readSquare},
        {"run-length BMP, 16384 a side", runLengthBmpFile({16384, 16384}), {16384, 16384}, true, {}},
    };
}

} // namespace LargePictures
