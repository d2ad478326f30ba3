/*
 * Tests the provenance manifest, a pretty-printed JSON object with thirteen sorted keys. It
 * records the post id, destination platform, locale and text origins. It holds SHA-256 hashes of
 * each evidence line and of each frame picture's source, along with the output hashes passed in.
 * It also holds a version hash over the post's compact JSON followed by those output hashes. The
 * helpers look up a platform row by id, parse a manifest and hash bytes to lowercase hex.
 */
#include "posts/post_provenance.h"
#include "posts/social_platforms.h"

#include "core/json_codec.h"
#include "core/uuid.h"
#include "tests/app/data/post_fixtures.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

const SocialPlatform& platform(const char16_t* id)
{
    // The copy is static, so the reference returned stays valid after the call.
    static QList<SocialPlatform> rows = SocialPlatforms::all();
    for (const SocialPlatform& row : rows)
        if (row.id == QStringView(id))
            return row;
    // An unknown id throws rather than returning a dangling reference.
    throw std::logic_error("no such platform");
}

QJsonObject manifestOf(const SocialPost& post, const char16_t* platformID, const QList<QString>& hashes = {})
{
    return QJsonDocument::fromJson(PostProvenance::manifest(post, platform(platformID), hashes)).object();
}

QString sha(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

TEST(PostProvenance, ManifestHasTheThirteenKeysSortedAndPretty)
{
    SocialPost post = PostFixtures::post({PostFixtures::slide(QStringLiteral("One"))});
    post.evidence = {QStringLiteral("  Fact with spaces "), QStringLiteral("Second")};
    const QByteArray bytes = PostProvenance::manifest(post, platform(u"instagram"), {QStringLiteral("ab")});
    const QJsonObject manifest = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(manifest.keys(),
              (QStringList{"assetID", "assets", "captionOrigin", "credentials", "destination", "engagementTipsOrigin",
                           "firstCommentOrigin", "locale", "outputHashes", "schemaVersion", "sourceIDs", "titleOrigin",
                           "versionID"}));
    // Pretty printing uses two-space indents and a spaced colon. With sorted keys, assetID comes
    // first.
    EXPECT_TRUE(bytes.startsWith("{\n  \"assetID\" : \"")) << bytes.left(40).toStdString();
    EXPECT_EQ(manifest["schemaVersion"].toInt(), 1);
    EXPECT_EQ(manifest["assetID"].toString(), QSCore::uuidText(post.id));
    EXPECT_EQ(manifest["destination"].toString(), QStringLiteral("instagram"));
    // Evidence is hashed exactly as stored, with its leading and trailing spaces kept.
    EXPECT_EQ(manifest["sourceIDs"].toArray(),
              (QJsonArray{sha("  Fact with spaces "), sha("Second")}));
    EXPECT_EQ(manifest["credentials"].toString(), QString::fromLatin1(PostProvenance::credentialsNote));
    EXPECT_EQ(manifest["outputHashes"].toArray(), QJsonArray{QStringLiteral("ab")});
    // One slide gives three frames: the hook, the slide and one more, as with the five-slide post
    // below.
    EXPECT_EQ(manifest["assets"].toArray().size(), 3);
    EXPECT_EQ(manifest["assets"].toArray()[0].toObject().keys(),
              (QStringList{"assetID", "descriptionOrigin", "pictureKind", "pictureOrigin", "sourceIDs", "textOrigin"}));
}

TEST(PostProvenance, VersionCoversThePostAsStoredAndTheFiles)
{
    SocialPost post = PostFixtures::post({PostFixtures::slide(QStringLiteral("A/B"))});
    const QByteArray json = QSCore::Json::encode(post, QSCore::Json::Format::Compact);
    // The version hash depends on this exact byte form, including the escaped slash.
    ASSERT_TRUE(json.contains("A\\/B")) << "slashes escaped as Foundation writes them";
    EXPECT_EQ(manifestOf(post, u"x")["versionID"].toString(), sha(json));
    EXPECT_EQ(manifestOf(post, u"x", {QStringLiteral("aa"), QStringLiteral("bb")})["versionID"].toString(),
              sha(json + "aabb"));
    // Equal inputs give equal manifests, so nothing random or time-based is written.
    EXPECT_EQ(manifestOf(post, u"x", {QStringLiteral("aa")}), manifestOf(post, u"x", {QStringLiteral("aa")}));
    SocialPost edited = post;
    edited.caption = QStringLiteral("changed");
    EXPECT_NE(manifestOf(edited, u"x")["versionID"], manifestOf(post, u"x")["versionID"]);
}

TEST(PostProvenance, LocaleIsAWellFormedTagOrUnd)
{
    const std::pair<std::optional<QString>, QString> cases[] = {
        {std::nullopt, "und"},  {QStringLiteral(""), "und"},       {QStringLiteral("en_US"), "und"},
        {QStringLiteral("en"), "en"}, {QStringLiteral("pt-BR"), "pt-BR"}, {QStringLiteral("zh-Hant-TW"), "zh-Hant-TW"},
        {QStringLiteral("e"), "und"}, {QStringLiteral("en-"), "und"},
        {QStringLiteral("en\n"), "und"}, {QStringLiteral("en\r\n"), "und"}, {QStringLiteral("pt-BR\n"), "und"},
    };
    for (const auto& [locale, expected] : cases) {
        SocialPost post = PostFixtures::post({});
        post.locale = locale;
        EXPECT_EQ(manifestOf(post, u"x")["locale"].toString(), expected) << locale.value_or("absent").toStdString();
    }
}

TEST(PostProvenance, OriginsOfCaptionAndTitle)
{
    SocialPost post = PostFixtures::post({});
    post.captionOrigin = ContentOrigin::aiDrafted;
    post.captions = {{QStringLiteral("instagram"), QStringLiteral("Own")}, {QStringLiteral("x"), QStringLiteral("  ")}};
    post.captionOrigins = QMap<QString, ContentOrigin>{{QStringLiteral("instagram"), ContentOrigin::human}};
    post.hook.textOrigin = ContentOrigin::aiEdited;
    post.titles = {{QStringLiteral("tiktok"), QStringLiteral("Own title")}};
    post.firstCommentOrigin = ContentOrigin::human;
    // Instagram has its own caption with a recorded origin of human.
    EXPECT_EQ(manifestOf(post, u"instagram")["captionOrigin"].toString(), "human");
    // x's own caption is blank, so it falls back to the post's caption origin.
    EXPECT_EQ(manifestOf(post, u"x")["captionOrigin"].toString(), "aiDrafted") << "blank own caption counts as none";
    EXPECT_EQ(manifestOf(post, u"tiktok")["titleOrigin"].toString(), "unknown") << "own title, no origin recorded";
    // Instagram has no own title, so the title origin is the hook text's origin.
    EXPECT_EQ(manifestOf(post, u"instagram")["titleOrigin"].toString(), "aiEdited") << "the hook's text";
    EXPECT_EQ(manifestOf(post, u"instagram")["firstCommentOrigin"].toString(), "human");
    // No origin is set for engagement tips, so it reads unknown.
    EXPECT_EQ(manifestOf(post, u"instagram")["engagementTipsOrigin"].toString(), "unknown");
}

TEST(PostProvenance, AssetsDescribeEachFramePicture)
{
    PostSlide none = PostFixtures::slide(QStringLiteral("None"));
    PostSlide icon = PostFixtures::slide(QStringLiteral("Icon"));
    icon.image = PostImage{PostImage::Source::icon, std::nullopt, ContentOrigin::human, std::nullopt};
    PostSlide synthetic = PostFixtures::slide(QStringLiteral("AI"));
    // The last field marks the picture synthetic. The third field, when set, is the picture
    // origin.
    synthetic.image = PostImage{PostImage::Source::file, QStringLiteral("A.jpg"), std::nullopt, true};
    PostSlide supplied = PostFixtures::slide(QStringLiteral("Own"));
    supplied.image = PostImage{PostImage::Source::file, QStringLiteral("B.jpg"), std::nullopt, std::nullopt};
    PostSlide screenshot = PostFixtures::slide(QStringLiteral("Screen"));
    screenshot.image = PostImage{PostImage::Source::screenshot, QStringLiteral("C.png"), std::nullopt, false};
    screenshot.textOrigin = ContentOrigin::aiDraftedHumanEdited;
    const SocialPost post = PostFixtures::post({none, icon, synthetic, supplied, screenshot});

    const QJsonArray assets = manifestOf(post, u"instagram")["assets"].toArray();
    // Five slides give seven assets: the hook first, the five slides, then one more.
    ASSERT_EQ(assets.size(), 7);
    struct Expected {
        const char* kind;
        const char* pictureOrigin;
        QJsonArray sources;
    };
    // The kind follows the source and synthetic flag. An unset flag on a file gives suppliedImage.
    // A screenshot with false gives realScreenshot. The icon's source id is the hash of the text
    // "icon", and each file's is the hash of its file name.
    const Expected expected[] = {
        {"none", "unknown", {}},
        {"none", "unknown", {}},
        {"productIcon", "human", {sha("icon")}},
        {"syntheticImage", "unknown", {sha("A.jpg")}},
        {"suppliedImage", "unknown", {sha("B.jpg")}},
        {"realScreenshot", "unknown", {sha("C.png")}},
        {"none", "unknown", {}},
    };
    for (int i = 0; i < 7; ++i) {
        const QJsonObject asset = assets[i].toObject();
        EXPECT_EQ(asset["pictureKind"].toString(), QLatin1String(expected[i].kind)) << i;
        EXPECT_EQ(asset["pictureOrigin"].toString(), QLatin1String(expected[i].pictureOrigin)) << i;
        EXPECT_EQ(asset["sourceIDs"].toArray(), expected[i].sources) << i;
    }
    // Asset 5 is the screenshot slide, whose own text origin is carried over.
    EXPECT_EQ(assets[5].toObject()["textOrigin"].toString(), "aiDraftedHumanEdited");
    EXPECT_EQ(assets[0].toObject()["assetID"].toString(), QSCore::uuidText(post.hook.id));
}
