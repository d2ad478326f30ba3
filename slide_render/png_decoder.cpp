/*
 * Decodes a PNG with libpng straight into a PictureScaler, so a large picture is shrunk without
 * its full pixels being held. decode builds a Reader, readHeader reads the header and sets
 * libpng's row transformations, and after the size checks readRows feeds one reused row buffer at
 * a time to the scaler, or, for an interlaced file, readWhole first fills a full image. Each
 * libpng error jumps through fail back to the setjmp of whichever of those three is running, which
 * returns false, and decode returns a null image. The colour chunks finally become the result's
 * colour space.
 */
#include "png_decoder.h"

#include "picture_scaler.h"

#include <QColorSpace>
#include <QPointF>

#include <png.h>

#include <cstring>
#include <vector>

namespace SlideRender::PngDecoder {

namespace {

struct Source {
    const QByteArray* data = nullptr;
    qsizetype offset = 0;
};

// A request past the end raises a libpng error, so a file cut short fails the decode instead of
// reading beyond the data.
void readFromSource(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > size_t(source->data->size() - source->offset))
        png_error(png, "truncated");
    std::memcpy(out, source->data->constData() + source->offset, length);
    source->offset += qsizetype(length);
}

// The message is dropped; the jump lands at the setjmp of the running read function.
void fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// What the header says, copied out of libpng before any object is built from
// it: a jump out of libpng skips destructors, so the functions that call it
// hold nothing that has one.
struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool alpha = false;
    bool interlaced = false;
    QByteArray icc;
    bool srgb = false;
    double gamma = 0;
    bool chromaticities = false;
    double white[2] = {}, red[2] = {}, green[2] = {}, blue[2] = {};
};

// Owns the libpng read and info structures and frees both when decode returns; copying is deleted
// so they are destroyed once.
struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;

    Reader()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignoreWarning);
        if (png)
            info = png_create_info_struct(png);
    }
    ~Reader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
};

// Points into memory libpng keeps with the info structure, valid while the Reader lives; decode
// copies the profile into Header only after readHeader has returned.
struct Chunks {
    png_bytep icc = nullptr;
    png_uint_32 iccLength = 0;
};

// Reads the header and sets the rows to come as 8-bit ARGB32, straight alpha
// or opaque.
bool readHeader(Reader& reader, Source& source, Header& header, Chunks& chunks)
{
    png_structp png = reader.png;
    png_infop info = reader.info;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, readFromSource);
    // A width or height above the full resolution's area is refused below;
    // libpng's own limit of a million a side must not come first.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_read_info(png, info);
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &header.width, &header.height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    header.interlaced = interlace != PNG_INTERLACE_NONE;
    // A tRNS chunk counts as alpha because png_set_expand below turns the transparent colour into
    // an alpha channel.
    header.alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);

    // The colour chunks in the order Qt's reader prefers them: a profile,
    // then the sRGB mark, then gamma with or without chromaticities.
    if (png_get_valid(png, info, PNG_INFO_iCCP)) {
        png_charp name = nullptr;
        int compression = 0;
        png_get_iCCP(png, info, &name, &compression, &chunks.icc, &chunks.iccLength);
    }
    int intent = -1;
    // Only rendering intents 0 to 3 count as a valid sRGB mark.
    header.srgb = png_get_valid(png, info, PNG_INFO_sRGB) && png_get_sRGB(png, info, &intent) && intent >= 0 && intent <= 3;
    if (png_get_valid(png, info, PNG_INFO_gAMA))
        png_get_gAMA(png, info, &header.gamma);
    if (png_get_valid(png, info, PNG_INFO_cHRM)) {
        header.chromaticities = true;
        png_get_cHRM(png, info, &header.white[0], &header.white[1], &header.red[0], &header.red[1], &header.green[0],
                     &header.green[1], &header.blue[0], &header.blue[1]);
    }

    png_set_expand(png); // palette to colours, small greys to bytes, a transparent colour to alpha
    png_set_scale_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // With BGR order and the alpha or filler byte last, each pixel's bytes B, G, R, A read as a
    // QRgb on a little-endian machine; the big-endian branch puts alpha first for the same reason.
    png_set_bgr(png);
    if (!header.alpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
#else
    if (header.alpha)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
#endif
    // Must come before the update so png_read_image fills in all seven passes.
    if (header.interlaced)
        png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transformations every pixel must be four bytes, since rows are read as QRgb; any
    // other row size is refused.
    return png_get_rowbytes(png, info) == size_t(header.width) * 4;
}

