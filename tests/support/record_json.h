#pragma once

#include "core/json_codec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

// The JSON object a record writes, to look at its keys and values.
template <class T>
QJsonObject jsonObject(const T& record)
{
    return QJsonDocument::fromJson(QSCore::Json::encode(record)).object();
}

// Reads a record from an object, as a store would read it from a file.
template <class T>
T fromObject(const QJsonObject& object)
{
    return QSCore::Json::decode<T>(QJsonDocument(object).toJson());
}

// The object with one key removed, or one key set.
inline QJsonObject without(QJsonObject object, const char* key)
{
    object.remove(QLatin1StringView(key));
    return object;
}

inline QJsonObject with(QJsonObject object, const char* key, const QJsonValue& value)
{
    object.insert(QLatin1StringView(key), value);
    return object;
}

// Checks the JSON form of a record against one complete object: it reads and
// writes back to the same object, every key outside `optionalKeys` is
// required, the optional ones may be missing and are then not written, and
// keys the record does not know are ignored.
template <class R>
void checkJsonForm(const char* json, const QStringList& optionalKeys = {})
{
    using namespace QSCore;
    SCOPED_TRACE(R::jsonName);
    const QJsonObject full = QJsonDocument::fromJson(QByteArray(json)).object();
    ASSERT_FALSE(full.isEmpty()) << "the sample is not a JSON object";

    R record{};
    ASSERT_NO_THROW(Json::read(full, record));
    EXPECT_EQ(Json::write(record).toObject(), full);

    QJsonObject withUnknown = full;
    withUnknown.insert(QStringLiteral("someFutureKey"), 1);
    R again{};
    ASSERT_NO_THROW(Json::read(withUnknown, again));
    EXPECT_EQ(again, record);

    for (const QString& key : full.keys()) {
        SCOPED_TRACE(key.toStdString());
        QJsonObject without = full;
        without.remove(key);
        R partial{};
        if (optionalKeys.contains(key)) {
            ASSERT_NO_THROW(Json::read(without, partial));
            EXPECT_EQ(Json::write(partial).toObject(), without);
        } else {
            EXPECT_THROW(Json::read(without, partial), Json::DecodeError);
        }
    }
}

// Reading `json` fails.
template <class R>
void expectUnreadable(const char* json)
{
    using namespace QSCore;
    R record{};
    EXPECT_THROW(Json::read(QJsonDocument::fromJson(QByteArray(json)).object(), record), Json::DecodeError) << json;
}
