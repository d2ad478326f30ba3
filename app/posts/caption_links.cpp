#include "caption_links.h"

#include "core/url_parts.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace Quillstar::CaptionLinks {

namespace {

// Links written with their scheme, up to the next space or angle bracket.
constexpr char16_t schemeLinkPattern[] = uR"(https?://[^\s<>]+)";

// Addresses written without a scheme. Only common top-level domains count,
// so that file names and abbreviations ("notes.txt", "e.g.") stay text, and
// an address inside an e-mail or another link is not taken on its own.
constexpr char16_t bareLinkPattern[] =
    uR"((?<![\p{L}\p{M}\p{N}@._\-/:])(?:[a-z0-9](?:[a-z0-9\-]{0,61}[a-z0-9])?\.)+)"
    uR"((?:com|net|org|edu|gov|io|ai|co|app|dev|me|so|sh|gg|ly|tv|fm|xyz|info|biz|uk|de|fr|nl|ca|au|eu|jp))"
    uR"((?![\p{L}\p{M}\p{N}_\-]|\.[\p{L}\p{M}\p{N}]))"
    uR"((?::[0-9]{1,5})?(?:[/?#][^\s<>]*)?)";

std::unique_ptr<icu::RegexPattern> compile(const char16_t* pattern)
{
    UParseError parseError;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString(pattern), UREGEX_CASE_INSENSITIVE, parseError, status));
    return U_SUCCESS(status) ? std::move(compiled) : nullptr;
}

// Compiled patterns are immutable and may be shared by threads.
const icu::RegexPattern* schemeLinks()
{
    static const std::unique_ptr<icu::RegexPattern> pattern = compile(schemeLinkPattern);
    return pattern.get();
}

const icu::RegexPattern* bareLinks()
{
    static const std::unique_ptr<icu::RegexPattern> pattern = compile(bareLinkPattern);
    return pattern.get();
}

// Sentence punctuation after a link, and a closing parenthesis that closes
// an aside around it rather than one inside the address.
QStringView withoutTrailingPunctuation(QStringView link)
{
    while (!link.isEmpty() && QStringView(u".,!?;:").contains(link.back()))
        link.chop(1);
    while (link.endsWith(u')') && link.count(u')') > link.count(u'('))
        link.chop(1);
    return link;
}

bool isAllowedInAddress(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || QStringView(u"-._~:/?#[]@!$&'()*+,;=").contains(QChar(c));
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether the text reads as an address with a host once the characters an
// address cannot hold as they are (non-ASCII letters, a stray "%") are
// percent-encoded, as a browser would send them.
bool hasHost(QStringView link)
{
    QString encoded;
    for (qsizetype i = 0; i < link.size(); ++i) {
        const QChar c = link.at(i);
        if (c == u'%' && i + 2 < link.size() && isHexDigit(link.at(i + 1)) && isHexDigit(link.at(i + 2))) {
            encoded += c;
        } else if (c.unicode() < 0x80 && c != u'%' && isAllowedInAddress(c.unicode())) {
            encoded += c;
        } else {
            const qsizetype n = c.isHighSurrogate() && i + 1 < link.size() ? 2 : 1;
            for (char byte : link.sliced(i, n).toUtf8())
                encoded += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
            i += n - 1;
        }
    }
    const auto parts = QSCore::UrlParts::parse(encoded);
    return parts && parts->host && !parts->host->isEmpty();
}

// Whether a bare address may be in the text: one needs a full stop followed
// by its top-level domain. Letters outside ASCII may fold to one under the
// pattern's case-insensitive matching, so they count too. Most sentences
// have none, and searching them with the pattern costs a pass of its own.
bool mayHoldBareLink(QStringView text)
{
    for (qsizetype i = text.indexOf(u'.'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'.', i + 1)) {
        const char16_t next = text.at(i + 1).unicode();
        if ((next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z') || next >= 0x80)
            return true;
    }
    return false;
}

template <class Visit>
void forEachMatch(const icu::RegexPattern* pattern, const icu::UnicodeString& input, Visit visit)
{
    if (!pattern)
        return;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    if (U_FAILURE(status))
        return;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        if (U_FAILURE(status))
            return;
        visit(qsizetype(start), qsizetype(end - start));
    }
}

} // namespace

QList<Range> find(QStringView text)
{
    QList<Range> ranges;
    if (text.isEmpty())
        return ranges;
    const icu::UnicodeString input(false, text.utf16(), int32_t(text.size()));

    if (mayHoldBareLink(text)) {
        forEachMatch(bareLinks(), input, [&](qsizetype start, qsizetype length) {
            const QStringView link = withoutTrailingPunctuation(text.sliced(start, length));
            if (!link.isEmpty())
                ranges.append({start, link.size()});
        });
    }

    // A link written with its scheme wins over any address found inside it.
    if (text.contains(u"://")) {
        forEachMatch(schemeLinks(), input, [&](qsizetype start, qsizetype length) {
            const QStringView link = withoutTrailingPunctuation(text.sliced(start, length));
            if (!hasHost(link))
                return;
            const Range range{start, link.size()};
            ranges.removeIf([&](const Range& other) { return other.overlaps(range); });
            ranges.append(range);
        });
    }

    std::stable_sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
    return ranges;
}

} // namespace Quillstar::CaptionLinks
