/*
 * Reads the orientation tag from EXIF bytes and maps it to Qt's transformation flags. ofExif drops
 * the JPEG "Exif" prefix, checks the byte order and the 42 marker, then walks the first directory
 * entry by entry.
 */
#include "exif_orientation.h"

namespace SlideRender::ExifOrientation {

namespace {

constexpr quint16 orientationTag = 0x0112;
constexpr quint16 shortType = 3;
// An entry holds a 2-byte tag, a 2-byte type, a 4-byte count and a 4-byte value.
constexpr qsizetype entryBytes = 12;

} // namespace

QImageIOHandler::Transformations transformation(int orientation)
{
    switch (orientation) {
    case 2:
        return QImageIOHandler::TransformationMirror;
    case 3:
        return QImageIOHandler::TransformationRotate180;
    case 4:
        return QImageIOHandler::TransformationFlip;
    case 5:
        return QImageIOHandler::TransformationFlipAndRotate90;
    case 6:
        return QImageIOHandler::TransformationRotate90;
    case 7:
        return QImageIOHandler::TransformationMirrorAndRotate90;
    case 8:
        return QImageIOHandler::TransformationRotate270;
    default:
        return QImageIOHandler::TransformationNone;
    }
}

QImageIOHandler::Transformations ofExif(const QByteArray& exif)
{
    // Every offset below counts from the start of the TIFF header.
    const QByteArray tiff = exif.startsWith(QByteArrayView("Exif\0\0", 6)) ? exif.mid(6) : exif;
    if (tiff.size() < 8)
        return QImageIOHandler::TransformationNone;
    // "II" marks little-endian numbers and "MM" big-endian; anything else is unreadable.
    const bool little = tiff.startsWith("II");
    if (!little && !tiff.startsWith("MM"))
        return QImageIOHandler::TransformationNone;
    // Reads an unsigned number of bytes at an offset in the file's byte order, so 2A 00 read
    // little-endian gives 42. It checks no bounds itself, so each read needs a prior size check.
    const auto number = [&](qsizetype at, int bytes) {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint32 byte = uchar(tiff[at + i]);
            value |= little ? byte << (8 * i) : byte << (8 * (bytes - 1 - i));
        }
        return value;
    };
    if (number(2, 2) != 42)
        return QImageIOHandler::TransformationNone;
    const qint64 directory = number(4, 4);
    // Stops when the two-byte entry count would lie past the end of the data.
    if (directory + 2 > tiff.size())
        return QImageIOHandler::TransformationNone;
    const qint64 entries = number(directory, 2);
    for (qint64 i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + i * entryBytes;
        // A truncated directory ends the search instead of being read past its end.
        if (entry + entryBytes > tiff.size())
            break;
        if (number(entry, 2) == orientationTag) {
            // The orientation must be a single SHORT, whose value sits in the first two bytes of
            // the value field.
            if (number(entry + 2, 2) != shortType || number(entry + 4, 4) != 1)
                break;
            return transformation(int(number(entry + 8, 2)));
        }
    }
    return QImageIOHandler::TransformationNone;
}

} // namespace SlideRender::ExifOrientation
