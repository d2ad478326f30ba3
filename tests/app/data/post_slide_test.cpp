/*
 * Checks the slide, reaction and frame types that make up a social post. It covers strict JSON
 * reading of slides, unset optional fields staying out of the written object, and how layout and
 * picture source choose an image placement. It also checks each style's theme colours, exact
 * enumeration texts, required reaction keys, and frame equality. Most cases start from one written
 * slide object, change a single key, and decode again. tryDecode turns a decode failure into an
 * empty optional.
 */
#include "post_fixtures.h"

#include "core/json_codec.h"
#include "data/post_frame.h"

#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>

using namespace Quillstar;
namespace Json = QSCore::Json;
using SlideRender::ImagePlacement;
using SlideRender::RenderColor;

namespace {

// Writes a slide with only a headline set, giving an object the reader accepts as it stands.
QJsonObject slideObject()
{
    PostSlide slide;
    slide.headline = QStringLiteral("Stop losing notes");
    return Json::write(slide).toObject();
}

// Wraps the object in a document and decodes its JSON text; a DecodeError becomes nullopt, so a
// case only has to test has_value.
template <class T>
std::optional<T> tryDecode(const QJsonObject& object)
{
    try {
        return Json::decode<T>(QJsonDocument(object).toJson());
    } catch (const Json::DecodeError&) {
        return std::nullopt;
    }
}

} // namespace

