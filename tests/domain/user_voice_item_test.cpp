/*
 * Checks the JSON form of three domain records as the store reads and writes them. For a
 * UserVoiceItem, unset optional fields are left out, a null themeID reads as absent, required keys
 * are enforced, and the source must be spelled exactly. For a SurfaceSyncState, only the keys that
 * hold values are written, and the id is its surface. For the single AppStoreConnectSettings
 * record, the id comes from the stored data when read, and every field is required. Each case ends
 * with an encode and decode round trip that must give back an equal value.
 */
#include "domain/app_store_connect_settings.h"
#include "domain/surface_sync_state.h"
#include "domain/user_voice_item.h"
#include "core/uuid.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

TEST(UserVoiceItem, MadeFromAReviewKeepsItsValues)
{
    // The spaces around the text are kept on purpose: make must store the review text as given,
    // without trimming it.
    const ReviewRecord record{QStringLiteral("r1"), std::nullopt, QString(), QStringLiteral(" Slow  "), Date{77},
                              std::nullopt, std::nullopt};
    const QUuid product = newUuid(), surface = newUuid();
    const UserVoiceItem item = UserVoiceItem::make(product, surface, ReviewSource::googlePlay, record);
    EXPECT_EQ(item.text, QStringLiteral(" Slow  "));
    EXPECT_EQ(item.source, ReviewSource::googlePlay);
    // Each make call draws a fresh id, so two items made from one record differ in id.
    EXPECT_NE(UserVoiceItem::make(product, surface, ReviewSource::googlePlay, record).id, item.id);

    const QJsonObject object = jsonObject(item);
    // A freshly made item has none of these optional fields set, so none of them may be written as
    // a key, not even as null.
    for (const char* key : {"rating", "appVersion", "locale", "themeID", "triagedAt"})
        EXPECT_FALSE(object.contains(QLatin1StringView(key))) << key;
    EXPECT_EQ(object.value("source").toString(), QStringLiteral("googlePlay"));
    EXPECT_EQ(fromObject<UserVoiceItem>(object), item);
    // A null themeID is read as if the key were absent.
    EXPECT_EQ(fromObject<UserVoiceItem>(with(object, "themeID", QJsonValue::Null)), item);
    EXPECT_THROW(fromObject<UserVoiceItem>(without(object, "title")), Json::DecodeError);
    EXPECT_THROW(fromObject<UserVoiceItem>(without(object, "reviewedAt")), Json::DecodeError);
    // The source spelling is case-sensitive: "googlePlay" is read, while "GooglePlay" is refused.
    EXPECT_THROW(fromObject<UserVoiceItem>(with(object, "source", "GooglePlay")), Json::DecodeError);

    UserVoiceItem full = item;
    full.rating = 4;
    // An appVersion that is present but empty must come back present, not as an absent value.
    full.appVersion = QString();
    full.locale = QStringLiteral("de");
    full.themeID = newUuid();
    full.triagedAt = Date{1};
    EXPECT_EQ(Json::decode<UserVoiceItem>(Json::encode(full)), full);
}

TEST(SurfaceSyncState, JsonFormAndIdentity)
{
    SurfaceSyncState state{newUuid(), newUuid(), std::nullopt, Date{3}, std::nullopt};
    const QJsonObject object = jsonObject(state);
    // Unset source and lastError are left out, and QJsonObject lists its keys in sorted order.
    EXPECT_EQ(object.keys(), (QStringList{"lastSyncAt", "productID", "surfaceID"}));
    EXPECT_EQ(fromObject<SurfaceSyncState>(object), state);
    // An unknown source spelling is refused, just as it is for review items.
    EXPECT_THROW(fromObject<SurfaceSyncState>(with(object, "source", "playStore")), Json::DecodeError);
    state.source = ReviewSource::appStoreConnect;
    state.lastError = QStringLiteral("Denied");
    EXPECT_EQ(Json::decode<SurfaceSyncState>(Json::encode(state)), state);
    const QUuid surface = newUuid();
    state.surfaceID = surface;
    // id() follows surfaceID, so replacing the surface changes the record's identity.
    EXPECT_EQ(state.id(), surface);
}

TEST(AppStoreConnectSettings, SingleRecordKeepsItsStoredId)
{
    // make gives id 1 whatever strings it is passed.
    const AppStoreConnectSettings made = AppStoreConnectSettings::make(QString(), QStringLiteral("not an id"));
    EXPECT_EQ(made.id, 1);
    EXPECT_EQ(jsonObject(made).value("id"), QJsonValue(1));
    const AppStoreConnectSettings read =
        Json::decode<AppStoreConnectSettings>(R"({"id":42,"issuerID":"i","keyID":"k"})");
    EXPECT_EQ(read.id, 42);
    // Equality includes the id: id 42 read back differs from a made record with the same issuer
    // and key.
    EXPECT_NE(read, AppStoreConnectSettings::make(QStringLiteral("i"), QStringLiteral("k")));
    // Each of id, issuerID and keyID is required; removing any one of them fails the decode.
    for (const char* json : {R"({"issuerID":"i","keyID":"k"})", R"({"id":1,"keyID":"k"})", R"({"id":1,"issuerID":"i"})"})
        EXPECT_THROW(Json::decode<AppStoreConnectSettings>(json), Json::DecodeError) << json;
}
