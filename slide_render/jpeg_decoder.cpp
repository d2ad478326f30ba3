#include "jpeg_decoder.h"

#include "picture_scaler.h"
#include "render_output.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>

#include <cstdio> // jpeglib.h needs FILE
#include <csetjmp>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace SlideRender::JpegDecoder {

namespace {

// The DCT can decode at n/8 of the size for any n from 1 to 8.
constexpr int scaleDenominator = 8;

struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void fail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings are let pass, all but one: libjpeg fills in the rows of a file
// that ends early with grey and says so only in this warning, so a photo
// whose download stopped would come out half grey.
void emitMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        fail(info);
}
void ignoreOutput(j_common_ptr) {}

// The decoder and what it found. A jump out of libjpeg skips destructors, so
// the functions that call it hold nothing that has one.
struct Decoder {
    jpeg_decompress_struct info{};
    ErrorManager error{};
    bool created = false;
    JOCTET* icc = nullptr;
    unsigned int iccLength = 0;

    ~Decoder()
    {
        std::free(icc);
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

bool readHeader(Decoder& decoder, const QByteArray& data)
{
    decoder.info.err = jpeg_std_error(&decoder.error.manager);
    decoder.error.manager.error_exit = fail;
    decoder.error.manager.emit_message = emitMessage;
    decoder.error.manager.output_message = ignoreOutput;
    if (setjmp(decoder.error.jump))
        return false;
    jpeg_create_decompress(&decoder.info);
    decoder.created = true;
    jpeg_mem_src(&decoder.info, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_save_markers(&decoder.info, JPEG_APP0 + 2, 0xFFFF);
    if (jpeg_read_header(&decoder.info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (!jpeg_read_icc_profile(&decoder.info, &decoder.icc, &decoder.iccLength)) {
        decoder.icc = nullptr;
        decoder.iccLength = 0;
    }
    return true;
}

bool isCmyk(const jpeg_decompress_struct& info)
{
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// Starts decoding at `numerator`/8 of the size, with no more memory for the
// decoder than `memory` bytes: past it libjpeg has no backing store to turn
// to and fails.
bool start(Decoder& decoder, int numerator, long memory)
{
    if (setjmp(decoder.error.jump))
        return false;
    jpeg_decompress_struct& info = decoder.info;
    info.mem->max_memory_to_use = memory;
    info.scale_num = static_cast<unsigned int>(numerator);
    info.scale_denom = scaleDenominator;
    if (isCmyk(info)) {
        info.out_color_space = JCS_CMYK;
    } else {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        info.out_color_space = JCS_EXT_BGRX;
#else
        info.out_color_space = JCS_EXT_XRGB;
#endif
    }
    jpeg_start_decompress(&info);
    return info.output_components == 4;
}

bool outputSize(Decoder& decoder, int numerator, QSize& size)
{
    if (setjmp(decoder.error.jump))
        return false;
    decoder.info.scale_num = static_cast<unsigned int>(numerator);
    decoder.info.scale_denom = scaleDenominator;
    jpeg_calc_output_dimensions(&decoder.info);
    size = QSize(int(decoder.info.output_width), int(decoder.info.output_height));
    return true;
}

bool readRows(Decoder& decoder, PictureScaler& scaler, JSAMPLE* row)
{
    if (setjmp(decoder.error.jump))
        return false;
    jpeg_decompress_struct& info = decoder.info;
    const bool cmyk = info.out_color_space == JCS_CMYK;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            return false;
        if (cmyk) {
            // Stored inverted, as Adobe writes CMYK, and as Qt's reader reads it.
            auto* out = reinterpret_cast<QRgb*>(row);
            for (JDIMENSION x = 0; x < info.output_width; ++x) {
                const JSAMPLE* in = row + x * 4;
                const int k = in[3];
                out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
            }
        }
        scaler.addRow(reinterpret_cast<const QRgb*>(row));
    }
    jpeg_finish_decompress(&info);
    return true;
}

// The EXIF orientation, read by Qt from the header alone.
QImageIOHandler::Transformations orientation(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImageIOHandler::TransformationNone;
    return QImageReader(&buffer, "jpeg").transformation();
}

} // namespace

QImage decode(const QByteArray& data, int maxPixels)
{
    Decoder decoder;
    if (!readHeader(decoder, data) || !PictureScaler::fitsFullResolution(decoder.info.image_width, decoder.info.image_height))
        return {};
    const QSize size(int(decoder.info.image_width), int(decoder.info.image_height));
    const QSize resultSize = PictureScaler::resultSize(size, maxPixels, 0);
    if (!resultSize.isValid())
        return {};

    // The smallest DCT scale whose rows still cover the result.
    int numerator = 1;
    QSize decoded;
    for (; numerator <= scaleDenominator; ++numerator) {
        if (!outputSize(decoder, numerator, decoded))
            return {};
        if (decoded.width() >= resultSize.width() && decoded.height() >= resultSize.height())
            break;
    }
    if (numerator > scaleDenominator)
        return {};

    const qint64 rowBytes = qint64(decoded.width()) * 4;
    const qint64 resultBytes = qint64(resultSize.width()) * resultSize.height() * 4;
    PictureScaler scaler(decoded, resultSize, QImage::Format_RGB32, orientation(data));
    std::vector<JSAMPLE> row(static_cast<size_t>(rowBytes));
    // libjpeg counts all it allocates against its cap, which leaves room for
    // the file, the result and a row.
    const qint64 cap = RenderOutput::pictureBudget - qint64(data.size()) - resultBytes - rowBytes;
    if (!scaler.isValid() || cap <= 0 || !start(decoder, numerator, long(cap))
        || !readRows(decoder, scaler, row.data()))
        return {};

    QImage image = scaler.result();
    if (!image.isNull() && decoder.icc) {
        const QColorSpace space = QColorSpace::fromIccProfile(
            QByteArray(reinterpret_cast<const char*>(decoder.icc), qsizetype(decoder.iccLength)));
        if (space.isValid())
            image.setColorSpace(space);
    }
    return image;
}

} // namespace SlideRender::JpegDecoder
