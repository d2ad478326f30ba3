#include "post_fixtures.h"

#include "core/json_codec.h"
#include "data/action_store.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace Quillstar;
namespace Json = QSCore::Json;

namespace {

QJsonObject postObject(const SocialPost& post)
{
    return Json::write(post).toObject();
}

SocialPost decodePost(const QJsonObject& object)
{
    return Json::decode<SocialPost>(QJsonDocument(object).toJson());
}

QJsonObject minimalPostObject()
{
    const SocialPost post = PostFixtures::post({});
    QJsonObject object;
    for (const char* key : {"id", "hook", "slides", "callToAction"})
        object.insert(QLatin1StringView(key), postObject(post).value(QLatin1StringView(key)));
    return object;
}

// A data folder holding actions.json with the given actions written as JSON.
struct ActionsFile {
    QTemporaryDir folder;
    QString path() const { return folder.filePath(QStringLiteral("actions.json")); }

    void write(const QJsonArray& actions) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(actions).toJson());
    }
    QByteArray bytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST(SocialPost, FullPostsRoundTripThroughTheActionStore)
{
    ActionsFile file;
    QList<GrowthAction> saved;
    {
        ActionStore store(file.path());
        // One post per style, each holding every layout, anchor, origin and picture source.
        for (PostStyle style : allPostStyles) {
            saved.append(PostFixtures::action(PostFixtures::fullPost(style)));
            ASSERT_TRUE(store.save(saved.last())) << store.errorMessage().value_or(QString()).toStdString();
        }
        saved.append(PostFixtures::action());
        ASSERT_TRUE(store.save(saved.last()));
    }
    ActionStore reopened(file.path());
    EXPECT_TRUE(reopened.canSave());
    EXPECT_FALSE(reopened.errorMessage());
    ASSERT_EQ(reopened.actions().size(), saved.size());
    for (qsizetype i = 0; i < saved.size(); ++i)
        EXPECT_TRUE(reopened.actions().at(i) == saved.at(i)) << "action " << i;
    EXPECT_FALSE(reopened.actions().last().post);

    // What the file holds: enumeration texts, exact dates, maps as objects.
    const QByteArray bytes = file.bytes();
    for (const char* text : {"\"style\" : \"forest\"", "\"layout\" : \"auto\"", "\"layout\" : \"textOnly\"",
                             "\"textPosition\" : \"center\"", "\"source\" : \"screenshot\"",
                             "\"captionOrigin\" : \"aiDraftedHumanEdited\"", "\"createdAt\" : 757382400.123456",
                             "\"captionOrigins\" : {", "\"locale\" : \"en-US\""})
        EXPECT_TRUE(bytes.contains(text)) << text;
}

TEST(SocialPost, WritingLeavesOutOnlyUnsetOptionals)
{
    SocialPost post = PostFixtures::post({});
    const QJsonObject object = postObject(post);
    for (const char* key : {"summary", "locale", "captionOrigin", "captionOrigins", "titleOrigins",
                            "firstCommentOrigin", "engagementTipsOrigin"})
        EXPECT_FALSE(object.contains(QLatin1StringView(key))) << key;
    EXPECT_EQ(object.value(u"caption"), QJsonValue(QString()));
    EXPECT_EQ(object.value(u"captions"), QJsonValue(QJsonObject()));
    EXPECT_EQ(object.value(u"platformIDs"), QJsonValue(QJsonArray()));
    EXPECT_EQ(object.value(u"style"), QJsonValue(QStringLiteral("ink")));
    EXPECT_EQ(object.size(), 24 - 7);

    const QJsonObject slide = object.value(u"hook").toObject();
    for (const char* key : {"image", "rank", "imageIdea", "emphasis", "imageDescription", "textOrigin", "descriptionOrigin"})
        EXPECT_FALSE(slide.contains(QLatin1StringView(key))) << key;
}

TEST(SocialPost, ReadsAMinimalPostWithDefaults)
{
    const QSCore::Date before = QSCore::Date::now();
    const SocialPost post = decodePost(minimalPostObject());
    const QSCore::Date after = QSCore::Date::now();

    EXPECT_FALSE(post.summary);
    EXPECT_TRUE(post.slides.isEmpty());
    EXPECT_TRUE(post.caption.isEmpty() && post.angle.isEmpty() && post.firstComment.isEmpty());
    EXPECT_TRUE(post.captions.isEmpty() && post.titles.isEmpty());
    EXPECT_TRUE(post.platformIDs.isEmpty() && post.evidence.isEmpty() && post.engagementTips.isEmpty());
    EXPECT_TRUE(post.concepts.isEmpty() && post.reactions.isEmpty());
    EXPECT_EQ(post.style, PostStyle::ink);
    EXPECT_FALSE(post.locale || post.captionOrigin || post.captionOrigins || post.titleOrigins
                 || post.firstCommentOrigin || post.engagementTipsOrigin);
    EXPECT_GE(post.createdAt, before);
    EXPECT_LE(post.updatedAt, after);
    EXPECT_GE(post.updatedAt, post.createdAt);
}

