#include "unicode_text.h"

#include "core/icu_text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

namespace Quillstar::UnicodeText {

using QSCore::fromIcu;

namespace {

// A read-only ICU view of the text; it must not outlive the text.
icu::UnicodeString alias(QStringView text)
{
    if (text.isEmpty())
        return {};
    return icu::UnicodeString(false, text.utf16(), int32_t(text.size()));
}

// Creating a break iterator loads rules; one per thread is kept.
icu::BreakIterator* characterBreaks()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    return iterator.get();
}

char32_t scalarAt(QStringView text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c.unicode();
}

char32_t scalarBefore(QStringView text, qsizetype end)
{
    const QChar c = text.at(end - 1);
    if (c.isLowSurrogate() && end >= 2 && text.at(end - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(end - 2), c);
    return c.unicode();
}

// Below U+0300 no code unit joins the one before or after it: there are no
// marks, joiners, prepended letters, Hangul jamo or regional indicators, so
// each is a character of its own, except CR LF.
bool isPlainUnit(char16_t c)
{
    return c < 0x0300;
}

qsizetype width(char32_t scalar)
{
    return scalar > 0xFFFF ? 2 : 1;
}

bool isSpaceOrLineBreak(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x85 || (U_GET_GC_MASK(UChar32(c)) & U_GC_Z_MASK) != 0;
}

bool isSpaceLineBreakOrPunctuation(char32_t c)
{
    return isSpaceOrLineBreak(c) || (U_GET_GC_MASK(UChar32(c)) & U_GC_P_MASK) != 0;
}

bool isSpaceOrTab(char32_t c)
{
    return c == 0x09 || u_charType(UChar32(c)) == U_SPACE_SEPARATOR;
}

template <class Predicate>
QString trimmedWhere(QStringView text, Predicate drop)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end) {
        const char32_t c = scalarAt(text, begin);
        if (!drop(c))
            break;
        begin += width(c);
    }
    while (end > begin) {
        const char32_t c = scalarBefore(text, end);
        if (!drop(c))
            break;
        end -= width(c);
    }
    return text.sliced(begin, end - begin).toString();
}

template <class Visit>
void walk(QStringView text, Visit visit)
{
    icu::BreakIterator* breaks = characterBreaks();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const char16_t c = text.at(i).unicode();
        const bool nextPlain = i + 1 >= size || isPlainUnit(text.at(i + 1).unicode());
        if (isPlainUnit(c) && nextPlain) {
            const qsizetype n = c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n' ? 2 : 1;
            visit(text.sliced(i, n));
            i += n;
            continue;
        }
        // A run that marks, joiners, emoji or other scripts may hold together
        // goes to the break rules, from its plain character before up to two
        // plain code units in a row, between which a character always ends.
        qsizetype end = i + 1;
        while (end < size && !(isPlainUnit(text.at(end - 1).unicode()) && isPlainUnit(text.at(end).unicode())
                               && !(text.at(end - 1) == u'\r' && text.at(end) == u'\n')))
            ++end;
        const QStringView run = text.sliced(i, end - i);
        if (!breaks) {
            // Without break rules, one character per scalar.
            for (qsizetype j = 0; j < run.size();) {
                const qsizetype n = std::min(width(scalarAt(run, j)), run.size() - j);
                visit(run.sliced(j, n));
                j += n;
            }
        } else {
            UErrorCode status = U_ZERO_ERROR;
            UText source = UTEXT_INITIALIZER;
            utext_openUChars(&source, run.utf16(), int64_t(run.size()), &status);
            breaks->setText(&source, status);
            int32_t start = breaks->first();
            for (int32_t stop = breaks->next(); stop != icu::BreakIterator::DONE; start = stop, stop = breaks->next())
                visit(run.sliced(start, stop - start));
            // The iterator keeps a reference to its text; leave it on one that lives on.
            thread_local const icu::UnicodeString nothing;
            breaks->setText(nothing);
            utext_close(&source);
        }
        i = end;
    }
}

} // namespace

void forEachCharacter(QStringView text, const std::function<void(QStringView)>& visit)
{
    walk(text, visit);
}

bool isPlain(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isPlainUnit(c.unicode()); });
}

QList<QStringView> characters(QStringView text)
{
    QList<QStringView> result;
    walk(text, [&](QStringView character) { result.append(character); });
    return result;
}

qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    walk(text, [&](QStringView) { ++count; });
    return count;
}

bool isWhiteSpace(QStringView character)
{
    return !character.isEmpty() && u_isUWhiteSpace(UChar32(scalarAt(character, 0)));
}

QString trimmed(QStringView text)
{
    return trimmedWhere(text, isSpaceOrLineBreak);
}

QString trimmedWithPunctuation(QStringView text)
{
    return trimmedWhere(text, isSpaceLineBreakOrPunctuation);
}

QString trimmedSpacesAndTabs(QStringView text)
{
    return trimmedWhere(text, isSpaceOrTab);
}

QString lowercased(QStringView text)
{
    icu::UnicodeString copy(text.utf16(), int32_t(text.size()));
    copy.toLower(icu::Locale::getRoot());
    return fromIcu(copy);
}

bool equalIgnoringCase(QStringView a, QStringView b)
{
    return alias(a).caseCompare(alias(b), U_FOLD_CASE_DEFAULT) == 0;
}

QString normalizedC(QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return text.toString();
    const icu::UnicodeString result = nfc->normalize(alias(text), status);
    return U_SUCCESS(status) ? fromIcu(result) : text.toString();
}

} // namespace Quillstar::UnicodeText
