/*
 * Implements a platform row's labels and its test of whether free text names the platform.
 * `matches` lowercases the text once and splits it into code points and into a set of alphanumeric
 * words. It then tries each alias by its form: a domain alias through a host-boundary search, an
 * alias with a space or slash as a plain substring, and any other alias as a whole word.
 */
#include "social_platform.h"

#include "unicode_text.h"

#include <QSet>

#include <unicode/uchar.h>

namespace Quillstar {

namespace {

// Letters, marks and digits: what a word is made of.
bool isAlphanumeric(char32_t c)
{
    // Uses ICU general-category masks, so letters, combining marks and every kind of number in any
    // script count as word characters.
    return (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool isHostCharacter(char32_t c)
{
    return isAlphanumeric(c) || c == u'-' || c == u'_';
}

QList<char32_t> scalars(QStringView text)
{
    QList<char32_t> result;
    result.reserve(text.size());
    for (char32_t c : text.toUcs4())
        result.append(c);
    return result;
}

QSet<QString> words(const QList<char32_t>& text)
{
    QSet<QString> result;
    QString word;
    for (char32_t c : text) {
        if (isAlphanumeric(c)) {
            // Any non-alphanumeric scalar ends a word, so "tik-tok" gives the words "tik" and
            // "tok".
            word += QString::fromUcs4(&c, 1);
        } else if (!word.isEmpty()) {
            result.insert(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        result.insert(word);
    return result;
}

// A domain names the platform only as a whole host name or a subdomain of
// it: "x.com" must not be found inside "netflix.com" or "x.com.example".
bool containsHost(const QList<char32_t>& text, const QList<char32_t>& domain)
{
    const qsizetype n = domain.size();
    for (qsizetype i = 0; i + n <= text.size(); ++i) {
        if (!std::equal(domain.begin(), domain.end(), text.begin() + i))
            continue;
        // A host character just before the match means it is the tail of a longer name, as in
        // "netflix.com".
        if (i > 0 && isHostCharacter(text[i - 1]))
            continue;
        const qsizetype end = i + n;
        if (end < text.size()) {
            const char32_t next = text[end];
            if (isHostCharacter(next))
                continue;
            // A dot followed by a host character means the match is the front of a longer host, as
            // in "x.com.example". A dot that ends the text, as in "x.com.", still matches.
            if (next == u'.' && end + 1 < text.size() && isHostCharacter(text[end + 1]))
                continue;
        }
        return true;
    }
    return false;
}

} // namespace

QString SocialPlatform::limitLabel() const
{
    // With fewer than two required frames only the maximum is shown: minItems 1 and maxItems 4
    // give "Up to 4 slides", while 2 and 20 give "2–20 slides".
    if (minItems < 2)
        return QStringLiteral("Up to %1 slides").arg(maxItems);
    return QStringLiteral("%1\u2013%2 slides").arg(QString::number(minItems), QString::number(maxItems));
}

QString SocialPlatform::sizeLabel() const
{
    return QStringLiteral("%1, %2\u00D7%3").arg(QSCore::Json::enumText(shape), QString::number(pixelWidth), QString::number(pixelHeight));
}

bool SocialPlatform::matches(QStringView text) const
{
    const QString lower = UnicodeText::lowercased(text);
    const QList<char32_t> lowerScalars = scalars(lower);
    const QSet<QString> textWords = words(lowerScalars);
    for (const QString& alias : aliases) {
        if (alias.contains(u'.')) {
            if (containsHost(lowerScalars, scalars(alias)))
                return true;
        } else if (alias.contains(u' ') || alias.contains(u'/')) {
            if (lower.contains(alias))
                return true;
        } else if (textWords.contains(alias)) {
            return true;
        }
    }
    return false;
}

} // namespace Quillstar
