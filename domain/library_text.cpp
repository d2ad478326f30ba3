/*
 * Implements the library's text rules in Unicode terms, using Qt for white space and ICU for
 * character categories and grapheme breaks. Trimming works on code points, pairing surrogates so
 * that a character outside the Basic Multilingual Plane is tested as one. prefix(), length() and
 * words() all go through graphemeBounds(), which asks ICU's root-locale character iterator for the
 * starts of clusters. lines() cuts at single code units.
 */
#include "library_text.h"

#include "core/icu_text.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace QSCore::LibraryText {

namespace {

// Scans forward, then backward, over whole code points. A pair is read only when both halves lie
// inside the untrimmed span, so a lone surrogate is tested on its own.
template <class Keep>
QString trimmedBy(QStringView text, Keep isTrimmed)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end) {
        const char32_t c = QChar::isHighSurrogate(text[begin].unicode()) && begin + 1 < end
                               ? QChar::surrogateToUcs4(text[begin], text[begin + 1])
                               : text[begin].unicode();
        if (!isTrimmed(c))
            break;
        begin += QChar::requiresSurrogates(c) ? 2 : 1;
    }
    while (end > begin) {
        const bool pair = end - begin >= 2 && QChar::isLowSurrogate(text[end - 1].unicode())
                          && QChar::isHighSurrogate(text[end - 2].unicode());
        const char32_t c = pair ? QChar::surrogateToUcs4(text[end - 2], text[end - 1]) : text[end - 1].unicode();
        if (!isTrimmed(c))
            break;
        end -= pair ? 2 : 1;
    }
    return text.mid(begin, end - begin).toString();
}

// The starts of the grapheme clusters of `text`, followed by its length.
QList<qsizetype> graphemeBounds(QStringView text)
{
    QList<qsizetype> bounds;
    UErrorCode status = U_ZERO_ERROR;
    // A new iterator is made on each call. If ICU reports a failure, every code unit becomes a
    // boundary, so "ab" gives 0, 1, 2.
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        // Without ICU's data every code unit stands alone; nothing is lost.
        for (qsizetype i = 0; i <= text.size(); ++i)
            bounds.append(i);
        return bounds;
    }
    const icu::UnicodeString icuText = toIcu(text);
    it->setText(icuText);
    // The last boundary is the text's end, so n clusters give n+1 entries, which is why callers
    // subtract one.
    for (int32_t at = it->first(); at != icu::BreakIterator::DONE; at = it->next())
        bounds.append(at);
    return bounds;
}

// Reads a surrogate pair as one code point only when a low half follows the high half; otherwise
// it returns the single code unit.
char32_t codePointAt(QStringView text, qsizetype i)
{
    if (QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return text[i].unicode();
}

} // namespace

QString trimmed(QStringView text)
{
    // Qt's white space is exactly Unicode's White_Space, line breaks included,
    // so Qt's own trimming is the library's.
    return text.trimmed().toString();
}

QString trimmedSpaces(QStringView text)
{
    return trimmedBy(text, [](char32_t c) {
        // Tab is added by hand because it is a control character, not category Zs. Line breaks are
        // controls or Zl/Zp, so they stay.
        return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
    });
}

bool isLineBreak(char32_t c)
{
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

QStringList lines(QStringView text)
{
    QStringList result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Each break is one code unit, so CR LF makes two cuts. Text ending in a break yields a
        // final empty line, and empty text yields one empty line.
        if (isLineBreak(text[i].unicode())) {
            result.append(text.mid(start, i - start).toString());
            start = i + 1;
        }
    }
    result.append(text.mid(start).toString());
    return result;
}

QString prefix(const QString& text, qsizetype count)
{
    if (count <= 0)
        return {};
    // Skips ICU entirely, since text with no more code units than count cannot hold more clusters
    // than count.
    if (text.size() <= count) // a cluster is at least one code unit
        return text;
    const QList<qsizetype> bounds = graphemeBounds(text);
    // Cuts at the start of cluster number count. For example, "e" plus a combining accent, then
    // "x", with count 1 gives bounds 0, 2, 3 and keeps the first two code units.
    if (bounds.size() - 1 <= count)
        return text;
    return text.left(bounds[count]);
}

qsizetype length(const QString& text)
{
    return graphemeBounds(text).size() - 1;
}

bool isLetterOrNumber(char32_t c)
{
    const int32_t mask = U_GET_GC_MASK(static_cast<UChar32>(c));
    return (mask & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

QStringList words(QStringView text)
{
    // Clusters come from the lower-cased text. A cluster joins a word when its first code point is
    // a letter or number, so a letter with combining marks stays whole.
    const QString lower = text.toString().toLower();
    const QList<qsizetype> bounds = graphemeBounds(lower);
    QStringList result;
    QString word;
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        const QStringView cluster = QStringView(lower).mid(bounds[i], bounds[i + 1] - bounds[i]);
        if (isLetterOrNumber(codePointAt(cluster, 0))) {
            word += cluster;
        } else if (!word.isEmpty()) {
            result.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        result.append(word);
    return result;
}

} // namespace QSCore::LibraryText
