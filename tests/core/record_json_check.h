#pragma once

// Checks the JSON form of a record against one complete object: it reads and
// writes back to the same object, every key outside `optionalKeys` is
// required, the optional ones may be missing and are then not written, and
// keys the record does not know are ignored.

#include "core/json_codec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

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