TEST(SocialPost, LenientFieldsTakeTheirDefaults)
{
    struct Case {
        const char* name;
        std::function<void(QJsonObject&)> change;
        std::function<void(const SocialPost&)> check;
    };
    const QJsonObject full = postObject(PostFixtures::fullPost(PostStyle::forest));
    const Case cases[] = {
        {"style names no style", [](QJsonObject& o) { o.insert(u"style", QStringLiteral("neon")); },
         [](const SocialPost& p) { EXPECT_EQ(p.style, PostStyle::ink); EXPECT_EQ(p.locale, QStringLiteral("en-US")); }},
        {"style with a capital", [](QJsonObject& o) { o.insert(u"style", QStringLiteral("Forest")); },
         [](const SocialPost& p) { EXPECT_EQ(p.style, PostStyle::ink); }},
        {"style is a number", [](QJsonObject& o) { o.insert(u"style", 3); },
         [](const SocialPost& p) { EXPECT_EQ(p.style, PostStyle::ink); EXPECT_EQ(p.concepts.size(), 4); }},
        {"style is a list", [](QJsonObject& o) { o.insert(u"style", QJsonArray{QStringLiteral("paper")}); },
         [](const SocialPost& p) { EXPECT_EQ(p.style, PostStyle::ink); }},
        {"style is null", [](QJsonObject& o) { o.insert(u"style", QJsonValue::Null); },
         [](const SocialPost& p) { EXPECT_EQ(p.style, PostStyle::ink); }},
        {"summary is null", [](QJsonObject& o) { o.insert(u"summary", QJsonValue::Null); },
         [](const SocialPost& p) { EXPECT_FALSE(p.summary); }},
        {"texts, lists and maps are null",
         [](QJsonObject& o) {
             for (const char* key : {"caption", "captions", "titles", "platformIDs", "evidence", "angle", "firstComment",
                                     "engagementTips", "concepts", "reactions", "locale", "captionOrigins"})
                 o.insert(QLatin1StringView(key), QJsonValue::Null);
         },
         [](const SocialPost& p) {
             EXPECT_TRUE(p.caption.isEmpty() && p.captions.isEmpty() && p.concepts.isEmpty() && p.reactions.isEmpty());
             EXPECT_FALSE(p.locale || p.captionOrigins);
             EXPECT_EQ(p.titleOrigins->size(), 1);
         }},
        {"only updatedAt missing", [](QJsonObject& o) { o.remove(u"updatedAt"); },
         [](const SocialPost& p) {
             EXPECT_EQ(p.createdAt, QSCore::Date{757382400.123456});
             EXPECT_GT(p.updatedAt, QSCore::Date{757382401.5});
         }},
        {"an unknown key", [](QJsonObject& o) { o.insert(u"mood", QStringLiteral("sunny")); },
         [](const SocialPost& p) { EXPECT_FALSE(postObject(p).contains(u"mood")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject object = full;
        c.change(object);
        try {
            c.check(decodePost(object));
        } catch (const Json::DecodeError& error) {
            ADD_FAILURE() << error.message().toStdString();
        }
    }
}

TEST(SocialPost, ABadValueAnywhereInsideFailsTheWholeActionFile)
{
    struct Case {
        const char* name;
        std::function<void(QJsonObject&)> change; // applied to the post of the second action
    };
    const auto inSlide = [](const char* slideKey, std::function<void(QJsonObject&)> change) {
        return [=](QJsonObject& post) {
            QJsonObject slide = post.value(QLatin1StringView(slideKey)).toObject();
            change(slide);
            post.insert(QLatin1StringView(slideKey), slide);
        };
    };
    const auto inFirst = [](const char* listKey, std::function<void(QJsonObject&)> change) {
        return [=](QJsonObject& post) {
            QJsonArray list = post.value(QLatin1StringView(listKey)).toArray();
            QJsonObject item = list.at(0).toObject();
            change(item);
            list.replace(0, item);
            post.insert(QLatin1StringView(listKey), list);
        };
    };
    const Case cases[] = {
        {"no id", [](QJsonObject& p) { p.remove(u"id"); }},
        {"hook is null", [](QJsonObject& p) { p.insert(u"hook", QJsonValue::Null); }},
        {"no slides", [](QJsonObject& p) { p.remove(u"slides"); }},
        {"no call to action", [](QJsonObject& p) { p.remove(u"callToAction"); }},
        {"caption is a number", [](QJsonObject& p) { p.insert(u"caption", 5); }},
        {"platform ids is one text", [](QJsonObject& p) { p.insert(u"platformIDs", QStringLiteral("x")); }},
        {"caption origin names no origin", [](QJsonObject& p) { p.insert(u"captionOrigin", QStringLiteral("robot")); }},
        {"a caption origin per platform names no origin",
         [](QJsonObject& p) { p.insert(u"captionOrigins", QJsonObject{{QStringLiteral("x"), QStringLiteral("Human")}}); }},
        {"a caption per platform is a number", [](QJsonObject& p) { p.insert(u"captions", QJsonObject{{QStringLiteral("x"), 1}}); }},
        {"created at is text", [](QJsonObject& p) { p.insert(u"createdAt", QStringLiteral("yesterday")); }},
        {"hook without zoom", inSlide("hook", [](QJsonObject& s) { s.remove(u"zoom"); })},
        {"summary with an unknown layout", inSlide("summary", [](QJsonObject& s) { s.insert(u"layout", QStringLiteral("grid")); })},
        {"call to action with an upper-case anchor", inSlide("callToAction", [](QJsonObject& s) { s.insert(u"textPosition", QStringLiteral("Top")); })},
        {"slide with a fractional rank", inFirst("slides", [](QJsonObject& s) { s.insert(u"rank", 1.5); })},
        {"slide with a text focus", inFirst("slides", [](QJsonObject& s) { s.insert(u"focusX", QStringLiteral("0.5")); })},
        {"picture source with a capital",
         inFirst("slides", [](QJsonObject& s) { s.insert(u"image", QJsonObject{{QStringLiteral("source"), QStringLiteral("Icon")}}); })},
        {"picture without a source", inFirst("slides", [](QJsonObject& s) { s.insert(u"image", QJsonObject{}); })},
        {"idea without screenshot slide ids", inFirst("concepts", [](QJsonObject& c) { c.remove(u"screenshotSlideIDs"); })},
        {"idea without a title", inFirst("concepts", [](QJsonObject& c) { c.remove(u"title"); })},
        {"idea whose style names no style", inFirst("concepts", [](QJsonObject& c) { c.insert(u"style", QStringLiteral("neon")); })},
        {"idea whose hook lacks a headline",
         inFirst("concepts", [](QJsonObject& c) {
             QJsonObject hook = c.value(u"hook").toObject();
             hook.remove(u"headline");
             c.insert(u"hook", hook);
         })},
        {"reaction without a note", inFirst("reactions", [](QJsonObject& r) { r.remove(u"note"); })},
        {"reaction with a null date", inFirst("reactions", [](QJsonObject& r) { r.insert(u"date", QJsonValue::Null); })},
    };
    const QJsonObject goodAction = Json::write(PostFixtures::action(PostFixtures::fullPost(PostStyle::paper))).toObject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject badAction = Json::write(PostFixtures::action(PostFixtures::fullPost(PostStyle::signal))).toObject();
        QJsonObject post = badAction.value(u"post").toObject();
        c.change(post);
        badAction.insert(u"post", post);

        ActionsFile file;
        file.write({goodAction, badAction});
        const QByteArray before = file.bytes();
        ActionStore store(file.path());
        EXPECT_TRUE(store.actions().isEmpty());
        EXPECT_FALSE(store.canSave());
        ASSERT_TRUE(store.errorMessage());
        EXPECT_TRUE(store.errorMessage()->startsWith(QStringLiteral("Your actions could not be opened. No changes will be saved. ")))
            << store.errorMessage()->toStdString();
        EXPECT_FALSE(store.save(PostFixtures::action()));
        EXPECT_EQ(file.bytes(), before);
    }
}

TEST(SocialPost, AnIdeaWithoutSummaryReads)
{
    QJsonObject idea = Json::write(PostFixtures::fullConcept(0)).toObject();
    ASSERT_TRUE(idea.contains(u"summary"));
    idea.remove(u"summary");
    const auto read = Json::decode<PostConcept>(QJsonDocument(idea).toJson());
    EXPECT_FALSE(read.summary);
    EXPECT_FALSE(Json::write(PostFixtures::fullConcept(1)).toObject().contains(u"summary"));
}

TEST(SocialPost, EqualityComparesEveryFieldInOrder)
{
    const SocialPost post = PostFixtures::fullPost(PostStyle::ink);
    SocialPost swapped = post;
    swapped.reactions.swapItemsAt(0, 1);
    EXPECT_FALSE(swapped == post);

    SocialPost a = post;
    SocialPost b = post;
    a.captions = {};
    b.captions = {};
    a.captions.insert(QStringLiteral("x"), QStringLiteral("1"));
    a.captions.insert(QStringLiteral("bluesky"), QStringLiteral("2"));
    b.captions.insert(QStringLiteral("bluesky"), QStringLiteral("2"));
    b.captions.insert(QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_TRUE(a == b);

    SocialPost noOrigins = post;
    noOrigins.captionOrigins = QMap<QString, ContentOrigin>{};
    SocialPost unset = post;
    unset.captionOrigins.reset();
    EXPECT_FALSE(noOrigins == unset);

    SocialPost later = post;
    later.updatedAt = later.updatedAt.addingSeconds(1e-6);
    EXPECT_FALSE(later == post);
}
