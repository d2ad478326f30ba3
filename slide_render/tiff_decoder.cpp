#include "tiff_decoder.h"

#include "exif_orientation.h"
#include "picture_scaler.h"
#include "render_output.h"

#include <QColorSpace>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace SlideRender::TiffDecoder {

namespace {

// The file as libtiff reads it: from the bytes in memory, mapped so that
// its strips are decoded where they lie rather than copied out first.
struct Source {
    const QByteArray* data = nullptr;
    toff_t offset = 0;
    // libtiff reports some faults only to its error handler.
    bool failed = false;
};

tmsize_t readFromSource(thandle_t handle, void* out, tmsize_t length)
{
    auto* source = static_cast<Source*>(handle);
    const toff_t size = toff_t(source->data->size());
    if (length <= 0 || source->offset >= size)
        return 0;
    const toff_t count = std::min(toff_t(length), size - source->offset);
    std::memcpy(out, source->data->constData() + source->offset, size_t(count));
    source->offset += count;
    return tmsize_t(count);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t seekInSource(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<Source*>(handle);
    const toff_t base = whence == SEEK_CUR ? source->offset : whence == SEEK_END ? toff_t(source->data->size()) : 0;
    source->offset = base + offset;
    return source->offset;
}

int closeNothing(thandle_t)
{
    return 0;
}

toff_t sourceSize(thandle_t handle)
{
    return toff_t(static_cast<Source*>(handle)->data->size());
}

int mapSource(thandle_t handle, void** base, toff_t* size)
{
    const QByteArray* data = static_cast<Source*>(handle)->data;
    // libtiff only reads a mapped file.
    *base = const_cast<char*>(data->constData());
    *size = toff_t(data->size());
    return 1;
}

void unmapNothing(thandle_t, void*, toff_t) {}

// libtiff would print its messages; an error fails the decode instead.
int noteError(TIFF*, void* source, const char*, const char*, va_list)
{
    static_cast<Source*>(source)->failed = true;
    return 1;
}

// When a tag's data lies past the end of the file, libtiff only warns and
// reads on without the tag: a palette picture cut short there would come
// out grey, and a picture without its profile in the wrong colours. Other
// warnings (tags it does not know, say) are no fault of the picture.
int noteWarning(TIFF*, void* source, const char*, const char* format, va_list)
{
    if (std::strstr(format, "IO error"))
        static_cast<Source*>(source)->failed = true;
    return 1;
}

struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct OptionsFree {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
using Tiff = std::unique_ptr<TIFF, TiffClose>;

Tiff open(Source& source)
{
    const std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options)
        return {};
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), noteError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), noteWarning, &source);
    // No single buffer may exceed the budget, whatever a tag declares.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(RenderOutput::pictureBudget));
    return Tiff(TIFFClientOpenExt("picture", "r", &source, readFromSource, writeNothing, seekInSource, closeNothing,
                                  sourceSize, mapSource, unmapNothing, options.get()));
}

// A picture in strips whose rows libtiff can hand over one at a time as the
// file stores them: 8- or 16-bit unsigned samples, interleaved, of grey,
// RGB or an 8-bit palette, with or without alpha.
struct Layout {
    int bits = 8;
    int samples = 1;
    bool colour = false;
    bool minIsWhite = false;
    int alpha = -1; // the sample that holds it
    bool premultiplied = false;
    std::vector<QRgb> palette;

    QImage::Format rowFormat() const
    {
        if (alpha < 0)
            return QImage::Format_RGB32;
        return premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32;
    }
};

std::vector<QRgb> paletteOf(TIFF* tiff)
{
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
        return {};
    constexpr int entries = 256;
    // Some writers store 8-bit values in the 16-bit map; libtiff's own
    // reader takes a map without any value above 255 to be one.
    const bool eightBit = std::all_of(red, red + entries, [](uint16_t v) { return v < 256; })
        && std::all_of(green, green + entries, [](uint16_t v) { return v < 256; })
        && std::all_of(blue, blue + entries, [](uint16_t v) { return v < 256; });
    const auto byte = [&](uint16_t v) { return eightBit ? int(v) : (int(v) * 255 + 32767) / 65535; };
    std::vector<QRgb> palette(entries);
    for (int i = 0; i < entries; ++i)
        palette[size_t(i)] = qRgb(byte(red[i]), byte(green[i]), byte(blue[i]));
    return palette;
}

