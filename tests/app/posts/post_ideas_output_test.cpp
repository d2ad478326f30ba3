#include "posts/post_ideas_output.h"
#include "tests/app/posts/post_ideas_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Quillstar;
using PostIdeas::Output;
using PostIdeasFixture::answer;
using PostIdeasFixture::idea;
using PostIdeasFixture::product;
using PostIdeasFixture::slide;
using PostIdeasFixture::text;

namespace {

Output::Concept decoded(const QJsonObject& proposed)
{
    const auto output = Output::decode(answer({proposed}));
    EXPECT_TRUE(output.hasValue()) << (output.hasError() ? output.error().description().toStdString() : "");
    return output.hasValue() && !output.value().concepts.isEmpty() ? output.value().concepts.first() : Output::Concept{};
}

PostConcept converted(const QJsonObject& proposed)
{
    const auto made = decoded(proposed).postConcept(product());
    EXPECT_TRUE(made.has_value());
    return made.value_or(PostConcept{});
}

QStringList headlines(const QList<PostSlide>& slides)
{
    QStringList result;
    for (const PostSlide& s : slides)
        result.append(s.headline);
    return result;
}

QList<qint64> ranks(const QList<PostSlide>& slides)
{
    QList<qint64> result;
    for (const PostSlide& s : slides)
        result.append(s.rank.value_or(-99));
    return result;
}

} // namespace

TEST(PostIdeasOutput, AnswersThatBreakTheShapeFailWhole)
{
    const auto without = [](const char* key) {
        QJsonObject proposed = idea();
        proposed.remove(QString::fromLatin1(key));
        return answer({proposed});
    };
    const auto with = [](const char* key, QJsonValue value) {
        QJsonObject proposed = idea();
        proposed.insert(QString::fromLatin1(key), value);
        return answer({proposed});
    };
    const auto slideWith = [](const char* key, QJsonValue value) {
        QJsonObject changed = slide("One");
        changed.insert(QString::fromLatin1(key), value);
        return QJsonArray{changed};
    };
    QJsonObject hookWithoutBody = text("Hook");
    hookWithoutBody.remove(u"body");

    struct Case {
        const char* name;
        QByteArray json;
        const char* mentions; // a word the reason names
    };
    const Case cases[] = {
        {"not JSON", "{\"concepts\":[", "offset"},
        {"no concepts", "{}", "concepts"},
        {"concepts of the wrong type", R"({"concepts":{}})", "concepts"},
        {"a missing key", without("firstComment"), "firstComment"},
        {"a null text", with("caption", QJsonValue::Null), "caption"},
        {"a number for a text", with("title", 7), "title"},
        {"a text for a list", with("evidence", u"one fact"_qs), "evidence"},
        {"a fractional rank", with("slides", slideWith("rank", 1.5)), "rank"},
        {"a rank as text", with("slides", slideWith("rank", u"1"_qs)), "rank"},
        {"a rank beyond 64 bits", with("slides", slideWith("rank", 1e30)), "rank"},
        {"a number for a flag", with("slides", slideWith("useScreenshot", 1)), "useScreenshot"},
        {"a hook without its body", with("hook", hookWithoutBody), "body"},
        {"a null slide", with("slides", QJsonArray{QJsonValue::Null}), "slides"},
    };
    for (const Case& c : cases) {
        const auto output = Output::decode(c.json);
        ASSERT_TRUE(output.hasError()) << c.name;
        EXPECT_EQ(output.error().kind(), QSAgents::AgentError::Kind::invalidOutput) << c.name;
        EXPECT_TRUE(output.error().description().contains(QString::fromLatin1(c.mentions))) << c.name << ": "
                                                                                            << output.error().description().toStdString();
    }

    // Keys the schema does not name are ignored.
    EXPECT_TRUE(Output::decode(answer({idea()})).hasValue());
}

