/*
 * Builds the manifest.json provenance record for one platform export. `manifest` hashes the
 * compactly encoded post, followed by the output files' hashes, into a version id. It lists one
 * asset per frame that PostFitting produces for the platform's item limit and fingerprints each
 * evidence text. The helpers map origins and picture sources to fixed strings. `digest` (SHA-256
 * hex) supplies every fingerprint.
 */
#include "post_provenance.h"

#include "post_fitting.h"

#include "core/json_codec.h"
#include "core/uuid.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace Quillstar::PostProvenance {

namespace {

namespace Json = QSCore::Json;

// Written into every manifest as its format number.
constexpr int schemaVersion = 1;
// Locale written when the post has none or its locale does not look like a language tag.
constexpr const char* undeterminedLocale = "und";

QString originText(const std::optional<ContentOrigin>& origin)
{
    // A missing origin is written as the text of `unknown`.
    return Json::enumText(origin.value_or(ContentOrigin::unknown));
}

bool isLanguageTag(const QString& text)
{
    // Checks shape only, over the whole string: 2 to 8 letters, then subtags of 1 to 8 letters or
    // digits. "en-US" passes, while "en_US" fails and is written as "und".
    static const QRegularExpression tag(QRegularExpression::anchoredPattern(u"[A-Za-z]{2,8}(-[A-Za-z0-9]{1,8})*"));
    return tag.match(text).hasMatch();
}

// The entry of `origins` for the platform when the post has its own text for
// it, else `fallback`.
QString ownOrFallback(const QMap<QString, QString>& own, const std::optional<QMap<QString, ContentOrigin>>& origins,
                      const QString& platformID, const std::optional<ContentOrigin>& fallback)
{
    // Platform-specific text counts only when non-blank after trimming. Its origin then comes from
    // the map, with a missing entry or a missing map both giving `unknown`.
    if (!own.value(platformID).trimmed().isEmpty())
        return originText(origins ? std::optional(origins->value(platformID, ContentOrigin::unknown)) : std::nullopt);
    return originText(fallback);
}

QString pictureKind(const std::optional<PostImage>& image)
{
    if (!image)
        return QStringLiteral("none");
    switch (image->source) {
    case PostImage::Source::screenshot:
        return QStringLiteral("realScreenshot");
    case PostImage::Source::icon:
        return QStringLiteral("productIcon");
    case PostImage::Source::file:
        break;
    }
    // A supplied file is split by its synthetic flag; a missing flag counts as a supplied image.
    return image->synthetic.value_or(false) ? QStringLiteral("syntheticImage") : QStringLiteral("suppliedImage");
}

QJsonObject asset(const PostSlide& slide)
{
    QJsonArray sources;
    if (slide.image) {
        // The source id hashes the stored file name, or the source's enum text when there is none,
        // not the picture's bytes.
        const QString name = slide.image->fileName.value_or(Json::enumText(slide.image->source));
        sources.append(digest(name.toUtf8()));
    }
    return {
        {QStringLiteral("assetID"), QSCore::uuidText(slide.id)},
        {QStringLiteral("textOrigin"), originText(slide.textOrigin)},
        {QStringLiteral("descriptionOrigin"), originText(slide.descriptionOrigin)},
        {QStringLiteral("pictureOrigin"), originText(slide.image ? slide.image->origin : std::nullopt)},
        {QStringLiteral("pictureKind"), pictureKind(slide.image)},
        {QStringLiteral("sourceIDs"), sources},
    };
}

} // namespace

QString digest(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray manifest(const SocialPost& post, const SocialPlatform& platform, const QList<QString>& outputHashes)
{
    // The post as stored (compact, sorted keys, "\/", dates in seconds since
    // 2001) followed by the files' fingerprints: any change to either shows.
    QByteArray versioned = Json::encode(post, Json::Format::Compact);
    // The hashes are appended in order, so reordering or changing any output file changes the
    // version id.
    for (const QString& hash : outputHashes)
        versioned += hash.toUtf8();

    QJsonArray assets;
    // Assets follow the frames fitted to this platform's item limit, so they match the slides this
    // export holds.
    for (const PostFrame& frame : PostFitting::frames(post, platform.maxItems))
        assets.append(asset(frame.slide));
    QJsonArray sources;
    for (const QString& evidence : post.evidence)
        sources.append(digest(evidence.toUtf8()));

    // QJsonObject keeps its keys sorted, so the written key order is alphabetical whatever the
    // order listed here.
    const QJsonObject object{
        {QStringLiteral("schemaVersion"), schemaVersion},
        {QStringLiteral("assetID"), QSCore::uuidText(post.id)},
        {QStringLiteral("versionID"), digest(versioned)},
        {QStringLiteral("outputHashes"), QJsonArray::fromStringList(outputHashes)},
        {QStringLiteral("destination"), platform.id},
        {QStringLiteral("locale"),
         post.locale && isLanguageTag(*post.locale) ? *post.locale : QString::fromLatin1(undeterminedLocale)},
        {QStringLiteral("captionOrigin"), ownOrFallback(post.captions, post.captionOrigins, platform.id, post.captionOrigin)},
        {QStringLiteral("titleOrigin"), ownOrFallback(post.titles, post.titleOrigins, platform.id, post.hook.textOrigin)},
        {QStringLiteral("firstCommentOrigin"), originText(post.firstCommentOrigin)},
        {QStringLiteral("engagementTipsOrigin"), originText(post.engagementTipsOrigin)},
        {QStringLiteral("assets"), assets},
        {QStringLiteral("sourceIDs"), sources},
        {QStringLiteral("credentials"), QString::fromLatin1(credentialsNote)},
    };
    return Json::serialize(object, Json::Format::Pretty);
}

} // namespace Quillstar::PostProvenance
