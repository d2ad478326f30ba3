/*
 * Tests the PostAngles lookups. named accepts either an id or a title, ignores case, but must
 * match the whole string with no trimming or respacing. Each angle in allCases must round-trip
 * through its id and its title, and must have a description ending in a full stop.
 */
#include "posts/post_angle.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Quillstar;

TEST(PostAngle, NamedMatchesWholeIdsAndTitlesIgnoringCase)
{
    struct Case {
        const char16_t* text;
        std::optional<PostAngle> angle;
    };
    // These cases show named folds case but does not trim or ignore spaces, does not match
    // prefixes, and returns nullopt for empty text.
    const Case cases[] = {
        {u"HOWTO", PostAngle::howTo},
        {u"howto", PostAngle::howTo},
        {u"step by step", PostAngle::howTo},
        {u"STEP BY STEP", PostAngle::howTo},
        {u" howTo", std::nullopt},
        {u"how to", std::nullopt},
        {u"step", std::nullopt},
        {u"the usual way versus this", PostAngle::comparison},
        {u"beforeafter", PostAngle::beforeAfter},
        {u"Quick-win checklist", PostAngle::checklist},
        {u"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PostAngles::named(c.text), c.angle) << QString::fromUtf16(c.text).toStdString();
}

TEST(PostAngle, EveryAngleHasItsOwnIdTitleAndDescription)
{
    QSet<QString> seen;
    for (PostAngle angle : PostAngles::allCases) {
        EXPECT_EQ(PostAngles::named(PostAngles::id(angle)), angle);
        EXPECT_EQ(PostAngles::named(PostAngles::title(angle)), angle);
        EXPECT_TRUE(PostAngles::description(angle).endsWith(u'.'));
        seen << PostAngles::id(angle) << PostAngles::title(angle);
    }
    // The set drops duplicates, so this count fixes how many distinct strings the ids and titles
    // give together.
    EXPECT_EQ(seen.size(), 16);
    EXPECT_EQ(PostAngles::title(PostAngle::myth), QStringLiteral("Myth versus fact"));
    EXPECT_EQ(PostAngles::description(PostAngle::problem),
              QStringLiteral("Opens on a frustration the audience feels today, so they stop because it's about them."));
}
