/*
 * Reads the rotation, mirroring and chroma format of a HEIF file straight from its box tree.
 * Reader reads big-endian numbers and nested boxes inside a byte range, refusing anything that
 * runs past it. itemProperties follows meta, iprp and ipco to the property list and gathers every
 * ipma box beside it. transformation collects one item's properties through each ipma, composes
 * irot and imir as 2 × 2 integer matrices and matches the product against Qt's eight
 * transformations; chromaFormat takes the largest hvcC chroma format. Each call parses the file
 * afresh and no state is shared.
 */
#include "heif_properties.h"

#include <algorithm>
#include <array>
#include <vector>

namespace SlideRender::HeifProperties {

namespace {

// A box of the file: its type and where its contents lie.
struct Box {
    // Packed big-endian, as fourCc packs its literal, so it compares directly with fourCc values.
    quint32 type = 0;
    qint64 start = 0; // of the contents, after the header
    // One past the last byte of the whole box, which is also where the next sibling starts.
    qint64 end = 0;
};

// Packs a four-letter literal into the same big-endian number the file stores, first letter in the
// top byte.
constexpr quint32 fourCc(const char (&name)[5])
{
    return quint32(uchar(name[0])) << 24 | quint32(uchar(name[1])) << 16 | quint32(uchar(name[2])) << 8 | uchar(name[3]);
}

// Holds only a reference, so the QByteArray must outlive the Reader; every read is bounds-checked
// through has.
class Reader {
public:
    explicit Reader(const QByteArray& data)
        : m_data(data)
    {
    }

    // A read that ends exactly at the last byte passes; negative offsets or lengths never do.
    bool has(qint64 at, qint64 length) const { return at >= 0 && length >= 0 && at + length <= m_data.size(); }

    // A big-endian number of `length` bytes; nothing past the end.
    std::optional<quint64> number(qint64 at, int length) const
    {
        if (!has(at, length))
            return std::nullopt;
        // Callers ask for at most 8 bytes, so the value fits in a quint64.
        quint64 value = 0;
        for (int i = 0; i < length; ++i)
            value = value << 8 | uchar(m_data[qsizetype(at + i)]);
        return value;
    }

    // The boxes between `start` and `end`; nothing when one runs past them.
    std::optional<std::vector<Box>> boxes(qint64 start, qint64 end) const
    {
        std::vector<Box> found;
        qint64 at = start;
        // Each box starts with a 4-byte size that counts its header, then a 4-byte type.
        while (at < end) {
            const std::optional<quint64> size = number(at, 4);
            const std::optional<quint64> type = number(at + 4, 4);
            if (!size || !type)
                return std::nullopt;
            qint64 header = 8;
            quint64 length = *size;
            // Size 1 means the real size is the 8 bytes after the type, and the header grows to
            // 16.
            if (length == 1) {
                const std::optional<quint64> large = number(at + 8, 8);
                if (!large)
                    return std::nullopt;
                length = *large;
                header = 16;
            } else if (length == 0) {
                length = quint64(end - at);
            }
            // A size below its header would make `at` go backwards or stall, and one past `end`
            // would spill out of the parent; e.g. at 100 with end 150, a size of 60 fails the
            // whole list rather than giving part of it.
            if (length < quint64(header) || length > quint64(end - at))
                return std::nullopt;
            found.push_back({quint32(*type), at + header, at + qint64(length)});
            at += qint64(length);
        }
        return found;
    }

private:
    const QByteArray& m_data;
};

// The returned pointer points into `boxes`, so that vector must stay alive and unchanged while it
// is used.
const Box* find(const std::vector<Box>& boxes, quint32 type)
{
    for (const Box& box : boxes)
        if (box.type == type)
            return &box;
    return nullptr;
}

// Where a point goes, in pixel coordinates with y downwards: a 2 × 2 matrix.
using Matrix = std::array<int, 4>;

constexpr Matrix identity = {1, 0, 0, 1};
constexpr Matrix mirror = {-1, 0, 0, 1};          // about the vertical axis
constexpr Matrix flip = {1, 0, 0, -1};            // about the horizontal axis
// With y downwards, (x, y) goes to (−y, x): the point to the right, (1, 0), goes below, (0, 1).
constexpr Matrix clockwise = {0, -1, 1, 0};       // a quarter turn
// The inverse of clockwise: their product is the identity.
constexpr Matrix anticlockwise = {0, 1, -1, 0};

// The row-major product a·b, which applies b first and then a.
Matrix times(const Matrix& a, const Matrix& b)
{
    return {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3]};
}

// Qt's transformations mirror, then flip, then turn a quarter clockwise.
QImageIOHandler::Transformations asQt(const Matrix& matrix)
{
    // Builds each of the eight flag combinations in Qt's order, each later step multiplied on the
    // left. For example, one anticlockwise turn matches only at bits 7 (mirror, flip and a
    // clockwise turn), which Qt calls TransformationRotate270.
    for (int bits = 0; bits < 8; ++bits) {
        const auto transformation = QImageIOHandler::Transformations(bits);
        Matrix m = identity;
        if (transformation & QImageIOHandler::TransformationMirror)
            m = times(mirror, m);
        if (transformation & QImageIOHandler::TransformationFlip)
            m = times(flip, m);
        if (transformation & QImageIOHandler::TransformationRotate90)
            m = times(clockwise, m);
        if (m == matrix)
            return transformation;
    }
    return QImageIOHandler::TransformationNone;
}

// The property boxes of `item`, in the order of its associations.
std::optional<std::vector<Box>> propertiesOf(const Reader& reader, const std::vector<Box>& properties,
                                             const Box& associations, quint32 item)
{
    // ipma is a full box: version in the top byte, flags below it.
    const std::optional<quint64> versionAndFlags = reader.number(associations.start, 4);
    const std::optional<quint64> entries = reader.number(associations.start + 4, 4);
    if (!versionAndFlags || !entries)
        return std::nullopt;
    // Version 0 stores 16-bit item IDs and later versions 32-bit ones; flag bit 1 widens each
    // property index from one byte to two.
    const int idBytes = (*versionAndFlags >> 24) == 0 ? 2 : 4;
    const int indexBytes = (*versionAndFlags & 1) ? 2 : 1;
    qint64 at = associations.start + 8;
    for (quint64 entry = 0; entry < *entries; ++entry) {
        const std::optional<quint64> id = reader.number(at, idBytes);
        const std::optional<quint64> count = reader.number(at + idBytes, 1);
        // The whole entry must fit in the box before any of it is read, so the reads at 161 need
        // no check of their own.
        if (!id || !count || at + idBytes + 1 + qint64(*count) * indexBytes > associations.end)
            return std::nullopt;
        at += idBytes + 1;
        // Entries of other items are stepped over by their index count.
        if (*id != item) {
            at += qint64(*count) * indexBytes;
            continue;
        }
        std::vector<Box> found;
        for (quint64 i = 0; i < *count; ++i, at += indexBytes) {
            // The top bit of each index is not part of the number and is masked off.
            const quint64 index = *reader.number(at, indexBytes) & (indexBytes == 2 ? 0x7FFF : 0x7F);
            // Indices count from 1 into the ipco boxes.
            if (index == 0) // no property
                continue;
            // One index past the list fails the whole lookup.
            if (index > properties.size())
                return std::nullopt;
            found.push_back(properties[size_t(index - 1)]);
        }
        return found;
    }
    // An item with no entry in this ipma has no properties here, which is not a failure.
    return std::vector<Box>{};
}

// The item property boxes of the file (ipco), and the boxes that say which
// of them each item has (ipma).
struct ItemProperties {
    std::vector<Box> properties;
    std::vector<Box> associations;
};

std::optional<ItemProperties> itemProperties(const Reader& reader, qint64 size)
{
    const auto top = reader.boxes(0, size);
    const Box* meta = top ? find(*top, fourCc("meta")) : nullptr;
    // meta is a full box, so its 4 bytes of version and flags come before its children.
    const auto inMeta = meta ? reader.boxes(meta->start + 4, meta->end) : std::nullopt;
    const Box* container = inMeta ? find(*inMeta, fourCc("iprp")) : nullptr;
    const auto inContainer = container ? reader.boxes(container->start, container->end) : std::nullopt;
    const Box* list = inContainer ? find(*inContainer, fourCc("ipco")) : nullptr;
    const auto properties = list ? reader.boxes(list->start, list->end) : std::nullopt;
    // A missing box at any level gives nothing; a file with no ipma only leaves associations
    // empty.
    if (!properties)
        return std::nullopt;
    ItemProperties found{*properties, {}};
    for (const Box& box : *inContainer)
        if (box.type == fourCc("ipma"))
            found.associations.push_back(box);
    return found;
}

// hvcC: chroma_format_idc in the low bits of its 17th byte.
constexpr qint64 chromaFormatAt = 16;
constexpr int largestChromaFormat = 3;

} // namespace

