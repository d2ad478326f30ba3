#include "post_caption.h"

#include "caption_links.h"
#include "unicode_text.h"

#include <unicode/uchar.h>

#include <QStringTokenizer>

#include <algorithm>

namespace Quillstar::PostCaption {

namespace {

constexpr qsizetype weightOfLink = 23;
const QString ellipsis = QStringLiteral("\u2026");

QString joined(const QList<QStringView>& characters, qsizetype from, qsizetype to)
{
    QString text;
    for (qsizetype i = from; i < to && i < characters.size(); ++i)
        text += characters.at(i);
    return text;
}

// Whether a character is nothing but white space, line breaks and
// punctuation. A keycap "#️⃣" is more than its "#", so trimming takes it
// whole or not at all, never leaving its marks behind.
bool trimmable(QStringView character)
{
    return UnicodeText::trimmedWithPunctuation(character).isEmpty();
}

// The first `count` characters, cut back to before the last white space
// among them when more than `half` characters precede it, trimmed of whole
// characters, with "…".
QString shortened(const QList<QStringView>& characters, qsizetype count, qsizetype half)
{
    qsizetype keep = count;
    for (qsizetype i = count - 1; i >= 0; --i) {
        if (UnicodeText::isWhiteSpace(characters.at(i))) {
            if (i > half)
                keep = i;
            break;
        }
    }
    qsizetype first = 0;
    while (first < keep && trimmable(characters.at(first)))
        ++first;
    while (keep > first && trimmable(characters.at(keep - 1)))
        --keep;
    return joined(characters, first, keep) + ellipsis;
}

bool narrow(char32_t c)
{
    return c < 0x1100 || (c >= 0x2000 && c <= 0x200D) || (c >= 0x2010 && c <= 0x201F) || (c >= 0x2032 && c <= 0x2037);
}

qsizetype weight(QStringView character)
{
    // No narrow code unit on its own has an emoji presentation.
    if (character.size() == 1 && narrow(character.front().unicode()))
        return 1;
    bool presentation = false;
    bool emojiMark = false; // keycap or emoji variation selector
    bool emoji = false;
    const QList<uint> scalars = character.toUcs4();
    for (uint c : scalars) {
        presentation = presentation || u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_PRESENTATION);
        emojiMark = emojiMark || c == 0x20E3 || c == 0xFE0F;
        emoji = emoji || u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI);
    }
    if (presentation || (emojiMark && emoji))
        return 2;
    qsizetype total = 0;
    for (uint c : scalars)
        total += narrow(c) ? 1 : 2;
    return total;
}

bool splitsSurrogatePair(const QString& text, qsizetype at)
{
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate();
}

bool isHashtag(QStringView word)
{
    return word.startsWith(u'#') && UnicodeText::characterCount(word) >= 2;
}

} // namespace

qsizetype xWeightedLength(QStringView text)
{
    const bool plain = UnicodeText::isPlain(text);
    QString remaining = plain ? text.toString() : UnicodeText::normalizedC(text);
    const QList<CaptionLinks::Range> links = CaptionLinks::find(remaining);
    qsizetype length = weightOfLink * links.size();
    for (auto it = links.crbegin(); it != links.crend(); ++it) {
        // A range that cannot be cut cleanly still counted as a link above.
        const bool fits = it->start >= 0 && it->end() <= remaining.size();
        if (fits && !splitsSurrogatePair(remaining, it->start) && !splitsSurrogatePair(remaining, it->end()))
            remaining.remove(it->start, it->length);
    }
    // Plain text weighs 1 a character and 2 a CR LF: a code unit each.
    if (plain)
        return length + remaining.size();
    UnicodeText::forEachCharacter(remaining, [&](QStringView character) { length += weight(character); });
    return length;
}

