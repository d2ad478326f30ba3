#pragma once

#include "render_color.h"
#include "render_error.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <variant>

namespace SlideRender {

// Turns drawn slides into file data and reads pictures in. No state: every
// call may run on any thread at once.
namespace RenderOutput {

struct Jpeg {
    double quality = 0.9; // 0…1
    bool operator==(const Jpeg&) const = default;
};
struct Png {
    bool operator==(const Png&) const = default;
};
// The format of a written file; two JPEGs are equal when their qualities are.
using Format = std::variant<Jpeg, Png>;

// The pixel limit that stands for full size when loading.
inline constexpr int fullResolution = 16384;

// The most memory reading one picture may hold at once, whatever its file
// declares, the file's own bytes included. It is what the largest photo that
// must be read needs: a phone's 48-megapixel HEIC (8064 × 6048, 8-bit 4:2:0)
// of up to 12 MB, as one image or a grid, turned or not. libheif decodes
// only whole pictures, and holds 4.25 bytes a pixel for such a photo (207 MB)
// and its coded data six times over (72 MB); then the result at 2400 pixels,
// 17 MB. Everything else that must be read fits within it too, a progressive
// 8K screenshot without chroma subsampling (200 MB of coefficients) among
// them.
inline constexpr qint64 pictureBudget = 300'000'000;

// Qualities tried, in order, when a PNG is over the byte limit.
inline constexpr std::array<double, 6> jpegLadder = {0.92, 0.85, 0.75, 0.65, 0.5, 0.35};

inline constexpr const char* pngExtension = "png";
inline constexpr const char* jpegExtension = "jpg";

// The creator every PDF names.
inline constexpr const char* pdfCreator = "SlideRender";

struct EncodedImage {
    QByteArray data;
    QString fileExtension; // "png" or "jpg"

    bool operator==(const EncodedImage&) const = default;
};

// PNG at one fixed compression level, so which images fit a byte limit as
// PNG is the same on every machine.
std::optional<QByteArray> png(const QImage& image);
std::optional<QByteArray> jpeg(const QImage& image, double quality);

// The PNG when there is no limit or it fits; else the first JPEG of the
// ladder that fits; nothing when none does.
std::optional<EncodedImage> image(const QImage& image, std::optional<qint64> maxBytes);

// Writes the image atomically, reads the file back and checks its size, that
// it has no alpha channel and that it is sRGB. The file stays on disk even
// when the check fails. Nothing on success.
std::optional<RenderError> write(const QImage& image, const QString& path, const Format& format);

// The image laid onto an opaque colour: an opaque sRGB image of the same
// size; null when it cannot be made.
QImage flattened(const QImage& image, const RenderColor& background);

// One page per image, in order, each page exactly its image's size in
// points; the creator always, the title only when given; no dates, so the
// same pages give the same bytes. Nothing for an empty list.
std::optional<QByteArray> pdf(const QList<QImage>& pages, const std::optional<QString>& title);

// A picture file decoded to at most `maxPixels` on its longer side (smaller
// still where a larger result would not fit the budget), turned upright, in
// sRGB; opaque pictures come back without alpha. Decoding holds no more than
// `pictureBudget`: PNG, JPEG and TIFF are scaled as their rows arrive, WebP
// is decoded straight at the result's size, HEIC is converted from its coded
// planes a row at a time, and a picture that would need more to decode whole
// is refused. Damaged and oversized pictures give a null image, and so does
// one cut short, whose data ends before its last row. PNG, JPEG, HEIC, WebP
// (still), TIFF (its first picture), BMP, GIF, SVG and the Netpbm and X11
// formats are understood.
QImage loadImage(const QString& path, int maxPixels);
QImage loadImage(const QByteArray& data, int maxPixels);

// The file names of the formats above, as an open dialog's filter lists
// them.
inline constexpr const char* pictureFilePatterns
    = "*.png *.jpg *.jpeg *.heic *.heif *.webp *.tif *.tiff *.gif *.bmp *.svg *.svgz *.pbm *.pgm *.ppm *.xbm *.xpm";

// Within the module: the one encoder every format above goes through.
// `quality` is the Qt writer's 0–100 setting.
std::optional<QByteArray> encode(const QImage& image, const char* type, int quality);

} // namespace RenderOutput

} // namespace SlideRender