int chromaFormat(const QByteArray& file)
{
    const Reader reader(file);
    const std::optional<ItemProperties> found = itemProperties(reader, file.size());
    if (!found)
        return largestChromaFormat;
    // A file with no hvcC at all gives 0.
    int largest = 0;
    for (const Box& property : found->properties) {
        if (property.type != fourCc("hvcC"))
            continue;
        const std::optional<quint64> format = reader.number(property.start + chromaFormatAt, 1);
        if (!format)
            return largestChromaFormat;
        // Only the low two bits are kept; a byte of 0xFD gives 1.
        largest = std::max(largest, int(*format & 3));
    }
    return largest;
}

std::optional<QImageIOHandler::Transformations> transformation(const QByteArray& file, quint32 item)
{
    const Reader reader(file);
    const std::optional<ItemProperties> found = itemProperties(reader, file.size());
    if (!found)
        return std::nullopt;
    std::vector<Box> own;
    // Properties from several ipma boxes are appended in the order the boxes appear.
    for (const Box& associations : found->associations) {
        const auto listed = propertiesOf(reader, found->properties, associations, item);
        if (!listed)
            return std::nullopt;
        own.insert(own.end(), listed->begin(), listed->end());
    }

    Matrix matrix = identity;
    for (const Box& property : own) {
        if (property.type == fourCc("clap"))
            return std::nullopt;
        if (property.type != fourCc("irot") && property.type != fourCc("imir"))
            continue;
        // Both irot and imir keep their value in the low bits of their first content byte.
        const std::optional<quint64> value = reader.number(property.start, 1);
        if (!value)
            return std::nullopt;
        if (property.type == fourCc("irot")) {
            // irot counts anticlockwise quarter turns, each multiplied on the left so it applies
            // after the properties listed before it; a value of 3 gives three anticlockwise turns,
            // which is TransformationRotate90.
            for (quint64 turn = 0; turn < (*value & 3); ++turn)
                matrix = times(anticlockwise, matrix);
        } else {
            // 0 top to bottom, 1 left to right, as libheif, phones and the
            // amended standard read it.
            matrix = times(*value & 1 ? mirror : flip, matrix);
        }
    }
    // With neither property the identity matches at bits 0, TransformationNone.
    return asQt(matrix);
}

} // namespace SlideRender::HeifProperties
