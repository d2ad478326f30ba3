/*
 * Reads one DER tag-length-value item at the cursor on a local index, so a refused item leaves the
 * position unchanged.
 */
#include "der_reader.h"

namespace QSConnectors {

std::optional<QByteArray> DERReader::read(unsigned char tag)
{
    const auto byte = [this](qsizetype at) { return static_cast<unsigned char>(m_bytes.at(at)); };
    const qsizetype size = m_bytes.size();
    qsizetype at = m_position;
    if (size - at < 2 || byte(at) != tag)
        return std::nullopt;
    ++at;
    const unsigned char first = byte(at++);
    quint64 length = first;
    // Long form: the low seven bits count the length bytes, so 0x82 0x01 0x00 gives a length of
    // 256; 0x80 counts none and is refused.
    if (first >= 0x80) {
        const int count = first & 0x7f;
        if (count < 1 || count > 4 || size - at < count)
            return std::nullopt;
        length = 0;
        for (int i = 0; i < count; ++i)
            length = (length << 8) | byte(at++);
    }
    if (length > quint64(size - at))
        return std::nullopt;
    QByteArray contents = m_bytes.mid(at, qsizetype(length));
    m_position = at + qsizetype(length);
    return contents;
}

} // namespace QSConnectors