QString truncate(QStringView text, qsizetype limit)
{
    // Most captions fit: they are counted, not taken apart.
    if (UnicodeText::characterCount(text) <= limit)
        return text.toString();
    // Only the first `limit` characters are kept. Plain text has them within
    // twice as many code units; the cut never parts a CR from its LF.
    QStringView kept = text;
    if (UnicodeText::isPlain(text) && text.size() > 2 * limit + 1) {
        qsizetype end = std::max<qsizetype>(2 * limit, 0);
        if (end > 0 && text.at(end - 1) == u'\r' && text.at(end) == u'\n')
            ++end;
        kept = text.first(end);
    }
    const QList<QStringView> characters = UnicodeText::characters(kept);
    if (limit < 2)
        return limit <= 0 ? QString() : joined(characters, 0, limit);
    return shortened(characters, limit - 1, limit / 2);
}

QString truncate(QStringView text, qsizetype limit, CaptionCounting counting)
{
    if (counting == CaptionCounting::characters)
        return truncate(text, limit);
    if (xWeightedLength(text) <= limit)
        return text.toString();
    const QList<QStringView> characters = UnicodeText::characters(text);
    qsizetype low = 0;
    qsizetype high = characters.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (xWeightedLength(shortened(characters, mid, mid / 2)) > limit)
            high = mid - 1;
        else
            low = mid;
    }
    return low > 0 ? shortened(characters, low, low / 2) : QString();
}

QString limitHashtags(QStringView text, std::optional<int> max)
{
    if (!max)
        return text.toString();
    // Words are runs between spaces and line breaks; most captions keep all
    // their hashtags, and then only doubled spaces go.
    qsizetype tags = 0;
    for (QStringView word : QStringTokenizer(text, u' ')) {
        for (QStringView piece : QStringTokenizer(word, u'\n'))
            tags += isHashtag(piece) ? 1 : 0;
    }
    if (tags <= *max)
        return UnicodeText::trimmed(text.toString().replace(QStringLiteral("  "), QStringLiteral(" ")));
    int seen = 0;
    QStringList lines;
    for (QStringView line : text.split(u'\n')) {
        QStringList kept;
        for (QStringView word : line.split(u' ')) {
            if (isHashtag(word) && ++seen > *max)
                continue;
            kept.append(word.toString());
        }
        lines.append(kept.join(u' ').replace(QStringLiteral("  "), QStringLiteral(" ")));
    }
    return UnicodeText::trimmed(lines.join(u'\n'));
}

QString fit(QStringView caption, const SocialPlatform& platform)
{
    QString text = UnicodeText::trimmed(caption);
    if (platform.id == u"instagram" || platform.id == u"threads" || platform.id == u"reddit")
        text = limitHashtags(text, platform.maxHashtags);
    if (platform.id == u"threads")
        return text;
    return truncate(text, platform.captionLimit, platform.counting);
}

QList<QString> hashtags(QStringView text)
{
    // A piece is the text between two white space characters, so it is kept
    // as where it starts rather than built up.
    QList<QString> result;
    qsizetype start = -1;
    const auto flush = [&](qsizetype end) {
        if (start >= 0) {
            const QStringView piece = text.sliced(start, end - start);
            if (piece.startsWith(u'#') && UnicodeText::characterCount(piece) > 1)
                result.append(piece.toString());
        }
        start = -1;
    };
    const auto visit = [&](QStringView character) {
        const qsizetype at = character.data() - text.data();
        if (UnicodeText::isWhiteSpace(character))
            flush(at);
        else if (start < 0)
            start = at;
    };
    if (UnicodeText::isPlain(text)) {
        // A CR LF is two white space code units, which end a piece as one
        // character does; below U+0300 these are all the white space there is.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if ((c >= 0x09 && c <= 0x0D) || c == u' ' || c == 0x85 || c == 0xA0)
                flush(i);
            else if (start < 0)
                start = i;
        }
    } else {
        UnicodeText::forEachCharacter(text, visit);
    }
    flush(text.size());
    return result;
}

QString displayLink(QStringView link)
{
    if (link.startsWith(u"https://"))
        link = link.sliced(8);
    if (link.startsWith(u"http://"))
        link = link.sliced(7);
    if (link.startsWith(u"www."))
        link = link.sliced(4);
    if (link.endsWith(u'/'))
        link.chop(1);
    return link.toString();
}

} // namespace Quillstar::PostCaption
