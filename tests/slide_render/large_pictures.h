#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

// Picture files whose header declares a large area, made a row at a time
// so that making them never holds the bitmap they describe: the pictures
// the slide decoder must read within its budget, or refuse.
namespace LargePictures {

struct Picture {
    const char* name;
    QByteArray bytes;
    QSize declared; // as the file's header gives it
    bool refused = false;
    QSize read; // the result at `readPixels` where it is known exactly
};

// The longer side the restore and the post pictures ask for.
inline constexpr int readPixels = 2400;

// Every kind of picture the decoder reads, grey and colour, just under and
// just over what decoding it whole would take of the budget, a screenshot
// of an 8K display as PNG, JPEG, WebP and TIFF, and phones' largest HEIC
// photos. Made once.
const QList<Picture>& table();

// Just over what decoding a picture whole at four bytes a pixel may take of
// the budget.
inline constexpr QSize overWhole(8700, 8700);

// A grey PNG and a BMP of 8-bit run-length data, in squares of two tones.
QByteArray greyPng(QSize size);
QByteArray runLengthBmp(QSize size);

// Larger pictures that once cost gigabytes to check, too slow to decode in
// a test but measured by the benchmark: grey PNGs of 12000 and 16000 pixels
// a side and a run-length BMP of 16384.
QList<Picture> reported();

} // namespace LargePictures