TEST(PostSlide, ReadsStrictly)
{
    struct Case {
        const char* name;
        std::function<void(QJsonObject&)> change;
        bool reads;
    };
    // A missing required key or a wrong JSON type fails the whole slide, as does an enumeration
    // text that is unknown or differs in case. Only rank accepts null, and a picture needs only
    // its source.
    const Case cases[] = {
        {"as written", [](QJsonObject&) {}, true},
        {"without zoom", [](QJsonObject& s) { s.remove(u"zoom"); }, false},
        {"with a null body", [](QJsonObject& s) { s.insert(u"body", QJsonValue::Null); }, false},
        {"layout textOnly", [](QJsonObject& s) { s.insert(u"layout", QStringLiteral("textOnly")); }, true},
        {"layout names none", [](QJsonObject& s) { s.insert(u"layout", QStringLiteral("carousel")); }, false},
        {"layout with a capital", [](QJsonObject& s) { s.insert(u"layout", QStringLiteral("Auto")); }, false},
        {"anchor bottom", [](QJsonObject& s) { s.insert(u"textPosition", QStringLiteral("bottom")); }, true},
        {"anchor names none", [](QJsonObject& s) { s.insert(u"textPosition", QStringLiteral("middle")); }, false},
        {"focus as text", [](QJsonObject& s) { s.insert(u"focusY", QStringLiteral("1")); }, false},
        {"rank null", [](QJsonObject& s) { s.insert(u"rank", QJsonValue::Null); }, true},
        {"rank as text", [](QJsonObject& s) { s.insert(u"rank", QStringLiteral("1")); }, false},
        {"emphasis as a number", [](QJsonObject& s) { s.insert(u"emphasis", 1); }, false},
        {"text origin names none", [](QJsonObject& s) { s.insert(u"textOrigin", QStringLiteral("ai")); }, false},
        {"picture: only an icon source", [](QJsonObject& s) { s.insert(u"image", QJsonObject{{QStringLiteral("source"), QStringLiteral("icon")}}); }, true},
        {"picture: source with a capital", [](QJsonObject& s) { s.insert(u"image", QJsonObject{{QStringLiteral("source"), QStringLiteral("File")}}); }, false},
        {"picture: synthetic as text",
         [](QJsonObject& s) { s.insert(u"image", QJsonObject{{QStringLiteral("source"), QStringLiteral("file")}, {QStringLiteral("synthetic"), QStringLiteral("yes")}}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, so no change carries over to the next.
        QJsonObject object = slideObject();
        c.change(object);
        EXPECT_EQ(tryDecode<PostSlide>(object).has_value(), c.reads);
    }
}

TEST(PostSlide, OptionalFieldsReadAsUnsetAndStayOut)
{
    const QJsonObject object = slideObject();
    const auto slide = tryDecode<PostSlide>(object);
    ASSERT_TRUE(slide);
    EXPECT_FALSE(slide->image || slide->rank || slide->imageIdea || slide->emphasis || slide->imageDescription
                 || slide->textOrigin || slide->descriptionOrigin);
    // Writing the decoded slide back gives the same object, so unset optionals add no keys, not
    // even nulls.
    EXPECT_TRUE(Json::write(*slide).toObject() == object);

    QJsonObject icon = slideObject();
    icon.insert(u"image", QJsonObject{{QStringLiteral("source"), QStringLiteral("icon")}});
    // A picture with only an icon source reads as a PostImage built from that source alone.
    EXPECT_EQ(tryDecode<PostSlide>(icon)->image, PostImage{PostImage::Source::icon});
}

TEST(PostSlide, SlidesDifferingOnlyInDescriptionOriginDiffer)
{
    // fullSlide sets every field, so the pair differ only in descriptionOrigin, and equality must
    // compare that field too.
    PostSlide a = PostFixtures::fullSlide(1);
    PostSlide b = a;
    b.descriptionOrigin = ContentOrigin::human;
    a.descriptionOrigin = ContentOrigin::aiEdited;
    EXPECT_FALSE(a == b);
}

TEST(PostSlide, PlacementFollowsLayoutAndPictureSource)
{
    using Source = PostImage::Source;
    struct Case {
        PostLayout layout;
        std::optional<Source> source;
        std::optional<ImagePlacement> placement;
    };
    // In auto_ layout a file picture goes to the background and screenshots and icons go inset.
    // The background and inset layouts force their placement whatever the source, and textOnly or
    // no picture gives no placement.
    const Case cases[] = {
        {PostLayout::auto_, Source::file, ImagePlacement::background},
        {PostLayout::auto_, Source::screenshot, ImagePlacement::inset},
        {PostLayout::auto_, Source::icon, ImagePlacement::inset},
        {PostLayout::background, Source::icon, ImagePlacement::background},
        {PostLayout::inset, Source::file, ImagePlacement::inset},
        {PostLayout::textOnly, Source::file, std::nullopt},
        {PostLayout::background, std::nullopt, std::nullopt},
        {PostLayout::auto_, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        PostSlide slide;
        slide.layout = c.layout;
        if (c.source)
            slide.image = PostImage{*c.source};
        EXPECT_EQ(slide.placement(), c.placement) << Json::enumText(c.layout).toStdString();
    }
}

TEST(PostStyle, ThemesHoldTheTableColours)
{
    // Turns 0 to 255 channels into the 0 to 1 fractions RenderColor holds, fully opaque.
    const auto hex = [](int r, int g, int b) { return RenderColor{r / 255.0, g / 255.0, b / 255.0, 1}; };
    const SlideRender::RenderTheme ink = theme(PostStyle::ink);
    EXPECT_EQ(ink.background, hex(0x14, 0x21, 0x3D));
    EXPECT_EQ(ink.text, RenderColor::white());
    // Some theme colours are given as fractions rather than hex values, so they are compared that
    // way.
    EXPECT_EQ(ink.secondaryText, (RenderColor{0.86, 0.89, 0.95, 1}));
    EXPECT_EQ(ink.accent, hex(0xFC, 0xA3, 0x11));

    EXPECT_EQ(theme(PostStyle::paper).background, hex(0xF6, 0xF1, 0xE7));
    EXPECT_EQ(theme(PostStyle::paper).secondaryText, hex(0x4A, 0x4A, 0x4F));
    // signal's accent is the same colour as paper's text, compared directly rather than spelled
    // out.
    EXPECT_EQ(theme(PostStyle::signal).accent, theme(PostStyle::paper).text);
    EXPECT_EQ(theme(PostStyle::signal).secondaryText, (RenderColor{1.0, 0.94, 0.88, 1}));
    EXPECT_EQ(theme(PostStyle::forest).accent, hex(0x95, 0xD5, 0xB2));
    // No style's theme sets backgroundEnd.
    for (PostStyle style : allPostStyles)
        EXPECT_FALSE(theme(style).backgroundEnd);
}

TEST(PostEnumerations, TextsAreExactAndCaseSensitive)
{
    // Texts must match exactly, case included; auto_ reads from auto because auto is a C++
    // keyword.
    EXPECT_EQ(Json::enumFromText<PostStyle>(u"forest"), PostStyle::forest);
    EXPECT_FALSE(Json::enumFromText<PostStyle>(u"Forest"));
    EXPECT_FALSE(Json::enumFromText<PostStyle>(u"green"));
    EXPECT_EQ(Json::enumFromText<PostLayout>(u"auto"), PostLayout::auto_);
    EXPECT_EQ(Json::enumText(ContentOrigin::aiEditedHumanEdited), QStringLiteral("aiEditedHumanEdited"));
    EXPECT_FALSE(Json::enumFromText<ContentOrigin>(u"aidrafted"));
    EXPECT_EQ(Json::enumFromText<PostImage::Source>(u"screenshot"), PostImage::Source::screenshot);
}

TEST(PostReaction, EveryKeyIsRequired)
{
    const PostReaction reaction{QStringLiteral("myth"), QStringLiteral("Idea"), QStringLiteral("Hook"), false, QString(), QSCore::Date{1}};
    const QJsonObject object = Json::write(reaction).toObject();
    EXPECT_EQ(tryDecode<PostReaction>(object), reaction);
    // Removing any one key makes decoding fail, including the keys whose values are false or an
    // empty string.
    for (const QString& key : object.keys()) {
        QJsonObject without = object;
        without.remove(key);
        EXPECT_FALSE(tryDecode<PostReaction>(without)) << key.toStdString();
    }
    // reasons gives six fixed sentences in this order.
    EXPECT_EQ(PostReaction::reasons(),
              (QStringList{QStringLiteral("Too salesy"), QStringLiteral("Hook isn't strong enough"), QStringLiteral("Not my audience"),
                           QStringLiteral("Wrong tone"), QStringLiteral("Too much text"), QStringLiteral("Seen it before")}));
}

TEST(PostFrame, FramesShareTheirSlidesIdButNotEquality)
{
    const PostSlide slide = PostFixtures::slide(QStringLiteral("Same"));
    // Both frames wrap the same slide: the frame id comes from the slide, but equality also
    // compares the kind.
    const PostFrame asSlide{PostFrame::Kind::slide, slide};
    const PostFrame asSummary{PostFrame::Kind::summary, slide};
    EXPECT_EQ(asSlide.id(), asSummary.id());
    EXPECT_EQ(asSlide.id(), slide.id);
    EXPECT_FALSE(asSlide == asSummary);
    EXPECT_TRUE(asSlide == (PostFrame{PostFrame::Kind::slide, slide}));
}