std::optional<Layout> scanlineLayout(TIFF* tiff)
{
    if (TIFFIsTiled(tiff))
        return std::nullopt;
    uint16_t bits = 0, samples = 0, planar = 0, format = 0, photometric = 0, extraCount = 0;
    uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return std::nullopt;
    if ((bits != 8 && bits != 16) || format != SAMPLEFORMAT_UINT || (planar != PLANARCONFIG_CONTIG && samples > 1))
        return std::nullopt;
    Layout layout;
    layout.bits = bits;
    layout.samples = samples;
    switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
        layout.minIsWhite = true;
        break;
    case PHOTOMETRIC_MINISBLACK:
        break;
    case PHOTOMETRIC_RGB:
        layout.colour = true;
        break;
    case PHOTOMETRIC_PALETTE:
        if (bits != 8 || samples != 1)
            return std::nullopt;
        layout.palette = paletteOf(tiff);
        if (layout.palette.empty())
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    const int colours = layout.colour ? 3 : 1;
    if (samples < colours)
        return std::nullopt;
    // Alpha where libtiff's own RGBA reader finds it: the first extra sample,
    // and in four-sample RGB that says nothing of it, associated.
    if (samples > colours) {
        const uint16_t kind = extraCount > 0 ? extra[0] : EXTRASAMPLE_UNSPECIFIED;
        if (kind == EXTRASAMPLE_ASSOCALPHA || kind == EXTRASAMPLE_UNASSALPHA
            || (kind == EXTRASAMPLE_UNSPECIFIED && samples > 3)) {
            layout.alpha = colours;
            layout.premultiplied = kind != EXTRASAMPLE_UNASSALPHA;
        }
    }
    return layout;
}

template <class Sample>
void convertRow(const Layout& layout, const Sample* in, QRgb* out, int width)
{
    const auto byte = [](Sample value) {
        if constexpr (sizeof(Sample) == 1)
            return int(value);
        else
            return (int(value) + 128) / 257;
    };
    const int samples = layout.samples;
    for (int x = 0; x < width; ++x, in += samples) {
        if (!layout.palette.empty()) {
            out[x] = layout.palette[in[0]];
            continue;
        }
        const int alpha = layout.alpha < 0 ? 255 : byte(in[layout.alpha]);
        if (layout.colour) {
            out[x] = qRgba(byte(in[0]), byte(in[1]), byte(in[2]), alpha);
        } else {
            const int grey = layout.minIsWhite ? 255 - byte(in[0]) : byte(in[0]);
            out[x] = qRgba(grey, grey, grey, alpha);
        }
    }
}

// Codecs that hand a row over as soon as it is decoded; the others decode a
// whole strip first.
bool decodesByRow(TIFF* tiff)
{
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    switch (compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_PACKBITS:
        return true;
    default:
        return false;
    }
}

// Room for libtiff's codec state and tables beside the buffers counted.
constexpr qint64 codecBytes = 1 << 20;

bool readScanlines(TIFF* tiff, Source& source, const Layout& layout, PictureScaler& scaler, QSize size)
{
    std::vector<uchar> line(size_t(TIFFScanlineSize64(tiff)));
    const size_t needed = size_t(size.width()) * size_t(layout.samples) * size_t(layout.bits / 8);
    if (line.size() < needed)
        return false;
    std::vector<QRgb> row(size_t(size.width()));
    for (int y = 0; y < size.height(); ++y) {
        if (TIFFReadScanline(tiff, line.data(), uint32_t(y), 0) < 0 || source.failed)
            return false;
        if (layout.bits == 8)
            convertRow(layout, line.data(), row.data(), size.width());
        else
            convertRow(layout, reinterpret_cast<const uint16_t*>(line.data()), row.data(), size.width());
        scaler.addRow(row.data());
    }
    return true;
}

// libtiff's RGBA reader, for every other form it knows (tiles, planes kept
// apart, bilevel, CMYK, YCbCr, …): a strip or a row of tiles at a time.
struct RgbaReader {
    TIFFRGBAImage image{};
    bool begun = false;

    RgbaReader() = default;
    RgbaReader(const RgbaReader&) = delete;
    RgbaReader& operator=(const RgbaReader&) = delete;
    ~RgbaReader()
    {
        if (begun)
            TIFFRGBAImageEnd(&image);
    }

