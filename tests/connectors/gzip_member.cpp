#include "tests/connectors/gzip_member.h"

#include <zlib.h>

namespace TestSupport {

namespace {

void appendLittleEndian(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

QByteArray rawDeflate(const QByteArray& content)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(content.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData()));
    stream.avail_in = uInt(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

QByteArray gzipMember(const QByteArray& content, const GzipOptions& options)
{
    unsigned char flags = 0;
    if (options.headerCRC)
        flags |= 2;
    if (!options.extra.isEmpty())
        flags |= 4;
    if (!options.fileName.isEmpty())
        flags |= 8;
    if (!options.comment.isEmpty())
        flags |= 16;
    QByteArray out("\x1f\x8b\x08", 3);
    out.append(char(flags));
    out.append(QByteArray(4, '\0')); // no time
    out.append('\0');
    out.append(char(3)); // Unix
    if (!options.extra.isEmpty()) {
        appendLittleEndian(out, quint32(options.extra.size()), 2);
        out.append(options.extra);
    }
    if (!options.fileName.isEmpty())
        out.append(options.fileName + '\0');
    if (!options.comment.isEmpty())
        out.append(options.comment + '\0');
    if (options.headerCRC)
        appendLittleEndian(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size()))), 2);
    out.append(rawDeflate(content));
    appendLittleEndian(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size()))), 4);
    appendLittleEndian(out, quint32(content.size()), 4);
    return out;
}

} // namespace TestSupport
