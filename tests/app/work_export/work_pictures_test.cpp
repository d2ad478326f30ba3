/*
 * Tests the rules for picture file names and the gathering of picture references. isValidName must
 * accept any single plain name, however unusual, and reject anything that is empty, only
 * navigation dots, contains a separator, carries a drive prefix or contains NUL. references must
 * collect every text stored under a fileName key at any depth of a JSON value, and every image
 * file name in the posts of actions.
 */
#include "work_export/work_pictures.h"

#include "core/json_codec.h"
#include "core/uuid.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace Quillstar {
namespace {

// Builds a set from UTF-8 literals, so expected results can be written inline.
QSet<QString> set(std::initializer_list<const char*> names)
{
    QSet<QString> result;
    for (const char* name : names)
        result.insert(QString::fromUtf8(name));
    return result;
}

TEST(WorkPictures, NamesThatCannotLeaveThePictureFolder)
{
    struct Case {
        QString name;
        bool valid;
    };
    // Names made only of dots, names starting with a dot, names without an extension and non-ASCII
    // names are all single entries and pass. "." and ".." name folders, and a slash, backslash,
    // drive colon or NUL would let the text point outside the picture folder or mean something
    // other than it shows.
    const Case cases[] = {
        {QStringLiteral("6F1C2D3E-0000-4000-8000-000000000001.jpg"), true},
        {QStringLiteral("photo.png"), true},
        {QStringLiteral("no extension"), true},
        {QStringLiteral("...."), true},
        {QStringLiteral(".hidden"), true},
        {QStringLiteral("Bild \u00e4\u00f6\u00fc \U0001F600.jpg"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../secret.txt"), false},
        {QStringLiteral("folder/photo.jpg"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("back\\slash.jpg"), false},
        {QStringLiteral("C:photo.jpg"), false},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral(".jpg"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkPictures::isValidName(c.name), c.valid) << c.name.toStdString();
}

TEST(WorkPictures, ReferencesAreFileNameTextsAtAnyDepth)
{
    struct Case {
        const char* json;
        QSet<QString> expected;
    };
    // Keys are matched at every depth. In the third case "a.jpg" occurs twice but counts once,
    // because the result is a set, and an image without a fileName adds nothing.
    const Case cases[] = {
        {R"([])", {}},
        {R"({"fileName": "top.jpg"})", set({"top.jpg"})},
        {R"([{"hook": {"image": {"source": "file", "fileName": "a.jpg"}},
             "slides": [{"image": {"fileName": "b.png"}}, {"image": {"source": "icon"}}],
             "concepts": [{"slides": [{"image": {"fileName": "a.jpg"}}]}]}])",
         set({"a.jpg", "b.png"})},
        // Only text counts; other values under the key, and the key's own text elsewhere, do not.
        {R"([{"fileName": 3}, {"fileName": null}, {"fileName": ["x.jpg"]}, {"note": "fileName"}, "fileName"])", {}},
        {R"({"fileName": {"fileName": "inner.jpg"}})", set({"inner.jpg"})},
        {R"([{"fileName": ""}, {"fileName": "../up.jpg"}])", set({"", "../up.jpg"})},
    };
    // references only collects names and does not validate them: the empty text and a climbing
    // path in the last case are both returned, and checking them is left to isValidName.
    for (const Case& c : cases)
        EXPECT_EQ(WorkPictures::references(QSCore::Json::parse(c.json)), c.expected) << c.json;
    // A bare text value, even one equal to the key, is not a reference.
    EXPECT_TRUE(WorkPictures::references(QJsonValue(QStringLiteral("fileName"))).isEmpty());
}

TEST(WorkPictures, ReferencesOfActionsComeFromTheirPosts)
{
    GrowthAction withPost;
    withPost.id = QSCore::newUuid();
    SocialPost post;
    post.hook.image = PostImage{PostImage::Source::file, QStringLiteral("hook.jpg")};
    PostSlide slide;
    slide.image = PostImage{PostImage::Source::screenshot, QStringLiteral("slide.png")};
    post.slides = {slide};
    withPost.post = post;
    GrowthAction without;
    without.id = QSCore::newUuid();
    without.notes = QStringLiteral("fileName");
    // The hook image and the slide image both count, whatever their source. Text in notes does not
    // count, and an action without a post yields no references.
    EXPECT_EQ(WorkPictures::references(QList<GrowthAction>{withPost, without}), set({"hook.jpg", "slide.png"}));
    EXPECT_TRUE(WorkPictures::references(QList<GrowthAction>{without}).isEmpty());
}

} // namespace
} // namespace Quillstar
