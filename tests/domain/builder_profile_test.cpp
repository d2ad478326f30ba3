/*
 * Tests how a builder profile is put into words and stored as JSON. BuilderProfile::make takes the
 * solo flag, the platforms, the backend and marketing choices and the notes. summary() joins one
 * sentence for each of these, and the JSON form keeps whatever id was stored.
 */
#include "domain/builder_profile.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

TEST(BuilderProfile, Summary)
{
    struct Case {
        BuilderProfile profile;
        const char* summary;
    };
    using K = SurfaceKind;
    // Platforms are listed in the order given, with duplicates kept, and their sentence is dropped
    // when there are none. Notes are added after a space exactly as they stand, so two-space notes
    // leave three trailing spaces and empty notes add nothing.
    const Case cases[] = {
        {BuilderProfile::make(true, {K::iPhone, K::mac}, false, true, {}),
         "Solo builder. Ships on: iPhone, Mac. Prefers not to run a backend. Willing to pay for marketing."},
        {BuilderProfile::make(false, {}, false, false, {}),
         "Small team. Prefers not to run a backend. Relies on organic growth, with no paid marketing."},
        {BuilderProfile::make(true, {K::website}, true, false, QStringLiteral("Loves Rust")),
         "Solo builder. Ships on: Website. Willing to run a backend. Relies on organic growth, with no paid "
         "marketing. Loves Rust"},
        {BuilderProfile::make(false, {K::android, K::webApp, K::android}, true, true, QStringLiteral("  ")),
         "Small team. Ships on: Android, Web app, Android. Willing to run a backend. Willing to pay for marketing.   "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.profile.summary(), QString::fromUtf8(c.summary));
}

TEST(BuilderProfile, JsonKeepsTheStoredId)
{
    // make sets id 1, and a different stored id survives decoding. Notes are a required key, and a
    // platform name outside the known kinds throws.
    const BuilderProfile made = BuilderProfile::make(true, {SurfaceKind::mac, SurfaceKind::mac}, false, false, {});
    EXPECT_EQ(made.id, 1);
    const QJsonObject object = jsonObject(made);
    EXPECT_EQ(object.value("platforms"), QJsonValue(QJsonArray{"mac", "mac"}));
    EXPECT_EQ(fromObject<BuilderProfile>(object), made);
    EXPECT_EQ(fromObject<BuilderProfile>(with(object, "id", 7)).id, 7);
    EXPECT_THROW(fromObject<BuilderProfile>(without(object, "notes")), Json::DecodeError);
    EXPECT_THROW(fromObject<BuilderProfile>(with(object, "platforms", QJsonArray{"ipad"})), Json::DecodeError);
    BuilderProfile noted = made;
    noted.notes = QStringLiteral("x");
    EXPECT_NE(noted, made);
}
