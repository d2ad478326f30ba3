#pragma once

// What a post-ideas request is made from, for tests: a product with an icon
// and links, an action, findings of every status, and reactions.

#include "data/growth_action.h"
#include "data/post_reaction.h"
#include "data/product.h"
#include "research/research_finding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

namespace PostIdeasFixture {

using namespace Quillstar;

inline const QUuid productID = QUuid::fromString(u"6F9619FF-8B86-D011-B42D-00C04FC964FF");

inline Product product()
{
    Product p;
    p.id = productID;
    p.name = QStringLiteral("Tiny Planner");
    p.website = QStringLiteral("tinyplanner.app/");
    p.audience = QStringLiteral("Solo makers");
    p.goal = QStringLiteral("100 sign-ups");
    p.details = QStringLiteral("Plans a week \u2014 in \"one\" view");
    p.iconPNG = QByteArray("\x89PNG\r\n\x1a\n-icon-bytes");
    return p;
}

inline GrowthAction action()
{
    GrowthAction a;
    a.id = QSCore::newUuid();
    a.productID = productID;
    a.title = QStringLiteral("Share the launch");
    a.channel = QStringLiteral("Instagram");
    a.notes = QStringLiteral("First line\nsecond line");
    a.draft = QStringLiteral("We shipped!");
    return a;
}

inline ResearchFinding finding(const char* name, ResearchStatus status, QUuid product = productID)
{
    ResearchFinding f;
    f.id = QSCore::newUuid();
    f.productID = product;
    f.name = QString::fromUtf8(name);
    f.kind = QStringLiteral("Forum");
    f.audience = QStringLiteral("makers");
    f.reason = QStringLiteral("they plan");
    f.approach = QStringLiteral("show the week");
    f.rules = QStringLiteral("no ads");
    f.status = status;
    return f;
}

inline PostReaction reaction(int n, bool liked = true, const char* angle = "myth", const char* note = "")
{
    return {QString::fromUtf8(angle), QStringLiteral("Idea %1").arg(n), QStringLiteral("Hook %1").arg(n), liked, QString::fromUtf8(note),
            QSCore::Date{757382400.0 + n}};
}

// --- answers ---------------------------------------------------------------

inline QJsonObject text(const char* headline, const char* emphasis = "", const char* body = "")
{
    return {{u"headline"_qs, QString::fromUtf8(headline)}, {u"emphasis"_qs, QString::fromUtf8(emphasis)}, {u"body"_qs, QString::fromUtf8(body)}};
}

inline QJsonObject slide(const char* headline, qint64 rank = 1, const char* emphasis = "", bool screenshot = false, const char* idea = "")
{
    QJsonObject s = text(headline, emphasis, "Body");
    s.insert(u"rank", rank);
    s.insert(u"imageIdea", QString::fromUtf8(idea));
    s.insert(u"useScreenshot", screenshot);
    return s;
}

// One idea of an answer as a model would send it; tests change what they look at.
inline QJsonObject idea()
{
    return {
        {u"angle"_qs, u"myth"_qs},
        {u"title"_qs, u"Plans fail on Mondays"_qs},
        {u"whyItWorks"_qs, u"It names a worry."_qs},
        {u"bestPlatforms"_qs, QJsonArray{u"instagram"_qs}},
        {u"style"_qs, u"paper"_qs},
        {u"hook"_qs, text("Your Monday plan is lying", "lying", "Here is why")},
        {u"slides"_qs, QJsonArray{slide("One"), slide("Two", 2), slide("Three", 3)}},
        {u"summary"_qs, text("In short", "", "One, two, three")},
        {u"callToAction"_qs, text("Try Tiny Planner", "", "tinyplanner.app")},
        {u"caption"_qs, u"Plan the week in one view."_qs},
        {u"captions"_qs, QJsonArray{}},
        {u"firstComment"_qs, u"Find it at tinyplanner.app"_qs},
        {u"engagementTips"_qs, QJsonArray{u"Ask what breaks their plans"_qs}},
        {u"evidence"_qs, QJsonArray{u"Plans a week in one view"_qs}},
        {u"extra"_qs, u"ignored"_qs},
    };
}

inline QByteArray answer(const QJsonArray& concepts)
{
    return QJsonDocument(QJsonObject{{u"concepts"_qs, concepts}}).toJson(QJsonDocument::Compact);
}

} // namespace PostIdeasFixture
