/*
 * Tests how a user theme's trend is derived from item counts in two windows of windowDays days,
 * along with theme texts, the JSON form and assignment equality.
 */
#include "domain/user_theme.h"
#include "core/uuid.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

TEST(UserTheme, TrendFromTwoWindows)
{
    struct Case {
        qint64 recent;
        qint64 prior;
        ThemeTrend trend;
    };
    // Growing or shrinking needs a change of at least two that is also large relative to the
    // counts: 10 against 8 grows, while 100 against 98 stays steady, and 1 against 0 is steady.
    const Case cases[] = {
        {0, 0, ThemeTrend::steady},    {1, 0, ThemeTrend::steady},      {2, 0, ThemeTrend::growing},
        {4, 2, ThemeTrend::growing},   {9, 8, ThemeTrend::steady},      {9, 7, ThemeTrend::growing},
        {10, 8, ThemeTrend::growing},  {100, 98, ThemeTrend::steady},   {8, 10, ThemeTrend::shrinking},
        {0, 1, ThemeTrend::steady},    {0, 2, ThemeTrend::shrinking},   {10, 10, ThemeTrend::steady},
        // Counts at the ends of the range compare without overflow.
        {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), ThemeTrend::growing},
        {std::numeric_limits<qint64>::min(), 0, ThemeTrend::shrinking},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThemeTrends::from(c.recent, c.prior), c.trend) << c.recent << " vs " << c.prior;
    EXPECT_EQ(ThemeTrends::windowDays, 28);
}

TEST(UserTheme, TextsAndJson)
{
    EXPECT_EQ(displayName(ThemeKind::request), QStringLiteral("Request"));
    EXPECT_EQ(displayName(ThemeTrend::newTheme), QStringLiteral("New"));
    // The newTheme case is stored as new in JSON, while its display name is New.
    EXPECT_EQ(Json::enumText(ThemeTrend::newTheme), QStringLiteral("new"));
    EXPECT_EQ(allCases<ThemeKind>.size(), 3u);

    const UserTheme theme{newUuid(), newUuid(), ThemeKind::praise, QStringLiteral("Fast"), QStringLiteral("s"), 4,
                          ThemeTrend::newTheme, Date{9}};
    const QJsonObject object = jsonObject(theme);
    EXPECT_EQ(object.value("trend").toString(), QStringLiteral("new"));
    EXPECT_EQ(fromObject<UserTheme>(object), theme);
    // An unknown trend text or a missing itemCount makes decoding throw Json::DecodeError.
    EXPECT_THROW(fromObject<UserTheme>(with(object, "trend", "rising")), Json::DecodeError);
    EXPECT_THROW(fromObject<UserTheme>(without(object, "itemCount")), Json::DecodeError);

    const QUuid a = newUuid(), b = newUuid();
    const ThemeAssignment first{std::nullopt, ThemeKind::pain, QStringLiteral("t"), QStringLiteral("s"), {a, b}};
    ThemeAssignment reordered = first;
    reordered.itemIDs = {b, a};
    // Equality depends on the order of itemIDs, so the same IDs reordered make a different
    // assignment.
    EXPECT_NE(first, reordered);
}
