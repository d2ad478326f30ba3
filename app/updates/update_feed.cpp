/*
 * Turns an RSS update feed into the releases this system could install, and orders versions so the
 * newest one above ours can be picked. parse walks the rss root, then each channel, then each
 * item. readItem gathers an item's raw text into ItemFields, and item() either validates those
 * fields into an UpdateItem or drops them, so one bad item never fails the whole feed. Only
 * document-level problems (malformed XML, no rss root, no channel) become an UpdateError. newest
 * relies on compareVersions, which splits versions on dots and compares them part by part.
 */
#include "update_feed.h"

#include "core/url_parts.h"

#include <QXmlStreamReader>
#include <algorithm>

namespace Quillstar::UpdateFeed {

namespace {

const QString sparkleNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");
const QString notAnAppcast = QStringLiteral("It is not an update feed.");
// An Ed25519 signature is always 64 bytes, so anything else decoded from the feed cannot be one.
constexpr qsizetype signatureBytes = 64;

struct ItemFields {
    QString title;
    QString version;
    QString shortVersion;
    QString enclosureURL;
    QString enclosureLength;
    QString enclosureSignature;
    QString enclosureVersion;
    QString enclosureShortVersion;
    QString enclosureOS;
    // Only the first enclosure sets this, so later enclosures in the same item are ignored rather
    // than overwriting the fields.
    bool hasEnclosure = false;
};

bool isSparkle(const QXmlStreamReader& xml, QStringView name)
{
    // Elements are matched by namespace URI, not by prefix, so a feed that binds the namespace to
    // another prefix still matches.
    return xml.namespaceUri() == sparkleNamespace && xml.name() == name;
}

bool isPlain(const QXmlStreamReader& xml, QStringView name)
{
    // A plain element must have no namespace at all; an element named title in another namespace
    // is not taken.
    return xml.namespaceUri().isEmpty() && xml.name() == name;
}

// Only a strictly formed https address with a host and no credentials is
// ever fetched.
std::optional<QUrl> downloadAddress(const QString& text)
{
    // The parsed parts must show https, a non-empty host and no user info, and QUrl in strict mode
    // must then also accept the same text.
    const auto parts = QSCore::UrlParts::parse(text);
    if (!parts || parts->scheme != QStringLiteral("https") || !parts->host || parts->host->isEmpty() || parts->userInfo)
        return std::nullopt;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<qint64> length(const QString& text)
{
    // Only ASCII digits pass, so signs, spaces and exponents are refused; toLongLong still fails
    // beyond qint64, e.g. twenty nines, and then nothing is returned.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<UpdateItem> item(const ItemFields& fields)
{
    if (!fields.hasEnclosure)
        return std::nullopt;
    // A missing os attribute means the item is for any system; any value other than linux drops
    // it.
    if (!fields.enclosureOS.isEmpty() && fields.enclosureOS != QStringLiteral("linux"))
        return std::nullopt;
    UpdateItem item;
    item.title = fields.title;
    // The version element wins over the enclosure attribute; with neither, the item cannot be
    // compared and is dropped.
    item.version = !fields.version.isEmpty() ? fields.version : fields.enclosureVersion;
    if (item.version.isEmpty())
        return std::nullopt;
    // Falls back from the short version element to the enclosure attribute to the machine version,
    // so displayVersion is never empty.
    item.displayVersion = !fields.shortVersion.isEmpty() ? fields.shortVersion
        : !fields.enclosureShortVersion.isEmpty()        ? fields.enclosureShortVersion
                                                         : item.version;
    const auto url = downloadAddress(fields.enclosureURL);
    if (!url)
        return std::nullopt;
    item.downloadURL = *url;
    // A length is optional, but one that is written and is not a plain non-negative number drops
    // the whole item instead of being ignored.
    if (!fields.enclosureLength.isEmpty()) {
        item.length = length(fields.enclosureLength);
        if (!item.length)
            return std::nullopt;
    }
    // toLatin1 turns characters outside Latin-1 into question marks, which the aborting decoder
    // rejects; an absent signature decodes to zero bytes and fails the size check.
    const auto signature = QByteArray::fromBase64Encoding(fields.enclosureSignature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!signature || signature.decoded.size() != signatureBytes)
        return std::nullopt;
    item.signature = signature.decoded;
    return item;
}

ItemFields readItem(QXmlStreamReader& xml)
{
    ItemFields fields;
    // readNextStartElement stops at the item's end tag, so every branch must consume its element
    // fully, by reading its text or skipping it, to keep the reader in step.
    while (xml.readNextStartElement()) {
        if (isPlain(xml, u"title")) {
            // IncludeChildElements collects the text of nested markup; the version elements use
            // the default mode, where a child element raises a reader error that later makes the
            // whole feed unreadable.
            fields.title = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (isSparkle(xml, u"version")) {
            fields.version = xml.readElementText().trimmed();
        } else if (isSparkle(xml, u"shortVersionString")) {
            fields.shortVersion = xml.readElementText().trimmed();
        } else if (isPlain(xml, u"enclosure") && !fields.hasEnclosure) {
            const auto attributes = xml.attributes();
            fields.hasEnclosure = true;
            fields.enclosureURL = attributes.value(QString(), QStringLiteral("url")).trimmed().toString();
            fields.enclosureLength = attributes.value(QString(), QStringLiteral("length")).trimmed().toString();
            fields.enclosureSignature = attributes.value(sparkleNamespace, QStringLiteral("edSignature")).trimmed().toString();
            fields.enclosureVersion = attributes.value(sparkleNamespace, QStringLiteral("version")).trimmed().toString();
            fields.enclosureShortVersion = attributes.value(sparkleNamespace, QStringLiteral("shortVersionString")).trimmed().toString();
            fields.enclosureOS = attributes.value(sparkleNamespace, QStringLiteral("os")).trimmed().toString();
            // All the attributes are read before skipping, because skipping moves the reader past
            // the start tag.
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    return fields;
}

bool isDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int compareNumbers(QStringView a, QStringView b)
{
    // Leading zeros are stripped but one digit is always kept, so "007" equals "7" and "000"
    // becomes "0".
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    // Without leading zeros, the longer digit string is the larger number, so parts of any length
    // compare without conversion: "10" beats "9" by length, and "19" beats "12" by text.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

std::variant<QList<UpdateItem>, UpdateError> parse(const QByteArray& document)
{
    QXmlStreamReader xml(document);
    QList<UpdateItem> items;
    // A reader error is reported in the reader's own words; a well-formed document with another
    // root gets the fixed sentence.
    if (!xml.readNextStartElement() || !isPlain(xml, u"rss"))
        return UpdateError(UpdateError::Case::feedUnreadable, xml.hasError() ? xml.errorString() : notAnAppcast);
    bool sawChannel = false;
    // Several channels are accepted and their items are gathered in order; other top-level
    // elements are skipped.
    while (xml.readNextStartElement()) {
        if (!isPlain(xml, u"channel")) {
            xml.skipCurrentElement();
            continue;
        }
        sawChannel = true;
        while (xml.readNextStartElement()) {
            if (!isPlain(xml, u"item")) {
                xml.skipCurrentElement();
                continue;
            }
            if (auto found = item(readItem(xml)))
                items.append(std::move(*found));
        }
    }
    // Errors after the root, such as truncated XML, are checked only once the loops end, so any
    // items already read are discarded.
    if (xml.hasError())
        return UpdateError(UpdateError::Case::feedUnreadable, xml.errorString());
    if (!sawChannel)
        return UpdateError(UpdateError::Case::feedUnreadable, notAnAppcast);
    return items;
}

std::optional<UpdateItem> newest(const QList<UpdateItem>& items, const QString& currentVersion)
{
    std::optional<UpdateItem> best;
    // Strict comparisons skip versions at or below ours and keep the first of equal ones. E.g.
    // with current 2.0 and items 2.1, 2.0.0 and 2.10, the result is 2.10, since 10 beats 1
    // numerically.
    for (const UpdateItem& item : items) {
        if (compareVersions(item.version, currentVersion) <= 0)
            continue;
        if (!best || compareVersions(item.version, best->version) > 0)
            best = item;
    }
    return best;
}

int compareVersions(QStringView a, QStringView b)
{
    const auto left = a.split(u'.');
    const auto right = b.split(u'.');
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        // Missing parts count as 0, so 2 and 2.0.0 are equal; if either part is not all digits,
        // both compare as text.
        const QStringView x = i < left.size() ? left[i] : QStringView(u"0");
        const QStringView y = i < right.size() ? right[i] : QStringView(u"0");
        const int order = isDigits(x) && isDigits(y) ? compareNumbers(x, y) : x.compare(y);
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}

} // namespace Quillstar::UpdateFeed