TEST(PostIdeasOutput, AGoodIdeaBecomesAConcept)
{
    QJsonObject sent = idea();
    sent.insert(u"slides", QJsonArray{slide("  One  ", 2, " ONE ", true, " A desk "), slide(" \n "), slide("Two", 1, "missing")});
    sent.insert(u"captions", QJsonArray{QJsonObject{{u"platform"_qs, u" Instagram "_qs}, {u"caption"_qs, u" Hello "_qs}, {u"title"_qs, u"Dropped"_qs}},
                                        QJsonObject{{u"platform"_qs, u"mastodon"_qs}, {u"caption"_qs, u"Nowhere"_qs}, {u"title"_qs, u""_qs}},
                                        QJsonObject{{u"platform"_qs, u"pinterest"_qs}, {u"caption"_qs, u" "_qs},
                                                    {u"title"_qs, QString(150, u'p')}}});
    const PostConcept made = converted(sent);

    EXPECT_FALSE(made.id.isNull());
    EXPECT_EQ(made.angle, QStringLiteral("myth"));
    EXPECT_EQ(made.style, PostStyle::paper);
    EXPECT_EQ(headlines(made.slides), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    EXPECT_EQ(ranks(made.slides), (QList<qint64>{2, 1}));
    EXPECT_EQ(made.slides.at(0).emphasis, QStringLiteral("ONE"));
    EXPECT_EQ(made.slides.at(1).emphasis, std::nullopt);
    EXPECT_EQ(made.slides.at(0).imageIdea, QStringLiteral("A desk"));
    EXPECT_EQ(made.slides.at(1).imageIdea, std::nullopt);
    EXPECT_EQ(made.slides.at(0).textPosition, SlideRender::TextAnchor::bottom);
    EXPECT_EQ(made.screenshotSlideIDs, QList<QUuid>{made.slides.at(0).id});
    EXPECT_NE(made.slides.at(0).id, made.slides.at(1).id);

    EXPECT_EQ(made.hook.headline, QStringLiteral("Your Monday plan is lying"));
    EXPECT_EQ(made.hook.emphasis, QStringLiteral("lying"));
    EXPECT_EQ(made.hook.textPosition, SlideRender::TextAnchor::center);
    EXPECT_EQ(made.hook.rank, std::nullopt);
    ASSERT_TRUE(made.summary.has_value());
    EXPECT_EQ(made.summary->body, QStringLiteral("One, two, three"));
    EXPECT_EQ(made.summary->emphasis, std::nullopt);
    EXPECT_EQ(made.callToAction.layout, PostLayout::inset);
    EXPECT_EQ(made.callToAction.image, (PostImage{.source = PostImage::Source::icon}));

    EXPECT_EQ(made.captions, (QMap<QString, QString>{{QStringLiteral("instagram"), QStringLiteral("Hello")}}));
    EXPECT_EQ(made.titles, (QMap<QString, QString>{{QStringLiteral("pinterest"), QString(99, u'p') + QChar(0x2026)}}));
    EXPECT_EQ(made.bestPlatformIDs, QList<QString>{QStringLiteral("instagram")});
}

TEST(PostIdeasOutput, EveryValueIsRepaired)
{
    struct Case {
        const char* name;
        const char* key;
        QJsonValue sent;
        std::function<void(const PostConcept&)> check;
    };
    QJsonArray ten;
    for (int n = 1; n <= 10; ++n)
        ten.append(slide(qPrintable(QStringLiteral("S%1").arg(n)), 0));
    QJsonArray sixTips{u"a"_qs, u" "_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs};
    QString hashtags = QStringLiteral("Launch");
    for (int n = 0; n < 40; ++n)
        hashtags += QStringLiteral(" #t%1").arg(n);

    const Case cases[] = {
        {"ten slides keep the first eight, ranked", "slides", ten,
         [](const PostConcept& c) {
             EXPECT_EQ(c.slides.size(), 8);
             EXPECT_EQ(ranks(c.slides), (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8}));
             EXPECT_EQ(c.slides.last().headline, QStringLiteral("S8"));
         }},
        {"ranks 3 1 3 2", "slides", QJsonArray{slide("a", 3), slide("b", 1), slide("c", 3), slide("d", 2)},
         [](const PostConcept& c) { EXPECT_EQ(ranks(c.slides), (QList<qint64>{3, 1, 4, 2})); }},
        {"ranks 5 -1", "slides", QJsonArray{slide("a", 5), slide("b", -1)},
         [](const PostConcept& c) { EXPECT_EQ(ranks(c.slides), (QList<qint64>{2, 1})); }},
        {"empty call to action", "callToAction", text(" ", "Try", " "),
         [](const PostConcept& c) {
             EXPECT_EQ(c.callToAction.headline, QStringLiteral("Try Tiny Planner"));
             EXPECT_EQ(c.callToAction.body, QStringLiteral("tinyplanner.app"));
             EXPECT_EQ(c.callToAction.emphasis, QStringLiteral("Try"));
         }},
        {"summary without a headline", "summary", text(" ", "", "A body alone"),
         [](const PostConcept& c) { EXPECT_EQ(c.summary, std::nullopt); }},
        {"best platforms in table order", "bestPlatforms", QJsonArray{u"X"_qs, u" LinkedIn "_qs, u"myspace"_qs, u"x"_qs},
         [](const PostConcept& c) { EXPECT_EQ(c.bestPlatformIDs, (QList<QString>{QStringLiteral("linkedin"), QStringLiteral("x")})); }},
        {"a capital style", "style", u" Signal "_qs, [](const PostConcept& c) { EXPECT_EQ(c.style, PostStyle::signal); }},
        {"an unknown style", "style", u"neon"_qs, [](const PostConcept& c) { EXPECT_EQ(c.style, PostStyle::ink); }},
        {"an angle title", "angle", u" step BY step "_qs, [](const PostConcept& c) { EXPECT_EQ(c.angle, QStringLiteral("howTo")); }},
        {"an angle id in capitals", "angle", u"MYTH"_qs, [](const PostConcept& c) { EXPECT_EQ(c.angle, QStringLiteral("myth")); }},
        {"another angle", "angle", u"  Hot take "_qs, [](const PostConcept& c) { EXPECT_EQ(c.angle, QStringLiteral("Hot take")); }},
        {"an empty title", "title", u"  "_qs, [](const PostConcept& c) { EXPECT_EQ(c.title, QStringLiteral("Your Monday plan is lying")); }},
        {"six tips", "engagementTips", sixTips,
         [](const PostConcept& c) { EXPECT_EQ(c.engagementTips, (QList<QString>{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs})); }},
        {"evidence", "evidence", QJsonArray{u" x "_qs, u""_qs, u"y"_qs, u"z"_qs, u"w"_qs, u"v"_qs},
         [](const PostConcept& c) { EXPECT_EQ(c.evidence, (QList<QString>{u"x"_qs, u"y"_qs, u"z"_qs, u"w"_qs, u"v"_qs})); }},
        {"forty hashtags for Instagram", "captions",
         QJsonArray{QJsonObject{{u"platform"_qs, u"Instagram"_qs}, {u"caption"_qs, hashtags}, {u"title"_qs, u""_qs}},
                    QJsonObject{{u"platform"_qs, u"threads"_qs}, {u"caption"_qs, u"Old"_qs}, {u"title"_qs, u""_qs}},
                    QJsonObject{{u"platform"_qs, u"threads"_qs}, {u"caption"_qs, u"New #a #b"_qs}, {u"title"_qs, u""_qs}}},
         [](const PostConcept& c) {
             EXPECT_EQ(c.captions.value(u"instagram"_qs).count(u'#'), 30);
             EXPECT_EQ(c.captions.value(u"threads"_qs), QStringLiteral("New #a"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject sent = idea();
        sent.insert(QString::fromLatin1(c.key), c.sent);
        c.check(converted(sent));
    }
}

TEST(PostIdeasOutput, IdeasWithoutAHookOrASlideGiveNoConcept)
{
    QJsonObject blankHook = idea();
    blankHook.insert(u"hook", text(" \n ", "", "A fine body"));
    QJsonObject blankSlides = idea();
    blankSlides.insert(u"slides", QJsonArray{slide(" "), slide("")});
    QJsonObject noSlides = idea();
    noSlides.insert(u"slides", QJsonArray{});
    for (const QJsonObject& unusable : {blankHook, blankSlides, noSlides})
        EXPECT_EQ(decoded(unusable).postConcept(product()), std::nullopt);

    // With no link at all, an empty call-to-action body stays empty.
    Product noLink = product();
    noLink.website.clear();
    QJsonObject emptyAction = idea();
    emptyAction.insert(u"callToAction", text("Go", "", ""));
    EXPECT_EQ(decoded(emptyAction).postConcept(noLink)->callToAction.body, QString());
}