bool readRows(Reader& reader, PictureScaler& scaler, png_bytep row, png_uint_32 height)
{
    if (setjmp(png_jmpbuf(reader.png)))
        return false;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(reader.png, row, nullptr);
        scaler.addRow(reinterpret_cast<const QRgb*>(row));
    }
    // Reads the chunks after the image data, so a file cut short after its last row still fails.
    png_read_end(reader.png, nullptr);
    return true;
}

bool readWhole(Reader& reader, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(reader.png)))
        return false;
    png_read_image(reader.png, rows);
    png_read_end(reader.png, nullptr);
    return true;
}

QColorSpace colorSpaceOf(const Header& header)
{
    if (!header.icc.isEmpty()) {
        const QColorSpace space = QColorSpace::fromIccProfile(header.icc);
        if (space.isValid())
            return space;
    }
    if (header.srgb)
        return QColorSpace(QColorSpace::SRgb);
    if (header.gamma > 0) {
        // gAMA holds the encoding exponent, so its inverse is the display gamma: 0.45455 gives
        // about 2.2.
        const float gamma = float(1.0 / header.gamma);
        if (header.chromaticities) {
            const QColorSpace space(QPointF(header.white[0], header.white[1]), QPointF(header.red[0], header.red[1]),
                                    QPointF(header.green[0], header.green[1]), QPointF(header.blue[0], header.blue[1]),
                                    QColorSpace::TransferFunction::Gamma, gamma);
            if (space.isValid())
                return space;
        }
        // Chromaticities that make no valid space fall back to sRGB primaries with the file's
        // gamma.
        return QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Gamma, gamma);
    }
    return {};
}

} // namespace

QImage decode(const QByteArray& data, int maxPixels)
{
    Reader reader;
    if (!reader.png || !reader.info)
        return {};
    Source source{&data, 0};
    Header header;
    Chunks chunks;
    // Full resolution is checked before any pixel memory is allocated.
    if (!readHeader(reader, source, header, chunks) || !PictureScaler::fitsFullResolution(header.width, header.height))
        return {};
    if (chunks.icc)
        header.icc = QByteArray(reinterpret_cast<const char*>(chunks.icc), qsizetype(chunks.iccLength));

    const QSize size(int(header.width), int(header.height));
    const qint64 rowBytes = qint64(header.width) * 4;
    // libpng keeps the row being unfiltered and the one before it, beside
    // the file.
    const qint64 held = (header.interlaced ? rowBytes * header.height : rowBytes * 3) + data.size();
    const QSize resultSize = PictureScaler::resultSize(size, maxPixels, held);
    if (!resultSize.isValid())
        return {};
    // libpng delivers straight alpha, so rows with alpha go in as ARGB32 for the scaler to
    // premultiply.
    PictureScaler scaler(size, resultSize, header.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (!scaler.isValid())
        return {};
    if (header.interlaced) {
        // The same format as the scaler's rows, so addRows passes each scanline through without
        // converting it.
        QImage whole(size, header.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (whole.isNull())
            return {};
        std::vector<png_bytep> rows(header.height);
        for (png_uint_32 y = 0; y < header.height; ++y)
            rows[y] = whole.scanLine(int(y));
        if (!readWhole(reader, rows.data()))
            return {};
        scaler.addRows(whole);
    } else {
        std::vector<png_byte> row(static_cast<size_t>(rowBytes));
        if (!readRows(reader, scaler, row.data(), header.height))
            return {};
    }
    QImage image = scaler.result();
    const QColorSpace space = colorSpaceOf(header);
    if (!image.isNull() && space.isValid())
        image.setColorSpace(space);
    return image;
}

} // namespace SlideRender::PngDecoder
