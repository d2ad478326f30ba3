/*
 * Writes slides as a PDF 1.4 file with one full-page RGB image per page, and checks such a file
 * back. write compresses every page's pixels in parallel, then writes objects with fixed numbers:
 * catalog 1, page tree 2, info 3, and three objects per page for the page, its content stream and
 * its image. Document records each object's byte offset so it can build the cross-reference table.
 * pageCount goes from startxref through the table to the catalog and page tree, and accepts a file
 * only when every listed page object is where the table says; it relies on the exact layout
 * Document writes.
 */
#include "pdf_writer.h"

#include "parallel_for.h"

#include <QColorSpace>
#include <QPainter>

#include <zlib.h>

#include <cstring>
#include <vector>

namespace SlideRender::PdfWriter {

namespace {

// The image's pixels as tightly packed 8-bit sRGB triples, deflated.
std::optional<QByteArray> compressedPixels(const QImage& page)
{
    QImage rgb = page;
    // An image with no colour space is taken as already sRGB and passed through unchanged.
    if (rgb.colorSpace().isValid() && rgb.colorSpace() != QColorSpace(QColorSpace::SRgb))
        rgb.convertToColorSpace(QColorSpace::SRgb);
    if (rgb.hasAlphaChannel()) {
        // A viewer shows a page white where nothing is painted.
        QImage opaque(rgb.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(QPoint(0, 0), rgb);
        painter.end();
        rgb = opaque;
    }
    rgb = rgb.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return std::nullopt;
    // Scan lines are padded to 4 bytes, so rows are copied one at a time to drop the padding; a
    // width of 5 gives 15 bytes of pixels in a 16-byte line.
    const qsizetype row = qsizetype(rgb.width()) * 3;
    QByteArray raw;
    raw.resize(row * rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(raw.data() + row * y, rgb.constScanLine(y), size_t(row));

    // compressBound gives the worst-case deflated size, so one call always has room; the array is
    // shrunk to the real size afterwards.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray deflated;
    deflated.resize(qsizetype(size));
    if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
                  uLong(raw.size()), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return std::nullopt;
    deflated.resize(qsizetype(size));
    return deflated;
}

// A PDF text string that holds any text: UTF-16BE with its byte-order mark,
// written in hexadecimal so no character needs escaping.
QByteArray textString(const QString& text)
{
    // Each QChar is one UTF-16 unit, and characters beyond it arrive as surrogate pairs, so two
    // bytes per QChar is the whole encoding.
    QByteArray utf16 = "\xFE\xFF";
    for (const QChar c : text) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xFF));
    }
    // "A" becomes <FEFF0041>.
    return '<' + utf16.toHex().toUpper() + '>';
}

class Document {
public:
    // The second line's bytes above 127 mark the file as binary for tools that guess.
    Document() { m_bytes = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

    // Objects are numbered from 1 in the order they are written.
    void object(int number, const QByteArray& body, const QByteArray& stream = {}, bool hasStream = false)
    {
        // Numbers may come in any order; the vector grows to the highest number, and an unwritten
        // number keeps offset 0.
        if (qsizetype(m_offsets.size()) < number)
            m_offsets.resize(size_t(number));
        // The offset of the "n 0 obj" line, which is where the table entry must point.
        m_offsets[size_t(number - 1)] = m_bytes.size();
        m_bytes += QByteArray::number(number) + " 0 obj\n" + body;
        // The caller states the stream's /Length in `body`.
        if (hasStream)
            m_bytes += "\nstream\n" + stream + "\nendstream";
        m_bytes += "\nendobj\n";
    }

    QByteArray finish(int root, int info)
    {
        // The table's own offset is what startxref names.
        const qsizetype xref = m_bytes.size();
        const int count = int(m_offsets.size()) + 1;
        // Entry 0 heads the free list, so the table has one entry more than there are objects.
        // Every entry is exactly 20 bytes: 10-digit offset, 5-digit generation, type letter,
        // spaces and newline.
        m_bytes += "xref\n0 " + QByteArray::number(count) + "\n0000000000 65535 f \n";
        for (const qsizetype offset : m_offsets)
            m_bytes += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        m_bytes += "trailer\n<< /Size " + QByteArray::number(count) + " /Root " + QByteArray::number(root)
            + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref)
            + "\n%%EOF\n";
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    std::vector<qsizetype> m_offsets;
};

// The body of object `number` found through the cross-reference table.
std::optional<QByteArray> objectBody(const QByteArray& document, qsizetype xref, int number)
{
    // Entries are 20 bytes each, after the "xref" line and the subsection line.
    const qsizetype table = document.indexOf('\n', document.indexOf('\n', xref) + 1) + 1;
    // Entry 0 is the free entry, so object n sits at n × 20 bytes into the table.
    const qsizetype entry = table + qsizetype(number) * 20;
    // When a newline is missing, indexOf gives −1 and table becomes 0.
    if (table <= 0 || entry + 20 > document.size())
        return std::nullopt;
    bool ok = false;
    const qsizetype offset = document.mid(entry, 10).toLongLong(&ok);
    const QByteArray header = QByteArray::number(number) + " 0 obj";
    // The offset must land on this object's own header, not just inside the file.
    if (!ok || offset < 0 || offset >= document.size() || document.mid(offset, header.size()) != header)
        return std::nullopt;
    // The body runs to the next endobj and includes any stream.
    const qsizetype end = document.indexOf("endobj", offset);
    if (end < 0)
        return std::nullopt;
    return document.mid(offset + header.size(), end - offset - header.size());
}

std::optional<int> referenceAfter(const QByteArray& text, const QByteArray& key)
{
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    // Takes the first word after the key: "/Root 1 0 R" gives 1. /Count also uses this, its value
    // being a plain number.
    const int number = text.mid(at + key.size()).trimmed().split(' ').value(0).toInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

} // namespace

std::optional<int> pageCount(const QByteArray& document)
{
    // write always ends a document with exactly "%%EOF\n".
    if (!document.startsWith("%PDF-") || !document.endsWith("%%EOF\n"))
        return std::nullopt;
    // The last startxref; the 10 bytes skipped are "startxref\n".
    const qsizetype start = document.lastIndexOf("startxref\n");
    if (start < 0)
        return std::nullopt;
    bool ok = false;
    const qsizetype xref = document.mid(start + 10).split('\n').value(0).toLongLong(&ok);
    if (!ok || xref < 0 || !document.mid(xref).startsWith("xref\n"))
        return std::nullopt;
    const qsizetype trailer = document.indexOf("trailer", xref);
    if (trailer < 0)
        return std::nullopt;
    const auto root = referenceAfter(document.mid(trailer), "/Root");
    const auto catalog = root ? objectBody(document, xref, *root) : std::nullopt;
    const auto pagesNumber = catalog ? referenceAfter(*catalog, "/Pages") : std::nullopt;
    const auto pages = pagesNumber ? objectBody(document, xref, *pagesNumber) : std::nullopt;
    if (!pages || !pages->contains("/Type /Pages"))
        return std::nullopt;
    const auto count = referenceAfter(*pages, "/Count");
    if (!count || *count < 1)
        return std::nullopt;
    // Every page the tree names must be there.
    const qsizetype kidsStart = pages->indexOf("/Kids [");
    const qsizetype kidsEnd = pages->indexOf(']', kidsStart);
    if (kidsStart < 0 || kidsEnd < 0)
        return std::nullopt;
    const QList<QByteArray> kids = pages->mid(kidsStart + 7, kidsEnd - kidsStart - 7).simplified().split(' ');
    // Each kid is written as "n 0 R", three words, so a count of 2 needs six words.
    if (kids.size() != qsizetype(*count) * 3)
        return std::nullopt;
    for (qsizetype k = 0; k < kids.size(); k += 3) {
        const auto page = objectBody(document, xref, kids[k].toInt());
        // The trailing space tells a page from the page tree, since write puts a space after
        // "/Type /Page".
        if (!page || !page->contains("/Type /Page "))
            return std::nullopt;
    }
    return count;
}

std::optional<QByteArray> write(const QList<QImage>& pages, const std::optional<QString>& title,
                                const QString& creator)
{
    // pageCount refuses a count below 1, so an empty list gives no document either.
    if (pages.isEmpty())
        return std::nullopt;
    std::vector<std::optional<QByteArray>> pixels(size_t(pages.size()));
    // Each call writes only its own slot, so the workers need no lock.
    forEachInParallel(pages.size(), [&](qsizetype i) { pixels[size_t(i)] = compressedPixels(pages[i]); });
    for (const auto& page : pixels)
        if (!page)
            return std::nullopt;

    // Page i uses objects 4 + 3i for the page, the next for its content and the one after for its
    // image; the second page uses 7, 8 and 9.
    constexpr int catalog = 1, pageTree = 2, info = 3, firstPage = 4, objectsPerPage = 3;
    Document document;
    document.object(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pageTree) + " 0 R >>");
    QByteArray kids;
    for (qsizetype i = 0; i < pages.size(); ++i)
        kids += (i ? " " : "") + QByteArray::number(firstPage + objectsPerPage * int(i)) + " 0 R";
    document.object(pageTree,
                    "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
    QByteArray information = "<< /Creator " + textString(creator);
    if (title)
        information += " /Title " + textString(*title);
    document.object(info, information + " >>");

    for (qsizetype i = 0; i < pages.size(); ++i) {
        const int page = firstPage + objectsPerPage * int(i);
        const QByteArray width = QByteArray::number(pages[i].width());
        const QByteArray height = QByteArray::number(pages[i].height());
        document.object(page, "<< /Type /Page /Parent " + QByteArray::number(pageTree) + " 0 R /MediaBox [0 0 "
                                  + width + " " + height + "] /Resources << /XObject << /Im0 "
                                  + QByteArray::number(page + 2) + " 0 R >> >> /Contents "
                                  + QByteArray::number(page + 1) + " 0 R >>");
        // Scales the image's unit square to width × height, so it fills the MediaBox at one pixel
        // per unit.
        const QByteArray content = "q\n" + width + " 0 0 " + height + " 0 0 cm\n/Im0 Do\nQ";
        document.object(page + 1, "<< /Length " + QByteArray::number(content.size()) + " >>", content, true);
        // Every entry was checked above, so this dereference always finds a value.
        const QByteArray& data = *pixels[size_t(i)];
        document.object(page + 2,
                        "<< /Type /XObject /Subtype /Image /Width " + width + " /Height " + height
                            + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length "
                            + QByteArray::number(data.size()) + " >>",
                        data, true);
    }
    return document.finish(catalog, info);
}

} // namespace SlideRender::PdfWriter