    bool begin(TIFF* tiff)
    {
        char message[1024] = {};
        if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&image, tiff, 1, message))
            return false;
        begun = true;
        // Rows as the file stores them: the scaler turns the picture.
        image.req_orientation = ORIENTATION_TOPLEFT;
        image.orientation = ORIENTATION_TOPLEFT;
        return true;
    }
};

// The rows the RGBA reader reads at once: one strip or one row of tiles.
uint32_t bandRows(TIFF* tiff, uint32_t height)
{
    uint32_t rows = height;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    return std::clamp<uint32_t>(rows, 1, height);
}

bool readBands(Source& source, RgbaReader& reader, PictureScaler& scaler, QSize size, uint32_t band)
{
    const auto width = uint32_t(size.width());
    const auto height = uint32_t(size.height());
    std::vector<uint32_t> raster(size_t(width) * band);
    std::vector<QRgb> row(width);
    for (uint32_t y = 0; y < height; y += band) {
        const uint32_t rows = std::min(band, height - y);
        reader.image.row_offset = int(y);
        if (!TIFFRGBAImageGet(&reader.image, raster.data(), width, rows) || source.failed)
            return false;
        for (uint32_t r = 0; r < rows; ++r) {
            const uint32_t* in = raster.data() + size_t(r) * width;
            for (uint32_t x = 0; x < width; ++x)
                row[x] = qRgba(int(TIFFGetR(in[x])), int(TIFFGetG(in[x])), int(TIFFGetB(in[x])), int(TIFFGetA(in[x])));
            scaler.addRow(row.data());
        }
    }
    return true;
}

QColorSpace colorSpaceOf(TIFF* tiff)
{
    uint32_t length = 0;
    void* profile = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &profile) || !profile || length == 0)
        return {};
    return QColorSpace::fromIccProfile(QByteArray(static_cast<const char*>(profile), qsizetype(length)));
}

} // namespace

bool recognizes(const QByteArray& data)
{
    return data.startsWith(QByteArrayView("II*\0", 4)) || data.startsWith(QByteArrayView("MM\0*", 4))
        || data.startsWith(QByteArrayView("II+\0", 4)) || data.startsWith(QByteArrayView("MM\0+", 4));
}

QImage decode(const QByteArray& data, int maxPixels)
{
    Source source{&data};
    const Tiff tiff = open(source);
    uint32_t width = 0;
    uint32_t height = 0;
    if (!tiff || source.failed || !TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width)
        || !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) || !PictureScaler::fitsFullResolution(width, height))
        return {};
    const QSize size{int(width), int(height)};
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);

    const std::optional<Layout> layout = scanlineLayout(tiff.get());
    RgbaReader reader;
    if (!layout && !reader.begin(tiff.get()))
        return {};
    const qint64 rowBytes = qint64(width) * 4;
    // The file counts too: libtiff decodes it where it lies.
    qint64 held = data.size() + rowBytes + codecBytes;
    uint32_t band = 0;
    if (layout) {
        held += qint64(TIFFScanlineSize64(tiff.get()));
        if (!decodesByRow(tiff.get()))
            held += qint64(TIFFStripSize64(tiff.get()));
    } else {
        // The band of RGBA rows, and up to four planes of one strip or tile.
        band = bandRows(tiff.get(), height);
        const uint64_t chunk = TIFFIsTiled(tiff.get()) ? TIFFTileSize64(tiff.get()) : TIFFStripSize64(tiff.get());
        held += rowBytes * band + qint64(std::min<uint64_t>(chunk, uint64_t(RenderOutput::pictureBudget))) * 4;
    }
    const QSize resultSize = PictureScaler::resultSize(size, maxPixels, held);
    if (!resultSize.isValid())
        return {};
    const QImage::Format rowFormat
        = layout ? layout->rowFormat() : reader.image.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    PictureScaler scaler(size, resultSize, rowFormat, ExifOrientation::transformation(orientation));
    if (!scaler.isValid())
        return {};
    const bool read = layout ? readScanlines(tiff.get(), source, *layout, scaler, size)
                             : readBands(source, reader, scaler, size, band);
    if (!read)
        return {};
    QImage image = scaler.result();
    const QColorSpace space = colorSpaceOf(tiff.get());
    if (!image.isNull() && space.isValid())
        image.setColorSpace(space);
    return image;
}

} // namespace SlideRender::TiffDecoder
